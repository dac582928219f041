// The sprite table and the SPRT chunk.
#include "Files/Sprite/Sprite_Main.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TexturePages.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Http.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Textures.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Platform/CInstance.h"
#include "Platform/HashMap.h"
#include "Platform/MemoryManager.h"
#include "layers/skeleton/Skeleton.h"

namespace {

// Both arrays always have g_spriteCount entries.
int32_t g_spriteCount = 0;
CSprite** g_sprites = nullptr;
char** g_spriteNames = nullptr;
// Name → index; each key is the names array's own text of the sprite the value names.
CHashMap<const char*, int32_t> g_spriteNameMap;

char* SpriteCopyName(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void SpriteResize(int32_t count) {
    g_sprites = static_cast<CSprite**>(QK_REALLOC(g_sprites, sizeof(CSprite*) * std::max(count, 1)));
    g_spriteNames = static_cast<char**>(QK_REALLOC(g_spriteNames, sizeof(char*) * std::max(count, 1)));
    for (int32_t i = g_spriteCount; i < count; ++i) {
        g_sprites[i] = nullptr;
        g_spriteNames[i] = nullptr;
    }
    g_spriteCount = count;
}

// Takes the slot's name out of the map when the map's entry for that text is this slot's.
void SpriteUnmapName(int32_t index) {
    const char* name = g_spriteNames[index];
    if (name == nullptr) return;
    const int32_t slot = g_spriteNameMap.FindIndex(name);
    if (slot >= 0 && g_spriteNameMap.m_elements[slot].value == index) g_spriteNameMap.RemoveAt(slot);
}

// Gives the slot's sprite its index and name, and maps the name.
void SpriteNameSlot(int32_t index) {
    CSprite* sprite = g_sprites[index];
    sprite->m_index = index;
    sprite->m_name = g_spriteNames[index];
    if (g_spriteNames[index] != nullptr) g_spriteNameMap.Insert(g_spriteNames[index], index);
}

// A new last slot named "__newsprite<index>" holding an empty sprite.
int32_t SpriteNewSlot() {
    const int32_t index = g_spriteCount;
    SpriteResize(index + 1);
    char name[256];
    std::snprintf(name, sizeof(name), "__newsprite%d", index);
    g_spriteNames[index] = SpriteCopyName(name);
    g_sprites[index] = new CSprite();
    return index;
}

void SpriteFreeSlot(int32_t index) {
    SpriteUnmapName(index);
    delete g_sprites[index];
    QK_FREE(g_spriteNames[index]);
    g_sprites[index] = nullptr;
    g_spriteNames[index] = nullptr;
}

void SpriteFreeTable(bool freeTextures) {
    for (int32_t i = 0; i < g_spriteCount; ++i) {
        if (freeTextures && g_sprites[i] != nullptr) g_sprites[i]->FreeTextures();
        delete g_sprites[i];
        QK_FREE(g_spriteNames[i]);
    }
    QK_FREE(g_sprites);
    QK_FREE(g_spriteNames);
    g_sprites = nullptr;
    g_spriteNames = nullptr;
    g_spriteCount = 0;
    g_spriteNameMap.Init(0);
}

// A copy of the game data's frames gets textures and entries of its own from the frames read
// back; a page stored at a reduced scale keeps its drawn size through the entries' sizes.
void SpriteGiveOwnTextures(CSprite& sprite) {
    if (sprite.m_bitmaps != nullptr || !sprite.ReadFramesFromTexturePages()) return;
    std::vector<TexturePageEntry> saved;
    for (int32_t frame = 0; frame < sprite.m_frameCount; ++frame) {
        const TexturePageEntry* entry = sprite.m_entries != nullptr ? sprite.m_entries[frame] : nullptr;
        saved.push_back(entry != nullptr ? *entry : TexturePageEntry{});
    }
    if (sprite.UsesSharedEntries()) {
        QK_FREE(sprite.m_entries);
        sprite.m_entries = nullptr;
    }
    sprite.CreateTextures();
    sprite.CreateTexturePageEntries();
    for (int32_t frame = 0; frame < sprite.m_ownedEntryCount && frame < static_cast<int32_t>(saved.size()); ++frame) {
        const TexturePageEntry& before = saved[static_cast<size_t>(frame)];
        const int32_t factor = before.width > 0 ? std::max(before.cropWidth / before.width, 1) : 1;
        TexturePageEntry& entry = sprite.m_ownedEntries[frame];
        entry.cropWidth = static_cast<int16_t>(entry.cropWidth * factor);
        entry.cropHeight = static_cast<int16_t>(entry.cropHeight * factor);
        entry.frameWidth = static_cast<int16_t>(entry.frameWidth * factor);
        entry.frameHeight = static_cast<int16_t>(entry.frameHeight * factor);
    }
}

void SpriteMarkInstances(CInstance* first, int32_t index) {
    for (CInstance* instance = first; instance != nullptr; instance = instance->m_next) {
        if (instance->m_spriteIndex != index) continue;
        instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
        Instance_QueueSpatialUpdate(instance);
    }
}

bool SpriteIsAddress(const char* name) {
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

bool SpriteIsVectorFile(const std::string& path) {
    return strcasecmp(Path_GetExtension(path.c_str()).c_str(), ".qks") == 0;
}

// Gives back the last slot, which a failed add had just made.
void SpriteDropLastSlot() {
    const int32_t index = g_spriteCount - 1;
    SpriteFreeSlot(index);
    g_spriteCount = index;
}

// The user data of a sprite loaded from a web address; freed by the request's clean-up.
struct SpriteAddRequest {
    int32_t index;
    int32_t frameCount;
    int32_t xOrigin;
    int32_t yOrigin;
    int32_t flags;  // SPRITE_ADD_*
};
constexpr int32_t kSpriteAddPrecise = 1;
constexpr int32_t kSpriteAddRemoveBackground = 2;
constexpr int32_t kSpriteAddSmooth = 4;
constexpr int32_t kSpriteAddPreload = 8;
constexpr int32_t kSpriteWebImageLoadEvent = 60;  // ev_web_image_load
constexpr int32_t kSpriteHttpOk = 200;

// The reply of a web sprite: its map ("filename", "id", "http_status", "status") and, for a
// status of 200 with data, the image decoded into the slot when it still holds a sprite.
int32_t SpriteOnImageLoaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex) {
    const auto* add = static_cast<const SpriteAddRequest*>(userData);
    const int32_t status = request->m_httpStatus.load(std::memory_order_relaxed);
    const int32_t length = request->m_dataLength.load(std::memory_order_relaxed);
    const bool arrived = request->m_data != nullptr && length > 0;
    const DSMapPair pairs[] = {
        {"filename", 0, request->m_url.c_str()},
        {"id", static_cast<double>(add->index), nullptr},
        {"http_status", static_cast<double>(status), nullptr},
        {"status", arrived ? 0.0 : -1.0, nullptr},
    };
    *mapIndex = DS_MapCreateFromPairs(4, pairs);
    CSprite* sprite = Sprite_Get(add->index);
    if (status == kSpriteHttpOk && arrived && sprite != nullptr) {
        const bool removeBackground = (add->flags & kSpriteAddRemoveBackground) != 0;
        const SpriteLoadRequest load = {request->m_url.c_str(), add->frameCount, (add->flags & kSpriteAddPrecise) != 0,
                                        removeBackground, (add->flags & kSpriteAddSmooth) != 0, add->xOrigin,
                                        add->yOrigin, !removeBackground};
        if (!sprite->LoadFromImageBytes(request->m_data, static_cast<uint32_t>(length), load)) {
            Console_Debug().Output("Failed to decode data in Sprite_Add %s\n", request->m_url.c_str());
        }
        sprite->m_index = add->index;
        sprite->m_name = g_spriteNames[add->index];
        Sprite_RefreshInstances(add->index);
    }
    return kSpriteWebImageLoadEvent;
}

void SpriteFreeAddRequest(HTTP_REQ_CONTEXT* request) {
    delete static_cast<SpriteAddRequest*>(request->m_userData);
    request->m_userData = nullptr;
}

// Starts the asynchronous load of an address into a slot; the slot keeps an empty sprite until
// the reply arrives.
void SpriteStartWebLoad(int32_t index, const char* url, int32_t frameCount, bool precise, bool removeBackground,
                        bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin) {
    auto* add = new SpriteAddRequest{index, frameCount, xOrigin, yOrigin,
                                     (precise ? kSpriteAddPrecise : 0) | (removeBackground ? kSpriteAddRemoveBackground : 0) |
                                         (smooth ? kSpriteAddSmooth : 0) | (preload ? kSpriteAddPreload : 0)};
    HTTP_SetBuiltinUsed();
    if (HTTP_GetAsync(url, SpriteOnImageLoaded, SpriteFreeAddRequest, add) < 0) delete add;
}

}  // namespace

CSprite* Sprite_Get(int32_t index) {
    if (index < 0 || index >= g_spriteCount) return nullptr;
    return g_sprites[index];
}

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

int32_t Sprite_Find(const char* name) {
    int32_t index = -1;
    if (name == nullptr || !g_spriteNameMap.Find(name, &index)) return -1;
    return index;
}

const char* Sprite_GetName(int32_t index) {
    if (Sprite_Get(index) == nullptr || g_spriteNames[index] == nullptr) return "<undefined>";
    return g_spriteNames[index];
}

int32_t Sprite_Count() { return g_spriteCount; }

int32_t Sprite_CountExisting() {
    int32_t filled = 0;
    for (int32_t i = 0; i < g_spriteCount; ++i) filled += g_sprites[i] != nullptr ? 1 : 0;
    return filled;
}

int32_t Sprite_AddEmpty() {
    const int32_t index = SpriteNewSlot();
    SpriteNameSlot(index);
    return index;
}

int32_t Sprite_Add(const char* name, int32_t frameCount, bool precise, bool removeBackground, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (name == nullptr) return -1;
    if (SpriteIsAddress(name)) {
        const int32_t index = SpriteNewSlot();
        SpriteStartWebLoad(index, name, frameCount, precise, removeBackground, smooth, preload, xOrigin, yOrigin);
        SpriteNameSlot(index);
        return index;
    }
    const std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) return -1;
    const int32_t index = SpriteNewSlot();
    if (SpriteIsVectorFile(path)) {
        if (!g_sprites[index]->LoadVectorFile(path.c_str(), xOrigin, yOrigin)) {
            SpriteDropLastSlot();
            return -1;
        }
        SpriteNameSlot(index);
        return index;
    }
    const SpriteLoadRequest request = {path.c_str(), frameCount, precise, removeBackground, smooth,
                                       xOrigin,      yOrigin,    !removeBackground};
    if (!g_sprites[index]->LoadFromFile(request)) {
        SpriteDropLastSlot();
        return -1;
    }
    SpriteNameSlot(index);
    return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frameCount, bool precise, bool removeBackground,
                    bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (index < 0 || index >= g_spriteCount || name == nullptr) return false;
    if (SpriteIsAddress(name)) {
        if (g_sprites[index] == nullptr) g_sprites[index] = new CSprite();
        SpriteStartWebLoad(index, name, frameCount, precise, removeBackground, smooth, preload, xOrigin, yOrigin);
        return false;
    }
    const std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) return false;
    if (g_sprites[index] == nullptr) g_sprites[index] = new CSprite();
    const SpriteLoadRequest request = {path.c_str(), frameCount, precise, removeBackground, smooth,
                                       xOrigin,      yOrigin,    !removeBackground};
    const bool loaded = g_sprites[index]->LoadFromFile(request);
    if (g_spriteNames[index] == nullptr) {
        char fallback[256];
        std::snprintf(fallback, sizeof(fallback), "__newsprite%d", index);
        g_spriteNames[index] = SpriteCopyName(fallback);
    }
    SpriteNameSlot(index);
    Sprite_RefreshInstances(index);
    return loaded;
}

