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

// The argument readers' conversions, with numbers taken without a call.
inline int32_t BufferElement_Int32Of(const RValue* value) {
    return RValue_KindOf(value) == KIND_NUMBER ? Real_ToInt32Bits(value->real) : QKGetInt32(value, 0);
}
inline uint32_t BufferElement_Uint32Of(const RValue* value) {
    return RValue_KindOf(value) == KIND_NUMBER ? Real_ToUint32Bits(value->real) : QKGetUint32(value, 0);
}
inline double BufferElement_RealOf(const RValue* value) {
    return RValue_KindOf(value) == KIND_NUMBER ? value->real : QKGetReal(value, 0);
}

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

// Stores value as a fixed-width type at out (8 bytes of room) and returns its width; 0 (nothing
// stored) for strings, texts and unknown types.
QK_BUFFER_INLINE int32_t BufferElement_EncodeFixed(int32_t type, const RValue* value, bool integersAsInt32, uint8_t* out) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8: return BufferElement_Store(out, static_cast<uint8_t>(BufferElement_Int32Of(value)));
        case BUFFER_S16: return BufferElement_Store(out, static_cast<uint16_t>(BufferElement_Int32Of(value)));
        case BUFFER_S32: return BufferElement_Store(out, BufferElement_Int32Of(value));
        case BUFFER_U16:
        case BUFFER_U32: {
            const uint32_t word = integersAsInt32 ? static_cast<uint32_t>(BufferElement_Int32Of(value))
                                                  : BufferElement_Uint32Of(value);
            if (type == BUFFER_U16) return BufferElement_Store(out, static_cast<uint16_t>(word));
            return BufferElement_Store(out, word);
        }
        case BUFFER_F16:
            return BufferElement_Store(out, Half_FromFloat(Real_ToSingle(BufferElement_RealOf(value))));
        case BUFFER_F32:
            return BufferElement_Store(out, RValue_KindOf(value) == KIND_NUMBER ? Real_ToSingle(value->real)
                                                                               : QKGetFloat(value, 0));
        case BUFFER_F64: return BufferElement_Store(out, BufferElement_RealOf(value));
        case BUFFER_BOOL: return BufferElement_Store(out, static_cast<uint8_t>(QKGetBool(value, 0) ? 1 : 0));
        case BUFFER_U64: return BufferElement_Store(out, RValue_ToInt64(value));
        default: return 0;
    }
}

inline void BufferElement_SetInt32(RValue* out, int32_t value) {
    RValue_Free(out);
    out->i64 = 0;
    out->i32 = value;
    out->flags = 0;
    out->kind = KIND_INT32;
}

inline void BufferElement_SetInt64(RValue* out, int64_t value) {
    RValue_Free(out);
    out->i64 = value;
    out->flags = 0;
    out->kind = KIND_INT64;
}

// out := the value of the stored bytes of a fixed-width type (u8, s8, u16, s16, s32 and bool as
// int32 values, u32 and u64 as int64 values, f16, f32 and f64 as numbers).
QK_BUFFER_INLINE void BufferElement_ToValue(int32_t type, const uint8_t* bytes, RValue* out) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_BOOL: BufferElement_SetInt32(out, bytes[0]); return;
        case BUFFER_S8: BufferElement_SetInt32(out, static_cast<int8_t>(bytes[0])); return;
        case BUFFER_U16: BufferElement_SetInt32(out, BufferElement_Load<uint16_t>(bytes)); return;
        case BUFFER_S16: BufferElement_SetInt32(out, BufferElement_Load<int16_t>(bytes)); return;
        case BUFFER_S32: BufferElement_SetInt32(out, BufferElement_Load<int32_t>(bytes)); return;
        case BUFFER_U32: BufferElement_SetInt64(out, BufferElement_Load<uint32_t>(bytes)); return;
        case BUFFER_U64: BufferElement_SetInt64(out, BufferElement_Load<int64_t>(bytes)); return;
        case BUFFER_F16: RValue_SetReal(out, Half_ToFloat(BufferElement_Load<uint16_t>(bytes))); return;
        case BUFFER_F32: RValue_SetReal(out, BufferElement_Load<float>(bytes)); return;
        case BUFFER_F64: RValue_SetReal(out, BufferElement_Load<double>(bytes)); return;
        default: RValue_SetReal(out, 0.0); return;
    }
}
