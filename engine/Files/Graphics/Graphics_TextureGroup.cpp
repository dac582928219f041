// Texture groups (TGIN), embedded images (EMBI) and the texture debug messages.
#include <cstring>
#include <vector>

#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kGroupRecordWords = 6;  // name and five list offsets

TextureGroup* g_groups = nullptr;
int32_t g_groupCount = 0;
bool g_groupIdsFixed = false;
EmbeddedImage* g_embedded = nullptr;
int32_t g_embeddedCount = 0;
int32_t g_textureDebugLevel = 0;

// A counted list of 32-bit values inside the file: its count and first value. Offset 0 is an
// empty list.
bool TextureGroup_ReadList(const GameFileImage& file, uint32_t offset, int32_t& count, const uint8_t*& values) {
    count = 0;
    values = nullptr;
    if (offset == 0) return true;
    uint32_t length;
    if (!file.ReadU32(offset, length) || !file.Holds(uint64_t(offset) + 4, uint64_t(length) * 4) || length > INT32_MAX) {
        return false;
    }
    count = int32_t(length);
    values = file.Base() + offset + 4;
    return true;
}

bool TextureGroup_ReadRecord(const GameFileImage& file, uint32_t at, TextureGroup& group) {
    if (!file.Holds(at, kGroupRecordWords * 4)) return false;
    if (!file.ReadText(file.U32(at), group.name)) return false;
    int32_t pages;
    const uint8_t* pageValues;
    if (!TextureGroup_ReadList(file, file.U32(at + 4), pages, pageValues) ||
        !TextureGroup_ReadList(file, file.U32(at + 8), group.spriteCount, group.sprites) ||
        !TextureGroup_ReadList(file, file.U32(at + 12), group.skeletonCount, group.skeletons) ||
        !TextureGroup_ReadList(file, file.U32(at + 16), group.fontCount, group.fonts) ||
        !TextureGroup_ReadList(file, file.U32(at + 20), group.tilesetCount, group.tilesets)) {
        return false;
    }
    // The skeletal sprites' atlas pages join the list once the sprites are loaded
    // (TextureGroup_AddAtlasPages).
    group.pageCount = pages;
    group.textureCount = pages;
    group.textures = static_cast<int32_t*>(QK_ALLOC_ZERO(uint32_t(pages) * 4 + 4));
    if (pages > 0) std::memcpy(group.textures, pageValues, size_t(pages) * 4);
    return true;
}

// The group's texture list rebuilt as its page list followed by the atlas-page texture ids of
// each of its skeletal sprites that has skeleton data, sprite by sprite.
void TextureGroup_AppendAtlasPages(TextureGroup& group) {
    std::vector<int32_t> atlasTextures;
    for (int32_t i = 0; i < group.skeletonCount; ++i) {
        const CSprite* sprite = Sprite_Get(TextureGroup_ListValue(group.skeletons, i));
        if (sprite == nullptr || sprite->m_skeleton == nullptr || sprite->m_skeleton->Data() == nullptr) continue;
        const CSkeletonSprite& skeleton = *sprite->m_skeleton;
        for (int32_t page = 0; page < skeleton.GetAtlasPageCount(); ++page) {
            atlasTextures.push_back(skeleton.GetAtlasPageTexture(page));
        }
    }
    const size_t total = size_t(group.pageCount) + atlasTextures.size();
    auto* textures = static_cast<int32_t*>(QK_ALLOC_ZERO(uint64_t(total) * 4 + 4));
    if (group.pageCount > 0) std::memcpy(textures, group.textures, size_t(group.pageCount) * 4);
    if (!atlasTextures.empty()) {
        std::memcpy(textures + group.pageCount, atlasTextures.data(), atlasTextures.size() * 4);
    }
    QK_FREE(group.textures);
    group.textures = textures;
    group.textureCount = int32_t(total);
}

void TextureGroup_Report(const char* event, const DeviceTexture* texture) {
    if (g_textureDebugLevel == 0 || texture == nullptr || texture->textureId == -1) return;
    const TextureGroup* group = TextureGroup_FindByTexture(texture->textureId);
    if (group != nullptr) {
        Console_Debug().Output("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", event,
                               group->name != nullptr ? group->name : "", texture->textureId, texture->width,
                               texture->height);
    } else if (g_textureDebugLevel >= 2) {
        Console_Debug().Output("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", event,
                               texture->textureId, texture->width, texture->height);
    }
}

}  // namespace

void TextureGroup_Clear() {
    for (int32_t i = 0; i < g_groupCount; ++i) QK_FREE(g_groups[i].textures);
    QK_FREE(g_groups);
    g_groups = nullptr;
    g_groupCount = 0;
    g_groupIdsFixed = false;
}

bool TextureGroup_Load(const GameFileImage& file, const GameChunk& chunk) {
    TextureGroup_Clear();
    ChunkReader reader(file, chunk);
    uint32_t version, count;
    if (!reader.U32(0, version)) {
        GameData_ReportDamage(chunk, "the texture-group chunk has no version");
        return false;
    }
    if (version > 1) return false;
    if (!reader.CountedList(4, count)) {
        GameData_ReportDamage(chunk, "the texture-group count runs past the chunk");
        return false;
    }
    g_groups = static_cast<TextureGroup*>(QK_ALLOC_ZERO(sizeof(TextureGroup) * (uint64_t(count) + 1)));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = file.U32(reader.At(8 + i * 4));
        if (!TextureGroup_ReadRecord(file, at, g_groups[i])) {
            g_groupCount = int32_t(i) + 1;
            TextureGroup_Clear();
            GameData_ReportDamage(chunk, "texture group %u's record at %u lies outside the file", i, at);
            return false;
        }
    }
    g_groupCount = int32_t(count);
    TextureGroup_AddAtlasPages();
    if (g_GameData.texturesLoaded) TextureGroup_FixTextureIds();
    return true;
}

