// The FONT chunk and the font table: the record's words in both layouts, glyph lookup with its
// fallback, measuring, damaged records, sprite fonts and the table's slot rules.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/Font/Font_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"

namespace {

struct FontChunk : ::testing::Test {
    void SetUp() override { Font_RegisterLoader(); }
    void TearDown() override {
        Font_FreeAll();
        Sprite_Free();
        GameData_Free();
    }
};

}  // namespace

TEST_F(FontChunk, RecordWordsInBothLayouts) {
    struct WordCase {
        const char* what;
        uint8_t bytecodeVersion;
        bool sizeAsFloat;
        float size;
        uint8_t charset, antialiasWord;
        float expectedSize;
        int32_t expectedCharset, expectedAntialias, expectedAscender;
    };
    const WordCase cases[] = {
        {"float size word", 17, true, 12.0f, 1, 3, 12.0f, 1, 2, 5},
        {"integer size word", 17, false, 12.0f, 0, 0, 12.0f, 0, 0, 5},
        {"fractional float size", 17, true, 10.5f, 0, 1, 10.5f, 0, 0, 5},
        {"older layout, no ascender", 16, false, 9.0f, 2, 4, 9.0f, 2, 3, 0},
    };
    for (const WordCase& test : cases) {
        datafile::GameDataDescription game = FontTestGame(2, test.bytecodeVersion);
        datafile::FontDesc& font = game.fonts[0];
        font.sizeAsFloat = test.sizeAsFloat;
        font.size = test.size;
        font.charset = test.charset;
        font.antialiasWord = test.antialiasWord;
        font.bold = 1;
        font.first = 32;
        font.last = 300;
        font.scaleX = 1.5f;
        font.ascenderOffset = 5;
        datafile::FontDesc emptySlot;
        emptySlot.empty = true;
        game.fonts.push_back(emptySlot);
        ASSERT_TRUE(LoadGame(game).loaded) << test.what << ": " << GameData_FailureText();
        const CFontTS* loaded = Font_Get(0);
        ASSERT_NE(loaded, nullptr) << test.what;
        EXPECT_EQ(loaded->GetSize(), test.expectedSize) << test.what;
        EXPECT_EQ(loaded->m_charset, test.expectedCharset) << test.what;
        EXPECT_EQ(loaded->m_antialias, test.expectedAntialias) << test.what;
        EXPECT_EQ(loaded->m_ascenderOffset, test.expectedAscender) << test.what;
        EXPECT_TRUE(loaded->GetBold()) << test.what;
        EXPECT_FALSE(loaded->GetItalic()) << test.what;
        EXPECT_EQ(loaded->GetFirst(), 32) << test.what;
        EXPECT_EQ(loaded->GetLast(), 300) << test.what;
        EXPECT_EQ(loaded->GetFaceName(), "Test Face") << test.what;
        EXPECT_EQ(loaded->m_maxGlyphHeight, 4) << test.what;
        EXPECT_EQ(loaded->FindGlyph('W')->shift, 5) << test.what;
        EXPECT_EQ(Font_GetName(0), std::string("fntTest")) << test.what;
        EXPECT_EQ(Font_Get(1), nullptr) << test.what;
        EXPECT_EQ(Font_GetName(1), std::string("<undefined>")) << test.what;
        EXPECT_EQ(Font_Find("fntTest"), 0) << test.what;
        EXPECT_EQ(Font_Count(), 2) << test.what;
        EXPECT_EQ(Font_CountLoaded(), 1) << test.what;
    }
}

TEST_F(FontChunk, MissingGlyphsFallBackAndWidthsTruncateEachStep) {
    datafile::GameDataDescription game = FontTestGame();
    game.fonts[0].scaleX = 1.5f;
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    const CFontTS* font = Font_Get(0);
    EXPECT_EQ(font->FindGlyph(0x4E2D)->character, 0x25AF);
    const struct {
        const char* text;
        int32_t width;
    } cases[] = {
        {"", 0},
        {"AB", 8},   // truncate(4.5) = 4, truncate(4 + 4.5) = 8
        {"AW", 11},  // 4, then truncate(4 + 7.5)
        {"AV", 8},   // no kerning in measuring
        {"A\x01", 10},  // a missing character measures as U+25AF
    };
    for (const auto& test : cases) {
        EXPECT_EQ(font->TextWidth(FontTestRun(test.text).data()), test.width) << test.text;
    }
    EXPECT_EQ(font->TextWidth(nullptr), 0);

    // Without the fallback glyph a missing character adds nothing.
    game.fonts[0].glyphs.pop_back();
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Font_Get(0)->FindGlyph(0x25AF), nullptr);
    EXPECT_EQ(Font_Get(0)->TextWidth(FontTestRun("A\x01").data()), 4);
}

