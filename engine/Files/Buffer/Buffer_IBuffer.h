// IBuffer: a block of bytes with a current position, a used-size mark and a type that decides
// what happens at the end of the block. Scripts reach buffers by handle (Buffer_Manager.h); the
// engine uses them for saved games, file bodies, packets and other byte payloads.
//
// Typed access (Write, Read, Peek, Poke) converts values with the builtin argument readers and
// stores them little-endian. Write and Read first align the position; in a wrap buffer the phase
// keeps that alignment as if the wrapped stream were laid out end to end. The operations report
// through status codes and results and never raise errors themselves (only the argument readers
// do, for values of the wrong kind).
#pragma once

#include <cstdint>
#include <cstring>

#include "Files/Code/Code_Value.h"

// Buffer types: what happens at the end of the block.
constexpr int32_t BUFFER_FIXED = 0;    // writes that do not fit fail
constexpr int32_t BUFFER_GROW = 1;     // writes enlarge the block
constexpr int32_t BUFFER_WRAP = 2;     // positions continue at the start
constexpr int32_t BUFFER_FAST = 3;     // fixed, single bytes only (Buffer_Fast)
constexpr int32_t BUFFER_VBUFFER = 4;  // behaves as fixed

// Data types.
constexpr int32_t BUFFER_U8 = 1;
constexpr int32_t BUFFER_S8 = 2;
constexpr int32_t BUFFER_U16 = 3;
constexpr int32_t BUFFER_S16 = 4;
constexpr int32_t BUFFER_U32 = 5;
constexpr int32_t BUFFER_S32 = 6;
constexpr int32_t BUFFER_F16 = 7;
constexpr int32_t BUFFER_F32 = 8;
constexpr int32_t BUFFER_F64 = 9;
constexpr int32_t BUFFER_BOOL = 10;
constexpr int32_t BUFFER_STRING = 11;  // the text and a zero byte
constexpr int32_t BUFFER_U64 = 12;
constexpr int32_t BUFFER_TEXT = 13;    // the text alone

// Status codes of Write, WriteArray and Read.
constexpr int32_t BUFFER_STATUS_DONE = 0;
constexpr int32_t BUFFER_STATUS_BAD_TYPE = -1;  // unknown type, a string without text, or a read outside
constexpr int32_t BUFFER_STATUS_NO_ROOM = -2;
constexpr int32_t BUFFER_STATUS_U8_ONLY = -4;
// The number a failed Read leaves in its result when it read outside the buffer.
constexpr double BUFFER_READ_OUTSIDE = -3.0;

// Seek bases.
constexpr int32_t BUFFER_SEEK_START = 0;
constexpr int32_t BUFFER_SEEK_RELATIVE = 1;
constexpr int32_t BUFFER_SEEK_END = 2;

// The largest alignment a buffer keeps.
constexpr int32_t BUFFER_MAX_ALIGNMENT = 1024;

