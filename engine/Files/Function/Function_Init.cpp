#include "Files/Function/Function_Init.h"

// Each engine area that offers builtins adds its registration call here, in the order that
// fixes the builtin indices. No area registers builtins yet.
void InitTSLFunctions() {}