void TextureGroup_FixTextureIds() {
    if (g_groupIdsFixed || g_groupCount == 0 || !g_GameData.texturesLoaded) return;
    const std::vector<int32_t>& pages = g_GameData.pageTextureIds;
    for (int32_t i = 0; i < g_groupCount; ++i) {
        TextureGroup& group = g_groups[i];
        for (int32_t j = 0; j < group.pageCount; ++j) {
            const int32_t page = group.textures[j];
            if (page >= 0 && size_t(page) < pages.size()) group.textures[j] = pages[size_t(page)];
        }
    }
    g_groupIdsFixed = true;
}

void TextureGroup_AddAtlasPages() {
    for (int32_t i = 0; i < g_groupCount; ++i) TextureGroup_AppendAtlasPages(g_groups[i]);
}

TextureGroup* TextureGroup_Find(const char* name) {
    if (name == nullptr) return nullptr;
    for (int32_t i = 0; i < g_groupCount; ++i) {
        if (g_groups[i].name != nullptr && std::strcmp(g_groups[i].name, name) == 0) return &g_groups[i];
    }
    return nullptr;
}

TextureGroup* TextureGroup_FindByTexture(int32_t id) {
    for (int32_t i = 0; i < g_groupCount; ++i) {
        for (int32_t j = 0; j < g_groups[i].textureCount; ++j) {
            if (g_groups[i].textures[j] == id) return &g_groups[i];
        }
    }
    return nullptr;
}

int32_t TextureGroup_Count() { return g_groupCount; }

TextureGroup* TextureGroup_Get(int32_t index) { return index >= 0 && index < g_groupCount ? &g_groups[index] : nullptr; }

int32_t TextureGroup_ListValue(const uint8_t* list, int32_t index) {
    int32_t value;
    std::memcpy(&value, list + size_t(index) * 4, 4);
    return value;
}

// ------------------------------------------------------------------------------------------------
// Embedded images.

void EmbeddedImage_Clear() {
    QK_FREE(g_embedded);
    g_embedded = nullptr;
    g_embeddedCount = 0;
}

bool EmbeddedImage_Load(const GameFileImage& file, const GameChunk& chunk) {
    EmbeddedImage_Clear();
    ChunkReader reader(file, chunk);
    uint32_t version, count;
    if (!reader.U32(0, version)) {
        GameData_ReportDamage(chunk, "the embedded-image chunk has no version");
        return false;
    }
    if (version != 1) return false;
    if (!reader.U32(4, count) || (uint64_t(chunk.size) - 8) / 8 < count) {
        GameData_ReportDamage(chunk, "the embedded-image count runs past the chunk");
        return false;
    }
    auto* images = static_cast<EmbeddedImage*>(QK_ALLOC_ZERO(sizeof(EmbeddedImage) * (uint64_t(count) + 1)));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t nameOffset = file.U32(reader.At(8 + i * 8));
        const uint32_t entryOffset = file.U32(reader.At(12 + i * 8));
        const bool nameRead = file.ReadText(nameOffset, images[i].name);
        const bool entryInside = entryOffset == 0 || file.Holds(entryOffset, sizeof(TexturePageEntry));
        if (!nameRead || !entryInside) {
            QK_FREE(images);
            GameData_ReportDamage(chunk, "embedded image %u names a text or page entry outside the file", i);
            return false;
        }
        images[i].entry = entryOffset == 0 ? nullptr : reinterpret_cast<TexturePageEntry*>(file.Base() + entryOffset);
    }
    g_embedded = images;
    g_embeddedCount = int32_t(count);
    // The particle shapes the game data names among its images replace the built-in ones.
    Particles_FindShapeTextures();
    return true;
}

EmbeddedImage* EmbeddedImage_Find(const char* name, bool bySubstring) {
    if (name == nullptr) return nullptr;
    for (int32_t i = 0; i < g_embeddedCount; ++i) {
        const char* own = g_embedded[i].name;
        if (own == nullptr) continue;
        if (bySubstring ? std::strstr(own, name) != nullptr : std::strcmp(own, name) == 0) return &g_embedded[i];
    }
    return nullptr;
}

void TextureGroup_RegisterLoaders() {
    Chunks_SetLoader(GameFile_Tag("TGIN"), TextureGroup_Load);
    Chunks_SetLoader(GameFile_Tag("EMBI"), EmbeddedImage_Load);
    Chunks_SetReset(GameFile_Tag("TGIN"), TextureGroup_Clear);
    Chunks_SetReset(GameFile_Tag("EMBI"), EmbeddedImage_Clear);
}

// ------------------------------------------------------------------------------------------------
// Texture debug messages.

void Texture_SetDebugLevel(int32_t level) { g_textureDebugLevel = level; }

int32_t Texture_GetDebugLevel() { return g_textureDebugLevel; }

void Texture_ReportUnpacked(const DeviceTexture* texture) { TextureGroup_Report("unpacked", texture); }

void Texture_ReportFlushed(const DeviceTexture* texture) { TextureGroup_Report("flushed", texture); }
