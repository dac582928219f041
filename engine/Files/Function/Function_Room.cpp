// The room, game, transition, sleep and scheduler builtins.
#include "Files/Function/Function_Room.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_RoomCommands.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_Runner.h"
#include "Win32/Win32_Timer.h"

namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;

}  // namespace

void Game_EndDirect(bool hasExitCode, int32_t exitCode) {
    if (hasExitCode) Runner_SetExitCode(exitCode);
    if (!Game_IsEndRunning()) Game_End();
}

QK_BUILTIN(F_room_goto) {
    CBuiltinArgs<1> a(argc, args);
    Room_Goto(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_room_goto_next) {
    Room_GotoNext();
}

QK_BUILTIN(F_room_goto_previous) {
    Room_GotoPrevious();
}

QK_BUILTIN(F_room_restart) {
    Room_Restart();
}

// The neighbours in the room order of a room that exists; -1 at either end of the order and for
// a room that does not exist.
QK_BUILTIN(F_room_next) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t room = QKGetInt32(a.Values(), 0);
    const bool hasNext = Room_Exists(room) && room != Room_Last();
    Builtin_ReturnReal(result, hasNext ? Room_Next(room) : -1);
}

QK_BUILTIN(F_room_previous) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t room = QKGetInt32(a.Values(), 0);
    const bool hasPrevious = Room_Exists(room) && room != Room_First();
    Builtin_ReturnReal(result, hasPrevious ? Room_Previous(room) : -1);
}

QK_BUILTIN(F_game_end) {
    const bool hasExitCode = argc > 0;
    Game_EndDirect(hasExitCode, hasExitCode ? QKGetInt32(args, 0) : 0);
}

QK_BUILTIN(F_game_restart) {
    Game_Restart();
}

// Room transitions are gone: both answer -1 whatever they are given.
QK_BUILTIN(F_transition_define) {
    Builtin_ReturnReal(result, -1);
}

QK_BUILTIN(F_transition_exists) {
    Builtin_ReturnReal(result, -1);
}

QK_BUILTIN(F_sleep) {
    CBuiltinArgs<1> a(argc, args);
    const int64_t milliseconds = QKGetInt32(a.Values(), 0);
    Timing_SleepPrecise(milliseconds * kMicrosecondsPerMillisecond, true);
}

QK_BUILTIN(F_scheduler_resolution_set) {
    CBuiltinArgs<1> a(argc, args);
    Timer_SetSchedulerResolution(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_scheduler_resolution_get) {
    Builtin_ReturnReal(result, Timer_GetSchedulerPeriod());
}
