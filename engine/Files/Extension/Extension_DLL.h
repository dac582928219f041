// The external-function table behind extension calls: each entry is a native function with a
// fixed argument count. The library loader (external_define and the extension loader) adds
// the entries it resolves; DLL_Call is the one way the runtime calls them.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// A resolved native function, called with the converted arguments (numbers as doubles,
// strings as their text values) and the result value to fill.
using DLLNativeRoutine = void (*)(int32_t argc, const RValue* args, RValue* result);

// Adds an entry; returns its id (its index in the table).
int32_t DLL_AddNative(const char* name, int32_t argCount, DLLNativeRoutine routine);
// Sets result to the number 0, then calls entry id when the id is in the table and argc equals
// its defined count (else nothing more happens).
void DLL_Call(int32_t id, int32_t argc, RValue* args, RValue* result);
void DLL_FreeAll();
