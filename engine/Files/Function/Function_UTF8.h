// UTF-8 helpers of the string builtins, shared with the text, file and platform areas.
//
// Script strings are NUL-terminated UTF-8 byte strings; a character is one code point in 1-4
// bytes. The encoding is never validated: a sequence's lead byte alone decides its length
// (below 0x80 one byte, 0xF0-0xF7 four, others with bit 0x20 set three, the rest two). A
// sequence cut short by the terminating NUL ends at the NUL, so no helper reads past the text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The code point at *text; *text moves past it. At the terminating NUL the result is 0 and
// *text stays. Bits of continuation bytes missing before the NUL read as 0.
int32_t UTF8_Decode(const char** text);
// Writes the code point's 1-4 bytes at *write and moves it past them (4 bytes for everything
// from 0x10000 on, with the code point's bits 18-20 in the lead byte).
void UTF8_Encode(char** write, uint32_t codePoint);
// The number of bytes UTF8_Encode writes for the code point.
int32_t UTF8_EncodedLength(uint32_t codePoint);
// Appends the code point's UTF-8 bytes.
void UTF8_Append(std::string& text, uint32_t codePoint);

// The text as 16-bit units for the digests of texts: one unit per code point holding its low
// 16 bits, followed for code points above U+FFFF by a unit holding the bits above 16 (U+1F600
// gives F600 0001; these are not surrogate pairs). No terminating unit.
std::vector<uint16_t> UTF8_ToUTF16Units(const char* text);

// Number of characters before the terminating NUL.
int32_t UTF8_Length(const char* text);
// The start of the character after `count` characters, or the terminating NUL when the text
// ends first (count <= 0 gives text).
const char* UTF8_Skip(const char* text, int32_t count);

// 0 when the first n characters agree (or n is 0); else the code point of a minus that of b
// at the first difference, a character of a string that has ended counting as 0.
int32_t UTF8_StrNCmp(const char* a, const char* b, int32_t n);
// Compares characters with ASCII letters lower-cased; at the first pair that differs after
// lower-casing, or when either string ends, gives the raw code point of a minus that of b.
int32_t UTF8_StrCaseCmp(const char* a, const char* b);
// The first occurrence of needle starting at a character start of text; null when text is
// empty or there is none.
const char* UTF8_FindSubstring(const char* text, const char* needle);
// The last character equal to c1 or c2, scanning backwards from the terminating NUL (which
// itself matches the character 0); null when none.
const char* UTF8_FindLastOf2(const char* text, int32_t c1, int32_t c2);
// 0-based character index of needle's first occurrence in text; -1 when none or when either
// is empty.
int32_t UTF8_IndexOf(const char* needle, const char* text);
// Removes count characters from the 1-based position in place; nothing happens for an empty
// text, count <= 0 or a position outside the text.
void UTF8_DeleteChars(char* text, int32_t position, int32_t count);

// text with the first (or every, left to right, non-overlapping) occurrence of needle replaced.
// Matches compare bytes but start only at character starts; an empty needle gives a copy, a
// null replacement removes the matches.
std::string String_Replace(const char* text, const char* needle, const char* replacement,
                           bool all);
