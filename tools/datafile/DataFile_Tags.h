// Descriptions and builders of the TAGS chunk (asset tags) and the LANG chunk (language table).
//
// TAGS: version, tag count T, T tag text offsets, asset count N, N offsets of asset records;
// asset record: asset key (index | type << 24), tag count K, K tag text offsets.
// LANG: a word not read, language count L, entry count E, E entry-name offsets, then L records
// of name, region and E translation offsets (0 = no text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct TaggedAssetDesc {
    uint32_t key = 0;  // asset index | asset type << 24
    std::vector<std::string> tags;
};

struct TagsDesc {
    uint32_t version = 1;
    std::vector<std::string> tags;
    std::vector<TaggedAssetDesc> assets;
};

struct LanguageDesc {
    std::optional<std::string> name;
    std::optional<std::string> region;
    std::vector<std::optional<std::string>> texts;  // one per entry
};

struct LanguageTableDesc {
    // Written as given, so tests can describe tables whose counts disagree with their records.
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    std::vector<std::optional<std::string>> entryNames;
    std::vector<LanguageDesc> languages;
};

namespace detail {
ChunkData BuildTags(const TagsDesc& tags, StringPool& pool);
ChunkData BuildLanguages(const LanguageTableDesc& table, StringPool& pool);
}  // namespace detail

}  // namespace datafile
