// String builtins: script strings by character position (UTF-8 code points, 1-based), except
// the byte builtins, which count bytes.
#pragma once

#include <string>

struct RValue;

// The text rendering of a value, as string() shows it.
std::string String_RenderValue(const RValue* value);

// string_byte_at on a plain text, for compiled code: the byte at clamp(position, 1, byte
// length), as a number; 0 for an empty text.
double String_ByteAtDirect(const char* text, int position);
