// Number conversion of the script-object runtime (ECMA-262 ToNumber over the engine's kinds)
// and the white-space test of number texts.
//
// Conversions write into a caller-provided value and return a status: 0 success, 1 failure
// (the caller raises its own error), 2 a script exception is pending (the caller returns at
// once and passes 2 on).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

constexpr int32_t JS_STATUS_OK = 0;
constexpr int32_t JS_STATUS_FAILED = 1;
constexpr int32_t JS_STATUS_EXCEPTION = 2;

// The runtime's NaN: every mantissa bit set.
double JS_NaN();

// True for the white space skipped around number texts: the ASCII and Latin-1 spaces and line
// ends, U+2028, and above U+00A0 the code points of the categories Mc, Zs, Zl, Zp, Cc, Cf, Cs
// and Co.
bool JS_IsWhiteSpace(int32_t codePoint);

// out := value as a number. Numbers and bools give their payload, int32 and int64 their value,
// null 0, undefined NaN; a string is parsed as a number text (a hexadecimal text beyond the
// int32 range, or any hexadecimal text when hexAsInt64 is set, gives an int64); an object goes
// to the object conversion; any other kind leaves out as it was. out is released before it is
// written and may be the value itself.
int32_t F_JS_ToNumber(RValue* out, const RValue* value, bool hexAsInt64);

// The object branch of F_JS_ToNumber: instances give their id, other objects their primitive
// value (valueOf, then toString) converted again; writes a number (or int64) into out. The
// object runtime installs it; while none is installed, objects do not convert (status 1).
using JSObjectToNumberFn = int32_t (*)(RValue* out, const RValue* value, bool hexAsInt64);
extern JSObjectToNumberFn g_JSObjectToNumber;
