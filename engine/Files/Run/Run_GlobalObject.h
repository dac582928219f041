// The object that holds the game's global variables (global.*), made while the game data is
// loaded and kept as a root of the collector for the whole run.
#pragma once

#include <cstdint>

// Makes the global object with the given number of variable slots and gives it to the
// collector (with its object container). The game-data loader calls it (GameDataHooks).
void Run_CreateGlobalObject(int32_t slots);
// Has the game-data loader call Run_CreateGlobalObject, keeping its other hooks.
void Run_InstallGlobalObjectHook();
