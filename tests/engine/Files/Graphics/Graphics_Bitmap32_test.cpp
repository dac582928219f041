// Bitmaps: BMP streams read into TBitmaps (row order, padding, palettes, damaged headers), the
// CBitmap32 working image and its edits, and the byte-order crossings to texture pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Support/Support_Stream.h"
#include "support/Graphics_TestSupport.h"

namespace {

// A BMP file: 14-byte file header, 40-byte information header, palette, rows from the bottom.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& palette,
                             const std::vector<std::vector<uint8_t>>& rowsFromTop) {
    const uint32_t rowBytes = uint32_t(width) * bits / 8, pitch = (rowBytes + 3) & ~3u;
    const uint32_t offset = 54 + uint32_t(palette.size());
    std::vector<uint8_t> bytes(offset + pitch * uint32_t(height), 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, bits);
    if (!palette.empty()) std::memcpy(&bytes[54], palette.data(), palette.size());
    for (int32_t y = 0; y < height; ++y) {
        const std::vector<uint8_t>& row = rowsFromTop[size_t(y)];
        std::memcpy(&bytes[offset + size_t(height - 1 - y) * pitch], row.data(), row.size());
    }
    return bytes;
}

std::unique_ptr<TBitmap> LoadBmp(const std::vector<uint8_t>& bytes) {
    CStream stream(int64_t(bytes.size()));
    stream.Write(bytes.data(), int64_t(bytes.size()));
    stream.Seek(0, 0);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(&stream);
    return bitmap;
}

uint32_t PixelAt(const CBitmap32& bitmap, int32_t x, int32_t y) {
    return bitmap.GetBits(nullptr)[size_t(y) * bitmap.GetWidth() + x];
}

TEST(Bitmap, A24BitBmpReadsPaddedRowsFromTheTop) {
    // Width 3: rows of 9 bytes padded to 12. Pixels are blue, green, red bytes.
    const auto bitmap = LoadBmp(MakeBmp(3, 2, 24, {}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}}));
    ASSERT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetPitch(), 12);
    EXPECT_EQ(bitmap->GetFormat(), kBitmapFormat24Bit);
    const CBitmap32 image(bitmap.get(), false, false, false);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF030201u);
    EXPECT_EQ(PixelAt(image, 2, 1), 0xFF121110u);
}

TEST(Bitmap, AnEightBitBmpTakesItsPaletteColours) {
    std::vector<uint8_t> palette(256 * 4, 0);
    palette[200 * 4 + 0] = 0x11;  // blue
    palette[200 * 4 + 1] = 0x22;
    palette[200 * 4 + 2] = 0x33;
    const auto bitmap = LoadBmp(MakeBmp(2, 1, 8, palette, {{200, 0}}));
    ASSERT_EQ(bitmap->GetFormat(), kBitmapFormat32Bit);
    const CBitmap32 image(bitmap.get(), false, false, true);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF332211u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF000000u);
}

TEST(Bitmap, HeadersPointingOutsideTheirBlockGiveAnEmptyBitmap) {
    const std::vector<uint8_t> good = MakeBmp(4, 4, 32, {}, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(16, 7)));
    std::vector<uint8_t> farData = good;
    farData[10] = 0xF0;  // data offset past the end
    farData[11] = 0xFF;
    std::vector<uint8_t> tall = good;
    tall[22] = 200;  // 200 rows in a block of 4
    std::vector<uint8_t> huge = good;
    huge[20] = 0x01;  // width 65540
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 30);
    for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&farData, &tall, &huge, &cut}) {
        const auto bitmap = LoadBmp(*bytes);
        EXPECT_EQ(bitmap->GetWidth(), 0);
        EXPECT_EQ(bitmap->GetBlock(), nullptr);
        EXPECT_FALSE(CBitmap32(bitmap.get(), false, false, false).IsValid());
    }
    EXPECT_EQ(LoadBmp({'P', 'K', 3, 4})->GetBlock(), nullptr);
}

TEST(Bitmap32, ColourBitmapsAreAtLeastOnePixelAndHoldTheColourAsArgb) {
    const CBitmap32 bitmap(0, 0, 0x112233);
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetWidth(), 1);
    EXPECT_EQ(bitmap.GetHeight(), 1);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), 0xFF332211u);
}

TEST(Bitmap32, OpaqueBounds) {
    CBitmap32 bitmap(10, 10, 0);
    uint32_t* pixels = bitmap.GetBits(nullptr);
    for (int i = 0; i < 100; ++i) pixels[i] &= 0x00FFFFFFu;
    const BitmapRect empty = bitmap.GetOpaqueBounds();
    EXPECT_EQ(empty.left, 9);
    EXPECT_EQ(empty.right, 0);
    pixels[7 * 10 + 5] |= 0x01000000u;
    const BitmapRect one = bitmap.GetOpaqueBounds();
    EXPECT_EQ(one.left, 5);
    EXPECT_EQ(one.top, 7);
    EXPECT_EQ(one.right, 5);
    EXPECT_EQ(one.bottom, 7);
    EXPECT_EQ(CBitmap32().GetOpaqueBounds().right, 0);
}

