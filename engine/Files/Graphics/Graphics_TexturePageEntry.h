// A texture page entry: where one image (a sprite frame, a font's glyphs, a background) lies on a
// texture page. The game-data file's TPAG chunk holds them as 22 bytes of eleven signed 16-bit
// fields in this order; sprites, fonts and backgrounds point straight at the entries of the
// loaded file, and run-time sprites build owned entries of the same layout.
#pragma once

#include <cstdint>

struct TexturePageEntry {
    int16_t x;            // the trimmed image on its page
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t xOffset;      // where the trimmed image lies inside the frame
    int16_t yOffset;
    int16_t cropWidth;    // the trimmed size in frame pixels
    int16_t cropHeight;
    int16_t frameWidth;   // the untrimmed frame
    int16_t frameHeight;
    int16_t textureId;    // the page's texture id (its page number until the pages load)
};
static_assert(sizeof(TexturePageEntry) == 22, "the entry is laid out as in the game-data file");
