// The bytes of one typed value as buffers store it, and the value of stored bytes: shared by
// the typed access and the fill of IBuffer.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct BufferElement {
    const uint8_t* data = nullptr;  // the bytes: fixed below, or a string's own text
    int32_t length = 0;
    uint8_t fixed[8] = {};
};

// Converts value for the data type: false for an unknown type or a string without text. With
// integersAsInt32 every integer type reads its value as an int32 (the fill's rule); otherwise
// u16 and u32 read unsigned values. Strings point at the argument's text (valid this frame).
bool BufferElement_Build(int32_t type, const RValue* value, bool integersAsInt32, BufferElement* out);

// out := the value of the stored bytes of a fixed-width type (u8, s8, u16, s16, s32 and bool as
// int32 values, u32 and u64 as int64 values, f16, f32 and f64 as numbers).
void BufferElement_ToValue(int32_t type, const uint8_t* bytes, RValue* out);

// out := a string of length bytes (no zero byte among them).
void BufferElement_SetText(RValue* out, const uint8_t* bytes, int32_t length);
