// The engine's in-memory byte stream: one block of bytes with one position that serves for
// writing and reading. This file holds its set-up, release and hexadecimal-text reading;
// the reading and writing operations join it in the same class.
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

    bool m_external;      // the bytes belong to someone else: never freed or grown here
    int64_t m_capacity;   // number of bytes the stream holds
    int64_t m_position;   // read/write position
    uint8_t* m_bytes;     // memory-manager block, or someone else's bytes when external
};
