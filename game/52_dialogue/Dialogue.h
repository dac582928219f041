// Dialogue system: its scripts.
#pragma once

#include "game/shared/Game_Builtins.h"

TSL_USES_SCRIPT(dialogue_cutscene_boss);
