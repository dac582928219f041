#include "Files/Buffer/Buffer_Element.h"

#include <cstring>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"

namespace {

template <typename T>
void ElementStoreFixed(BufferElement* out, T value) {
    static_assert(sizeof(T) <= sizeof(out->fixed));
    std::memcpy(out->fixed, &value, sizeof(T));
    out->data = out->fixed;
    out->length = static_cast<int32_t>(sizeof(T));
}

template <typename T>
T ElementLoadFixed(const uint8_t* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

void ElementSetInt32(RValue* out, int32_t value) {
    RValue_Free(out);
    out->i64 = 0;
    out->i32 = value;
    out->flags = 0;
    out->kind = KIND_INT32;
}

void ElementSetInt64(RValue* out, int64_t value) {
    RValue_Free(out);
    out->i64 = value;
    out->flags = 0;
    out->kind = KIND_INT64;
}

}  // namespace

int32_t Buffer_SizeOfType(int32_t type) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8:
        case BUFFER_BOOL: return 1;
        case BUFFER_U16:
        case BUFFER_S16:
        case BUFFER_F16: return 2;
        case BUFFER_U32:
        case BUFFER_S32:
        case BUFFER_F32: return 4;
        case BUFFER_F64:
        case BUFFER_U64: return 8;
        default: return 0;
    }
}

bool BufferElement_Build(int32_t type, const RValue* value, bool integersAsInt32, BufferElement* out) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_S8: ElementStoreFixed(out, static_cast<uint8_t>(QKGetInt32(value, 0))); return true;
        case BUFFER_S16: ElementStoreFixed(out, static_cast<uint16_t>(QKGetInt32(value, 0))); return true;
        case BUFFER_S32: ElementStoreFixed(out, QKGetInt32(value, 0)); return true;
        case BUFFER_U16: {
            const uint32_t word = integersAsInt32 ? static_cast<uint32_t>(QKGetInt32(value, 0)) : QKGetUint32(value, 0);
            ElementStoreFixed(out, static_cast<uint16_t>(word));
            return true;
        }
        case BUFFER_U32: {
            const uint32_t word = integersAsInt32 ? static_cast<uint32_t>(QKGetInt32(value, 0)) : QKGetUint32(value, 0);
            ElementStoreFixed(out, word);
            return true;
        }
        case BUFFER_F16:
            ElementStoreFixed(out, Half_FromFloat(Real_ToSingle(QKGetReal(value, 0))));
            return true;
        case BUFFER_F32: ElementStoreFixed(out, QKGetFloat(value, 0)); return true;
        case BUFFER_F64: ElementStoreFixed(out, QKGetReal(value, 0)); return true;
        case BUFFER_BOOL: ElementStoreFixed(out, static_cast<uint8_t>(QKGetBool(value, 0) ? 1 : 0)); return true;
        case BUFFER_U64: ElementStoreFixed(out, RValue_ToInt64(value)); return true;
        case BUFFER_STRING:
        case BUFFER_TEXT: {
            const char* text = QKGetString(value, 0);
            if (text == nullptr) return false;
            out->data = reinterpret_cast<const uint8_t*>(text);
            // The string keeps its zero byte; the text does not.
            out->length = static_cast<int32_t>(std::strlen(text)) + (type == BUFFER_STRING ? 1 : 0);
            return true;
        }
        default: return false;
    }
}

void BufferElement_ToValue(int32_t type, const uint8_t* bytes, RValue* out) {
    switch (type) {
        case BUFFER_U8:
        case BUFFER_BOOL: ElementSetInt32(out, bytes[0]); return;
        case BUFFER_S8: ElementSetInt32(out, static_cast<int8_t>(bytes[0])); return;
        case BUFFER_U16: ElementSetInt32(out, ElementLoadFixed<uint16_t>(bytes)); return;
        case BUFFER_S16: ElementSetInt32(out, ElementLoadFixed<int16_t>(bytes)); return;
        case BUFFER_S32: ElementSetInt32(out, ElementLoadFixed<int32_t>(bytes)); return;
        case BUFFER_U32: ElementSetInt64(out, ElementLoadFixed<uint32_t>(bytes)); return;
        case BUFFER_U64: ElementSetInt64(out, ElementLoadFixed<int64_t>(bytes)); return;
        case BUFFER_F16: RValue_SetReal(out, Half_ToFloat(ElementLoadFixed<uint16_t>(bytes))); return;
        case BUFFER_F32: RValue_SetReal(out, ElementLoadFixed<float>(bytes)); return;
        case BUFFER_F64: RValue_SetReal(out, ElementLoadFixed<double>(bytes)); return;
        default: RValue_SetReal(out, 0.0); return;
    }
}

void BufferElement_SetText(RValue* out, const uint8_t* bytes, int32_t length) {
    char* text = static_cast<char*>(QK_ALLOC(static_cast<uint32_t>(length) + 1));
    if (text == nullptr) {
        RValue_SetString(out, "");
        return;
    }
    if (length > 0) std::memcpy(text, bytes, static_cast<size_t>(length));
    text[length] = '\0';
    RValue_SetString(out, text);
    QK_FREE(text);
}
