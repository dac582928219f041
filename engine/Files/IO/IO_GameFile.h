// The game-data file as it lies in memory, read as untrusted input.
//
// Layout: little-endian throughout. "FORM", the size of everything after these 8 bytes, then
// chunks back to back, each a 4-byte tag (ASCII in file order, e.g. 'G','E','N','8'), a 4-byte
// data size and the data. Texts are 32-bit offsets from the first byte of the file to a
// NUL-terminated UTF-8 text, 0 meaning "no text".
//
// Every read here is checked against the file: a reader gets false (or null) instead of
// reading outside it, and the loaders turn that into a damaged-chunk report.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Tag value of four ASCII characters in file order ("GEN8" → 'G' | 'E' << 8 | ...).
constexpr uint32_t GameFile_Tag(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// One chunk: its tag and where its data lies in the file.
struct GameChunk {
    uint32_t tag = 0;
    uint32_t offset = 0;  // of the first data byte, from the start of the file
    uint32_t size = 0;
    // The tag as printable text (bytes outside ASCII 32..126 shown as '?').
    struct TagText {
        char text[5];
    };
    TagText Name() const;
    bool Holds(uint64_t position, uint64_t length) const {
        return position >= offset && length <= size && position - offset <= size - length;
    }
};

class GameFileImage {
public:
    GameFileImage() = default;
    GameFileImage(uint8_t* base, uint32_t size) : m_base(base), m_size(size) {}

    uint8_t* Base() const { return m_base; }
    uint32_t Size() const { return m_size; }
    bool Empty() const { return m_base == nullptr; }

    // True when `length` bytes from `offset` lie inside the file.
    bool Holds(uint64_t offset, uint64_t length) const {
        return offset <= m_size && length <= m_size - offset;
    }
    bool ReadU32(uint64_t offset, uint32_t& value) const {
        if (!Holds(offset, 4)) return false;
        value = U32(static_cast<uint32_t>(offset));
        return true;
    }
    bool ReadS32(uint64_t offset, int32_t& value) const {
        uint32_t raw;
        if (!ReadU32(offset, raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    // Unchecked reads and writes: the caller has checked the range with Holds.
    uint32_t U32(uint32_t offset) const {
        uint32_t value;
        std::memcpy(&value, m_base + offset, 4);
        return value;
    }
    void PutU32(uint32_t offset, uint32_t value) const { std::memcpy(m_base + offset, &value, 4); }

    // The text at a text offset: null for offset 0. False when the offset lies outside the
    // file or the text has no terminating NUL inside it.
    bool ReadText(uint32_t offset, const char*& text) const;

    // The container test: "FORM" and a size that matches the file exactly.
    bool IsContainer() const;
    // Lists the chunks of a container in file order. False (with `problem` describing it) when
    // a chunk header or its data runs past the end of the file.
    bool ListChunks(std::vector<GameChunk>& chunks, const char*& problem,
                    GameChunk& where) const;

private:
    uint8_t* m_base = nullptr;
    uint32_t m_size = 0;
};

// Reads a chunk's own data: every position is relative to the chunk's first data byte and
// must lie inside the chunk.
class ChunkReader {
public:
    ChunkReader(const GameFileImage& file, const GameChunk& chunk) : m_file(file), m_chunk(chunk) {}

    const GameFileImage& File() const { return m_file; }
    const GameChunk& Chunk() const { return m_chunk; }
    uint32_t Size() const { return m_chunk.size; }

    bool U32(uint64_t position, uint32_t& value) const {
        if (position > m_chunk.size || m_chunk.size - position < 4) return false;
        value = m_file.U32(m_chunk.offset + static_cast<uint32_t>(position));
        return true;
    }
    bool S32(uint64_t position, int32_t& value) const {
        uint32_t raw;
        if (!U32(position, raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    // A count word at `position` followed by that many words inside the chunk.
    bool CountedList(uint64_t position, uint32_t& count) const {
        if (!U32(position, count)) return false;
        return (m_chunk.size - position - 4) / 4 >= count;
    }
    // Absolute file offset of a chunk position.
    uint32_t At(uint32_t position) const { return m_chunk.offset + position; }

private:
    const GameFileImage& m_file;
    const GameChunk& m_chunk;
};
