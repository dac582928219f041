#include "Files/Function/Function_Vantor.h"

#include "Files/Function/Function_Digest.h"

void VantorFunctions_Register() { Digest_RegisterBuiltins(); }
