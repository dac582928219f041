// The image codecs on good and damaged data: PNG expansion to 8-bit RGBA, halving by the
// texture scale, decodes of new input, writing files whole or not at all; JPEG of 1, 3 and 4
// components; GIF transparency, colour maps and images smaller than the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/IO/IO_GameData.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Image_TestEncoders.h"
#include "support/Test_Files.h"

namespace {

using image_test::EncodePng;
using image_test::PngTestImage;

// Decoded pixels as words 0xAABBGGRR, or empty when the decode failed.
struct DecodedImage {
    int32_t width = -1;
    int32_t height = -1;
    std::vector<uint32_t> pixels;
};

DecodedImage DecodePng(const std::vector<uint8_t>& bytes, bool halve = false) {
    DecodedImage image;
    const uint8_t* pixels = PNG_DecodeFromMemory(bytes.data(), uint32_t(bytes.size()), &image.width, &image.height, halve);
    if (pixels != nullptr) {
        const auto* words = reinterpret_cast<const uint32_t*>(pixels);
        image.pixels.assign(words, words + size_t(image.width) * image.height);
    }
    ReadPNG_FreeCache();
    return image;
}

DecodedImage TakeOwned(uint8_t* pixels, int32_t width, int32_t height) {
    DecodedImage image;
    if (pixels == nullptr) return image;
    image.width = width;
    image.height = height;
    const auto* words = reinterpret_cast<const uint32_t*>(pixels);
    image.pixels.assign(words, words + size_t(width) * height);
    QK_FREE(pixels);
    return image;
}

class ImageCodecsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Image_SetTextureGlobalScale(1);
        ReadPNG_FreeCache();
    }
};

TEST_F(ImageCodecsTest, PngsOfEveryKindBecomeEightBitRgba) {
    const uint8_t grey[2] = {0x40, 0xC0};
    const uint8_t greyAlpha[4] = {0x40, 0x80, 0xC0, 0xFF};
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    const uint16_t deep[8] = {0x1234, 0x5678, 0x9ABC, 0xFFFF, 0x0000, 0x0100, 0x0200, 0x8000};
    const uint8_t lowGrey[1] = {0xD0};  // 2-bit samples 3, 1 (then padding)
    const png_color palette[3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const uint8_t paletteIndices[2] = {1, 2};
    const uint8_t paletteAlpha[2] = {255, 0};  // index 1 transparent
    struct Case {
        const char* name;
        PngTestImage image;
        uint32_t first, second;
    };
    const Case cases[] = {
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, grey, 2, nullptr, 0, nullptr, 0}, 0xFF404040u, 0xFFC0C0C0u},
        {"grey with alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, greyAlpha, 4, nullptr, 0, nullptr, 0},
         0x80404040u, 0xFFC0C0C0u},
        {"RGB", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, rgb, 6, nullptr, 0, nullptr, 0}, 0xFF030201u, 0xFF060504u},
        {"16-bit RGBA", {2, 1, PNG_COLOR_TYPE_RGBA, 16, false, reinterpret_cast<const uint8_t*>(deep), 16, nullptr, 0,
                         nullptr, 0},
         0xFF9A5612u, 0x80020100u},
        {"2-bit grey", {2, 1, PNG_COLOR_TYPE_GRAY, 2, false, lowGrey, 1, nullptr, 0, nullptr, 0}, 0xFFFFFFFFu,
         0xFF555555u},
        {"palette", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, paletteIndices, 2, palette, 3, nullptr, 0}, 0xFF3C3228u,
         0xFF5A5046u},
        {"palette with transparency", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, paletteIndices, 2, palette, 3,
                                       paletteAlpha, 2},
         0x003C3228u, 0xFF5A5046u},
    };
    for (const Case& c : cases) {
        const DecodedImage image = DecodePng(EncodePng(c.image));
        ASSERT_EQ(image.pixels.size(), 2u) << c.name;
        EXPECT_EQ(image.pixels[0], c.first) << c.name;
        EXPECT_EQ(image.pixels[1], c.second) << c.name;
    }
}

