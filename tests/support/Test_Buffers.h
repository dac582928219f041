// Buffers of the saved-data tests: a grow buffer to write into, or a fixed buffer over given
// bytes to read back, and the bytes written so far.
#pragma once

#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"

class TestSaveBuffer : public Buffer_Standard {
public:
    TestSaveBuffer() : Buffer_Standard(0, BUFFER_GROW, 1) {}
    explicit TestSaveBuffer(const std::vector<uint8_t>& bytes)
        : Buffer_Standard(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1) {
        if (!bytes.empty()) std::memcpy(m_data, bytes.data(), bytes.size());
        m_used = m_size;
    }
    // The bytes up to the used mark.
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(m_data, m_data + m_used); }
};
