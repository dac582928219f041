#include "Files/Code/Code_Serialize.h"

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"

namespace {

// Nesting of arrays in a saved value; deeper input is damaged (and would exhaust the stack).
constexpr int32_t kMaxDepth = 256;
// The smallest encoding of one element: its kind word.
constexpr int64_t kSmallestElement = 4;

void WriteNumber(IBuffer* stream, int32_t type, double real) {
    RValue value{};
    value.kind = KIND_NUMBER;
    value.real = real;
    stream->Write(type, &value);
}

void WriteInt64(IBuffer* stream, int64_t n) {
    RValue value{};
    value.kind = KIND_INT64;
    value.i64 = n;
    stream->Write(BUFFER_U64, &value);
}

bool ReadField(IBuffer* stream, int32_t type, RValue* out) {
    RValue_InitUndefined(out);
    return stream->Read(type, out) == BUFFER_STATUS_DONE;
}

bool IsKnownKind(uint32_t kind) { return kind <= KIND_ITERATOR || kind == KIND_UNSET; }

bool Deserialize(RValue* value, IBuffer* stream, int32_t depth) {
    RValue_InitUndefined(value);
    ScopedRValue field;
    if (!ReadField(stream, BUFFER_S32, &field.value)) return false;
    const uint32_t kind = static_cast<uint32_t>(RValue_ToInt32(&field.value));
    if (!IsKnownKind(kind)) return false;
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL:
            if (!ReadField(stream, BUFFER_F64, &field.value)) return false;
            value->kind = kind;
            value->real = field.value.real;
            return true;
        case KIND_STRING: {
            char* text = stream->ReadStringCopy();
            if (text == nullptr) return false;
            RValue_InitString(value, text);
            QK_FREE(text);
            return true;
        }
        case KIND_ARRAY: {
            if (depth >= kMaxDepth || !ReadField(stream, BUFFER_S32, &field.value)) return false;
            const int32_t length = RValue_ToInt32(&field.value);
            if (length < 0 || length > (stream->Size() - stream->Tell()) / kSmallestElement) return false;
            value->kind = KIND_ARRAY;
            value->array = Array_New();
            Array_Resize(value->array, length);
            for (int32_t i = 0; i < length; ++i) {
                if (!Deserialize(Array_ElementAt(value->array, i), stream, depth + 1)) {
                    RValue_Free(value);
                    RValue_InitUndefined(value);
                    return false;
                }
            }
            return true;
        }
        case KIND_PTR:
            // The saved address means nothing in this process: consumed, never used.
            if (!ReadField(stream, BUFFER_U64, &field.value)) return false;
            value->kind = KIND_PTR;
            value->ptr = nullptr;
            return true;
        case KIND_INT32:
            if (!ReadField(stream, BUFFER_S32, &field.value)) return false;
            value->kind = KIND_INT32;
            value->i64 = 0;
            value->i32 = RValue_ToInt32(&field.value);
            return true;
        case KIND_INT64:
            if (!ReadField(stream, BUFFER_U64, &field.value)) return false;
            value->kind = KIND_INT64;
            value->i64 = RValue_ToInt64(&field.value);
            return true;
        default:
            value->kind = kind;
            value->i64 = 0;
            return true;
    }
}

}  // namespace

void Stream_WriteInt(IBuffer* stream, int32_t n) { WriteNumber(stream, BUFFER_S32, n); }

void RValue_Serialize(const RValue* value, IBuffer* stream) {
    const uint32_t kind = RValue_KindOf(value);
    WriteNumber(stream, BUFFER_U32, static_cast<double>(kind));
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL:
            WriteNumber(stream, BUFFER_F64, value->real);
            break;
        case KIND_STRING:
            stream->WriteString(RValue_GetCString(value));
            break;
        case KIND_ARRAY: {
            const int32_t length = value->array != nullptr ? value->array->length : 0;
            Stream_WriteInt(stream, length);
            for (int32_t i = 0; i < length; ++i) RValue_Serialize(Array_ElementAt(value->array, i), stream);
            break;
        }
        case KIND_PTR:
            WriteInt64(stream, 0);  // no address goes into a saved file
            break;
        case KIND_INT32:
            Stream_WriteInt(stream, value->i32);
            break;
        case KIND_INT64:
            WriteInt64(stream, value->i64);
            break;
        default:
            break;
    }
}

bool RValue_Deserialize(RValue* value, IBuffer* stream) { return Deserialize(value, stream, 0); }
