// Description and builder of the FONT chunk.
//
// FONT: u32 count, count offsets of font records (0 = empty slot). A record is 32-bit words:
// name (text offset), face name (text offset), size, bold, italic, range word (first character
// in bits 0-15, charset in 16-23, antialias level + 1 in 24-31), last character, texture page
// item offset (0 = none), scale x (f32), scale y (f32); then with bytecode version 17 or later
// the ascender offset, the glyph count and the glyph offsets, with older versions the glyph
// count and the glyph offsets only. The size word is the point size as an integer, or with
// version 17 on (when asked) the negated size as a float, which sets bit 31. A glyph record is
// 16-bit words: character, x, y, width, height, shift, offset, kerning count, then the pairs
// {other character, amount}. Values are written as given (glyph order too), so tests can
// describe damaged fonts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct FontGlyphDesc {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;  // {other character, amount}, ascending
};

struct FontDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::string name = "fnt";
    std::string faceName = "face";
    float size = 12.0f;
    bool sizeAsFloat = false;  // version 17 on: the negated float form
    uint32_t bold = 0, italic = 0;
    uint16_t first = 32;
    uint8_t charset = 0;
    uint8_t antialiasWord = 0;  // antialias level + 1; 0 keeps the default
    uint32_t last = 127;
    int32_t texturePageItem = -1;  // index into the texture page items, -1 for none
    float scaleX = 1.0f, scaleY = 1.0f;
    int32_t ascenderOffset = 0;  // version 17 on
    std::vector<FontGlyphDesc> glyphs;
};

namespace detail {
ChunkData BuildFonts(const std::vector<FontDesc>& fonts, uint32_t bytecodeVersion, size_t texturePageItemCount,
                     StringPool& pool);
}  // namespace detail

}  // namespace datafile
