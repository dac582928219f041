// Level prefabs and level generation: their scripts.
#pragma once

#include "game/shared/Game_Builtins.h"

TSL_USES_SCRIPT(level_get);
