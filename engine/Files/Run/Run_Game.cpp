// Starting, switching rooms in, restarting and ending the game.
#include "Files/Code/Code_GC.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Debug/Debug_Remote.h"
#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Messages.h"

namespace {

// Collector generations of a full collection.
constexpr int32_t kAllGenerations = 4;

void AnnounceSwitch(int32_t index) {
    if (Debug_GameQueuesMessages()) {
        Debug_QueueMessage(DEBUG_MESSAGE_GAME, "Room switch from %s to %s",
                           Run_CurrentRoomName(), Room_GetName(index));
    }
    MemoryManager_LogEvent("SwitchRoom to %s", Room_GetName(index));
}

// Every kept room destroyed, no slots and no current room left.
void DestroyKeptRooms() {
    Room_RunningCopies().SetLength(0);
    Room_SetCurrent(nullptr);
    Run_SetCurrentRoomIndex(-1);
}

}  // namespace

void Run_StartGame() {
    RenderState::PopState();
    RenderState::PushState();
    AppSurface_Reset();
    Object_BuildEventLists();
    if (!Extension_RunInitFunctions()) return;

    cARRAY_CLASS<CRoom>& slots = Room_RunningCopies();
    slots.SetLength(0);
    slots.SetLength(Room_Count());
    // Instances still carried from an earlier run belong to no room: they are freed.
    Run_FreeCarryLists();
    if (Debug_IsWaitingForConnection()) return;

    const int32_t pending = Run_GetPendingRoom();
    if (pending == kRoomNone || pending == kRoomRestart) {
        const int32_t first = Room_First();
        Run_SetPendingRoom(first);
        StartRoom(first, true);
        const int32_t asked = Run_GetPendingRoom();
        if (asked >= 0) SwitchRoom(asked);
    } else {
        Runner_SetRunning(false);
    }
    MemoryManager_DumpTotal();
}

void SwitchRoom(int32_t index) {
    AnnounceSwitch(index);
    EndRoom(false);
    StartRoom(index, false);
}

void Run_EndGame() {
    EndRoom(true);
    DestroyKeptRooms();
    if (!Extension_RunFinalFunctions()) return;

    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (services.resetCursor != nullptr) services.resetCursor();
    Audio_StopAll();
    if (services.resetDrawState != nullptr) services.resetDrawState();
    RenderState::InitDefaults();
    SpatialIndex_Reset();
    GC_Collect(kAllGenerations);
}

void Run_RestartGame() {
    Run_EndGame();
    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (services.resetGamepads != nullptr) services.resetGamepads();
    if (services.debuggerRestarted != nullptr) services.debuggerRestarted();
    Run_StartGame();
}

void Run_LoadGame() {
    Run_SetPendingRoom(kRoomNone);
    IO_Clear();
    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (services.loadGameFromFile != nullptr) services.loadGameFromFile();
}
