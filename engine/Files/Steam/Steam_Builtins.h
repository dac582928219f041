// The store group of builtin registration: starts the store platform, then registers the
// store builtins.
#pragma once

void Steam_RegisterBuiltins();
