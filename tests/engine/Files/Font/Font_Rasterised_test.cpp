// Fonts rasterised from font files: opening them (and the texts of each failure), the glyph
// table and its kerning, the glyph cache's reuse of cells with its batch flush, monochrome
// glyphs, and the pixels of rasterised text on the GL device whatever the cache size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "support/Graphics_TestSupport.h"
#include "support/Test_Files.h"
#include "support/Test_GameFolders.h"

namespace {

const char* const kRasterTestMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* const kRasterTestSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font files lie in the program folder of a test game; the page size is restored after.
struct RasterFontFolders {
    RasterFontFolders() {
        folders.WriteProgram("mono.ttf", Test_ReadFile(kRasterTestMono));
        folders.WriteProgram("sans.ttf", Test_ReadFile(kRasterTestSans));
        folders.WriteProgram("notafont.ttf", std::string(400, 'x'));
    }
    ~RasterFontFolders() {
        Variable_GlobalValues().fontTexturePageSize = pageSize;
        Font_SetAddAntialias(true);
        Font_FreeAll();
    }
    TestGameFolders folders;
    int64_t pageSize = Variable_GlobalValues().fontTexturePageSize;
};

class RasterFontTest : public graphics_test::NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        m_files = std::make_unique<RasterFontFolders>();
    }
    void TearDown() override {
        GR_Batch_Flush();
        m_files.reset();
        NullGraphicsTest::TearDown();
    }
    std::unique_ptr<RasterFontFolders> m_files;
};

// The alpha bytes of the cache texture's CPU copy.
std::set<uint32_t> RasterTestAlphas(const CFontTS& font) {
    const DeviceTexture* texture = GR_Texture_GetHandle(font.TextureId());
    std::set<uint32_t> alphas;
    for (int32_t i = 0; i < texture->width * texture->height; ++i) alphas.insert(texture->pixels[i] >> 24);
    return alphas;
}

}  // namespace

TEST_F(RasterFontTest, FilesThatDoNotOpenGiveMinusOneWithTheirTextAndUseNoSlot) {
    struct OpenCase {
        const char* file;
        const char* text;
    };
    const OpenCase cases[] = {
        {"missing.ttf", "FreeType :: unable to find font file missing.ttf\n"},
        {"notafont.ttf", ":: Unable to open font file notafont.ttf\n"},
    };
    for (const OpenCase& test : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Font_Add(test.file, 12, false, false, 32, 127), -1) << test.file;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(test.text), std::string::npos) << printed;
        EXPECT_EQ(Font_Count(), 0) << test.file;
    }
    // A page size no cache can be made in.
    Variable_GlobalValues().fontTexturePageSize = 0;
    EXPECT_EQ(Font_Add("mono.ttf", 12, false, false, 32, 127), -1);
    EXPECT_EQ(Font_Count(), 0);
}

TEST_F(RasterFontTest, TheTableHoldsEveryCharacterWhateverTheRange) {
    testing::internal::CaptureStdout();
    const int32_t index = Font_Add("mono.ttf", 12, true, false, -5, 300);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(index, 0);
    const CFontTS* font = Font_Get(0);
    EXPECT_EQ(font->GetFirst(), 0);
    EXPECT_EQ(font->GetLast(), 255);
    EXPECT_TRUE(font->GetBold());
    EXPECT_STREQ(Font_GetName(0), "__newfont0");
    const FontGlyph* cyrillic = font->FindGlyph(0x0416);
    ASSERT_NE(cyrillic, nullptr);
    EXPECT_EQ(cyrillic->character, 0x0416);
    EXPECT_GE(cyrillic->x, 0) << "looked up, so rasterised";
    // Every character of a monospaced face advances alike: "MMMM" measures four of them.
    const uint32_t run[] = {'M', 'M', 'M', 'M', 0};
    EXPECT_EQ(font->TextWidth(run), 4 * font->GetGlyphShift('i'));
    EXPECT_GT(font->GetGlyphShift('i'), 0);
}

TEST_F(RasterFontTest, KerningPairsAreGatheredWhenTheFontIsAdded) {
    const int32_t index = Font_Add("sans.ttf", 24, false, false, 32, 127);
    ASSERT_GE(index, 0);
    const CFontTS* font = Font_Get(index);
    const FontKerningPair* pair = CFontTS::FindKerning('A', font->FindGlyph('V'));
    ASSERT_NE(pair, nullptr) << "the face kerns A before V";
    EXPECT_LT(pair->amount, 0);
    // Pairs whose first character has the higher code are not held.
    EXPECT_EQ(CFontTS::FindKerning('V', font->FindGlyph('A')), nullptr);
    EXPECT_EQ(CFontTS::FindKerning('A', font->FindGlyph('A')), nullptr);
}