int32_t Sprite_Duplicate(int32_t index) {
    const CSprite* source = Sprite_Get(index);
    if (source == nullptr) return -1;
    const int32_t copy = SpriteNewSlot();
    SpriteNameSlot(copy);
    CSprite* sprite = g_sprites[copy];
    sprite->Assign(*source);
    SpriteGiveOwnTextures(*sprite);
    SpriteNameSlot(copy);
    return copy;
}

bool Sprite_Assign(int32_t destination, int32_t source) {
    const CSprite* from = Sprite_Get(source);
    if (from == nullptr || destination < 0 || destination >= g_spriteCount) return false;
    if (destination == source) return true;
    if (g_sprites[destination] == nullptr) g_sprites[destination] = new CSprite();
    g_sprites[destination]->Assign(*from);
    SpriteNameSlot(destination);
    return true;
}

bool Sprite_Delete(int32_t index) {
    if (Sprite_Get(index) == nullptr) return false;
    SpriteFreeSlot(index);
    return true;
}

void Sprite_RefreshInstances(int32_t index) {
    if (g_RunRoom == nullptr) return;
    SpriteMarkInstances(g_RunRoom->m_active.first, index);
    SpriteMarkInstances(g_RunRoom->m_deactivated.first, index);
}

bool Sprite_Load(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the sprite count runs past the chunk");
        return false;
    }
    SpriteFreeTable(false);
    const std::vector<uint32_t> pageItems = TexturePages_ItemOffsets(file);
    const SpriteChunkContext context = {&file, g_GameData.header.version2, pageItems.data(), pageItems.size()};
    SpriteResize(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        if (!file.ReadU32(record, nameOffset) || (nameOffset != 0 && !file.ReadText(nameOffset, name))) {
            SpriteFreeTable(false);
            GameData_ReportDamage(chunk, "sprite %u has a record or name outside the file", i);
            return false;
        }
        auto* sprite = new CSprite();
        std::string problem;
        if (!sprite->LoadFromChunk(context, record, problem)) {
            delete sprite;
            SpriteFreeTable(false);
            GameData_ReportDamage(chunk, "sprite %u %s", i, problem.c_str());
            return false;
        }
        g_sprites[i] = sprite;
        g_spriteNames[i] = name != nullptr ? SpriteCopyName(name) : nullptr;
        SpriteNameSlot(static_cast<int32_t>(i));
    }
    // Texture groups read before the sprites list their skeletons' atlas pages now.
    TextureGroup_AddAtlasPages();
    return true;
}

namespace {
// The skeleton layer's memory goes through the engine's allocator, tagged like every block.
void* SpriteSkeleton_Alloc(size_t size, const char* file, int line) {
    return size > UINT32_MAX ? nullptr : MemoryManager_Alloc(uint32_t(size), file, line, false);
}
void* SpriteSkeleton_Realloc(void* block, size_t size) {
    return size > UINT32_MAX ? nullptr : MemoryManager_Realloc(block, uint32_t(size), __FILE__, __LINE__);
}
}  // namespace

void Sprite_Init() {
    SpriteFreeTable(false);
    skel::Memory_SetHooks(SpriteSkeleton_Alloc, MemoryManager_Free, SpriteSkeleton_Realloc);
}

void Sprite_Free() { SpriteFreeTable(true); }

void Sprite_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("SPRT"), Sprite_Load);
    Chunks_SetReset(GameFile_Tag("SPRT"), Sprite_Init);
    Asset_SetNameFinder(ASSET_SPRITE, Sprite_Find);
    Asset_SetNameSource(ASSET_SPRITE, Sprite_Exists, Sprite_GetName);
}
