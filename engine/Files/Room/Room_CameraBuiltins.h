// The camera and view builtins.
#pragma once

#include "Files/Function/Function_Args.h"

// Registers the 47 camera and view builtins in their fixed order (once per builtin table).
void Camera_RegisterFunctions();
