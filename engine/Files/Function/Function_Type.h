// The kind tests, conversions and type names of the math area: is_* builtins, real, bool,
// int64, ptr, typeof, instanceof and qkAsm.
#pragma once

#include "Files/Function/Function_Args.h"

// Kind tests: the number 1 or 0, never an error.
QK_BUILTIN(F_is_real);
QK_BUILTIN(F_is_string);
QK_BUILTIN(F_is_array);
QK_BUILTIN(F_is_ptr);
QK_BUILTIN(F_is_vec3);
QK_BUILTIN(F_is_undefined);
QK_BUILTIN(F_is_int32);
QK_BUILTIN(F_is_vec4);
QK_BUILTIN(F_is_int64);
QK_BUILTIN(F_is_bool);
QK_BUILTIN(F_is_numeric);
QK_BUILTIN(F_is_matrix);
QK_BUILTIN(F_is_struct);
QK_BUILTIN(F_is_method);

// Conversions and type names.
QK_BUILTIN(F_real);
QK_BUILTIN(F_bool);
QK_BUILTIN(F_int64);
QK_BUILTIN(F_ptr);
QK_BUILTIN(F_typeof);
QK_BUILTIN(F_instanceof);
QK_BUILTIN(F_qkAsm);
