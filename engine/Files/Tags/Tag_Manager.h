// The asset tag database: tag texts interned once each (so tags compare by identity) and, per
// asset, its list of tags. An asset is keyed by its index in the low 24 bits and its asset
// type (Code_Constants_Assets.h) in the top 8 bits. Filled from the TAGS chunk and changed at
// run time by the asset and tag builtins.
//
// TAGS chunk (32-bit words, string offsets are file offsets): version (1), tag count T, T tag
// string offsets, asset count N, N offsets of asset records. Asset record: asset key, tag
// count K, K tag string offsets.
#pragma once

#include <cstdint>
#include <vector>

class GameFileImage;
struct GameChunk;

// One asset's tags: interned texts, in the order they were added (a removal moves the last tag
// into the freed place).
struct TagList {
    std::vector<const char*> tags;
};

// Empties both maps and frees the texts interned at run time.
void Tag_Reset();
// The TAGS chunk. A version other than 1 prints "unknown TAGS_VERSION:%d expected:%d\n" and
// leaves both maps empty (loading goes on); offsets or counts outside the file are damage.
bool Tag_Load(const GameFileImage& file, const GameChunk& chunk);
// Installs the TAGS loader.
void Tag_RegisterLoader();

// Replaces each text by its interned copy. An unknown text is copied and interned when `add`
// is set (an empty text is then dropped), else dropped. The array is compacted; returns the
// number kept.
int32_t Tag_Intern(const char** tags, int32_t count, bool add);

// True when the asset's list grew; false for a negative index.
bool Tag_AddTags(int32_t index, int32_t type, const char** tags, int32_t count);
// True when at least one tag was removed; false for a negative index or an untagged asset.
bool Tag_RemoveTags(int32_t index, int32_t type, const char** tags, int32_t count);
// Unknown texts are dropped first; with no tag left the answer is `all`.
bool Tag_HasTags(int32_t index, int32_t type, const char** tags, int32_t count, bool all);
// The asset's list, or null when the asset has no entry.
const TagList* Tag_GetTags(int32_t index, int32_t type);
// Empties the asset's list; false for a negative index or an untagged asset.
bool Tag_ClearTags(int32_t index, int32_t type);
// The names of every asset having any of the tags, in the asset map's slot order; assets
// without a name are skipped. Empty when no tag is known.
std::vector<const char*> Tag_GetAssets(const char** tags, int32_t count);
// The indices of the assets of one type (-1: every type) having any of the tags.
std::vector<int32_t> Tag_GetAssetIds(const char** tags, int32_t type, int32_t count);
