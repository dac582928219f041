// The TAGS and LANG chunks.
#include "tools/datafile/DataFile_Tags.h"

namespace datafile::detail {

ChunkData BuildTags(const TagsDesc& tags, StringPool& pool) {
    ChunkData chunk("TAGS");
    chunk.U32(tags.version);
    chunk.U32(static_cast<uint32_t>(tags.tags.size()));
    for (const std::string& tag : tags.tags) chunk.Text(pool, tag);
    chunk.U32(static_cast<uint32_t>(tags.assets.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < tags.assets.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < tags.assets.size(); ++i) {
        const TaggedAssetDesc& asset = tags.assets[i];
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "TAGS", chunk.Size());
        chunk.U32(asset.key);
        chunk.U32(static_cast<uint32_t>(asset.tags.size()));
        for (const std::string& tag : asset.tags) chunk.Text(pool, tag);
    }
    return chunk;
}

ChunkData BuildLanguages(const LanguageTableDesc& table, StringPool& pool) {
    ChunkData chunk("LANG");
    chunk.U32(1);
    chunk.S32(table.languageCount);
    chunk.S32(table.entryCount);
    for (const auto& name : table.entryNames) chunk.OptionalText(pool, name);
    for (const LanguageDesc& language : table.languages) {
        chunk.OptionalText(pool, language.name);
        chunk.OptionalText(pool, language.region);
        for (const auto& text : language.texts) chunk.OptionalText(pool, text);
    }
    return chunk;
}

}  // namespace datafile::detail
