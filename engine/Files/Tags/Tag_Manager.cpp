// The asset tag database and the TAGS chunk.
#include "Files/Tags/Tag_Manager.h"

#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Platform/HashMap.h"

namespace {

constexpr int32_t kTagMapCapacity = 128;
constexpr uint32_t kTagsVersion = 1;

// Interned text -> the one shared copy of it. Both maps get their tables on first use.
CHashMap<const char*, const char*> g_tagTexts;
// Asset key -> that asset's list.
CHashMap<int32_t, TagList*> g_tagAssets;
// Copies made for texts interned at run time (the chunk's texts stay in the file).
std::vector<char*> g_tagOwnedTexts;

int32_t TagAssetKey(int32_t index, int32_t type) {
    return static_cast<int32_t>((static_cast<uint32_t>(index) & 0xFFFFFFu) | (static_cast<uint32_t>(type) << 24));
}

TagList* TagFindList(int32_t index, int32_t type) {
    TagList* list = nullptr;
    return g_tagAssets.Find(TagAssetKey(index, type), &list) ? list : nullptr;
}

const char* TagInternOne(const char* text, bool add) {
    if (text == nullptr) return nullptr;
    const char* interned = nullptr;
    if (g_tagTexts.Find(text, &interned)) return interned;
    if (!add || text[0] == '\0') return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    g_tagOwnedTexts.push_back(copy);
    g_tagTexts.Insert(copy, copy);
    return copy;
}

bool TagListHolds(const TagList& list, const char* tag) {
    return std::find(list.tags.begin(), list.tags.end(), tag) != list.tags.end();
}

bool TagListHoldsAny(const TagList& list, const char* const* tags, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (TagListHolds(list, tags[i])) return true;
    }
    return false;
}

// Calls `visit(key, list)` for every tagged asset holding any of the tags, in slot order.
template <typename Visit>
void TagForEachMatchingAsset(const char** tags, int32_t count, Visit visit) {
    const int32_t kept = Tag_Intern(tags, count, false);
    if (kept == 0) return;
    for (int32_t slot = 0; slot < g_tagAssets.m_capacity; ++slot) {
        const auto& entry = g_tagAssets.m_elements[slot];
        if (entry.hash == 0 || entry.value == nullptr) continue;
        if (TagListHoldsAny(*entry.value, tags, kept)) visit(entry.key, *entry.value);
    }
}

bool TagLoadFailed(const GameChunk& chunk, const char* problem) {
    Tag_Reset();
    GameData_ReportDamage(chunk, "%s", problem);
    return false;
}

// K string offsets at a file offset, each read as a text inside the file.
bool TagReadTexts(const GameFileImage& file, uint64_t at, uint32_t count, std::vector<const char*>& texts) {
    texts.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        const char* text = nullptr;
        if (!file.ReadU32(at + 4ull * i, offset) || !file.ReadText(offset, text) || text == nullptr) return false;
        texts.push_back(text);
    }
    return true;
}

}  // namespace

void Tag_Reset() {
    for (int32_t slot = 0; slot < g_tagAssets.m_capacity; ++slot) {
        if (g_tagAssets.m_elements[slot].hash != 0) delete g_tagAssets.m_elements[slot].value;
    }
    g_tagAssets.Init(kTagMapCapacity);
    g_tagTexts.Init(kTagMapCapacity);
    for (char* text : g_tagOwnedTexts) delete[] text;
    g_tagOwnedTexts.clear();
}

