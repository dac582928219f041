// Game-speed builtins: the setting of the game's frame timer, in frames per second (kind 0) or
// microseconds per frame (kind 1).
#pragma once

#include "Files/Function/Function_Args.h"

constexpr int32_t GAME_SPEED_FPS = 0;
constexpr int32_t GAME_SPEED_MICROSECONDS = 1;

QK_BUILTIN(F_game_set_speed);
QK_BUILTIN(F_game_get_speed);

// 0 when the game's frame timer has no speed set; else the speed in the unit of kind (kind 0:
// frames per second, any other: microseconds per frame).
double GameSpeed_Get(int32_t kind);
// Sets the speed in the unit of kind and restarts the frame timer. A negative value raises a
// runtime error; 0 clears the setting whatever the kind; a kind other than 0 or 1 changes
// nothing.
void GameSpeed_Set(double value, int32_t kind);
