#include "Files/IO/IO_GameFile.h"

namespace {
constexpr uint32_t kFormTag = GameFile_Tag("FORM");
constexpr uint32_t kChunkHeaderSize = 8;
}  // namespace

GameChunk::TagText GameChunk::Name() const {
    TagText name{};
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
        name.text[i] = (c >= 32 && c <= 126) ? c : '?';
    }
    name.text[4] = '\0';
    return name;
}

bool GameFileImage::ReadText(uint32_t offset, const char*& text) const {
    text = nullptr;
    if (offset == 0) return true;
    if (offset >= m_size) return false;
    const void* end = std::memchr(m_base + offset, 0, m_size - offset);
    if (end == nullptr) return false;
    text = reinterpret_cast<const char*>(m_base + offset);
    return true;
}

bool GameFileImage::IsContainer() const {
    uint32_t tag, size;
    if (!ReadU32(0, tag) || !ReadU32(4, size)) return false;
    return tag == kFormTag && static_cast<uint64_t>(size) + 8 == m_size;
}

bool GameFileImage::ListChunks(std::vector<GameChunk>& chunks, const char*& problem,
                               GameChunk& where) const {
    chunks.clear();
    uint64_t position = 8;
    while (position < m_size) {
        where = GameChunk{};
        where.offset = static_cast<uint32_t>(position);
        if (!Holds(position, kChunkHeaderSize)) {
            problem = "the file ends inside a chunk header";
            return false;
        }
        GameChunk chunk;
        chunk.tag = U32(static_cast<uint32_t>(position));
        chunk.size = U32(static_cast<uint32_t>(position + 4));
        chunk.offset = static_cast<uint32_t>(position + kChunkHeaderSize);
        if (!Holds(chunk.offset, chunk.size)) {
            where = chunk;
            problem = "its data runs past the end of the file";
            return false;
        }
        chunks.push_back(chunk);
        position = static_cast<uint64_t>(chunk.offset) + chunk.size;
    }
    return true;
}
