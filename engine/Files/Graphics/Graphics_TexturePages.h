// Texture pages of the game-data file, as the TXTR loader hands them to the texture table.
//
// The texture table (GR_Texture_*) creates one texture per page from its encoded image (a
// "RAW " block or PNG) and gives back its id; the loader then points every texture-page item
// at that id. Until the texture table exists, the pages are kept here in creation order and
// the id of a page is its position.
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
};

constexpr uint32_t kTextureHasExtra = 0x10;

// Creates the texture of one page; returns its id.
int32_t GR_Texture_CreatePage(const uint8_t* data, uint32_t size, bool fullSize);
// Version-2 games: a page with a nonzero extra value; the texture gets flag 0x10 and keeps it.
void GR_Texture_SetPageExtra(int32_t id, uint32_t extra);
// The texture set-up after every page of TXTR exists.
void Textures_Finish();

const std::vector<GameTexturePage>& GR_Texture_Pages();
void GR_Texture_ClearPages();