// The bottom-left pixel's colour (magenta) goes, and the transparent pixels take a neighbouring
// opaque colour so that filtering shows no magenta fringe; smoothing softens the opaque edge.
TEST(Bitmap32, RemovingTheBackgroundBleedsNeighbouringColours) {
    constexpr uint32_t kMagenta = 0xFFFF00FFu, kGreen = 0xFF00FF00u;
    CBitmap32 bitmap(3, 1, 0);
    uint32_t* pixels = bitmap.GetBits(nullptr);
    pixels[0] = kMagenta;
    pixels[1] = kGreen;
    pixels[2] = kMagenta;
    CBitmap32 smoothed;
    smoothed.Assign(bitmap);
    bitmap.RemoveBackground();
    EXPECT_EQ(PixelAt(bitmap, 0, 0), 0x0000FF00u);
    EXPECT_EQ(PixelAt(bitmap, 1, 0), kGreen);
    EXPECT_EQ(PixelAt(bitmap, 2, 0), 0x0000FF00u);
    smoothed.RemoveBackground();
    smoothed.SmoothEdges();
    EXPECT_EQ(PixelAt(smoothed, 1, 0) >> 24, 255u - 64u);  // next to two transparent pixels
}

TEST(Bitmap32, PartsResizingAndAlphaFromAnotherBitmap) {
    CBitmap32 bitmap(4, 2, 0);
    uint32_t* pixels = bitmap.GetBits(nullptr);
    for (uint32_t i = 0; i < 8; ++i) pixels[i] = 0xFF000000u | i;
    CBitmap32 part;
    part.InitPart(bitmap, 1, 1, 3, 1);
    ASSERT_TRUE(part.IsValid());
    EXPECT_EQ(PixelAt(part, 0, 0), 0xFF000005u);
    part.InitPart(bitmap, 2, 0, 3, 1);  // past the right edge
    EXPECT_FALSE(part.IsValid());
    part.InitPart(bitmap, -1, 0, 1, 1);
    EXPECT_FALSE(part.IsValid());

    CBitmap32 resized;
    resized.Assign(bitmap);
    resized.Resize(2, 4);
    EXPECT_EQ(PixelAt(resized, 1, 3), 0xFF000006u);  // source (2, 1)

    CBitmap32 grey(4, 2, 0x303030);
    grey.GetBits(nullptr)[1] = 0xFF0000FFu;  // brightness 85
    bitmap.AlphaFromBitmap(grey);
    EXPECT_EQ(PixelAt(bitmap, 0, 0) >> 24, 0x30u);
    EXPECT_EQ(PixelAt(bitmap, 1, 0) >> 24, 85u);
}

TEST(Bitmap32, ThroughATBitmapAndALoaderRowsAndAlphaAreKept) {
    CBitmap32 bitmap(2, 2, 0);
    uint32_t* pixels = bitmap.GetBits(nullptr);
    pixels[0] = 0x80112233u;
    pixels[3] = 0x00445566u;
    std::unique_ptr<TBitmap> tbitmap(bitmap.ToTBitmap());
    ASSERT_NE(tbitmap, nullptr);
    const CBitmap32 kept(tbitmap.get(), false, false, true);
    EXPECT_EQ(PixelAt(kept, 0, 0), 0x80112233u);
    EXPECT_EQ(PixelAt(kept, 1, 1), 0x00445566u);
    const CBitmap32 opaque(tbitmap.get(), false, false, false);
    EXPECT_EQ(PixelAt(opaque, 0, 0), 0xFF112233u);

    const BitmapLoader loader(reinterpret_cast<const uint8_t*>(pixels), 2, 2);
    EXPECT_EQ(loader.GetCount(), 1);
    EXPECT_EQ(loader.GetBitmap(1), nullptr);
    std::unique_ptr<IBitmap> loaded(loader.GetBitmap(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(PixelAt(CBitmap32(loaded.get(), false, false, true), 1, 1), 0x00445566u);
}

class Bitmap32TextureTest : public graphics_test::NullGraphicsTest {};

// CBitmap32 words are bytes B, G, R, A; texture pixels are R, G, B, A.
TEST_F(Bitmap32TextureTest, TexturesFromBitmapsSwapRedAndBlue) {
    CBitmap32 bitmap(1, 1, 0x0000FF);  // red
    const int32_t id = GR_Texture_CreateFromBitmap(&bitmap);
    ASSERT_GE(id, 0);
    EXPECT_EQ(GR_Texture_GetHandle(id)->pixels[0], 0xFF0000FFu);
    EXPECT_EQ(GR_Texture_CreateFromBitmap(nullptr), -1);
    const CBitmap32 invalid;
    EXPECT_EQ(GR_Texture_CreateFromBitmap(&invalid), -1);

    CBitmap32 decoded;
    const uint8_t rgba[4] = {0x10, 0x20, 0x30, 0x40};
    Bitmap32_FromRGBA(decoded, rgba, 1, 1);
    EXPECT_EQ(PixelAt(decoded, 0, 0), 0x40102030u);
}

}  // namespace
