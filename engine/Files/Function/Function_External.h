// Builtins that define and call functions of native libraries and read extension options.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_external_define);
QK_BUILTIN(F_external_call);
QK_BUILTIN(F_external_free);
QK_BUILTIN(F_extension_get_string);
