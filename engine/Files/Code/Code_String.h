// Script strings, growable text buffers, the per-frame scratch area and the text parsers.
//
// Script strings are NUL-terminated byte strings (UTF-8) held by reference-counted records, so
// copying a string value costs one increment. A record's text never changes after creation.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct RefString {
    char* text;        // own NUL-terminated copy, or null
    int32_t refCount;  // one per string value pointing here
    int32_t length;    // bytes without the NUL; 0 when text is null
};

// A new record with count 1 holding a copy of text (null text stays null).
RefString* RefString_New(const char* text);

// Drops one reference under the string-count lock; the last one frees the text and the record.
void RefString_Release(RefString* record);

// The text of a string value; null for other kinds, for a string without a record and for a
// record without text.
inline const char* RValue_GetCString(const RValue* value) {
    if (RValue_KindOf(value) != KIND_STRING || value->str == nullptr) return nullptr;
    return value->str->text;
}

// The text of a string value, or "" where RValue_GetCString gives null.
inline const char* RValue_GetCStringOrEmpty(const RValue* value) {
    const char* text = RValue_GetCString(value);
    return text != nullptr ? text : "";
}

// The byte length of a string value's text (without the NUL); 0 for other values.
inline int32_t RValue_GetStringLength(const RValue* value) {
    if (RValue_KindOf(value) != KIND_STRING || value->str == nullptr) return 0;
    return value->str->length;
}

// Releases the value, then makes it a string holding a copy of text (flags 0).
void RValue_SetString(RValue* value, const char* text);
// The same for a fresh temporary: nothing released, flags untouched.
void RValue_InitString(RValue* value, const char* text);
// Releases the value and makes it a string with its own copy of the record's text.
void RValue_SetStringFromRef(RValue* value, const RefString* record);

// A copy of text in a new memory-manager block; null gives null.
char* QKStrDup(const char* text);
// A new block holding a followed by b; a copy of the other when one is null, null for both.
char* String_Concat(const char* a, const char* b);

// Growable text. A zeroed buffer is empty and owns nothing.
struct TextBuffer {
    char* chars;
    int32_t capacity;  // bytes
    int32_t length;    // bytes, without the NUL
};

// Makes room for n more bytes and their NUL; returns the write position (chars + length), or
// null when the text would outgrow what a buffer can hold (after raising the error).
char* TextBuffer_Reserve(TextBuffer* buffer, int32_t n);
void TextBuffer_AppendCString(TextBuffer* buffer, const char* text);
void TextBuffer_Free(TextBuffer* buffer);

// Per-frame scratch text: blocks stay valid until the area is next reset (each frame and each
// interpreter run).
char* ScratchString_Alloc(int32_t n);
void ScratchString_Reset();

// For `number *= string`: the number in value becomes the string's text repeated
// int32(number) times (the empty string for 0 or fewer repeats or a missing text).
void String_RepeatByNumber(RValue* value, const RValue* stringValue);

// Text parsers; each answers whether the text was accepted. Trailing characters after a
// number are ignored; a null text is never accepted.
bool String_ToBool(const char* text, bool* out);
bool String_ToReal(const char* text, double* out);
bool String_ToInt32(const char* text, int32_t* out);
bool String_ToInt64(const char* text, int64_t* out);
