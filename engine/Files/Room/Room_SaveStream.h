// Typed fields of the saved-game stream: numbers and texts written one after another through a
// buffer's typed writes, and read back with a check of every field and count against the bytes
// the stream still holds. After the first failed read every further read fails and gives 0.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Value.h"

class SaveStreamWriter {
public:
    explicit SaveStreamWriter(IBuffer* buffer) : m_buffer(buffer) {}
    void S32(int32_t n) { Number(BUFFER_S32, n); }
    void S16(int32_t n) { Number(BUFFER_S16, n); }
    void F32(float f) { Number(BUFFER_F32, f); }
    void F64(double d) { Number(BUFFER_F64, d); }
    // Unsigned words go through a 64-bit value so that their top bit survives the conversion.
    void U32(uint32_t n) {
        RValue value{};
        value.kind = KIND_INT64;
        value.i64 = n;
        m_buffer->Write(BUFFER_U32, &value);
    }
    void Bool(bool b) { S32(b ? 1 : 0); }
    // A missing text is written as the one-character text of code 4.
    void String(const char* text) { m_buffer->WriteString(text != nullptr ? text : "\x04"); }
    IBuffer* Buffer() const { return m_buffer; }

private:
    void Number(int32_t type, double real) {
        RValue value{};
        value.kind = KIND_NUMBER;
        value.real = real;
        m_buffer->Write(type, &value);
    }
    IBuffer* m_buffer;
};

class SaveStreamReader {
public:
    explicit SaveStreamReader(IBuffer* buffer) : m_buffer(buffer) {}
    bool ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    int32_t S32() { return static_cast<int32_t>(Read(BUFFER_S32)); }
    int32_t S16() { return static_cast<int32_t>(Read(BUFFER_S16)); }
    uint32_t U32() { return static_cast<uint32_t>(Read(BUFFER_U32)); }
    float F32() { return static_cast<float>(Read(BUFFER_F32)); }
    double F64() { return Read(BUFFER_F64); }
    bool Bool() { return S32() != 0; }
    // A text up to its zero byte; a stream that ends first fails.
    std::string String();
    // A count that must be 0 or more and leave room for at least bytesEach bytes per entry.
    int32_t Count(int64_t bytesEach);
    // count u32 words in stream order, as many U32 reads would give them; a buffer that neither
    // aligns nor wraps hands them over in one copy.
    bool U32Words(uint32_t* words, int64_t count);
    int64_t BytesLeft() const { return m_buffer->Size() - m_buffer->Tell(); }
    IBuffer* Buffer() const { return m_buffer; }

private:
    double Read(int32_t type);
    IBuffer* m_buffer;
    bool m_ok = true;
};
