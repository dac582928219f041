// The stream's reading, writing, seeking and hexadecimal-text writing.
#include <cstring>

#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int64_t kStreamLargestBlock = UINT32_MAX;

}  // namespace

char* CStream::ToHex() const {
    if (m_position <= 0 || m_bytes == nullptr) return nullptr;
    const int64_t count = m_position < m_capacity ? m_position : m_capacity;
    if (count * 2 + 1 > kStreamLargestBlock) return nullptr;
    static const char kDigits[] = "0123456789ABCDEF";
    char* text = static_cast<char*>(QK_ALLOC(count * 2 + 1));
    if (text == nullptr) return nullptr;
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[m_bytes[i] >> 4];
        text[2 * i + 1] = kDigits[m_bytes[i] & 0xF];
    }
    text[count * 2] = '\0';
    return text;
}

int64_t CStream::Seek(int64_t offset, int32_t origin) {
    switch (origin) {
        case 0: m_position = offset; break;
        case 1: m_position += offset; break;
        case 2: m_position = m_capacity + offset; break;
        default: break;
    }
    return m_position;
}

int64_t CStream::Read(void* destination, int64_t n) {
    if (destination == nullptr || n <= 0 || m_position < 0) return 0;
    const int64_t count = n < Remaining() ? n : Remaining();
    if (count > 0) std::memcpy(destination, m_bytes + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

namespace {

template <typename T>
T StreamReadFixed(CStream& stream) {
    T value{};
    if (stream.m_position < 0 || stream.Remaining() < static_cast<int64_t>(sizeof(T))) return value;
    std::memcpy(&value, stream.m_bytes + stream.m_position, sizeof(T));
    stream.m_position += static_cast<int64_t>(sizeof(T));
    return value;
}

// Makes room for n more bytes at the position: capacity max(2 x capacity, position + n).
bool StreamReserve(CStream& stream, int64_t n) {
    if (stream.m_position < 0) return false;
    if (stream.m_capacity - stream.m_position >= n) return true;
    if (stream.m_external) return false;
    int64_t capacity = stream.m_capacity * 2;
    if (capacity < stream.m_position + n) capacity = stream.m_position + n;
    if (capacity > kStreamLargestBlock) return false;
    auto* grown = static_cast<uint8_t*>(QK_REALLOC(stream.m_bytes, capacity));
    if (grown == nullptr) return false;
    stream.m_bytes = grown;
    stream.m_capacity = capacity;
    return true;
}

template <typename T>
void StreamWriteFixed(CStream& stream, T value) {
    if (!StreamReserve(stream, sizeof(T))) return;
    std::memcpy(stream.m_bytes + stream.m_position, &value, sizeof(T));
    stream.m_position += static_cast<int64_t>(sizeof(T));
}

}  // namespace

int32_t CStream::ReadInt32() { return StreamReadFixed<int32_t>(*this); }
int64_t CStream::ReadInt64() { return StreamReadFixed<int64_t>(*this); }
double CStream::ReadDouble() { return StreamReadFixed<double>(*this); }

char* CStream::ReadString() {
    const int32_t length = ReadInt32();
    if (length <= 0) return nullptr;
    // A length beyond the bytes left takes only what is there: a damaged text never makes the
    // reader allocate more than the stream holds.
    const int64_t available = Remaining();
    const int64_t kept = length < available ? length : available;
    char* text = static_cast<char*>(QK_ALLOC_ZERO(kept + 1));
    if (text == nullptr) return nullptr;
    Read(text, kept);
    m_position += length - kept;
    return text;
}

int64_t CStream::Write(const void* source, int64_t n) {
    if (source == nullptr || n <= 0 || !StreamReserve(*this, n)) return 0;
    std::memcpy(m_bytes + m_position, source, static_cast<size_t>(n));
    m_position += n;
    return n;
}

void CStream::WriteInt32(int32_t value) { StreamWriteFixed(*this, value); }
void CStream::WriteInt64(int64_t value) { StreamWriteFixed(*this, value); }
void CStream::WriteDouble(double value) { StreamWriteFixed(*this, value); }

void CStream::WriteString(const char* text) {
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    WriteInt32(static_cast<int32_t>(length));
    Write(text, static_cast<int64_t>(length));
}
