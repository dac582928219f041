// Game start-up and master controller: its scripts, the globals it creates and its objects.
#pragma once

#include "game/shared/Game_Builtins.h"

// Global start-up scripts run when the game data is loaded.
TSL_USES_SCRIPT(sfmt_global_init);
TSL_USES_SCRIPT(array_join_global_init);

// The string formatter's buffer and format cache, and the array joiner's buffer.
TSL_GLOBAL(sfmt_map);
TSL_GLOBAL(sfmt_buf);
TSL_GLOBAL_NAMED(array_join_buf, "__array_join__buf");
// The debug-mode flag, first set by the master controller.
TSL_GLOBAL(DEBUG);
