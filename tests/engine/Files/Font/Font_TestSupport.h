// A game with one FONT font on an 8 x 8 texture page, for the font and text tests.
//
// Every glyph image is the same 2 x 4 white block at (1, 1) on a clear page, so a drawn glyph
// shows as a 2 x 4 white block whose top-left is the pen (plus the glyph's offset). Glyphs:
// ' ' (shift 3, no image), 'A'-'Z' and 'a'-'z' (shift 3), 'W' (shift 5), 'V' with the kerning pair
// (A, -2), and U+25AF (shift 4), the fallback of missing characters.
#pragma once

#include <cstring>
#include <vector>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Text.h"
#include "engine/Files/IO/IO_TestSupport.h"

constexpr int16_t kFontTestShift = 3;

inline std::vector<uint8_t> FontTestPage() {
    std::vector<uint8_t> image = datafile::DataFile_RawImage(8, 8, 0);
    const size_t pixels = image.size() - 64 * 4;
    for (int y = 1; y <= 4; ++y) {
        for (int x = 1; x <= 2; ++x) std::memset(&image[pixels + (size_t(y) * 8 + x) * 4], 0xFF, 4);
    }
    return image;
}

inline datafile::FontGlyphDesc FontTestGlyph(uint16_t character, int16_t shift) {
    datafile::FontGlyphDesc glyph;
    glyph.character = character;
    glyph.x = glyph.y = 1;
    glyph.width = 2;
    glyph.height = 4;
    glyph.shift = shift;
    return glyph;
}

inline datafile::FontDesc FontTestFont() {
    datafile::FontDesc font;
    font.name = "fntTest";
    font.faceName = "Test Face";
    font.texturePageItem = 0;
    datafile::FontGlyphDesc space = FontTestGlyph(' ', kFontTestShift);
    space.width = space.height = 0;
    font.glyphs.push_back(space);
    for (uint16_t c = 'A'; c <= 'z'; ++c) {
        if (c > 'Z' && c < 'a') continue;
        datafile::FontGlyphDesc glyph = FontTestGlyph(c, c == 'W' ? 5 : kFontTestShift);
        if (c == 'V') glyph.kerning = {{'A', -2}};
        font.glyphs.push_back(glyph);
    }
    font.glyphs.push_back(FontTestGlyph(0x25AF, 4));
    return font;
}

inline datafile::GameDataDescription FontTestGame(uint32_t majorVersion = 2, uint8_t bytecodeVersion = 17) {
    datafile::GameDataDescription game;
    game.header.majorVersion = majorVersion;
    game.header.bytecodeVersion = bytecodeVersion;
    datafile::TexturePageItemDesc item;
    item.width = item.height = item.cropWidth = item.cropHeight = item.frameWidth = item.frameHeight = 8;
    game.texturePageItems = {item};
    datafile::TexturePageDesc page;
    page.image = FontTestPage();
    game.texturePages = {page};
    game.fonts = {FontTestFont()};
    return game;
}

// A UTF-32 run of an ASCII text.
inline std::vector<uint32_t> FontTestRun(const char* text) {
    std::vector<uint32_t> run(text, text + std::strlen(text));
    run.push_back(0);
    return run;
}
