// The state of room switching (current room index, room entered, the carried instances' layer
// names), its services, and its registration with the frame loop and the room variables.
#include "Files/Base/Base_InstalledRoutines.h"
#include "Files/Code/Code_GC.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/CInstance.h"

namespace {

struct RoomSwitchState {
    int32_t currentIndex = -1;
    bool roomEntered = false;
};

RoomSwitchState g_state;
RoomSwitchServices g_services;
std::vector<std::optional<std::string>> g_carriedLayerNames;

}  // namespace

void Run_SetCurrentRoomIndex(int32_t index) {
    g_state.currentIndex = index;
}
void Run_MarkRoomEntered() {
    g_state.roomEntered = true;
}

void Run_ApplyChangesAndRemoveDestroyed(CRoom* room) {
    Run_ApplyPendingChanges();
    room->RemoveDestroyedInstances();
}

void Room_SetCurrent(CRoom* room) {
    g_RunRoom = room;
}

int32_t Run_CurrentRoomIndex() {
    return g_state.currentIndex;
}

const char* Run_CurrentRoomName() {
    return Room_GetName(g_state.currentIndex);
}

bool Run_RoomEntered() {
    return g_state.roomEntered;
}

std::vector<std::optional<std::string>>& Run_CarriedLayerNames() {
    return g_carriedLayerNames;
}

void Run_FreeCarryLists() {
    // A carried instance belongs to no room: it is only in its object's lists and a collector
    // root. Leaving both lets the collector free it.
    for (CInstance* instance : g_RoomCarriedInstances) {
        instance->UnlinkFromRoom();
        GC_RemoveRootObject(instance);
    }
    g_RoomCarriedInstances.clear();
    g_carriedLayerNames.clear();
}

void Run_SetRoomSwitchServices(const RoomSwitchServices& services) {
    Routine_KeepUnlessGiven(g_services.particlesRoomStart, services.particlesRoomStart);
    Routine_KeepUnlessGiven(g_services.particlesRoomEnd, services.particlesRoomEnd);
    Routine_KeepUnlessGiven(g_services.particlesClearEffects, services.particlesClearEffects);
    Routine_KeepUnlessGiven(g_services.clearVirtualKeys, services.clearVirtualKeys);
    Routine_KeepUnlessGiven(g_services.resetGamepads, services.resetGamepads);
    Routine_KeepUnlessGiven(g_services.debuggerRestarted, services.debuggerRestarted);
    Routine_KeepUnlessGiven(g_services.resizeWindowForRoom, services.resizeWindowForRoom);
    Routine_KeepUnlessGiven(g_services.resetCursor, services.resetCursor);
    Routine_KeepUnlessGiven(g_services.resetDrawState, services.resetDrawState);
    Routine_KeepUnlessGiven(g_services.loadGameFromFile, services.loadGameFromFile);
}

void Run_ClearRoomSwitchServices() {
    g_services = RoomSwitchServices{};
}

const RoomSwitchServices& Run_RoomSwitchServices() {
    return g_services;
}

// Routines installed already (by a test, or another area) are kept.
void Run_InstallRoomSwitching() {
    RunGameHooks game = Run_GameHooks();
    if (game.startGame == nullptr && game.endGame == nullptr && game.restartGame == nullptr) {
        game.startGame = Run_StartGame;
        game.endGame = Run_EndGame;
        game.restartGame = Run_RestartGame;
        Run_SetGameHooks(game);
    }

    RunFrameHooks frame = Run_FrameHooks();
    if (frame.switchRoom == nullptr) frame.switchRoom = SwitchRoom;
    if (frame.loadGame == nullptr) frame.loadGame = Run_LoadGame;
    Run_SetFrameHooks(frame);

    GlobalVariableSources sources;
    sources.currentRoom = Run_CurrentRoomIndex;
    sources.roomExists = Room_Exists;
    sources.roomFirst = Room_First;
    sources.roomLast = Room_Last;
    Variable_SetGlobalSources(sources);
}

void Run_ResetRoomState() {
    g_state = RoomSwitchState{};
    Room_SetCurrent(nullptr);
    Room_RunningCopies().SetLength(0);
    Run_FreeCarryLists();
}

void Rooms_Shutdown() {
    Room_Free();
    Run_ResetRoomFrameCounter();
}
