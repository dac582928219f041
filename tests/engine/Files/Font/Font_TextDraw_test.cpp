// Drawing text: the glyph quads of each run routine on the null device (rectangles with their
// one-texel border, kerning, the ascender, rotation, gradients), the placement of lines by
// alignment, and the pixels of a drawn font in each alignment on the GL device.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "engine/Files/Font/Font_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class TextDrawTest : public graphics_test::NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        Font_RegisterLoader();
        GR_Batch_Flush();
    }
    void TearDown() override {
        GR_Batch_Flush();
        GR_Text_Shutdown();
        Font_FreeAll();
        GameData_Free();
        NullGraphicsTest::TearDown();
    }
    void Load(const datafile::GameDataDescription& game) {
        ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
        GR_Text_SetFont(0);
        // The first draws with the page settle the render states and grow the batch, which
        // flushes: later runs stay in one batch.
        const std::string warmUp(64, 'A');
        for (int i = 0; i < 2; ++i) {
            Font_Get(0)->DrawText(0, 0, FontTestRun(warmUp.c_str()).data(), 0xFFFFFF, 1.0f);
            GR_Batch_Flush();
        }
    }

    // The quads queued since the last flush, then flushed.
    static std::vector<VertexTextured> Taken() {
        const BatchPending pending = GR_Batch_Pending();
        std::vector<VertexTextured> vertices;
        if (pending.type >= 0 && pending.key == kVertexTextured) {
            const auto* first = static_cast<const VertexTextured*>(pending.vertices);
            vertices.assign(first, first + pending.count);
        }
        GR_Batch_Flush();
        return vertices;
    }
};

// The top-left corners of the quads (their first vertex).
std::vector<std::pair<float, float>> TextDrawCorners(const std::vector<VertexTextured>& vertices) {
    std::vector<std::pair<float, float>> corners;
    for (size_t i = 0; i + 5 < vertices.size(); i += 6) corners.emplace_back(vertices[i].x, vertices[i].y);
    return corners;
}

using TextDrawPoints = std::vector<std::pair<float, float>>;

}  // namespace

TEST_F(TextDrawTest, GlyphQuadsCoverTheImageAndAOneTexelBorder) {
    Load(FontTestGame());
    const CFontTS* font = Font_Get(0);
    font->DrawText(10, 20, FontTestRun("A").data(), 0xFFFFFF, 1.0f);
    const std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 9);
    EXPECT_FLOAT_EQ(v[0].y, 19);
    EXPECT_FLOAT_EQ(v[2].x, 13);
    EXPECT_FLOAT_EQ(v[2].y, 25);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);

    // A kerned pair moves the second glyph by the scaled amount; measuring ignores it.
    font->DrawText(10, 20, FontTestRun("AV").data(), 0xFFFFFF, 1.0f);
    font->DrawText(10, 40, FontTestRun("BV").data(), 0xFFFFFF, 1.0f);
    EXPECT_EQ(TextDrawCorners(Taken()), (TextDrawPoints{{9, 19}, {10, 19}, {9, 39}, {12, 39}}));
    // Missing characters draw the fallback glyph.
    font->DrawText(0, 0, FontTestRun("A A\x01").data(), 0xFFFFFF, 0.5f);
    const std::vector<VertexTextured> spaced = Taken();
    // The space's empty image still gets its bordered quad (clear texels).
    EXPECT_EQ(TextDrawCorners(spaced), (TextDrawPoints{{-1, -1}, {2, -1}, {5, -1}, {8, -1}}));
    EXPECT_EQ(spaced[0].colour >> 24, 127u);
}

