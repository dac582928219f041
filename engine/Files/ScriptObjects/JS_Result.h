// Small helpers the native routines of the builtin classes share: writing a number or bool
// result and reading an argument that may be missing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Files/Code/Code_Value.h"

// result := the number (the old value released).
inline void JS_SetNumber(RValue* result, double number) {
    RValue_Free(result);
    result->real = number;
    result->flags = 0;
    result->kind = KIND_NUMBER;
}

// result := the bool (the old value released).
inline void JS_SetBool(RValue* result, bool value) {
    RValue_Free(result);
    result->real = value ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = KIND_BOOL;
}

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
