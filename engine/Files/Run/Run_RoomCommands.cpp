// Room change, restart and game-end requests.
#include "Files/Run/Run_RoomCommands.h"

#include <utility>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/QKObjectBase.h"

namespace {

bool g_gameEndRunning = false;

void RequestRoom(int32_t room) {
    Run_SetPendingRoom(room);
    Variable_GlobalValues().transitionKind = 0;
}

// The game stops with the error: the pending room is set before the error is raised, as the
// error does not return to the caller.
void StopWithError(const char* message) {
    RequestRoom(kRoomAbort);
    Code_Error("%s", message);
}

// The neighbour of the current room in the room order; from the room at that end of the order
// the game stops with the message.
void GotoNeighbour(int32_t end, int32_t (*neighbour)(int32_t room), const char* message) {
    const int32_t current = Run_CurrentRoomIndex();
    if (current == end) {
        StopWithError(message);
        return;
    }
    Room_Goto(neighbour(current));
}

}  // namespace

void Room_Goto(int32_t room) {
    RequestRoom(room);
    if (!Room_Exists(room)) {
        RequestRoom(kRoomAbort);
        Code_Error("Unexisting room number: %d", room);
    }
}

void Room_Restart() {
    Room_Goto(Run_CurrentRoomIndex());
}

void Room_GotoNext() {
    GotoNeighbour(Room_Last(), Room_Next, "Moving to next room after the last room.");
}

void Room_GotoPrevious() {
    GotoNeighbour(Room_First(), Room_Previous, "Moving to previous room before the first room.");
}

// No remote debugger exists to be told of the restart.
void Game_Restart() {
    RequestRoom(kRoomRestart);
}

void Game_End() {
    // Cleared again also when a script's error escapes.
    struct RunningFlag {
        RunningFlag() { g_gameEndRunning = true; }
        ~RunningFlag() { g_gameEndRunning = false; }
    } running;
    // The list is taken before it runs: it runs once, whatever its scripts ask for.
    const std::vector<int32_t> codes = std::exchange(g_GameData.gameEndCodes, {});
    CInstance* global = Object_AsSelf(GC_GlobalObject());
    for (int32_t codeIndex : codes) {
        CCode code(codeIndex, 0);
        ScopedRValue result;
        Code_ExecuteChecked(global, global, &code, &result.value, 0);
    }
    RequestRoom(kRoomEndGame);
}

bool Game_IsEndRunning() {
    return g_gameEndRunning;
}