TEST_F(TextDrawTest, AscenderScaleAndRotation) {
    datafile::GameDataDescription game = FontTestGame();
    game.fonts[0].ascenderOffset = 5;
    game.fonts[0].scaleY = 2.0f;
    Load(game);
    const CFontTS* font = Font_Get(0);
    font->DrawText(10, 20, FontTestRun("A").data(), 0xFFFFFF, 1.0f);
    std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].y, 9);   // 20 - 5 x 2 - 1
    EXPECT_FLOAT_EQ(v[2].y, 21);  // + 6 x 2

    // Unrotated transformed quads start one scaled pixel up and left.
    font->DrawTextTransformed(10, 30, FontTestRun("A").data(), 2, 3, 0, 0xFFFFFF, 1.0f);
    v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 8);
    EXPECT_FLOAT_EQ(v[0].y, 12);  // 30 - 5 x 3 - 3
    EXPECT_FLOAT_EQ(v[2].x, 16);
    EXPECT_FLOAT_EQ(v[2].y, 30);

    // Turned a quarter: the run goes up the screen and the ascender moves the pen left.
    font->DrawTextTransformed(10, 30, FontTestRun("AB").data(), 1, 1, 90, 0xFFFFFF, 1.0f);
    v = Taken();
    ASSERT_EQ(v.size(), 12u);
    const float expected[][2] = {{4, 29}, {4, 25}, {10, 25}, {10, 25}, {10, 29}, {4, 29}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-4) << i;
    }
    EXPECT_NEAR(v[6].y, 26, 1e-4);  // the second glyph 3 pixels further up
}

TEST_F(TextDrawTest, GradientsBlendAcrossTheRunAndARunWithoutWidthTakesTheFirstColours) {
    datafile::GameDataDescription game = FontTestGame();
    datafile::FontGlyphDesc still = FontTestGlyph('!', 0);
    game.fonts[0].glyphs.insert(game.fonts[0].glyphs.begin() + 1, still);
    Load(game);
    CFontTS* font = Font_Get(0);
    const uint32_t red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00, white = 0xFFFFFF;
    font->DrawTextColour(0, 0, FontTestRun("AB").data(), red, blue, white, green, 1.0f);
    std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 12u);
    const uint32_t middleTop = Colour_Blend(red, blue, 0.5f) | 0xFF000000u;
    EXPECT_EQ(v[0].colour, red | 0xFF000000u);
    EXPECT_EQ(v[1].colour, middleTop);
    EXPECT_EQ(v[6].colour, middleTop);
    EXPECT_EQ(v[7].colour, blue | 0xFF000000u);
    EXPECT_EQ(v[8].colour, white | 0xFF000000u);
    EXPECT_EQ(v[4].colour, green | 0xFF000000u);

    // The plain run puts the bordered image one pixel up and left; the transformed run one
    // scaled pixel.
    font->m_scaleX = 2.0f;
    font->DrawTextColour(10, 20, FontTestRun("A").data(), red, blue, white, green, 1.0f);
    font->DrawTextTransformedColour(10, 20, FontTestRun("A").data(), 2, 1, 0, red, blue, white, green, 1.0f);
    EXPECT_EQ(TextDrawCorners(Taken()), (TextDrawPoints{{9, 19}, {8, 18}}));
    font->m_scaleX = 1.0f;

    font->DrawTextColour(0, 0, FontTestRun("!").data(), red, blue, white, green, 1.0f);
    v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].colour, red | 0xFF000000u);
    EXPECT_EQ(v[1].colour, red | 0xFF000000u);
    EXPECT_EQ(v[2].colour, green | 0xFF000000u);
    EXPECT_EQ(v[4].colour, green | 0xFF000000u);
}

