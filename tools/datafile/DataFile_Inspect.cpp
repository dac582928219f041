#include "tools/datafile/DataFile.h"

#include <algorithm>

namespace datafile {

uint32_t DataFile_ReadU32(const std::vector<uint8_t>& file, uint32_t offset) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{file.at(offset + i)} << (8 * i);
    return value;
}

void DataFile_WriteU32(std::vector<uint8_t>& file, uint32_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) file.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

std::optional<ChunkLocation> DataFile_FindChunk(const std::vector<uint8_t>& file, const char* tag) {
    uint64_t position = 8;
    while (position + 8 <= file.size()) {
        const uint32_t size = DataFile_ReadU32(file, static_cast<uint32_t>(position + 4));
        if (std::equal(tag, tag + 4, file.begin() + static_cast<std::ptrdiff_t>(position))) {
            return ChunkLocation{static_cast<uint32_t>(position + 8), size};
        }
        position += 8 + uint64_t{size};
    }
    return std::nullopt;
}

}  // namespace datafile
