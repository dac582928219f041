// The GIF writer: palette and background index, frames mapped to the palette or quantised,
// the blocks every frame carries, read back with giflib; the builtins' errors and ids.
#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Function/Function_GifQuantiser.h"
#include "Function_TestSupport.h"
#include "support/Test_GameFolders.h"

namespace {

// A GIF read back whole by giflib from bytes.
struct GifReadBack {
    explicit GifReadBack(const std::string& bytes) : data(bytes) {
        int error = 0;
        gif = DGifOpen(this, &GifReadBack::Read, &error);
        if (gif != nullptr && DGifSlurp(gif) != GIF_OK) {
            DGifCloseFile(gif, &error);
            gif = nullptr;
        }
    }
    ~GifReadBack() {
        int error = 0;
        if (gif != nullptr) DGifCloseFile(gif, &error);
    }
    static int Read(GifFileType* file, GifByteType* out, int length) {
        auto* self = static_cast<GifReadBack*>(file->UserData);
        const size_t count = std::min(size_t(length), self->data.size() - self->at);
        std::memcpy(out, self->data.data() + self->at, count);
        self->at += count;
        return int(count);
    }
    std::string data;
    size_t at = 0;
    GifFileType* gif = nullptr;
};

std::string GifBufferBytes(int32_t buffer) {
    IBuffer* bytes = Buffer_Get(buffer);
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes->m_data), size_t(bytes->m_used)) : "";
}

class GifWriter : public BuiltinTest {
protected:
    void TearDown() override {
        Gif_CloseAll();
        Buffer_FreeAll();
        BuiltinTest::TearDown();
    }
    // The finished GIF's bytes (its buffer freed).
    std::string Finish(int32_t id) {
        const int32_t buffer = Gif_Finish(id);
        EXPECT_GE(buffer, 0);
        const std::string bytes = GifBufferBytes(buffer);
        Buffer_Free(buffer);
        return bytes;
    }
};

TEST_F(GifWriter, TheGlobalPaletteIsThreeThreeTwoWithTheBackgroundIndex) {
    EXPECT_EQ(Gif_PaletteIndex(0x0000FF), 224);  // pure red
    EXPECT_EQ(Gif_PaletteIndex(0xFFFFFF), 255);
    EXPECT_EQ(Gif_PaletteIndex(0x40C020), 1 * 32 + 6 * 4 + 1);
    const int32_t id = Gif_Open(4, 2, Gif_PaletteIndex(0x0000FF));
    const std::vector<uint32_t> pixels(8, 0xFF00FF00u);
    ASSERT_EQ(Gif_AddFrame(id, pixels.data(), 4, 2, 5, 0, 0, false), 0);
    GifReadBack back(Finish(id));
    ASSERT_NE(back.gif, nullptr);
    EXPECT_EQ(back.gif->SBackGroundColor, 224);
    ASSERT_NE(back.gif->SColorMap, nullptr);
    const GifColorType* colours = back.gif->SColorMap->Colors;
    EXPECT_EQ((std::vector<int>{colours[0].Red, colours[0].Green, colours[0].Blue}), (std::vector<int>{15, 15, 31}));
    EXPECT_EQ((std::vector<int>{colours[255].Red, colours[255].Green, colours[255].Blue}),
              (std::vector<int>{239, 239, 223}));
    EXPECT_EQ(back.data.substr(0, 6), "GIF89a");
}

TEST_F(GifWriter, TwoFramesEachCarryTheLoopAndControlBlocks) {
    const int32_t id = Gif_Open(6, 4, 3);
    // A 4 x 2 block with offsets 0: the rest of each 6 x 4 frame keeps the background index.
    std::vector<uint32_t> pixels = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF,
                                    0x00000000, 0x00808080, 0x000000FF, 0x0000FF00};
    ASSERT_EQ(Gif_AddFrame(id, pixels.data(), 4, 2, 7, 0, 0, false), 0);
    // With offsets the frame starts further into the block.
    ASSERT_EQ(Gif_AddFrame(id, pixels.data(), 4, 2, 9, 2, 1, false), 0);
    GifReadBack back(Finish(id));
    ASSERT_NE(back.gif, nullptr);
    ASSERT_EQ(back.gif->ImageCount, 2);
    const int delays[2] = {7, 9};
    for (int32_t frame = 0; frame < 2; ++frame) {
        const SavedImage& image = back.gif->SavedImages[frame];
        ASSERT_EQ(image.ExtensionBlockCount, 3);
        EXPECT_EQ(image.ExtensionBlocks[0].Function, APPLICATION_EXT_FUNC_CODE);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(image.ExtensionBlocks[0].Bytes), 11), "NETSCAPE2.0");
        EXPECT_EQ(image.ExtensionBlocks[1].ByteCount, 3);
        EXPECT_EQ(image.ExtensionBlocks[1].Bytes[0], 1);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(back.gif, frame, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, delays[frame]);
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
        EXPECT_EQ(image.ImageDesc.ColorMap, nullptr) << "quality 0 uses the global palette";
    }
    const std::vector<uint8_t> first(back.gif->SavedImages[0].RasterBits, back.gif->SavedImages[0].RasterBits + 24);
    const std::vector<uint8_t> expectFirst = {224, 28, 3, 255, 3, 3,  //
                                              0,   146, 224, 28, 3, 3,  //
                                              3,   3,   3,   3,  3, 3,  //
                                              3,   3,   3,   3,  3, 3};
    EXPECT_EQ(first, expectFirst);
    const std::vector<uint8_t> second(back.gif->SavedImages[1].RasterBits, back.gif->SavedImages[1].RasterBits + 6);
    EXPECT_EQ(second, (std::vector<uint8_t>{224, 28, 3, 3, 3, 3}));
}

