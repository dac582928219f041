// Small helpers the native routines of the builtin classes share: writing a null result and
// reading an argument that may be missing (numbers and bools: RValue_SetReal, RValue_SetBool).
#pragma once

#include <cstdint>
#include <cstdio>

#include "Files/Code/Code_Value.h"

// result := null (the old value released).
inline void JS_SetNull(RValue* result) {
    RValue_Free(result);
    result->ptr = nullptr;
    result->flags = 0;
    result->kind = KIND_NULL;
}

// Argument index of a native call, undefined when it was not given.
inline const RValue* JS_Argument(int32_t argc, const RValue* args, int32_t index) {
    return index < argc ? &args[index] : &g_UndefinedValue;
}

// The name of element index ("%u"), for the property-based array methods.
struct JSIndexName {
    explicit JSIndexName(uint32_t index) { std::snprintf(text, sizeof text, "%u", index); }
    char text[16];
};
