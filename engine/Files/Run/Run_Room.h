// Room switching, restart and game end: the routines the frame runs when a pending room code
// is found after the step, and that start and end the game.
//
//   Run_StartGame   slots sized and emptied, first room entered (Game Start); a room asked for
//                   by the start events is switched to at once
//   SwitchRoom      EndRoom (false), then StartRoom (index, false)
//   EndRoom         Room End (and at game end: persistent clean-up, Game End); persistent
//                   instances carried; the room kept (persistent) or destroyed
//   StartRoom       kept room re-linked, or a new copy of the room's definition with its
//                   instances; carried instances placed; Pre-Create, Create, creation codes
//                   (new rooms), Game Start, room creation code, Room Start
//   Run_EndGame     EndRoom (true), every kept room destroyed, engine state reset
//
// The services of other areas that these routines call and that may not exist yet are
// reached through RoomSwitchServices; an unset one has nothing to do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRoom;
class CInstance;

// Instance flag: carried into the room just entered (its Create events are not run again).
constexpr uint32_t INSTANCE_FLAG_CARRIED_IN = 0x100;

void Run_StartGame();
void StartRoom(int32_t index, bool gameStart);
void EndRoom(bool gameEnd);
void SwitchRoom(int32_t index);
void Run_EndGame();
// The pending code -300: the saved game named by game_load is read and queued.
void Run_LoadGame();
// Run_EndGame, the gamepads reset and the remote debugger told, then Run_StartGame.
void Run_RestartGame();

// Makes a room record the current room (null: none).
void Room_SetCurrent(CRoom* room);
// Index of the current room in the room table (-1 before the first room).
int32_t Run_CurrentRoomIndex();
// The current room's name ("<undefined>" without one), for messages.
const char* Run_CurrentRoomName();
// Set once a room has been entered.
bool Run_RoomEntered();

// The layer name each carried instance had in the room it left, parallel to
// g_RoomCarriedInstances; none when it was on no layer or on an automatic one.
std::vector<std::optional<std::string>>& Run_CarriedLayerNames();
// Frees the instances still carried (they belong to no room) and empties both lists.
void Run_FreeCarryLists();

// Services of other areas (particles, input, gamepads, window, cursor, drawing, remote
// debugger, saved games). Each may stay unset.
struct RoomSwitchServices {
    void (*particlesRoomStart)() = nullptr;     // the room's particle systems set up
    void (*particlesRoomEnd)() = nullptr;       // the particle systems end the room
    void (*particlesClearEffects)() = nullptr;  // every particle of the two effect systems
    void (*clearVirtualKeys)() = nullptr;
    void (*resetGamepads)() = nullptr;
    void (*debuggerRestarted)() = nullptr;  // the remote debugger hears of a restart
    void (*resizeWindowForRoom)() = nullptr;
    void (*resetCursor)() = nullptr;  // back to the default cursor
    void (*resetDrawState)() = nullptr;
    // Reads the save file game_load named and queues its load; false when it cannot be read.
    bool (*loadGameFromFile)() = nullptr;
};
// Keeps the routines already installed where the given ones are unset.
void Run_SetRoomSwitchServices(const RoomSwitchServices& services);
// Clears every routine (tests).
void Run_ClearRoomSwitchServices();
const RoomSwitchServices& Run_RoomSwitchServices();

// Start-up registration: the game's start and end (RunGameHooks), room switching and saved-game
// loading (RunFrameHooks), and the room variables' sources (GlobalVariableSources).
void Run_InstallRoomSwitching();
// Back to the start of a run: no current room or room index, nothing entered, no slots.
void Run_ResetRoomState();
// At shutdown: the room table and the room order are freed and the room frame counter reset.
void Rooms_Shutdown();

// Shared by the room routines.
// Other-event numbers of the game and room events.
constexpr int32_t kEventOtherGameStart = 2;
constexpr int32_t kEventOtherGameEnd = 3;
constexpr int32_t kEventOtherRoomStart = 4;
constexpr int32_t kEventOtherRoomEnd = 5;
// The pending instance changes applied, then the room's destroyed instances removed.
void Run_ApplyChangesAndRemoveDestroyed(CRoom* room);
void Run_SetCurrentRoomIndex(int32_t index);
void Run_MarkRoomEntered();
