// Unit creation and state helpers: their scripts.
#pragma once

#include "game/shared/Game_Builtins.h"

TSL_USES_SCRIPT(unit_get);
TSL_USES_SCRIPT(define_unit_sfx);