TEST_F(TextDrawTest, LinesArePlacedByTheAlignment) {
    Load(FontTestGame());
    Draw_SetColourDirect(0xFFFFFF);
    const struct {
        int32_t halign, valign;
        const char* text;
        int32_t separation;
        TextDrawPoints corners;
    } cases[] = {
        {0, 0, "A\nB", 10, {{99, 49}, {99, 59}}},
        {1, 0, "W", -1, {{97, 49}}},               // 5 / -2 = -2, towards zero
        {2, 0, "AB", -1, {{93, 49}, {96, 49}}},
        {0, 1, "A\nB\nC", 10, {{99, 34}, {99, 44}, {99, 54}}},  // 15 above
        {0, 2, "A\n\nC", 10, {{99, 19}, {99, 39}}},  // an empty line takes its place
        {1, 1, "AAA", -1, {{95, 47}, {98, 47}, {101, 47}}},
    };
    for (const auto& test : cases) {
        GR_Text_SetHAlign(test.halign);
        GR_Text_SetVAlign(test.valign);
        GR_Text_Draw(100, 50, test.text, test.separation, -1);
        EXPECT_EQ(TextDrawCorners(Taken()), test.corners) << test.text;
    }

    // The transformed routines centre in floating point: 2.5 x xscale.
    GR_Text_SetHAlign(1);
    GR_Text_SetVAlign(0);
    GR_Text_DrawTransformed(100, 50, "W", -1, -1, 2, 1, 0);
    const std::vector<VertexTextured> v = Taken();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 100 - 5 - 2);
}

namespace {

class TextPixelTest : public graphics_test::GLGraphicsTest {
protected:
    void SetUp() override {
        GLGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Font_RegisterLoader();
        ASSERT_TRUE(LoadGame(FontTestGame()).loaded) << GameData_FailureText();
        GR_Text_SetFont(0);
        Draw_SetColourDirect(0xFFFFFF);
        Draw_SetAlphaDirect(1.0);
    }
    void TearDown() override {
        GR_Text_Shutdown();
        Font_FreeAll();
        GameData_Free();
        GLGraphicsTest::TearDown();
    }

    // The rectangle of lit pixels {left, top, right, bottom} (exclusive), or all -1.
    std::array<int32_t, 4> LitBox() {
        GR_Batch_Flush();
        const std::vector<uint32_t> screen = Screen();
        std::array<int32_t, 4> box = {-1, -1, -1, -1};
        for (int32_t y = 0; y < kHeight && !screen.empty(); ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                if ((screen[size_t(y) * kWidth + x] & 0xFF) < 0x80) continue;
                if (box[0] < 0) box = {x, y, x + 1, y + 1};
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
            }
        }
        return box;
    }
};

}  // namespace

TEST_F(TextPixelTest, AGlyphLandsWhereEachAlignmentPutsIt) {
    // "A" is 3 wide (centre moves it 1 left, right 3) and 4 high (middle 2 up, bottom 4).
    for (int32_t halign = 0; halign < 3; ++halign) {
        for (int32_t valign = 0; valign < 3; ++valign) {
            GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth);
            GR_Text_SetHAlign(halign);
            GR_Text_SetVAlign(valign);
            GR_Text_Draw(16, 12, "A", -1, -1);
            const int32_t left = 16 - (halign == 1 ? 1 : halign == 2 ? 3 : 0);
            const int32_t top = 12 - valign * 2;
            EXPECT_EQ(LitBox(), (std::array<int32_t, 4>{left, top, left + 2, top + 4}))
                << "halign " << halign << ", valign " << valign;
        }
    }
}

TEST_F(TextPixelTest, TransformedAndGradientTextDraws) {
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth);
    GR_Text_DrawTransformed(4, 4, "A", -1, -1, 2, 2, 0);
    EXPECT_EQ(LitBox(), (std::array<int32_t, 4>{4, 4, 8, 12}));

    GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth);
    GR_Text_DrawColour(10, 10, "A", -1, -1, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 1.0f);
    GR_Batch_Flush();
    EXPECT_TRUE(graphics_test::NearColour(Pixel(10, 10), 0xFF0000FFu)) << graphics_test::Hex(Pixel(10, 10));
    EXPECT_TRUE(graphics_test::NearColour(Pixel(9, 10), 0xFF000000u)) << graphics_test::Hex(Pixel(9, 10));
}
