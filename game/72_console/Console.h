// Debug console: its scripts.
#pragma once

#include "game/shared/Game_Builtins.h"

TSL_USES_SCRIPT(defined_unit_set_debug);
