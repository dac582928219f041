// Conversions of values to native numbers, booleans and pointers, and the argument readers of
// builtin functions.
//
// The conversions (RValue_To*) serve compiled code and the runtime: strings are parsed, and
// wrong kinds raise short messages naming the target type ("I32 argument is undefined").
// The readers (QKGet*) serve builtins: they read element index of the builtin's contiguous
// argument array, accept strings only when they start with a digit, and raise messages that
// name the current builtin, the argument number and the kind found, tagged with the reader.
// When a raised error returns (errors suppressed), each gives its documented failure result.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Files/Code/Code_Value.h"

// A temporary value released on every path out of its scope.

// Single precision as the processor rounds it; magnitudes beyond the float range become
// infinities (the plain conversion is undefined there).
inline float Real_ToSingle(double real) {
    if (std::isfinite(real) && std::fabs(real) > FLT_MAX) {
        return real > 0.0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(real);
}

// Unsigned truncation toward zero; values beyond the uint32 range keep the low 32 bits of their
// int64 truncation (NaN gives 0).
inline uint32_t Real_TruncateToUint32(double real) {
    if (real > -1.0 && real < 4294967296.0) return static_cast<uint32_t>(real);
    return static_cast<uint32_t>(static_cast<uint64_t>(Real_TruncateToInt64(real)));
}

// The number branches of the int32 and uint32 argument readers, inline for hot paths: the low
// 32 bits of the int64 truncation; for the unsigned reader a negative number keeps the bits of
// its int32 truncation (-1 reads as 0xFFFFFFFF).
inline int32_t Real_ToInt32Bits(double real) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Real_TruncateToInt64(real))));
}
inline uint32_t Real_ToUint32Bits(double real) {
    if (real < 0.0) return static_cast<uint32_t>(Real_TruncateToInt32(real));
    return Real_TruncateToUint32(real);
}

// Numbers above 0.5, non-zero integers, objects that are not null and parsed strings are true;
// undefined is false without an error.
bool RValue_ToBool(const RValue* value);
// Numbers truncate toward zero (out of range: the lowest int32); int64 and pointers give their
// low 32 bits.
int32_t RValue_ToInt32(const RValue* value);
// Numbers truncate toward zero (out of range: the lowest int64).
int64_t RValue_ToInt64(const RValue* value);
double RValue_ToReal(const RValue* value);
// Numbers truncate to an integer address; strings are read as hexadecimal text.
void* RValue_ToPointer(const RValue* value);

// Argument readers: element index of a builtin's argument array.
bool QKGetBool(const RValue* args, int32_t index);
float QKGetFloat(const RValue* args, int32_t index);
// Numbers, the common case, are read inline; every other kind goes to QKGetInt32OtherKind.
int32_t QKGetInt32OtherKind(const RValue* args, int32_t index);
inline int32_t QKGetInt32(const RValue* args, int32_t index) {
    const RValue* value = &args[index];
    if (RValue_KindOf(value) == KIND_NUMBER) return Real_ToInt32Bits(value->real);
    return QKGetInt32OtherKind(args, index);
}
int64_t QKGetInt64(const RValue* args, int32_t index);
// A handle or pointer: numbers truncate to int32, pointers and integers pass as they are.
intptr_t QKGetPtrOrInt(const RValue* args, int32_t index);
double QKGetReal(const RValue* args, int32_t index);
uint32_t QKGetUint32(const RValue* args, int32_t index);
// The text of a string argument, or the rendered text of a number, bool, int32, int64 or
// object. Rendered texts live in the scratch area: valid until it is next reset (the next frame
// or interpreter run); keep a copy to hold one longer.
const char* QKGetString(const RValue* args, int32_t index);
