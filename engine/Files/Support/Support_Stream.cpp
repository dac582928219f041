#include "Files/Support/Support_Stream.h"

#include "Platform/MemoryManager.h"

namespace {

// The value of a hexadecimal digit, or -1.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Blocks come from the memory manager, whose sizes are 32-bit.
constexpr int64_t kLargestBlock = UINT32_MAX;

int64_t CountHexPairs(const char* text) {
    int64_t pairs = 0;
    while (HexDigit(text[2 * pairs]) >= 0 && HexDigit(text[2 * pairs + 1]) >= 0) ++pairs;
    return pairs;
}

}  // namespace

CStream::CStream(int64_t capacity)
    : m_external(false), m_capacity(0), m_position(0), m_bytes(nullptr) {
    if (capacity > 0 && capacity <= kLargestBlock) {
        m_bytes = static_cast<uint8_t*>(QK_ALLOC(capacity));
        if (m_bytes) m_capacity = capacity;
    }
}

CStream::~CStream() { Free(); }

void CStream::Free() {
    if (!m_external && m_bytes) QK_FREE(m_bytes);
    m_bytes = nullptr;
    m_capacity = 0;
    m_position = 0;
}

void CStream::ReadHex(const char* text) {
    int64_t pairs = text ? CountHexPairs(text) : 0;
    if (pairs > kLargestBlock) pairs = 0;
    // Someone else's bytes are never resized: the stream takes a block of its own instead.
    if (m_external) {
        m_bytes = nullptr;
        m_external = false;
    }
    if (pairs == 0) {
        Free();
        return;
    }
    auto* resized = static_cast<uint8_t*>(QK_REALLOC(m_bytes, pairs));
    if (!resized) {
        Free();
        return;
    }
    m_bytes = resized;
    m_capacity = pairs;
    m_position = 0;
    for (int64_t i = 0; i < m_capacity; ++i) {
        m_bytes[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
    }
}
