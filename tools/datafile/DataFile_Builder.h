// Chunk assembly for the writer: chunks are built one by one with placeholders for file
// offsets (texts and positions in other chunks), then laid out and linked.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace datafile {
struct RoomDesc;
}

namespace datafile::detail {

// Every text of a file, stored once.
class StringPool {
public:
    uint32_t Add(const std::string& text);
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::map<std::string, uint32_t> m_ids;
    std::vector<std::string> m_texts;
};

class ChunkData {
public:
    explicit ChunkData(std::string tag) : m_tag(std::move(tag)) {}

    const std::string& Tag() const { return m_tag; }
    // A chunk written as given: never the target of another chunk's offsets.
    void MarkRaw() { m_raw = true; }
    bool IsRaw() const { return m_raw; }
    // The chunk's data must start at a multiple of 4 in the file (its records align to 4 from
    // the start of the file): the previous chunk is padded when needed.
    void MarkFileAligned() { m_fileAligned = true; }
    bool IsFileAligned() const { return m_fileAligned; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

    void U32(uint32_t value);
    void S32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U16(uint16_t value);
    void S16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void Append(const std::vector<uint8_t>& bytes);
    void Align4();
    void PutU32(uint32_t at, uint32_t value);
    uint32_t GetU32(uint32_t at) const;

    // The file offset of a text of the pool (pointing at its first byte).
    void Text(StringPool& pool, const std::string& text);
    // The same, for a word already written at `at`.
    void TextAt(uint32_t at, StringPool& pool, const std::string& text);
    // Offset 0 when there is no text.
    void OptionalText(StringPool& pool, const std::optional<std::string>& text);
    // The file offset of a position inside the first chunk with `tag`.
    void Address(const std::string& tag, uint32_t position);
    // The same, written later at `at` (for tables filled before their targets exist).
    void AddressAt(uint32_t at, const std::string& tag, uint32_t position);

    struct Fixup {
        uint32_t at;
        bool isText;
        uint32_t text;         // pool id
        std::string tag;       // target chunk
        uint32_t position;     // inside the target chunk
    };
    const std::vector<Fixup>& Fixups() const { return m_fixups; }

private:
    std::string m_tag;
    bool m_raw = false;
    bool m_fileAligned = false;
    std::vector<uint8_t> m_bytes;
    std::vector<Fixup> m_fixups;
};

// Lays out the chunks after "FORM" in the given order and resolves every fixup; texts
// resolve through `textOffsets` (position of each pool text's first byte inside the chunk
// tagged `textChunk`).
std::vector<uint8_t> LinkFile(const std::vector<const ChunkData*>& chunks, const std::string& textChunk,
                              const std::vector<uint32_t>& textOffsets);

// The ROOM chunk (DataFile_Room.cpp).
ChunkData BuildRooms(const std::vector<RoomDesc>& rooms, uint8_t bytecodeVersion, StringPool& pool);

}  // namespace datafile::detail
