// The global number parsers of the script-object runtime, parseInt and parseFloat.
//
// Both skip leading tab, line feed, form feed, carriage return and space only. parseInt
// accumulates in a wrapping 32-bit integer, so long digit strings wrap (4294967296 reads 0);
// parseFloat reads the C library's number grammar (decimal, hexadecimal, "inf", "nan") and
// gives NaN for a text that overflows.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The number parseInt reads from text with radix: 0 means 10, or 16 after a "0x" prefix;
// a radix outside 2 ... 36 gives NaN.
double JS_ParseIntText(const char* text, int32_t radix);
// The number parseFloat reads from text.
double JS_ParseFloatText(const char* text);

// The global functions "parseInt" (string, radix) and "parseFloat" (string): NaN without
// arguments; argument 0 goes through ToString (a failure raises TypeError "parseInt expects a
// string as the first argument", or the same for parseFloat); a missing radix reads as 0.
void JS_parseInt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_parseFloat(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