TEST_F(ImageCodecsTest, AnInterlacedPngDecodesToTheSamePixels) {
    std::vector<uint8_t> rgb(9 * 7 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    PngTestImage plain{9, 7, PNG_COLOR_TYPE_RGB, 8, false, rgb.data(), 27, nullptr, 0, nullptr, 0};
    PngTestImage interlaced = plain;
    interlaced.interlaced = true;
    const DecodedImage a = DecodePng(EncodePng(plain)), b = DecodePng(EncodePng(interlaced));
    ASSERT_EQ(a.pixels.size(), 63u);
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST_F(ImageCodecsTest, TheTextureScaleHalvesUntilASideIsBelowTwo) {
    std::vector<uint32_t> pixels(9);
    for (uint32_t i = 0; i < 9; ++i) pixels[i] = 0xFF000000u | (i * 16);
    const std::vector<uint8_t> png = image_test::EncodeRgbaPng(pixels, 3, 3);
    Image_SetTextureGlobalScale(4);
    const DecodedImage halved = DecodePng(png, true);
    EXPECT_EQ(halved.width, 1);
    EXPECT_EQ(halved.height, 1);
    ASSERT_EQ(halved.pixels.size(), 1u);
    EXPECT_EQ(halved.pixels[0], 0xFF000000u | ((0 + 16 + 48 + 64) >> 2));  // the top-left 2 x 2 block
    EXPECT_EQ(DecodePng(png, false).width, 3);

    std::vector<uint32_t> wide(8 * 4, 0xFF0000FFu);
    Image_SetTextureGlobalScale(2);
    const DecodedImage once = DecodePng(image_test::EncodeRgbaPng(wide, 8, 4), true);
    EXPECT_EQ(once.width, 4);
    EXPECT_EQ(once.height, 2);
}

// Each decode reads its own input even while an earlier image is still held.
TEST_F(ImageCodecsTest, ASecondDecodeWithoutFreeingGivesTheNewImage) {
    const std::vector<uint8_t> red = image_test::EncodeRgbaPng({0xFF0000FFu}, 1, 1);
    const std::vector<uint8_t> green = image_test::EncodeRgbaPng({0xFF00FF00u, 0xFF00FF00u}, 2, 1);
    int32_t width = 0, height = 0;
    ASSERT_NE(PNG_DecodeFromMemory(red.data(), uint32_t(red.size()), &width, &height, false), nullptr);
    const uint8_t* second = PNG_DecodeFromMemory(green.data(), uint32_t(green.size()), &width, &height, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(second[1], 0xFF);
    ReadPNG_FreeCache();
}

TEST_F(ImageCodecsTest, DamagedPngsFailWithMinusOneSizes) {
    std::vector<uint8_t> good = image_test::EncodeRgbaPng(std::vector<uint32_t>(64, 0xFF00FF00u), 8, 8);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> corrupt = good;
    corrupt[40] ^= 0xFF;
    // Width 20,000 in the header: refused before anything is allocated.
    std::vector<uint8_t> huge = good;
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0x4E;
    huge[19] = 0x20;
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&truncated, &corrupt, &huge, &notPng}) {
        const DecodedImage image = DecodePng(*bytes);
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_EQ(image.width, -1);
        EXPECT_EQ(image.height, -1);
    }
    int32_t width = 0, height = 0;
    EXPECT_FALSE(PNG_GetSize(huge.data(), uint32_t(huge.size()), &width, &height));
    EXPECT_EQ(width, -1);
    EXPECT_TRUE(PNG_GetSize(good.data(), uint32_t(good.size()), &width, &height));
    EXPECT_EQ(width, 8);
    EXPECT_FALSE(PNG_GetSize(nullptr, 0, &width, &height));
}

class PngFileTest : public ImageCodecsTest {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", m_temp.File("data").c_str(), 1);
        g_GameData.header.gameName = "PngGame";
        Platform_ResetGamePaths();
    }
    void TearDown() override {
        g_GameData.header.gameName.clear();
        Platform_ResetGamePaths();
        unsetenv("XDG_DATA_HOME");
        ImageCodecsTest::TearDown();
    }
    std::string SavePath(const std::string& name) { return m_temp.File("data/PngGame/" + name); }

    TempFolder m_temp;
};

