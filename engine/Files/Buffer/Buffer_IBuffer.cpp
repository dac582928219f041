#include "Files/Buffer/Buffer_IBuffer.h"

#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"

void CGrowBuffer::Put(const void* data, size_t size) {
    const size_t end = static_cast<size_t>(m_position) + size;
    if (end > m_bytes.size()) m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_position, data, size);
    m_position = static_cast<int64_t>(end);
}

bool CGrowBuffer::Take(void* data, size_t size) {
    if (static_cast<size_t>(m_position) + size > m_bytes.size()) return false;
    std::memcpy(data, m_bytes.data() + m_position, size);
    m_position += static_cast<int64_t>(size);
    return true;
}

bool CGrowBuffer::Write(int32_t type, const RValue* value) {
    switch (type) {
        case BUFFER_U8: { const uint8_t v = static_cast<uint8_t>(RValue_ToInt32(value)); Put(&v, 1); return true; }
        case BUFFER_U32:
        case BUFFER_S32: { const int32_t v = RValue_ToInt32(value); Put(&v, 4); return true; }
        case BUFFER_F32: { const float v = Real_ToSingle(RValue_ToReal(value)); Put(&v, 4); return true; }
        case BUFFER_F64: { const double v = RValue_ToReal(value); Put(&v, 8); return true; }
        case BUFFER_U64: { const int64_t v = RValue_ToInt64(value); Put(&v, 8); return true; }
        case BUFFER_STRING: WriteString(RValue_GetCString(value)); return true;
        default: return false;
    }
}

bool CGrowBuffer::Read(int32_t type, RValue* out) {
    RValue_Free(out);
    out->kind = KIND_NUMBER;
    out->flags = 0;
    out->real = 0.0;
    switch (type) {
        case BUFFER_U8: { uint8_t v; if (!Take(&v, 1)) return false; out->real = v; return true; }
        case BUFFER_U32: { uint32_t v; if (!Take(&v, 4)) return false; out->real = v; return true; }
        case BUFFER_S32: { int32_t v; if (!Take(&v, 4)) return false; out->real = v; return true; }
        case BUFFER_F32: { float v; if (!Take(&v, 4)) return false; out->real = v; return true; }
        case BUFFER_F64: { double v; if (!Take(&v, 8)) return false; out->real = v; return true; }
        case BUFFER_U64: {
            int64_t v;
            if (!Take(&v, 8)) return false;
            out->kind = KIND_INT64;
            out->i64 = v;
            return true;
        }
        case BUFFER_STRING: {
            char* text = ReadStringCopy();
            if (text == nullptr) return false;
            RValue_InitString(out, text);
            QK_FREE(text);
            return true;
        }
        default: return false;
    }
}

void CGrowBuffer::WriteString(const char* text) {
    static const char kNullText[] = {4, 0};
    if (text == nullptr) text = kNullText;
    Put(text, std::strlen(text) + 1);
}

char* CGrowBuffer::ReadStringCopy() {
    const size_t start = static_cast<size_t>(m_position);
    const auto nul = std::find(m_bytes.begin() + static_cast<std::ptrdiff_t>(start), m_bytes.end(), uint8_t{0});
    if (nul == m_bytes.end()) return nullptr;
    const size_t length = static_cast<size_t>(nul - m_bytes.begin()) - start;
    char* text = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(text, m_bytes.data() + start, length + 1);
    m_position = static_cast<int64_t>(start + length + 1);
    return text;
}

void CGrowBuffer::Seek(int32_t base, int64_t offset) {
    int64_t position = base == 0 ? offset : base == 1 ? m_position + offset : Size() + offset;
    m_position = std::clamp<int64_t>(position, 0, Size());
}
