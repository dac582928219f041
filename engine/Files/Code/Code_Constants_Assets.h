// Assets by name across every asset type: the lookup behind asset_get_index and
// asset_get_type, which Code_Constant_Find asks before the constants, so an asset wins over a
// constant of the same name; and the name of an asset from its index and type.
//
// Each asset area plugs in the lookups of its own table; objects and scripts have theirs
// built in. A type whose area has no table yet finds nothing.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

// Asset types, numbered as the asset_* constants and the tag database number them; 9 is unused.
enum AssetKind : int32_t {
    ASSET_UNKNOWN = -1,
    ASSET_OBJECT = 0,
    ASSET_SPRITE = 1,
    ASSET_SOUND = 2,
    ASSET_ROOM = 3,
    ASSET_BACKGROUND = 4,
    ASSET_PATH = 5,
    ASSET_SCRIPT = 6,
    ASSET_FONT = 7,
    ASSET_TIMELINE = 8,
    ASSET_SHADER = 10,
    ASSET_SEQUENCE = 11,
    ASSET_ANIMATION_CURVE = 12,
};
// One past the highest type number.
constexpr int32_t ASSET_KIND_COUNT = 13;

// The index of the asset of that name in one type's table, or -1.
using AssetNameFinder = int32_t (*)(const char* name);
// Whether the asset at an index exists, and its name.
using AssetExistsQuery = bool (*)(int32_t index);
using AssetNameQuery = const char* (*)(int32_t index);

// Installs (or with null removes) the name lookup of one type.
void Asset_SetNameFinder(AssetKind kind, AssetNameFinder finder);
// Installs the existence check and name of one type, used by Asset_GetName.
void Asset_SetNameSource(AssetKind kind, AssetExistsQuery exists, AssetNameQuery name);

// The index of the asset of that name with its type in *kind, asking the types in a fixed
// order: object, sprite, sound, tileset, path, font, timeline, script, room, shader, sequence,
// animation curve. -1 and ASSET_UNKNOWN when no asset has the name.
int32_t Asset_Find(const char* name, AssetKind* kind);

// The name of an existing asset of that type; null for a missing asset, for sounds, and for
// types outside the table.
const char* Asset_GetName(int32_t index, int32_t type);

// asset_get_index (name): the asset's index, else the constant's value, else -1.
QK_BUILTIN(F_asset_get_index);
// asset_get_type (name): the asset's type, -1 when no asset has the name.
QK_BUILTIN(F_asset_get_type);
