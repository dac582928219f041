// The "resource" object of the script-object runtime: one enumerable property per existing
// asset, named by the asset's name and holding its index, for the asset kinds in this order:
// objects, sprites, sounds, backgrounds, paths, fonts, timelines, scripts, rooms, shaders.
//
// Each asset area tells the runtime how to walk its table; objects and scripts are known from
// the start, a kind whose area has not registered contributes nothing.
#pragma once

#include <cstdint>

enum JSResourceKind : int32_t {
    JS_RESOURCE_OBJECTS,
    JS_RESOURCE_SPRITES,
    JS_RESOURCE_SOUNDS,
    JS_RESOURCE_BACKGROUNDS,
    JS_RESOURCE_PATHS,
    JS_RESOURCE_FONTS,
    JS_RESOURCE_TIMELINES,
    JS_RESOURCE_SCRIPTS,
    JS_RESOURCE_ROOMS,
    JS_RESOURCE_SHADERS,
    JS_RESOURCE_KIND_COUNT,
};

// How to walk one asset table: the number of slots, whether slot i holds an asset, its name.
struct JSResourceTable {
    int32_t (*count)();
    bool (*exists)(int32_t index);
    const char* (*name)(int32_t index);
};

// An asset area registers its table (a table with a null routine contributes nothing).
void JS_SetResourceTable(JSResourceKind kind, const JSResourceTable& table);

// Builds the object and gives it to the global object as "resource" (attributes 1). Runs once
// the whole game data is loaded, in script-object mode only.
void JS_SetupResourceObject();