// Width in bytes of a data type; 0 for strings, texts and unknown types.
inline constexpr int8_t kBufferTypeWidths[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0};
inline int32_t Buffer_SizeOfType(int32_t type) {
    return static_cast<uint32_t>(type) < sizeof(kBufferTypeWidths) ? kBufferTypeWidths[type] : 0;
}
// Binary16 conversions: rounding half away from zero, overflow to infinity, subnormals cut.
uint16_t Half_FromFloat(float value);
// Widens exactly: subnormals, infinities and NaN payloads included.
inline float Half_ToFloat(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0x1F) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else {
        // A subnormal half: its mantissa shifts up until the leading bit becomes implicit.
        exponent = 113;
        while ((mantissa & 0x400u) == 0) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// The smallest power of two not below the request, within 1..BUFFER_MAX_ALIGNMENT.
int32_t Buffer_AlignmentFor(int32_t requested);

class IBuffer {
public:
    // A zero-filled block of size bytes (none when it cannot be had: size stays 0).
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    // Over the caller's block, without copying; owned blocks come from the memory manager.
    IBuffer(uint8_t* data, int32_t size, int32_t type, int32_t alignment, bool owns);
    // No storage, size 0, alignment 1, a grow buffer.
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // ---- Typed access ----
    virtual int32_t Write(int32_t type, const RValue* value);
    // Raw bytes at the position (type must be BUFFER_U8); no alignment and no wrapping.
    virtual int32_t WriteArray(int32_t type, const uint8_t* bytes, int32_t count);
    virtual int32_t Read(int32_t type, RValue* out);
    // Moves the position; returns the new position.
    virtual int32_t Seek(int32_t base, int32_t offset);
    // Reads at an offset without moving or aligning; out stays untouched when out of range.
    virtual void Peek(int32_t offset, int32_t type, RValue* out);
    // Writes at an offset without moving, aligning or growing.
    virtual void Poke(int32_t offset, int32_t type, const RValue* value);
    // A new block of newSize bytes keeping the old contents; false (nothing changed) when the
    // size is negative or the block cannot be had.
    virtual bool Resize(int32_t newSize);

    // ---- Files (Buffer_Files.cpp) ----
    // Writes the used range (offset, count) to the file name in the save folder, replacing the
    // old file only once the new one is whole; true when written.
    virtual bool Save(const char* name, int32_t offset, int32_t count);
    // Reads the file from the save folder, else from the program folder, and copies count bytes
    // of it from sourceOffset in at destinationOffset (the copy rule); false for web addresses
    // and files that do not open.
    virtual bool Load(const char* name, int32_t sourceOffset, int32_t count, int32_t destinationOffset);

    // ---- Bulk operations (Buffer_Bulk.cpp) ----
    virtual void Base64Encode(RValue* out, int32_t offset, int32_t count);
    virtual bool Base64Decode(const char* text, int32_t offset, int32_t count);
    virtual void MD5(RValue* out, int32_t offset, int32_t count);
    virtual void SHA1(RValue* out, int32_t offset, int32_t count);
    virtual void CRC32(RValue* out, int32_t offset, int32_t count);
    // Copies [offset, offset + count) of this buffer into destination at destinationOffset.
    virtual void Copy(int32_t offset, int32_t count, IBuffer* destination, int32_t destinationOffset);
    virtual void Fill(int32_t offset, int32_t count, int32_t type, const RValue* value, int32_t stride,
                      bool zeroGaps);
    // A new memory-manager block (the caller frees it) and its size, or null.
    virtual uint8_t* Compress(int32_t offset, int32_t count, int32_t* outSize);
    virtual uint8_t* Decompress(int32_t* outSize);

    // ---- Surfaces (Buffer_Surface.cpp) ----
    // Writes the surface's pixels (32 bits each, rows from the top) at the position, row by row:
    // a grow buffer grows, any other buffer skips the rows that do not fit. Nothing for a
    // surface that does not exist.
    virtual void GetSurface(int32_t surfaceId);
    // Replaces the surface's pixels with the bytes from offset; nothing when the surface does not
    // exist or its pixels do not lie wholly inside the buffer.
    virtual void SetSurface(int32_t surfaceId, int32_t offset);

    // ---- Helpers ----
    // size x count bytes at the position, fwrite style; returns the bytes written.
    int32_t WriteBlock(const void* bytes, int32_t size, int32_t count);
    // size x count bytes from the position, fread style; returns the bytes read.
    int32_t ReadBlock(void* bytes, int32_t size, int32_t count);
    // A BUFFER_STRING value; null is written as the one-character text of code 4.
    void WriteString(const char* text);
    // A memory-manager copy of the BUFFER_STRING value at the position (the caller frees it),
    // or null when the position is outside the buffer.
    char* ReadStringCopy();
    // Copies bytes of a plain block in (the copy rule); false for a null block.
    bool CopyFromMemory(const uint8_t* block, int32_t blockSize, int32_t sourceOffset, int32_t count,
                        int32_t destinationOffset);
    // A new memory-manager block holding the used range (null and 0 when it is empty).
    uint8_t* CopyRangeOut(int32_t offset, int32_t count, int32_t* outSize) const;

    int64_t Tell() const { return m_position; }
    int64_t Size() const { return m_size; }

    // Fields.
    uint8_t* m_storage = nullptr;   // the block, from the memory manager or the caller
    int32_t m_storageBytes = 0;     // size + alignment for blocks the buffer allocated
    uint8_t* m_data = nullptr;      // byte 0: the storage rounded up to the alignment
    int32_t m_size = 0;             // usable bytes
    int32_t m_alignment = 1;        // a power of two, 1..BUFFER_MAX_ALIGNMENT
    int32_t m_type = BUFFER_GROW;
    int32_t m_position = 0;         // may lie beyond the size in fixed and grow buffers
    int32_t m_used = 0;             // the used-size mark, never above the size
    int32_t m_phase = 0;            // wrap buffers: bytes wrapped so far, modulo the alignment
    RValue m_scratch;               // temporary of the string helpers
    bool m_owns = true;             // the storage is freed with the buffer
    int32_t m_references = 0;       // pending asynchronous operations writing into the buffer

protected:
    bool Wraps() const { return m_type == BUFFER_WRAP; }
    // Write and Read where a value does not simply fit: growing, wrapping, strings and
    // failures. Kept out of line so that the common case stays small.
    [[gnu::noinline]] int32_t WriteAtEdge(int32_t type, const RValue* value);
    [[gnu::noinline]] int32_t ReadAtEdge(int32_t type, RValue* out);
    // The aligned position of Write and Read, wrapping (with the phase) in a wrap buffer.
    void AlignPosition();
    // In a wrap buffer: brings the position below the size, keeping the phase.
    void WrapPosition();
    // Sets the position, brought below the size of a wrap buffer as WrapPosition does.
    void WrapPositionFrom(int64_t position);
    // A grow buffer's size doubled until it holds needed bytes (the size needed when it is
    // empty); false when that is beyond the 32-bit size or cannot be had.
    bool GrowToHold(int64_t needed);
    // Raises the used mark to end (never above the size).
    void MarkUsed(int64_t end);
    // The offset brought into [0, size) of a wrap buffer; the size must be above 0.
    int32_t WrapOffset(int64_t offset) const;
    // Copies bytes at offset, continuing at 0 at the end of the block (wrap buffers).
    void PutWrapped(int64_t offset, const uint8_t* bytes, int32_t count);
    void GetWrapped(int64_t offset, uint8_t* bytes, int32_t count) const;
};

// Buffers of types fixed, grow, wrap and vbuffer.
class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
    ~Buffer_Standard() override = default;
};

// Type fast: single bytes only, no alignment and no growing.
class Buffer_Fast : public IBuffer {
public:
    using IBuffer::IBuffer;
    ~Buffer_Fast() override = default;
    int32_t Write(int32_t type, const RValue* value) override;
    int32_t Read(int32_t type, RValue* out) override;
    void Peek(int32_t offset, int32_t type, RValue* out) override;
    void Poke(int32_t offset, int32_t type, const RValue* value) override;
};

// The copy rule between a plain block and a buffer: returns the end offset in the destination,
// or -1. Counts below 0 mean the source length. The destination's position never changes.
int32_t Buffer_CopyMemoryIn(IBuffer* destination, const uint8_t* source, int32_t sourceLength,
                            int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool mayGrow,
                            bool destinationWraps, bool sourceWraps);
// The same rule between two plain blocks (no growing).
int32_t Memory_CopyWrapped(uint8_t* destination, int32_t destinationSize, const uint8_t* source,
                           int32_t sourceSize, int32_t sourceOffset, int32_t count, int32_t destinationOffset,
                           bool destinationWraps, bool sourceWraps);