TEST_F(FontChunk, DamagedRecordsFailNamingTheChunk) {
    struct DamageCase {
        const char* what;
        uint32_t recordWord;  // word of the first record to overwrite
        uint32_t value;       // ~0u: see below
        const char* expected;
    };
    const DamageCase cases[] = {
        {"glyph count past the file", 11, 0x10000000u, "glyphs that run past the file"},
        {"glyph outside the file", 12, 0x7FFFFFF0u, "glyph 0 outside the file"},
        {"page entry that is no item", 7, ~0u, "texture page item"},
        {"face name outside the file", 1, 0x7FFFFFF0u, "face name outside the file"},
        {"glyphs out of order", 13, ~0u, "out of ascending character order"},
    };
    for (const DamageCase& test : cases) {
        const datafile::GameDataDescription game = FontTestGame();
        auto bytes = datafile::DataFile_Build(game);
        const auto chunk = datafile::DataFile_FindChunk(bytes, "FONT");
        ASSERT_TRUE(chunk);
        const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
        uint32_t value = test.value;
        if (test.recordWord == 7) value = datafile::DataFile_ReadU32(bytes, record + 28) + 2;
        if (test.recordWord == 13) value = datafile::DataFile_ReadU32(bytes, record + 48);  // glyph 1 = glyph 0
        datafile::DataFile_WriteU32(bytes, record + test.recordWord * 4, value);
        EXPECT_FALSE(LoadGame(bytes).loaded) << test.what;
        const std::string failure = GameData_FailureText();
        EXPECT_NE(failure.find("chunk FONT"), std::string::npos) << test.what << ": " << failure;
        EXPECT_NE(failure.find(test.expected), std::string::npos) << test.what << ": " << failure;
        EXPECT_EQ(Font_Count(), 0) << test.what;
    }

    // Kerning pairs that run past the end of the file.
    datafile::GameDataDescription game = FontTestGame();
    auto bytes = datafile::DataFile_Build(game);
    const auto chunk = datafile::DataFile_FindChunk(bytes, "FONT");
    const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
    const uint32_t glyph = datafile::DataFile_ReadU32(bytes, record + 48);
    bytes[glyph + 14] = 0xFF;
    bytes[glyph + 15] = 0xFF;
    EXPECT_FALSE(LoadGame(bytes).loaded);
    EXPECT_NE(GameData_FailureText().find("kerning pairs run past the file"), std::string::npos);
}

TEST_F(FontChunk, SpriteFontsAppendASpaceWithTheLargestShift) {
    const std::vector<std::string> narrow = {"#...", "#...", "#..."};
    const std::vector<std::string> wide = {"###.", "###.", "###."};
    CSprite* sprite = SpriteTestMake({narrow, wide, narrow});
    // Trimmed frames: one and three pixels wide.
    sprite->m_entries[0]->cropWidth = 1;
    sprite->m_entries[1]->xOffset = 1;
    sprite->m_entries[1]->cropWidth = 3;
    const int32_t proportional = Font_AddSpriteExt(0, "AB", true, 1);
    ASSERT_EQ(proportional, 0);
    const CFontTS* font = Font_Get(proportional);
    EXPECT_EQ(Font_GetName(0), std::string("__newfont0"));
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->GetLast(), 35);
    EXPECT_EQ(font->GetGlyphShift('A'), 2);
    EXPECT_EQ(font->GetGlyphShift('B'), 4);
    EXPECT_EQ(font->GetGlyphShift(' '), 4);
    EXPECT_EQ(font->FindGlyph('B')->width, 1);  // the frame index
    EXPECT_EQ(font->FindGlyph('B')->offset, -1);

    const int32_t fixed = Font_AddSprite(0, 'a', false, 2);
    ASSERT_EQ(fixed, 1);
    EXPECT_EQ(Font_Get(fixed)->GetGlyphShift('c'), 6);
    EXPECT_EQ(Font_Get(fixed)->FindGlyph('d'), nullptr);

    // A sprite without frames makes no font and uses no slot; replacing keeps the slot's name.
    EXPECT_EQ(Font_AddSpriteExt(7, "A", true, 0), -1);
    EXPECT_EQ(Font_Count(), 2);
    EXPECT_TRUE(Font_ReplaceSpriteExt(0, 0, "Z", false, 0));
    EXPECT_EQ(Font_GetName(0), std::string("__newfont0"));
    EXPECT_NE(Font_Get(0)->FindGlyph('Z'), nullptr);
    EXPECT_FALSE(Font_ReplaceSprite(5, 0, 'a', false, 0));

    EXPECT_TRUE(Font_Delete(1));
    EXPECT_FALSE(Font_Delete(1));
    EXPECT_EQ(Font_Count(), 2);
    EXPECT_FALSE(Font_Exists(1));
}
