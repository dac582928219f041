// Assets by name across every asset kind: the lookup behind asset_get_index, which
// Code_Constant_Find asks before the constants, so an asset wins over a constant of the same
// name.
//
// Each asset area plugs in the name lookup of its own table; objects and scripts have theirs
// built in. A kind whose area has no table yet finds nothing.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

// Asset kinds, numbered as the asset_* constants number them; the last three have no constant.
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
    ASSET_SHADER = 9,
    ASSET_SEQUENCE = 10,
    ASSET_ANIMATION_CURVE = 11,
};
constexpr int32_t ASSET_KIND_COUNT = 12;

// The index of the asset of that name in one kind's table, or -1.
using AssetNameFinder = int32_t (*)(const char* name);

// Installs (or with null removes) the lookup of one kind.
void Asset_SetNameFinder(AssetKind kind, AssetNameFinder finder);

// The index of the asset of that name, searching the kinds in their numbered order, with its
// kind in *kind; -1 and ASSET_UNKNOWN when no asset has the name.
int32_t Asset_FindByName(const char* name, AssetKind* kind);

// asset_get_index (name): the asset's index, else the constant's value, else -1.
QK_BUILTIN(F_asset_get_index);

// Registers asset_get_index with the resource area's builtins.
void Asset_RegisterBuiltins();
