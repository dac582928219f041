#include "Files/Room/Room_SaveStream.h"

#include <bit>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"

double SaveStreamReader::Read(int32_t type) {
    if (!m_ok) return 0.0;
    ScopedRValue value;
    m_ok = m_buffer->Read(type, &value.value) == BUFFER_STATUS_DONE;
    if (!m_ok) return 0.0;
    const double real = RValue_ToReal(&value.value);
    return real;
}

std::string SaveStreamReader::String() {
    if (!m_ok) return {};
    ScopedRValue value;
    m_ok = m_buffer->Read(BUFFER_STRING, &value.value) == BUFFER_STATUS_DONE && RValue_KindOf(&value.value) == KIND_STRING;
    if (!m_ok) return {};
    const char* text = RValue_GetCString(&value.value);
    return text != nullptr ? text : "";
}

int32_t SaveStreamReader::Count(int64_t bytesEach) {
    const int32_t count = S32();
    if (!m_ok) return 0;
    if (count < 0 || (bytesEach > 0 && count > BytesLeft() / bytesEach)) {
        m_ok = false;
        return 0;
    }
    return count;
}

bool SaveStreamReader::U32Words(uint32_t* words, int64_t count) {
    if (!m_ok) return false;
    if (count < 0 || count > BytesLeft() / 4) {
        m_ok = false;
        return false;
    }
    const bool plainBytes = std::endian::native == std::endian::little && m_buffer->m_alignment == 1 &&
                            (m_buffer->m_type == BUFFER_GROW || m_buffer->m_type == BUFFER_FIXED) &&
                            m_buffer->Tell() >= 0;
    if (plainBytes) {
        // Fits an int32: no more bytes than the buffer holds.
        m_ok = m_buffer->ReadBlock(words, 4, static_cast<int32_t>(count)) == count * 4;
        return m_ok;
    }
    for (int64_t i = 0; i < count && m_ok; ++i) words[i] = U32();
    return m_ok;
}
