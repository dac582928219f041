// Texture pages of the game-data file, as the TXTR loader hands them to the texture table.
//
// The texture table (GR_Texture_CreatePage) makes one texture per page from its encoded image (a
// "RAW " block or PNG, kept by reference and decoded at first use) and gives back its id; the
// loader then points every texture-page item at that id. The pages are also listed here in
// creation order with their flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GameTexturePage {
    const uint8_t* data = nullptr;  // inside the loaded file image
    uint32_t size = 0;
    bool fullSize = false;  // bit 0 of the page's flags
    uint32_t flags = 0;     // texture flags; 0x10 marks a page with an extra value
    uint32_t extra = 0;
    int32_t textureId = -1;
};

constexpr uint32_t kTextureHasExtra = 0x10;

// Creates the texture of one page (Graphics_Texture.h) and lists the page; returns its id.
int32_t TexturePages_Add(const uint8_t* data, uint32_t size, bool fullSize);
// Version-2 games: a page with a nonzero extra value; the texture gets flag 0x10 and keeps it.
void GR_Texture_SetPageExtra(int32_t id, uint32_t extra);
// The texture set-up after every page of TXTR exists.
void Textures_Finish();

class GameFileImage;
// The file offsets of the game-data file's texture-page items (TPAG), sorted: the only offsets a
// sprite frame or a font may name as its page entry.
std::vector<uint32_t> TexturePages_ItemOffsets(const GameFileImage& file);

const std::vector<GameTexturePage>& GR_Texture_Pages();
void GR_Texture_ClearPages();
