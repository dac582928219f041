// Small text helpers shared by the engine. Every text they return is a new memory-manager
// block that the caller frees.
#pragma once

#include <cstddef>

// Frees *target and stores a copy of `text` without leading and trailing characters at or
// below the space (code 32); an empty copy when nothing else is left.
void String_AssignTrimmed(char** target, const char* text);
// A new text of the same length keeping the low byte of each UTF-16 unit; null for null.
char* Common_WideToNarrow(const char16_t* text);
// The text up to the last '\' or '/' (including it when asked); an empty text when there is
// none.
char* Path_GetDirectory(const char* path, bool withSeparator);
// Dialog texts of older-format games mark line breaks with '#': in place, every '#' becomes
// a line feed and "\#" becomes '#'. Texts of version-2 games are left alone. Returns the
// length of the text in bytes.
int Text_ConvertHashNewlines(char* text, bool version2Game);
// The longest decimal number at the start of a text of `length` bytes (optional sign, digits
// with an optional decimal point, an optional exponent): its value into *out and the bytes it
// takes. No number: *out = 0 and 0 bytes. Hexadecimal, "inf" and "nan" are no decimal numbers.
size_t Text_ReadDecimalPrefix(const char* text, size_t length, double* out);
// True for space, tab, line feed, vertical tab, form feed and carriage return.
inline bool Text_IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
