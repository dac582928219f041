// Localisation and platform services: the globals they create.
#pragma once

#include "game/shared/Game_Builtins.h"

// The platform the game runs on (0: the desktop PC), set at start-up by determine_console.
TSL_GLOBAL(current_console);