TEST_F(RasterFontTest, AFullCacheReusesTheOldestCellAndFlushesWhenItWasUsedThisFrame) {
    Variable_GlobalValues().fontTexturePageSize = 64;
    const int32_t index = Font_Add("mono.ttf", 12, false, false, 32, 127);
    ASSERT_GE(index, 0);
    GR_Text_SetFont(index);
    const CFontTS* font = Font_Get(index);
    const int32_t slots = font->GlyphCacheSlots();
    ASSERT_GE(slots, 2);
    ASSERT_LT(slots, 26);
    // Fill every cell by drawing; the quads stay queued.
    std::string letters;
    for (int32_t i = 0; i < slots; ++i) letters += static_cast<char>('A' + i);
    GR_Batch_Flush();
    GR_Text_Draw(0, 0, letters.c_str(), -1, -1);
    ASSERT_GT(GR_Batch_Pending().count, 0u);
    const FontGlyph* first = font->FindGlyph('A');
    const FontGlyph* second = font->FindGlyph('B');
    const int16_t firstX = first->x, firstY = first->y;
    const int16_t secondX = second->x, secondY = second->y;
    // One more glyph takes the oldest cell, the one 'A' was drawn from: the queued quads are
    // drawn first.
    const FontGlyph* next = font->FindGlyph(static_cast<uint32_t>('A' + slots));
    EXPECT_EQ(GR_Batch_Pending().count, 0u) << "the batch was flushed before the cell was reused";
    EXPECT_EQ(first->x, -1);
    EXPECT_EQ(first->y, -1);
    EXPECT_EQ(next->x, firstX);
    EXPECT_EQ(next->y, firstY);
    // 'A' comes back into the next oldest cell, that of 'B'.
    font->FindGlyph('A');
    EXPECT_EQ(first->x, secondX);
    EXPECT_EQ(first->y, secondY);
    EXPECT_EQ(second->x, -1);
}

TEST_F(RasterFontTest, WithAntialiasingOffTheCellsHoldOnlyClearAndSolidTexels) {
    for (bool antialias : {false, true}) {
        Font_SetAddAntialias(antialias);
        const int32_t index = Font_Add("sans.ttf", 16, false, false, 32, 127);
        ASSERT_GE(index, 0);
        const CFontTS* font = Font_Get(index);
        for (char c : std::string("Rounded @&%")) font->FindGlyph(static_cast<uint8_t>(c));
        const std::set<uint32_t> alphas = RasterTestAlphas(*font);
        if (antialias) {
            EXPECT_GT(alphas.size(), 2u) << "anti-aliased edges";
        } else {
            EXPECT_EQ(alphas, (std::set<uint32_t>{0, 255}));
        }
    }
}

namespace {

class RasterFontPixelTest : public graphics_test::GLGraphicsTest {
protected:
    void SetUp() override {
        GLGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_files = std::make_unique<RasterFontFolders>();
        Draw_SetColourDirect(0xFFFFFF);
        Draw_SetAlphaDirect(1.0);
    }
    void TearDown() override {
        GR_Text_Shutdown();
        m_files.reset();
        GLGraphicsTest::TearDown();
    }
    // The screen after drawing the text with a font added at this page size.
    std::vector<uint32_t> Drawn(int64_t pageSize, const char* text) {
        Variable_GlobalValues().fontTexturePageSize = pageSize;
        const int32_t index = Font_Add("mono.ttf", 7, false, false, 32, 127);
        EXPECT_GE(index, 0);
        GR_Text_SetFont(index);
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth);
        GR_Text_Draw(1, 1, text, -1, -1);
        GR_Batch_Flush();
        return Screen();
    }
    std::unique_ptr<RasterFontFolders> m_files;
};

}  // namespace

TEST_F(RasterFontPixelTest, TextDrawsTheSameFromACacheSmallerThanTheText) {
    const char* text = "ABCDE";
    const std::vector<uint32_t> roomy = Drawn(1024, text);
    ASSERT_FALSE(roomy.empty());
    size_t lit = 0;
    for (uint32_t pixel : roomy) lit += (pixel & 0xFF) > 0x80 ? 1 : 0;
    EXPECT_GT(lit, 20u) << "the glyphs drew";
    const std::vector<uint32_t> cramped = Drawn(24, text);
    ASSERT_LT(Font_Get(Font_Count() - 1)->GlyphCacheSlots(), 5) << "the cache must be smaller than the text";
    EXPECT_EQ(cramped, roomy);
}

TEST_F(RasterFontPixelTest, TheBuiltInDefaultFontsDraw) {
    for (bool version2 : {false, true}) {
        g_GameData.header.version2 = version2;
        GR_Text_Shutdown();  // the default font is made again for this version
        GR_Text_SetFont(-1);
        const CFontTS* font = GR_Text_CurrentFont();
        EXPECT_EQ(font->GetFaceName(), version2 ? "Roboto Mono" : "debug");
        EXPECT_EQ(font->GetLast(), version2 ? 127 : 136);
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth);
        GR_Text_Draw(2, 2, "H", -1, -1);
        GR_Batch_Flush();
        const std::vector<uint32_t> screen = Screen();
        ASSERT_FALSE(screen.empty());
        int32_t lit = 0, right = 0, bottom = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                if ((screen[size_t(y) * kWidth + x] & 0xFF) < 0x80) continue;
                ++lit;
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_GT(lit, 10) << "an H drew, version2 " << version2;
        EXPECT_LT(right, 2 + font->GetGlyphShift('H')) << "inside its box";
        EXPECT_LT(bottom, 2 + font->TextHeight(nullptr));
    }
    g_GameData.header.version2 = false;
}
