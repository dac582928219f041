// Textures on the GL device of an offscreen window: page entries, parts, corner colours,
// distorted and tiled quads read back from the screen texture (0xAABBGGRR), encoded pages
// decoded at first use, edge duplication, mipmaps and texture pixel reads and writes.
#include <cmath>
#include <vector>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::GLGraphicsTest;
using graphics_test::Hex;
using graphics_test::NearColour;

constexpr uint32_t kTexRed = 0xFF0000FFu;
constexpr uint32_t kTexGreen = 0xFF00FF00u;
constexpr uint32_t kTexBlue = 0xFFFF0000u;
constexpr uint32_t kTexWhite = 0xFFFFFFFFu;
constexpr uint32_t kTexBlack = 0xFF000000u;

class GLTextureTest : public GLGraphicsTest {
protected:
    void SetUp() override {
        GLGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GR_D3D_Clear(kTexBlack, 1.0f, 0, kClearColour | kClearDepth);
    }

    // A 4 x 4 image: quadrants red (top-left), green (top-right), blue (bottom-left), white.
    static std::vector<uint32_t> Quadrants() {
        std::vector<uint32_t> pixels(16);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) pixels[y * 4 + x] = y < 2 ? (x < 2 ? kTexRed : kTexGreen) : (x < 2 ? kTexBlue : kTexWhite);
        }
        return pixels;
    }

    static int32_t QuadrantTexture() {
        const std::vector<uint32_t> pixels = Quadrants();
        return GR_Texture_CreateFromPixels(4, 4, reinterpret_cast<const uint8_t*>(pixels.data()), 64);
    }

    // Every pixel of the rectangle near the colour.
    ::testing::AssertionResult Block(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
        GR_Batch_Flush();
        const std::vector<uint32_t> screen = Screen();
        if (screen.empty()) return ::testing::AssertionFailure() << "no screen";
        for (int32_t y = y1; y < y2; ++y) {
            for (int32_t x = x1; x < x2; ++x) {
                const uint32_t actual = screen[size_t(y) * kWidth + x];
                if (!NearColour(actual, colour)) {
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << Hex(actual) << ", not " << Hex(colour);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(GLTextureTest, ATrimmedPageEntryDrawsItsImageAtItsOffsetScaledAndTinted) {
    const int32_t id = QuadrantTexture();
    // The page's bottom-right quadrant (white), trimmed from a 6 x 6 frame at offset (2, 1).
    TexturePageEntry entry{2, 2, 2, 2, 2, 1, 2, 2, 6, 6, int16_t(id)};
    ASSERT_TRUE(GR_Texture_DrawTPE(&entry, 0, 0, 4, 4, 3, 2, 0, 0x00FFFF, 1));  // tinted yellow
    EXPECT_TRUE(Block(10, 6, 16, 10, 0xFF00FFFFu));
    EXPECT_TRUE(Block(4, 4, 10, 6, kTexBlack));
    EXPECT_TRUE(Block(16, 6, 20, 10, kTexBlack));
}

TEST_F(GLTextureTest, ARotatedSpriteTurnsCounterClockwiseAboutItsPosition) {
    const int32_t id = QuadrantTexture();
    // Origin at the centre, scale 2, a quarter turn: red (top-left) ends bottom-left.
    ASSERT_TRUE(GR_Texture_Draw(id, 2, 2, 16, 12, 2, 2, 1.5707964f, 0xFFFFFF, 1));
    EXPECT_TRUE(Block(12, 12, 16, 16, kTexRed));
    EXPECT_TRUE(Block(12, 8, 16, 12, kTexGreen));
    EXPECT_TRUE(Block(16, 12, 20, 16, kTexBlue));
}

TEST_F(GLTextureTest, PartsGeneralColoursAndDistortedQuads) {
    const int32_t id = QuadrantTexture();
    ASSERT_TRUE(GR_Texture_DrawPart(id, 2, 0, 2, 2, 0, 0, 2, 2, 0, 0xFFFFFF, 1));  // the green quadrant
    ASSERT_TRUE(GR_Texture_DrawGeneral(id, 2, 2, 2, 2, 8, 0, 2, 2, 0, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 1));
    TexturePageEntry entry{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, int16_t(id)};  // the red quadrant
    ASSERT_TRUE(GR_Texture_DrawPosTPE(&entry, 16, 0, 24, 0, 24, 4, 16, 4, 0xFFFFFF, 1));
    EXPECT_TRUE(Block(0, 0, 4, 4, kTexGreen));
    EXPECT_TRUE(Block(8, 0, 12, 4, kTexRed));  // white tinted red
    EXPECT_TRUE(Block(16, 0, 24, 4, kTexRed));
    EXPECT_TRUE(Block(4, 0, 8, 4, kTexBlack));
}

TEST_F(GLTextureTest, TiledEntriesFillTheVisibleRowAndNothingElse) {
    const int32_t id = QuadrantTexture();
    TexturePageEntry entry{0, 0, 2, 2, 0, 0, 2, 2, 4, 2, int16_t(id)};  // red, every 4 pixels
    ASSERT_TRUE(GR_Texture_DrawTiledTPE(&entry, 0, 0, 1, 8, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1));
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    for (int32_t x = 0; x < kWidth; ++x) {
        const bool red = ((x - 1) % 4 + 4) % 4 < 2;
        EXPECT_EQ(Hex(screen[8 * kWidth + x]), Hex(red ? kTexRed : kTexBlack)) << x;
    }
    EXPECT_TRUE(Block(0, 10, kWidth, 12, kTexBlack));
}

TEST_F(GLTextureTest, TiledTexturesRepeatAcrossTheViewAndSimpleDrawsUseTheDrawAlpha) {
    const int32_t id = QuadrantTexture();
    // 4 x 4 tiles from x = 1 across the 32-pixel view, one row at y = 12.
    ASSERT_TRUE(GR_Texture_DrawTiled(id, 0, 0, 1, 12, 1, 1, true, false, 0, 0, float(kWidth), float(kHeight),
                                     0xFFFFFF, 1));
    TexturePageEntry entry{2, 2, 2, 2, 1, 1, 2, 2, 4, 4, int16_t(id)};  // white, trimmed by 1
    Draw_SetAlphaDirect(0.5);
    ASSERT_TRUE(GR_Texture_DrawSimpleTPE(&entry, 0, 18));
    Draw_SetAlphaDirect(1.0);
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    for (int32_t x = 0; x < kWidth; ++x) {
        const int32_t inTile = ((x - 1) % 4 + 4) % 4;
        EXPECT_EQ(Hex(screen[12 * kWidth + x]), Hex(inTile < 2 ? kTexRed : kTexGreen)) << x;
    }
    EXPECT_EQ(Hex(screen[16 * kWidth + 5]), Hex(kTexBlack));
    EXPECT_TRUE(NearColour(screen[19 * kWidth + 1] & 0xFFFFFFu, 0x808080u, 2)) << Hex(screen[19 * kWidth + 1]);
    EXPECT_EQ(Hex(screen[18 * kWidth + 1]), Hex(kTexBlack));  // above the trimmed image
}

TEST_F(GLTextureTest, EncodedPagesAreDecodedWhenFirstDrawn) {
    const std::vector<uint32_t> pixels = Quadrants();
    uint8_t* png = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), 4, 4, &png, &size));
    const int32_t id = GR_Texture_CreatePage(png, size, false);
    QK_FREE(png);  // the texture keeps a copy
    ASSERT_GE(id, 0);
    EXPECT_EQ(GR_Texture_GetHandle(id)->device, nullptr);
    ASSERT_TRUE(GR_Texture_Draw(id, 0, 0, 0, 0, 2, 2, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Block(0, 0, 4, 4, kTexRed));
    EXPECT_TRUE(Block(4, 4, 8, 8, kTexWhite));
    EXPECT_NE(GR_Texture_GetHandle(id)->device, nullptr);
    // Flushed, it is decoded again from its source on next use.
    GR_Texture_FlushAll(false);
    EXPECT_EQ(GR_Texture_GetHandle(id)->device, nullptr);
    ASSERT_TRUE(GR_Texture_Draw(id, 0, 0, 8, 0, 2, 2, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Block(8, 4, 12, 8, kTexBlue));
}

TEST_F(GLTextureTest, APaddedTextureRepeatsItsLastColumnAndRow) {
    std::vector<uint32_t> pixels(100 * 60, kTexRed);
    for (int y = 0; y < 60; ++y) pixels[size_t(y) * 100 + 99] = kTexGreen;
    for (int x = 0; x < 100; ++x) pixels[59 * 100 + size_t(x)] = kTexBlue;
    const int32_t id = GR_Texture_CreateFromPixels(100, 60, reinterpret_cast<const uint8_t*>(pixels.data()), 100 * 60 * 4);
    DeviceTexture* texture = GR_Texture_GetHandle(id);
    ASSERT_EQ(texture->width, 128);
    ASSERT_EQ(texture->height, 64);
    uint32_t* read = GR_D3D_ReadTexturePixels(texture, 98, 58, 4, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Hex(read[0 * 4 + 2]), Hex(kTexGreen));  // column 100 repeats column 99
    EXPECT_EQ(Hex(read[0 * 4 + 3]), Hex(0u));          // column 101 is padding
    EXPECT_EQ(Hex(read[2 * 4 + 0]), Hex(kTexBlue));    // row 60 repeats row 59
    QK_FREE(read);
}

TEST_F(GLTextureTest, ReadingAndWritingRectanglesClipToTheTexture) {
    std::vector<uint32_t> pixels(8 * 8, kTexRed);
    const int32_t id = GR_Texture_CreateFromPixels(8, 8, reinterpret_cast<const uint8_t*>(pixels.data()), 8 * 8 * 4);
    DeviceTexture* texture = GR_Texture_GetHandle(id);
    uint32_t* read = GR_D3D_ReadTexturePixels(texture, -2, -2, 4, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 0u);
    EXPECT_EQ(read[1 * 4 + 3], 0u);
    EXPECT_EQ(Hex(read[2 * 4 + 2]), Hex(kTexRed));
    QK_FREE(read);

    const uint32_t green[9] = {kTexGreen, kTexGreen, kTexGreen, kTexGreen, kTexGreen,
                               kTexGreen, kTexGreen, kTexGreen, kTexGreen};
    GR_D3D_WriteTexturePixels(green, texture, 6, -1, 3, 3);  // only (6..7, 0..1) lands
    read = GR_D3D_ReadTexturePixels(texture, 5, 0, 3, 3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Hex(read[0]), Hex(kTexRed));
    EXPECT_EQ(Hex(read[1]), Hex(kTexGreen));
    EXPECT_EQ(Hex(read[1 * 3 + 2]), Hex(kTexGreen));
    EXPECT_EQ(Hex(read[2 * 3 + 1]), Hex(kTexRed));
    QK_FREE(read);
    EXPECT_TRUE(GR_D3D_UpdateTextureRect(texture, -4, -4, 100, 100));
}

TEST_F(GLTextureTest, MipmapsAverageTheLevelAboveDownToOneTexel) {
    std::vector<uint32_t> pixels(256 * 64, 0xFF000000u);
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 64; ++y) pixels[size_t(y) * 256 + x] = (x % 2 == 0) ? 0xFF0000FFu : 0xFF000000u;
    }
    const int32_t id = GR_Texture_CreateFromPixels(256, 64, reinterpret_cast<const uint8_t*>(pixels.data()), 256 * 64 * 4);
    DeviceTexture* texture = GR_Texture_GetHandle(id);
    GR_D3D_EnsureTexture(texture, true, 1);
    ASSERT_NE(texture->device, nullptr);
    EXPECT_EQ(texture->device->desc.mipLevels, 9u);
    EXPECT_NE(texture->device->flags & kDevicePartMipmapped, 0u);
    // Drawn at 1/64 of its size with mipmaps on, the quad samples a level where the columns
    // have been averaged: half-bright red.
    RenderState::SetSamplerState(0, SS_MIPENABLE, 1);
    RenderState::SetSamplerState(0, SS_MIPFILTER, 0);
    GR_Texture_Draw(id, 0, 0, 0, 0, 4 / 256.0f, 1 / 64.0f, 0, 0xFFFFFF, 1);
    GR_Batch_Flush();
    EXPECT_TRUE(NearColour(Pixel(1, 0), 0xFF00007Fu, 3)) << Hex(Pixel(1, 0));
}

}  // namespace
