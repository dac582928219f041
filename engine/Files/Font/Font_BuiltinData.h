// The built-in fonts' images and glyph boxes, made at build time from DejaVu Sans Mono by
// tools/fontgen: the default font of version-2 games and the legacy default font of older
// games. Each image is an 8-bit coverage map; glyphs are monospaced boxes of the line height
// (offset 0, shift = box width).
#pragma once

#include <cstdint>

struct FontGlyph;

struct FontBuiltinImage {
    const char* faceName;
    float size;
    bool bold;
    int32_t first;
    int32_t last;
    int32_t antialias;
    float edgeExpansion;
    int32_t width;
    int32_t height;
    const uint8_t* coverage;  // width x height, rows from the top
    const FontGlyph* glyphs;  // sorted by character
    int32_t glyphCount;
};

// "Roboto Mono" 11 bold, characters 32-127, antialias 2.
extern const FontBuiltinImage kFontBuiltinCurrent;
// "debug" 10, characters 32-136 on a 256 x 128 image, antialias 3, edge expansion 0.5.
extern const FontBuiltinImage kFontBuiltinLegacy;
