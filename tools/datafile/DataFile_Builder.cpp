#include "tools/datafile/DataFile_Builder.h"

#include <cstring>
#include <limits>

#include "tools/datafile/DataFile.h"

namespace datafile::detail {

uint32_t StringPool::Add(const std::string& text) {
    auto [it, added] = m_ids.try_emplace(text, static_cast<uint32_t>(m_texts.size()));
    if (added) m_texts.push_back(text);
    return it->second;
}

void ChunkData::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ChunkData::U16(uint16_t value) {
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void ChunkData::Append(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

void ChunkData::Align4() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
}

void ChunkData::PutU32(uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) m_bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t ChunkData::GetU32(uint32_t at) const {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{m_bytes.at(at + i)} << (8 * i);
    return value;
}

void ChunkData::Text(StringPool& pool, const std::string& text) {
    m_fixups.push_back({Size(), true, pool.Add(text), {}, 0});
    U32(0);
}

void ChunkData::TextAt(uint32_t at, StringPool& pool, const std::string& text) {
    m_fixups.push_back({at, true, pool.Add(text), {}, 0});
}

void ChunkData::OptionalText(StringPool& pool, const std::optional<std::string>& text) {
    if (text) {
        Text(pool, *text);
    } else {
        U32(0);
    }
}

void ChunkData::Address(const std::string& tag, uint32_t position) {
    m_fixups.push_back({Size(), false, 0, tag, position});
    U32(0);
}

void ChunkData::AddressAt(uint32_t at, const std::string& tag, uint32_t position) {
    m_fixups.push_back({at, false, 0, tag, position});
}

std::vector<uint8_t> LinkFile(const std::vector<const ChunkData*>& chunks, const std::string& textChunk,
                              const std::vector<uint32_t>& textOffsets) {
    std::vector<uint8_t> file = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    std::map<std::string, uint64_t> firstOfTag;
    std::vector<uint64_t> dataStart;
    for (const ChunkData* chunk : chunks) {
        if (chunk->Tag().size() != 4) throw WriteError("chunk tag \"" + chunk->Tag() + "\" is not four characters");
        if (chunk->IsFileAligned() && !dataStart.empty()) {
            // Zeros at the end of the previous chunk's data move this chunk's data to a multiple of 4.
            const uint64_t sizeField = dataStart.back() - 4;
            while ((file.size() + 8) % 4 != 0) file.push_back(0);
            const uint64_t previousSize = file.size() - dataStart.back();
            for (int i = 0; i < 4; ++i) file[sizeField + i] = static_cast<uint8_t>(previousSize >> (8 * i));
        }
        file.insert(file.end(), chunk->Tag().begin(), chunk->Tag().end());
        const uint32_t size = chunk->Size();
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
        dataStart.push_back(file.size());
        if (!chunk->IsRaw()) firstOfTag.try_emplace(chunk->Tag(), file.size());
        file.insert(file.end(), chunk->Bytes().begin(), chunk->Bytes().end());
    }
    if (file.size() > std::numeric_limits<uint32_t>::max()) throw WriteError("the file would exceed 4 GB");
    auto put = [&file](uint64_t at, uint64_t value) {
        if (value > std::numeric_limits<uint32_t>::max()) throw WriteError("an offset exceeds 32 bits");
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(4, file.size() - 8);
    for (size_t c = 0; c < chunks.size(); ++c) {
        for (const ChunkData::Fixup& fixup : chunks[c]->Fixups()) {
            const std::string& tag = fixup.isText ? textChunk : fixup.tag;
            auto target = firstOfTag.find(tag);
            if (target == firstOfTag.end()) {
                throw WriteError("chunk " + chunks[c]->Tag() + " refers to chunk " + tag + ", which is not written");
            }
            const uint64_t position = fixup.isText ? textOffsets.at(fixup.text) : fixup.position;
            put(dataStart[c] + fixup.at, target->second + position);
        }
    }
    return file;
}

}  // namespace datafile::detail
