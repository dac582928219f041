// The debug file: DBGI (debug blocks by code index), SCPT (source texts) and INST (instance
// names). It has no string chunk: each chunk keeps its own texts after its records.
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

using detail::ChunkData;

namespace {

ChunkData BuildDebugInfo(const DebugFileDescription& description) {
    ChunkData chunk("DBGI");
    chunk.U32(static_cast<uint32_t>(description.blockOfCode.size()));
    for (int32_t block : description.blockOfCode) chunk.S32(block);
    chunk.U32(static_cast<uint32_t>(description.blocks.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < description.blocks.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < description.blocks.size(); ++i) {
        const auto& words = description.blocks[i];
        if (words.empty()) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "DBGI", chunk.Size());
        chunk.U32(static_cast<uint32_t>(words.size()));
        for (uint32_t word : words) chunk.U32(word);
    }
    return chunk;
}

// u32 count, offsets of records {text offset}, then the records and their texts.
ChunkData BuildTextRecords(const char* tag, const std::vector<std::optional<std::string>>& texts) {
    ChunkData chunk(tag);
    chunk.U32(static_cast<uint32_t>(texts.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < texts.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, tag, chunk.Size());
        chunk.Address(tag, chunk.Size() + 4);
        chunk.Append(std::vector<uint8_t>(texts[i]->begin(), texts[i]->end()));
        chunk.Bytes().push_back(0);
        chunk.Align4();
    }
    return chunk;
}

}  // namespace

std::vector<uint8_t> DataFile_BuildDebug(const DebugFileDescription& description) {
    const ChunkData info = BuildDebugInfo(description);
    const ChunkData sources = BuildTextRecords("SCPT", description.sources);
    const ChunkData instances = BuildTextRecords("INST", description.instances);
    return detail::LinkFile({&info, &sources, &instances}, "", {});
}

}  // namespace datafile
