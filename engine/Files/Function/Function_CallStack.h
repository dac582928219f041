// debug_get_callstack: the chain of running compiled functions as an array of texts.
#pragma once

#include "Files/Function/Function_Args.h"

// Frames reported when no depth is given.
constexpr int32_t CALLSTACK_DEFAULT_DEPTH = 100;

// ([depth]) An array of the innermost frames (at most depth), innermost first: "name" for a
// frame without a line, else "name:line" with the line counted from 1; one last element, the
// number 0, ends it.
QK_BUILTIN(F_debug_get_callstack);
