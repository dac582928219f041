#include "Files/Run/Run_FrameRoomChange.h"

#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Main.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Runner.h"

namespace {

void RestartGame() {
    const RunGameHooks& game = Run_GameHooks();
    if (game.restartGame != nullptr) {
        game.restartGame();
        return;
    }
    if (game.endGame != nullptr) game.endGame();
    if (game.startGame != nullptr) game.startGame();
}

}  // namespace

bool FrameRoomChange_Apply() {
    // Another game was asked for: this one stops, and the process runs that one next.
    if (Runner_IsGameRequested()) Run_SetPendingRoom(kRoomAbort);
    const int32_t pending = Run_GetPendingRoom();
    const RunFrameHooks& hooks = Run_FrameHooks();
    switch (pending) {
        case kRoomNone: return true;
        case kRoomEndGame:
        case kRoomAbort: Runner_SetRunning(false); return false;
        case kRoomRestart: RestartGame(); return true;
        case kRoomLoadGame:
            if (hooks.loadGame != nullptr) hooks.loadGame();
            return true;
        default:
            if (hooks.switchRoom != nullptr) hooks.switchRoom(pending);
            return true;
    }
}