TEST_F(PngFileTest, AWrittenFileReadsBackAndAFailedWriteLeavesTheOlderFile) {
    const std::vector<uint32_t> pixels = {0xFF0000FFu, 0x8000FF00u, 0x00FF0000u, 0xFFFFFFFFu};
    ASSERT_TRUE(write_png_file("shots/one.png", reinterpret_cast<const uint8_t*>(pixels.data()), 2, 2));
    const std::string written = Test_ReadFile(SavePath("shots/one.png"));
    const DecodedImage image = DecodePng(std::vector<uint8_t>(written.begin(), written.end()));
    EXPECT_EQ(image.pixels, pixels);

    EXPECT_FALSE(write_png_file("shots/one.png", reinterpret_cast<const uint8_t*>(pixels.data()), 0, 2));
    EXPECT_EQ(Test_ReadFile(SavePath("shots/one.png")), written);
    EXPECT_FALSE(write_png_file("../outside.png", reinterpret_cast<const uint8_t*>(pixels.data()), 2, 2));
    EXPECT_FALSE(std::filesystem::exists(m_temp.File("data/outside.png")));
}

TEST_F(ImageCodecsTest, JpegsOfOneThreeAndFourComponents) {
    struct Case {
        int components;
        std::vector<uint8_t> sample;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, {0x40}, 0xFF404040u},
        {3, {0x20, 0x80, 0xE0}, 0xFFE08020u},
        {4, {0x10, 0x20, 0x30, 0x40}, 0x40302010u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> samples;
        for (int i = 0; i < 16 * 8; ++i) samples.insert(samples.end(), c.sample.begin(), c.sample.end());
        const std::vector<uint8_t> jpeg = image_test::EncodeJpeg(samples, 16, 8, c.components);
        int32_t width = 0, height = 0;
        uint8_t* pixels = Image_DecodeJPEG(jpeg.data(), uint32_t(jpeg.size()), &width, &height);
        const DecodedImage image = TakeOwned(pixels, width, height);
        ASSERT_EQ(image.pixels.size(), 16u * 8u) << c.components;
        for (int shift = 0; shift < 32; shift += 8) {
            const int actual = int((image.pixels[37] >> shift) & 0xFF), expected = int((c.expected >> shift) & 0xFF);
            EXPECT_NEAR(actual, expected, 2) << c.components << " components, byte " << shift / 8;
        }
    }
}

TEST_F(ImageCodecsTest, TruncatedOrCorruptJpegsFailInsteadOfEndingTheProcess) {
    const std::vector<uint8_t> jpeg = image_test::EncodeJpeg(std::vector<uint8_t>(32 * 32 * 3, 0x55), 32, 32, 3);
    ASSERT_FALSE(jpeg.empty());
    std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3);
    std::vector<uint8_t> headerOnly(jpeg.begin(), jpeg.begin() + 20);
    std::vector<uint8_t> garbage(64, 0x5A);
    garbage[0] = 0xFF;
    garbage[1] = 0xD8;
    for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&truncated, &headerOnly, &garbage}) {
        int32_t width = 0, height = 0;
        EXPECT_EQ(Image_DecodeJPEG(bytes->data(), uint32_t(bytes->size()), &width, &height), nullptr);
    }
}

const GifColorType kGifColours[8] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
                                     {9, 9, 9}, {10, 20, 30}, {7, 7, 7}, {1, 2, 3}};
const GifColorType kGifLocalColours[8] = {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {50, 50, 50},
                                          {60, 60, 60}, {70, 70, 70}, {80, 80, 80}, {90, 90, 90}};

