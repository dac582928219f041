// The bytes of one typed value as buffers store it, and the value of stored bytes: shared by
// the typed access and the fill of IBuffer. The fixed-width conversions are inline: scripts
// read and write buffers one value at a time.
#pragma once

#include <cstdint>
#include <cstring>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Convert.h"

// The typed access calls these once per value: they are always inlined into it.
#if defined(__GNUC__)
#define QK_BUFFER_INLINE inline __attribute__((always_inline))
#else
#define QK_BUFFER_INLINE inline
#endif

struct BufferElement {
    const uint8_t* data = nullptr;  // the bytes: fixed below, or a string's own text
    int32_t length = 0;
    uint8_t fixed[8] = {};
};

// Converts value for the data type: false for an unknown type or a string without text. With
// integersAsInt32 every integer type reads its value as an int32 (the fill's rule); otherwise
// u16 and u32 read unsigned values. Strings point at the argument's text (valid this frame).
bool BufferElement_Build(int32_t type, const RValue* value, bool integersAsInt32, BufferElement* out);

// out := a string of length bytes (no zero byte among them).
void BufferElement_SetText(RValue* out, const uint8_t* bytes, int32_t length);

// ---- Fixed-width values ----

template <typename T>
inline int32_t BufferElement_Store(uint8_t* out, T value) {
    std::memcpy(out, &value, sizeof(T));
    return static_cast<int32_t>(sizeof(T));
}

template <typename T>
inline T BufferElement_Load(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Stores a number as a fixed-width type the way the argument readers convert it, without a
// call: false (nothing stored) for f16, strings and unknown types.
QK_BUFFER_INLINE bool BufferElement_EncodeNumber(int32_t type, double real, bool integersAsInt32, uint8_t* out) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8: BufferElement_Store(out, static_cast<uint8_t>(Real_ToInt32Bits(real))); return true;
        case BUFFER_S16: BufferElement_Store(out, static_cast<uint16_t>(Real_ToInt32Bits(real))); return true;
        case BUFFER_S32: BufferElement_Store(out, Real_ToInt32Bits(real)); return true;
        case BUFFER_U16:
        case BUFFER_U32: {
            const uint32_t word = integersAsInt32 ? static_cast<uint32_t>(Real_ToInt32Bits(real)) : Real_ToUint32Bits(real);
            if (type == BUFFER_U16) {
                BufferElement_Store(out, static_cast<uint16_t>(word));
            } else {
                BufferElement_Store(out, word);
            }
            return true;
        }
        case BUFFER_F32: BufferElement_Store(out, Real_ToSingle(real)); return true;
        case BUFFER_F64: BufferElement_Store(out, real); return true;
        case BUFFER_BOOL: BufferElement_Store(out, static_cast<uint8_t>(real > 0.5 ? 1 : 0)); return true;
        case BUFFER_U64: BufferElement_Store(out, Real_TruncateToInt64(real)); return true;
        default: return false;
    }
}

// Stores value as a fixed-width type at out (8 bytes of room) and returns its width; 0 (nothing
// stored) for strings, texts and unknown types. Values of other kinds than numbers go through
// the argument readers, which raise their errors for kinds they do not take.
QK_BUFFER_INLINE int32_t BufferElement_EncodeFixed(int32_t type, const RValue* value, bool integersAsInt32, uint8_t* out) {
    if (RValue_KindOf(value) == KIND_NUMBER && BufferElement_EncodeNumber(type, value->real, integersAsInt32, out)) {
        return Buffer_SizeOfType(type);
    }
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8: return BufferElement_Store(out, static_cast<uint8_t>(QKGetInt32(value, 0)));
        case BUFFER_S16: return BufferElement_Store(out, static_cast<uint16_t>(QKGetInt32(value, 0)));
        case BUFFER_S32: return BufferElement_Store(out, QKGetInt32(value, 0));
        case BUFFER_U16:
        case BUFFER_U32: {
            const uint32_t word =
                integersAsInt32 ? static_cast<uint32_t>(QKGetInt32(value, 0)) : QKGetUint32(value, 0);
            if (type == BUFFER_U16) return BufferElement_Store(out, static_cast<uint16_t>(word));
            return BufferElement_Store(out, word);
        }
        case BUFFER_F16: return BufferElement_Store(out, Half_FromFloat(Real_ToSingle(QKGetReal(value, 0))));
        case BUFFER_F32: return BufferElement_Store(out, QKGetFloat(value, 0));
        case BUFFER_F64: return BufferElement_Store(out, QKGetReal(value, 0));
        case BUFFER_BOOL: return BufferElement_Store(out, static_cast<uint8_t>(QKGetBool(value, 0) ? 1 : 0));
        case BUFFER_U64: return BufferElement_Store(out, RValue_ToInt64(value));
        default: return 0;
    }
}

// out := the value of the stored bytes of a fixed-width type (u8, s8, u16, s16, s32 and bool as
// int32 values, u32 and u64 as int64 values, f16, f32 and f64 as numbers), written over out
// without releasing what it held: out must hold nothing counted.
QK_BUFFER_INLINE void BufferElement_LoadValue(int32_t type, const uint8_t* bytes, RValue* out) {
    int64_t integer = 0;
    double real = 0.0;
    uint32_t kind = KIND_INT32;
    switch (type) {
        case BUFFER_U8:
        case BUFFER_BOOL: integer = bytes[0]; break;
        case BUFFER_S8: integer = static_cast<int8_t>(bytes[0]); break;
        case BUFFER_U16: integer = BufferElement_Load<uint16_t>(bytes); break;
        case BUFFER_S16: integer = BufferElement_Load<int16_t>(bytes); break;
        case BUFFER_S32: integer = BufferElement_Load<int32_t>(bytes); break;
        case BUFFER_U32: integer = BufferElement_Load<uint32_t>(bytes); kind = KIND_INT64; break;
        case BUFFER_U64: integer = BufferElement_Load<int64_t>(bytes); kind = KIND_INT64; break;
        case BUFFER_F16: real = Half_ToFloat(BufferElement_Load<uint16_t>(bytes)); kind = KIND_NUMBER; break;
        case BUFFER_F32: real = BufferElement_Load<float>(bytes); kind = KIND_NUMBER; break;
        case BUFFER_F64: real = BufferElement_Load<double>(bytes); kind = KIND_NUMBER; break;
        default: kind = KIND_NUMBER; break;
    }
    if (kind == KIND_NUMBER) {
        out->real = real;
    } else if (kind == KIND_INT32) {
        out->i64 = 0;
        out->i32 = static_cast<int32_t>(integer);
    } else {
        out->i64 = integer;
    }
    out->flags = 0;
    out->kind = kind;
}

// The same over any value: what out held is released first.
QK_BUFFER_INLINE void BufferElement_ToValue(int32_t type, const uint8_t* bytes, RValue* out) {
    RValue_Free(out);
    BufferElement_LoadValue(type, bytes, out);
}