bool Tag_Load(const GameFileImage& file, const GameChunk& chunk) {
    Tag_Reset();
    ChunkReader reader(file, chunk);
    uint32_t version = 0;
    if (!reader.U32(0, version)) return TagLoadFailed(chunk, "the version word runs past the chunk");
    if (version != kTagsVersion) {
        Console_Debug().Output("unknown TAGS_VERSION:%d expected:%d\n", static_cast<int32_t>(version),
                               static_cast<int32_t>(kTagsVersion));
        return true;
    }
    uint32_t tagCount = 0;
    if (!reader.CountedList(4, tagCount)) return TagLoadFailed(chunk, "the tag count runs past the chunk");
    std::vector<const char*> texts;
    if (!TagReadTexts(file, reader.At(8), tagCount, texts)) {
        return TagLoadFailed(chunk, "a tag text lies outside the file");
    }
    for (const char* text : texts) {
        if (g_tagTexts.FindIndex(text) < 0) g_tagTexts.Insert(text, text);
    }
    const uint64_t assetsAt = 8ull + 4ull * tagCount;
    uint32_t assetCount = 0;
    if (!reader.CountedList(assetsAt, assetCount)) {
        return TagLoadFailed(chunk, "the asset count runs past the chunk");
    }
    for (uint32_t i = 0; i < assetCount; ++i) {
        const uint32_t record = file.U32(reader.At(static_cast<uint32_t>(assetsAt + 4 + 4ull * i)));
        uint32_t key = 0;
        uint32_t count = 0;
        if (!file.ReadU32(record, key) || !file.ReadU32(record + 4ull, count) ||
            !TagReadTexts(file, record + 8ull, count, texts)) {
            return TagLoadFailed(chunk, "an asset record lies outside the file");
        }
        auto* list = new TagList();
        // The record's texts are the same strings as the tag list's; interning keeps identity
        // even when a record names a text the tag list does not hold.
        for (const char* text : texts) {
            const char* tag = nullptr;
            if (!g_tagTexts.Find(text, &tag)) {
                g_tagTexts.Insert(text, text);
                tag = text;
            }
            list->tags.push_back(tag);
        }
        TagList* old = nullptr;
        if (g_tagAssets.Find(static_cast<int32_t>(key), &old)) delete old;
        g_tagAssets.Insert(static_cast<int32_t>(key), list);
    }
    return true;
}

void Tag_RegisterLoader() { Chunks_SetLoader(GameFile_Tag("TAGS"), Tag_Load); }

int32_t Tag_Intern(const char** tags, int32_t count, bool add) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* interned = TagInternOne(tags[i], add);
        if (interned != nullptr) tags[kept++] = interned;
    }
    return kept;
}

bool Tag_AddTags(int32_t index, int32_t type, const char** tags, int32_t count) {
    if (index < 0) return false;
    TagList* list = TagFindList(index, type);
    if (list == nullptr) {
        list = new TagList();
        g_tagAssets.Insert(TagAssetKey(index, type), list);
    }
    const int32_t kept = Tag_Intern(tags, count, true);
    const size_t before = list->tags.size();
    for (int32_t i = 0; i < kept; ++i) {
        if (!TagListHolds(*list, tags[i])) list->tags.push_back(tags[i]);
    }
    return list->tags.size() > before;
}

bool Tag_RemoveTags(int32_t index, int32_t type, const char** tags, int32_t count) {
    if (index < 0) return false;
    TagList* list = TagFindList(index, type);
    if (list == nullptr) return false;
    const int32_t kept = Tag_Intern(tags, count, false);
    bool removed = false;
    for (int32_t i = 0; i < kept; ++i) {
        auto found = std::find(list->tags.begin(), list->tags.end(), tags[i]);
        if (found == list->tags.end()) continue;
        *found = list->tags.back();
        list->tags.pop_back();
        removed = true;
    }
    return removed;
}

bool Tag_HasTags(int32_t index, int32_t type, const char** tags, int32_t count, bool all) {
    const TagList* list = TagFindList(index, type);
    if (list == nullptr) return false;
    const int32_t kept = Tag_Intern(tags, count, false);
    if (kept == 0) return all;
    for (int32_t i = 0; i < kept; ++i) {
        const bool holds = TagListHolds(*list, tags[i]);
        if (all && !holds) return false;
        if (!all && holds) return true;
    }
    return all;
}

const TagList* Tag_GetTags(int32_t index, int32_t type) { return TagFindList(index, type); }

bool Tag_ClearTags(int32_t index, int32_t type) {
    if (index < 0) return false;
    TagList* list = TagFindList(index, type);
    if (list == nullptr) return false;
    list->tags.clear();
    return true;
}

std::vector<const char*> Tag_GetAssets(const char** tags, int32_t count) {
    std::vector<const char*> names;
    TagForEachMatchingAsset(tags, count, [&names](int32_t key, const TagList&) {
        const uint32_t word = static_cast<uint32_t>(key);
        const char* name = Asset_GetName(static_cast<int32_t>(word & 0xFFFFFFu), static_cast<int32_t>(word >> 24));
        if (name != nullptr) names.push_back(name);
    });
    return names;
}

std::vector<int32_t> Tag_GetAssetIds(const char** tags, int32_t type, int32_t count) {
    std::vector<int32_t> ids;
    TagForEachMatchingAsset(tags, count, [&ids, type](int32_t key, const TagList&) {
        const uint32_t word = static_cast<uint32_t>(key);
        if (type == -1 || static_cast<int32_t>(word >> 24) == type) ids.push_back(static_cast<int32_t>(word & 0xFFFFFFu));
    });
    return ids;
}
