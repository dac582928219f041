// Room, game, transition, sleep and scheduler builtins.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_room_goto);
QK_BUILTIN(F_room_goto_next);
QK_BUILTIN(F_room_goto_previous);
QK_BUILTIN(F_room_restart);
QK_BUILTIN(F_room_next);
QK_BUILTIN(F_room_previous);
QK_BUILTIN(F_game_end);
QK_BUILTIN(F_game_restart);
QK_BUILTIN(F_transition_define);
QK_BUILTIN(F_transition_exists);
QK_BUILTIN(F_sleep);
QK_BUILTIN(F_scheduler_resolution_set);
QK_BUILTIN(F_scheduler_resolution_get);

// game_end as compiled code calls it: with an exit code given, the process's exit code becomes
// it; the game-end scripts run and the game ends, unless they are running already.
void Game_EndDirect(bool hasExitCode, int32_t exitCode);
