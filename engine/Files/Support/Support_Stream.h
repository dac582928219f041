// The engine's in-memory byte stream: one block of bytes with one position that serves for
// writing and reading. Values are little-endian; strings are a 32-bit length and that many
// bytes without terminator. Writing grows the block (doubling); reading never passes its end.
#pragma once

#include <cstdint>

class CStream {
public:
    // A stream owning a new block of `capacity` bytes (none for 0), position 0.
    explicit CStream(int64_t capacity = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Frees the block unless it belongs to someone else; capacity and position become 0.
    void Free();
    // Replaces the contents by the bytes of the text's leading pairs of hexadecimal digits
    // (either case, high digit first), stopping at the first pair that is not hexadecimal.
    // Capacity becomes the number of pairs, position 0.
    void ReadHex(const char* text);
    // A new memory-manager text of two upper-case hexadecimal digits per byte of
    // [0, position), zero-terminated; null when the position is 0. The caller frees it.
    char* ToHex() const;

    int64_t GetPosition() const { return m_position; }
    int64_t GetSize() const { return m_capacity; }
    // origin 0: from the start, 1: from the position, 2: from the end; others change nothing.
    int64_t Seek(int64_t offset, int32_t origin);

    // Copies min(n, bytes left) bytes and advances by that many; returns the count.
    int64_t Read(void* destination, int64_t n);
    // A value wholly inside the stream, else 0 with the position unchanged.
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadDouble();
    // A new zero-terminated memory-manager text of the stored length (the caller frees it);
    // null for length 0. Bytes missing at the end read as zero.
    char* ReadString();
    // The bytes a read could still take from the position on.
    int64_t Remaining() const { return m_position < m_capacity ? m_capacity - m_position : 0; }

    // n, or 0 when nothing was written (null source, n <= 0, or a block that cannot grow).
    int64_t Write(const void* source, int64_t n);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteDouble(double value);
    // The length (0 for a null text) and then the bytes.
    void WriteString(const char* text);

    bool m_external;      // the bytes belong to someone else: never freed or grown here
    int64_t m_capacity;   // number of bytes the stream holds
    int64_t m_position;   // read/write position
    uint8_t* m_bytes;     // memory-manager block, or someone else's bytes when external
};

// Inflates a zlib stream held in source. When a 32-bit length L follows the position and is not
// 0, the L bytes after it are inflated and the source position moves past them; otherwise the
// whole source from byte 0 is inflated and the position moves to its end. Returns a new stream
// holding exactly the inflated bytes (position 0; the caller deletes it), or null when the data is damaged or L claims more bytes
// than the source holds.
CStream* ZDecompressStream(CStream* source);
// Inflates source from its position into destination (appending): 0 when the zlib stream ended,
// else a negative zlib code (-3 for a stream cut short or needing a dictionary, -1 when the
// destination cannot grow). The source position stays wherever reading stopped.
int Zlib_InflateStream(CStream* source, CStream* destination);
// The allocators given to zlib: zero-filled memory-manager blocks.
void* Zlib_Alloc(void* opaque, unsigned items, unsigned size);
void Zlib_Free(void* opaque, void* block);
