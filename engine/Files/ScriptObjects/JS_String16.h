// UTF-16 copies of the engine's UTF-8 strings, for String objects: ECMA-262 measures and
// indexes text in UTF-16 code units. Also the runtime's UTF-8 code-point reader.
//
// Decoding follows one rule everywhere (no validation of continuation bytes): a lead byte
// below 0x80 is one byte, 0xF0-0xF7 four bytes, 0xE0-0xEF three, any other lead byte two.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The base of objects whose lifetime is tied to an owning pointer value: a kind-3 value with
// the owned-pointer bit (flags 8) deletes its COwnedObject when it is released.
class COwnedObject : public IOwnedPointee {
public:
    ~COwnedObject() override = default;
};

class C_UTF16String : public COwnedObject {
public:
    explicit C_UTF16String(const char* utf8);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // The first position at or after from (from >= 0) where needle's units occur, or -1; an
    // empty needle gives the smaller of from and this length.
    int32_t IndexOf(const C_UTF16String* needle, int32_t from) const;
    // out := a new string value with the UTF-8 text of the units [start, start + count); paired
    // surrogates become one code point, a high surrogate not followed by a low one is dropped.
    // The range is clamped to the units that exist.
    void ToUTF8(RValue* out, int32_t start, int32_t count) const;

    uint16_t* units = nullptr;  // length code units, no terminator; null when empty
    int32_t length = 0;
};

// A cursor over a NUL-terminated UTF-8 string.
struct UTF8_Reader {
    void* owner;           // belongs to the caller
    const char* position;  // the next code point

    // Decodes the code point at the cursor and moves past it; 0 at the end of the text (the
    // cursor then stays on the terminator).
    int32_t Next();
};

// The UTF-16 code unit at unit position index of a string value's text, without building a
// copy; 0 past the end (and for a value without text).
int32_t UTF16_CodeUnitAt(const RValue* string, int32_t index);
