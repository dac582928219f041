// gif_add_surface on the GL device: a surface's pixels become a GIF frame.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "support/Graphics_TestSupport.h"

namespace {

class GifSurfaceFrame : public testing::Test {
protected:
    void SetUp() override { START_OFFSCREEN_GL_OR_RETURN(32, 24); }
    void TearDown() override {
        Gif_CloseAll();
        Buffer_FreeAll();
        GR_Surface_FreeAll();
        graphics_test::StopOffscreenGL();
    }
    static double CallGif(QKBuiltinRoutine routine, std::vector<double> numbers) {
        std::vector<RValue> args(numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i) RValue_SetReal(&args[i], numbers[i]);
        RValue result;
        RValue_SetReal(&result, 12345);
        routine(&result, nullptr, nullptr, int32_t(args.size()), args.data());
        return result.real;
    }
};

TEST_F(GifSurfaceFrame, ASurfacesPixelsMapToThePaletteAtQualityZero) {
    const int32_t surface = GR_Surface_Create(4, 4, -1);
    ASSERT_TRUE(Surface_SetTargetDirect(surface));
    GR_D3D_Clear(0xFF00FF00u, 1.0f, 0, kClearColour);  // green
    ASSERT_TRUE(Surface_ResetTargetDirect());
    const int32_t id = Gif_Open(6, 4, 0);
    EXPECT_EQ(CallGif(F_gif_add_surface, {double(id), double(surface), 3, 0, 0, 0}), 0);
    EXPECT_EQ(CallGif(F_gif_add_surface, {double(id), double(surface + 1), 3}), -1) << "no such surface";
    const int32_t buffer = Gif_Finish(id);
    IBuffer* bytes = Buffer_Get(buffer);
    ASSERT_NE(bytes, nullptr);
    struct Reader {
        const uint8_t* data;
        int32_t size, at;
    } reader{bytes->m_data, bytes->m_used, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, [](GifFileType* file, GifByteType* out, int length) {
        auto* r = static_cast<Reader*>(file->UserData);
        const int count = std::min(length, r->size - r->at);
        std::memcpy(out, r->data + r->at, size_t(count));
        r->at += count;
        return count;
    }, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 1);
    const GifByteType* raster = gif->SavedImages[0].RasterBits;
    EXPECT_EQ(raster[0], 28);  // pure green: (0, 7, 0)
    EXPECT_EQ(raster[3], 28);
    EXPECT_EQ(raster[4], 0) << "beyond the surface the background index stays";
    DGifCloseFile(gif, &error);
}

}  // namespace