DecodedImage DecodeGif(const std::vector<uint8_t>& bytes) {
    int32_t width = 0, height = 0;
    uint8_t* pixels = Image_DecodeGIF(bytes.data(), uint32_t(bytes.size()), &width, &height);
    return TakeOwned(pixels, width, height);
}

TEST_F(ImageCodecsTest, GifTransparencyAndTheLocalMapFirst) {
    const uint8_t indices[4] = {5, 1, 5, 2};
    image_test::GifTestImage image{2, 2, kGifColours, 8, 0, 0, 2, 2, nullptr, 0, indices, 5};
    const DecodedImage global = DecodeGif(image_test::EncodeGif(image));
    ASSERT_EQ(global.pixels.size(), 4u);
    EXPECT_EQ(global.pixels[0], 0x001E140Au);  // index 5: its colour with alpha 0
    EXPECT_EQ(global.pixels[1], 0xFF0000FFu);
    EXPECT_EQ(global.pixels[3], 0xFF00FF00u);

    image.localColours = kGifLocalColours;
    image.localCount = 8;
    image.transparent = -1;
    const DecodedImage local = DecodeGif(image_test::EncodeGif(image));
    ASSERT_EQ(local.pixels.size(), 4u);
    EXPECT_EQ(local.pixels[1], 0xFF006400u);
    EXPECT_EQ(local.pixels[0], 0xFF464646u);
}

// The first image lies clipped on a transparent screen of the file's logical size.
TEST_F(ImageCodecsTest, ASmallerFirstImageIsPlacedOnATransparentScreen) {
    const uint8_t indices[4] = {1, 1, 1, 1};
    const image_test::GifTestImage image{4, 3, kGifColours, 8, 3, 1, 2, 2, nullptr, 0, indices, -1};
    const DecodedImage decoded = DecodeGif(image_test::EncodeGif(image));
    ASSERT_EQ(decoded.width, 4);
    ASSERT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.pixels[0], 0u);
    EXPECT_EQ(decoded.pixels[1 * 4 + 3], 0xFF0000FFu);
    EXPECT_EQ(decoded.pixels[2 * 4 + 3], 0xFF0000FFu);
    EXPECT_EQ(decoded.pixels[2 * 4 + 2], 0u);
}

// A global map cut from eight colours to two after encoding: indices 2-7 name no colour.
TEST_F(ImageCodecsTest, IndicesPastTheColourMapStayTransparent) {
    const uint8_t indices[4] = {1, 6, 0, 7};
    std::vector<uint8_t> bytes = image_test::EncodeGif({2, 2, kGifColours, 8, 0, 0, 2, 2, nullptr, 0, indices, -1});
    ASSERT_GT(bytes.size(), 13u + 24u);
    bytes[10] = uint8_t((bytes[10] & ~0x07) | 0x00);  // global table of 2 entries
    bytes.erase(bytes.begin() + 13 + 6, bytes.begin() + 13 + 24);
    const DecodedImage decoded = DecodeGif(bytes);
    ASSERT_EQ(decoded.pixels.size(), 4u);
    EXPECT_EQ(decoded.pixels[0], 0xFF0000FFu);
    EXPECT_EQ(decoded.pixels[1], 0u);
    EXPECT_EQ(decoded.pixels[2], 0xFF000000u);
    EXPECT_EQ(decoded.pixels[3], 0u);
}

TEST_F(ImageCodecsTest, DamagedOrOversizedGifsFail) {
    const uint8_t indices[4] = {1, 1, 1, 1};
    std::vector<uint8_t> good = image_test::EncodeGif({2, 2, kGifColours, 8, 0, 0, 2, 2, nullptr, 0, indices, -1});
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 20);
    std::vector<uint8_t> hugeScreen = good;
    hugeScreen[6] = 0xFF;  // logical width 0x4xFF
    hugeScreen[7] = 0x4F;
    EXPECT_TRUE(DecodeGif(truncated).pixels.empty());
    EXPECT_TRUE(DecodeGif(hugeScreen).pixels.empty());
    EXPECT_TRUE(DecodeGif({'G', 'I', 'F'}).pixels.empty());
}

}  // namespace
