// The asset lookup by name and asset_get_index.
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
int32_t FindObject(const char* name) {
    for (int32_t index = 0; index < Object_LoadedCount(); ++index) {
        const CObjectTS* object = Object_FindByIndex(index);
        if (object != nullptr && object->m_name != nullptr &&
            std::strcmp(object->m_name, name) == 0) {
            return index;
        }
    }
    return -1;
}

AssetNameFinder g_finders[ASSET_KIND_COUNT] = {
    FindObject,         // objects
    nullptr,            // sprites
    nullptr,            // sounds
    nullptr,            // rooms
    nullptr,            // backgrounds
    nullptr,            // paths
    Script_FindByName,  // scripts
    nullptr,            // fonts
    nullptr,            // time lines
    nullptr,            // shaders
    nullptr,            // sequences
    nullptr,            // animation curves
};

}  // namespace

void Asset_SetNameFinder(AssetKind kind, AssetNameFinder finder) {
    if (kind >= 0 && kind < ASSET_KIND_COUNT) g_finders[kind] = finder;
}

int32_t Asset_FindByName(const char* name, AssetKind* kind) {
    *kind = ASSET_UNKNOWN;
    if (name == nullptr) return -1;
    for (int32_t k = 0; k < ASSET_KIND_COUNT; ++k) {
        if (g_finders[k] == nullptr) continue;
        const int32_t index = g_finders[k](name);
        if (index >= 0) {
            *kind = static_cast<AssetKind>(k);
            return index;
        }
    }
    return -1;
}

QK_BUILTIN(F_asset_get_index) {
    CBuiltinArgs<1> a(argc, args);
    Code_Constant_Find(QKGetString(a.Values(), 0), result);
}

void Asset_RegisterBuiltins() {
    Function_Add("asset_get_index", F_asset_get_index, 1);
}
