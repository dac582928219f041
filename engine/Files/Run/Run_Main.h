// The game's run as start-up sees it: the pending room, the preparation of a loaded game and
// its start. Rooms and the frame loop are their own area: they plug in through RunGameHooks;
// while a hook is unset its step has nothing to do (no room is entered, no frame runs).
#pragma once

#include <cstdint>

// Pending room codes: -1 none; any value >= 0 is the next room.
constexpr int32_t kRoomNone = -1;
constexpr int32_t kRoomEndGame = -100;
constexpr int32_t kRoomRestart = -200;
constexpr int32_t kRoomLoadGame = -300;
constexpr int32_t kRoomAbort = -400;  // a runtime error stopped the game, or another game was asked for

int32_t Run_GetPendingRoom();
void Run_SetPendingRoom(int32_t room);

// Set while the remote debugger holds the game: frames run no step.
bool Run_IsDebuggerPaused();
void Run_SetDebuggerPaused(bool paused);
// The draw events run (on by default).
bool Run_IsDrawEnabled();
void Run_SetDrawEnabled(bool enabled);

// The room and frame-loop routines (Run_StartGame, Run_EnterMainLoop, Run_Frame, Run_EndGame).
struct RunGameHooks {
    void (*startGame)() = nullptr;      // the first room with its Game Start and Room Start events
    void (*enterMainLoop)() = nullptr;  // the frame loop's timing state, before the first frame
    void (*frame)() = nullptr;          // one frame: wait, step, draw, room change
    void (*endGame)() = nullptr;        // Room End and Game End events; the rooms freed
    // The restart (-200): endGame, the gamepads reset and the debugger told, startGame. Unset:
    // endGame, then startGame.
    void (*restartGame)() = nullptr;
};
void Run_SetGameHooks(const RunGameHooks& hooks);
const RunGameHooks& Run_GameHooks();

// The areas that prepare a loaded game. Each may stay unset: it then has nothing to prepare.
struct PrepareGameHooks {
    bool (*extensions)() = nullptr;      // the extension packages
    bool (*constants)() = nullptr;       // the builtin and game constants
    bool (*timeLines)() = nullptr;       // every time line's moments
    bool (*sequences)() = nullptr;       // the sequences
};
void Run_SetPrepareHooks(const PrepareGameHooks& hooks);
const PrepareGameHooks& Run_PrepareHooks();

// The preparation steps after loading, each announced on the start-up console. A failing step
// shows its message (Runner_ShowMessage) and the result is false.
bool PrepareGame();
// Starts the game when none runs (running flag, startGame) and enters the main loop's timing
// state.
void Run_Start();
// Back to the start values of a run: no pending room, not paused, draw events on.
void Run_ResetState();
