// Three small catalogues beside the texture table:
//  - texture groups (TGIN): which texture pages, sprites, skeletal sprites, fonts and tilesets
//    the asset tools put into each named group;
//  - embedded images (EMBI): named texture page entries the engine itself needs;
//  - built-in images: a block made by the engine at start-up (18 images: 0-14 raw 64 x 64,
//    15 raw 256 x 128, 16 a 64 x 64 PNG, 17 a 1920 x 1080 PNG) from which textures are made.
// Also the two debug messages printed when a texture's device copy is made or released.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/IO/IO_GameFile.h"

struct DeviceTexture;
struct TexturePageEntry;

struct TextureGroup {
    const char* name;  // inside the loaded file
    int32_t textureCount;
    int32_t spriteCount;
    int32_t skeletonCount;
    int32_t fontCount;
    int32_t tilesetCount;
    int32_t pageCount;  // the first textureCount entries' share that came from the page list
    int32_t* textures;  // owned: texture ids (page numbers until fixed)
    const uint8_t* sprites;  // little-endian 32-bit asset indices inside the file
    const uint8_t* skeletons;
    const uint8_t* fonts;
    const uint8_t* tilesets;
};

// TGIN: false (and nothing loaded) for a version above 1 or a damaged record.
bool TextureGroup_Load(const GameFileImage& file, const GameChunk& chunk);
// Page numbers to texture ids, once both TGIN and TXTR are read (called after each; the
// second call does the work, once).
void TextureGroup_FixTextureIds();
// Rebuilds every group's texture list as its page list followed by the atlas pages of its
// loaded skeletal sprites (called after TGIN and again after SPRT, so either chunk order
// works).
void TextureGroup_AddAtlasPages();
TextureGroup* TextureGroup_Find(const char* name);
TextureGroup* TextureGroup_FindByTexture(int32_t id);
int32_t TextureGroup_Count();
TextureGroup* TextureGroup_Get(int32_t index);
void TextureGroup_Clear();
// A 32-bit asset index of one of a group's lists.
int32_t TextureGroup_ListValue(const uint8_t* list, int32_t index);

struct EmbeddedImage {
    const char* name;
    TexturePageEntry* entry;
};
// EMBI: false for a version other than 1 or a damaged record.
bool EmbeddedImage_Load(const GameFileImage& file, const GameChunk& chunk);
// With bySubstring the first entry whose name contains the text, else the first equal one.
EmbeddedImage* EmbeddedImage_Find(const char* name, bool bySubstring);
void EmbeddedImage_Clear();

// Registers the TGIN and EMBI loaders with the game-data reader.
void TextureGroup_RegisterLoaders();

constexpr int32_t kBuiltinImageCount = 18;
// Remembers the block (32-bit count, count pairs {size, offset}, the images).
void BuiltinImage_Register(const uint8_t* block, uint32_t size);
// The engine's own block, made once.
const std::vector<uint8_t>& BuiltinImage_Block();
// A device texture that keeps pointing at the block's image; null past the count.
DeviceTexture* BuiltinImage_CreateTexture(int32_t index);
bool BuiltinImage_Contains(const void* pointer);

// texture_debug_messages: 0 off, 1 textures of groups, 2 all.
void Texture_SetDebugLevel(int32_t level);
int32_t Texture_GetDebugLevel();
void Texture_ReportUnpacked(const DeviceTexture* texture);
void Texture_ReportFlushed(const DeviceTexture* texture);
