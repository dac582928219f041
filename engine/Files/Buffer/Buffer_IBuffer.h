// IBuffer: the binary buffer with typed reads and writes at one current position. This holds
// the operations the value runtime uses and one growable in-memory buffer; the buffer builtins
// add their buffer kinds on the same interface.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Code/Code_Value.h"

// Buffer data types.
constexpr int32_t BUFFER_U8 = 1;
constexpr int32_t BUFFER_U32 = 5;
constexpr int32_t BUFFER_S32 = 6;
constexpr int32_t BUFFER_F32 = 8;
constexpr int32_t BUFFER_F64 = 9;
constexpr int32_t BUFFER_STRING = 11;
constexpr int32_t BUFFER_U64 = 12;

class IBuffer {
public:
    virtual ~IBuffer() = default;
    // Writes the value converted to the data type and advances; false when nothing was written.
    virtual bool Write(int32_t type, const RValue* value) = 0;
    // Reads one value of the data type into out (a number, or a string for BUFFER_STRING);
    // false, with out the number 0, when the buffer holds too few bytes.
    virtual bool Read(int32_t type, RValue* out) = 0;
    // A NUL-terminated text; null is written as the one-character text of code 4.
    virtual void WriteString(const char* text) = 0;
    // A memory-manager copy of the text at the position, or null when no NUL ends it.
    virtual char* ReadStringCopy() = 0;
    // base 0 from the start, 1 relative, 2 from the end; the position stays inside the buffer.
    virtual void Seek(int32_t base, int64_t offset) = 0;
    virtual int64_t Tell() const = 0;
    virtual int64_t Size() const = 0;
};

// A buffer that grows as it is written.
class CGrowBuffer : public IBuffer {
public:
    bool Write(int32_t type, const RValue* value) override;
    bool Read(int32_t type, RValue* out) override;
    void WriteString(const char* text) override;
    char* ReadStringCopy() override;
    void Seek(int32_t base, int64_t offset) override;
    int64_t Tell() const override { return m_position; }
    int64_t Size() const override { return static_cast<int64_t>(m_bytes.size()); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    void Put(const void* data, size_t size);
    bool Take(void* data, size_t size);
    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
};
