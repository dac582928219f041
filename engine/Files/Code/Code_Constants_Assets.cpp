// The asset lookup by name, asset names by index and type, asset_get_index and asset_get_type.
#include "Files/Code/Code_Constants_Assets.h"

#include <cstring>

#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Script/Script_Main.h"

namespace {

// Objects are numbered in the order of the game data; the hidden extra object the engine adds
// after loading is not an asset.
int32_t AssetFindObject(const char* name) {
    for (int32_t index = 0; index < Object_LoadedCount(); ++index) {
        const CObjectTS* object = Object_FindByIndex(index);
        if (object != nullptr && object->m_name != nullptr && std::strcmp(object->m_name, name) == 0) {
            return index;
        }
    }
    return -1;
}

// Scripts are named without the compiled code's prefix, as Script_GetName shows them; the full
// stored name is found too.
int32_t AssetFindScript(const char* name) {
    const int32_t id = Script_FindIdByName(name);
    return id >= 0 ? id - SCRIPT_ID_BASE : -1;
}

struct AssetLookups {
    AssetNameFinder find;
    AssetExistsQuery exists;
    AssetNameQuery name;
};

AssetLookups g_assetLookups[ASSET_KIND_COUNT] = {
    {AssetFindObject, Object_Exists, Object_GetName},    // 0 objects
    {},                                                   // 1 sprites
    {},                                                   // 2 sounds
    {},                                                   // 3 rooms
    {},                                                   // 4 tilesets
    {},                                                   // 5 paths
    {AssetFindScript, Script_Exists, Script_GetName},    // 6 scripts
    {},                                                   // 7 fonts
    {},                                                   // 8 timelines
    {},                                                   // 9 unused
    {},                                                   // 10 shaders
    {},                                                   // 11 sequences
    {},                                                   // 12 animation curves
};

// The order in which a name is looked up; the first type that knows it wins.
constexpr AssetKind kAssetSearchOrder[] = {
    ASSET_OBJECT, ASSET_SPRITE, ASSET_SOUND,  ASSET_BACKGROUND, ASSET_PATH,     ASSET_FONT,
    ASSET_TIMELINE, ASSET_SCRIPT, ASSET_ROOM, ASSET_SHADER,     ASSET_SEQUENCE, ASSET_ANIMATION_CURVE,
};

bool AssetKindInTable(int32_t kind) { return kind >= 0 && kind < ASSET_KIND_COUNT; }

}  // namespace

void Asset_SetNameFinder(AssetKind kind, AssetNameFinder finder) {
    if (AssetKindInTable(kind)) g_assetLookups[kind].find = finder;
}

void Asset_SetNameSource(AssetKind kind, AssetExistsQuery exists, AssetNameQuery name) {
    if (!AssetKindInTable(kind)) return;
    g_assetLookups[kind].exists = exists;
    g_assetLookups[kind].name = name;
}

int32_t Asset_Find(const char* name, AssetKind* kind) {
    *kind = ASSET_UNKNOWN;
    if (name == nullptr) return -1;
    for (AssetKind candidate : kAssetSearchOrder) {
        const AssetNameFinder find = g_assetLookups[candidate].find;
        if (find == nullptr) continue;
        const int32_t index = find(name);
        if (index >= 0) {
            *kind = candidate;
            return index;
        }
    }
    return -1;
}

const char* Asset_GetName(int32_t index, int32_t type) {
    if (!AssetKindInTable(type) || type == ASSET_SOUND) return nullptr;
    const AssetLookups& lookups = g_assetLookups[type];
    if (lookups.exists == nullptr || lookups.name == nullptr || !lookups.exists(index)) return nullptr;
    return lookups.name(index);
}

QK_BUILTIN(F_asset_get_index) {
    CBuiltinArgs<1> a(argc, args);
    Code_Constant_Find(QKGetString(a.Values(), 0), result);
}

QK_BUILTIN(F_asset_get_type) {
    CBuiltinArgs<1> a(argc, args);
    AssetKind kind = ASSET_UNKNOWN;
    Asset_Find(QKGetString(a.Values(), 0), &kind);
    Builtin_ReturnReal(result, kind);
}