// A fixed image of four flat colours: the quantiser keeps each one exactly and every pixel
// finds its own colour. 32 x 32 pixels sample fewer than 100 at factor 30, which used to leave
// the learning schedule without a period.
TEST_F(GifWriter, QuantisedFramesKeepTheColoursOfAFixedImage) {
    const uint32_t quadrants[4] = {0x00000000, 0x0020C0E0, 0x00E04010, 0x00FFFFFF};
    std::vector<uint32_t> pixels(32 * 32);
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) pixels[size_t(y * 32 + x)] = quadrants[(y / 16) * 2 + x / 16];
    }
    const int32_t id = Gif_Open(32, 32, 0);
    ASSERT_EQ(Gif_AddFrame(id, pixels.data(), 32, 32, 1, 0, 0, true), 0);
    GifReadBack back(Finish(id));
    ASSERT_NE(back.gif, nullptr);
    const SavedImage& image = back.gif->SavedImages[0];
    ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
    for (size_t p = 0; p < pixels.size(); ++p) {
        const GifColorType& c = image.ImageDesc.ColorMap->Colors[image.RasterBits[p]];
        const uint32_t colour = uint32_t(c.Red) | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16;
        ASSERT_EQ(colour, pixels[p]) << p;
    }
    // The palette is sorted by green.
    for (int32_t k = 1; k < 256; ++k) EXPECT_LE(image.ImageDesc.ColorMap->Colors[k - 1].Green, image.ImageDesc.ColorMap->Colors[k].Green);
}

TEST_F(GifWriter, BadSizesAndIdsGiveMinusOne) {
    EXPECT_EQ(Gif_Open(0, 10, 0), -1);
    EXPECT_EQ(Gif_Open(100000, 100000, 0), -1);
    const std::vector<uint32_t> pixels(16, 0);
    EXPECT_EQ(Gif_AddFrame(5, pixels.data(), 4, 4, 1, 0, 0, false), -1);
    EXPECT_EQ(Gif_Finish(5), -1);
    // Too few pixels to quantise: the error, and no frame.
    const int32_t id = Gif_Open(4, 4, 0);
    EXPECT_EQ(ErrorOf([&] { Gif_AddFrame(id, pixels.data(), 4, 4, 1, 0, 0, true); }), "Gif too small");
    EXPECT_EQ(ErrorOf([] { CGifQuantiser quantiser(31); }), "Sample must be 1..30");
}

TEST_F(GifWriter, BuiltinsSaveOnceAndRefuseWithoutDimensions) {
    TestGameFolders folders;
    Function_Add("gif_open", F_gif_open, -1);
    Function_Add("gif_add_surface", F_gif_add_surface, 3);
    Function_Add("gif_save", F_gif_save, 2);
    Function_Add("gif_save_buffer", F_gif_save_buffer, 1);
    EXPECT_EQ(Error("gif_open", {64}), "gif_open: must specify dimensions for gif");
    // The slots double as they fill: 0, then 1, then 2 of four.
    EXPECT_EQ(Real("gif_open", {8, 8}), 0);
    EXPECT_EQ(Real("gif_open", {8, 8, 0x0000FF}), 1);
    EXPECT_EQ(Real("gif_open", {8, 8}), 2);
    EXPECT_EQ(Real("gif_add_surface", {1, 0, 10}), -1) << "no surface";
    const std::vector<uint32_t> pixels(64, 0);
    ASSERT_EQ(Gif_AddFrame(1, pixels.data(), 8, 8, 1, 0, 0, false), 0);
    EXPECT_EQ(Real("gif_save", {1, "out.gif"}), 0);
    EXPECT_EQ(Real("gif_save", {1, "out.gif"}), -1) << "the slot was emptied";
    GifReadBack back(folders.ReadSave("out.gif"));
    ASSERT_NE(back.gif, nullptr);
    EXPECT_EQ(back.gif->SWidth, 8);
    EXPECT_EQ(back.gif->SBackGroundColor, 224);
    EXPECT_EQ(Buffer_CountUsed(), 2) << "the saved GIF's buffer is deleted";
    EXPECT_EQ(Real("gif_open", {8, 8}), 1) << "the emptied slot is taken again";
    const double buffer = Real("gif_save_buffer", {0});
    EXPECT_EQ(GifBufferBytes(int32_t(buffer)).substr(0, 6), "GIF89a");
}

}  // namespace
