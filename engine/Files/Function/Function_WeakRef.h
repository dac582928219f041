// Weak references made and tested by game code: weak_ref_create, weak_ref_alive and
// weak_ref_any_alive.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_weak_ref_create);
QK_BUILTIN(F_weak_ref_alive);
QK_BUILTIN(F_weak_ref_any_alive);
