// Drawing on the GL device of an offscreen window (llvmpipe without a GPU): clears, the built-in
// shaders, blending, alpha test, fog, lighting, viewport and scissor, read-back, presenting and
// rebuilding a lost device. Pixels are read back from the screen texture as 0xAABBGGRR.
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Video.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::GLGraphicsTest;
using graphics_test::Hex;
using graphics_test::NearColour;

constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

class GLDrawTest : public GLGraphicsTest {
protected:
    void Clear(uint32_t colour) { GR_D3D_Clear(colour, 1.0f, 0, kClearColour | kClearDepth); }

    // Every pixel of the screen, checked against what the rectangle (x1, y1)-(x2, y2) should hold
    // inside and outside.
    void ExpectRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t inside, uint32_t outside, int tolerance = 2) {
        const std::vector<uint32_t> screen = Screen();
        ASSERT_EQ(screen.size(), size_t(kWidth * kHeight));
        int wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const bool in = x >= x1 && x < x2 && y >= y1 && y < y2;
                const uint32_t actual = screen[size_t(y) * kWidth + x];
                if (!NearColour(actual, in ? inside : outside, tolerance) && wrong++ < 4) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << Hex(actual) << ", expected "
                                  << Hex(in ? inside : outside);
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(GLDrawTest, AClearFillsTheScreenTextureWithTheColour) {
    Clear(0xFF336699u);
    ExpectRect(0, 0, 0, 0, 0, 0xFF336699u, 0);
}

TEST_F(GLDrawTest, ASmallerViewportClearsOnlyItselfInTheSameColour) {
    Clear(kBlack);
    GR_SetViewport(4, 6, 10, 8);
    Clear(0xFF336699u);
    GR_SetViewport(0, 0, kWidth, kHeight);
    ExpectRect(4, 6, 14, 14, 0xFF336699u, kBlack, 0);
}

TEST_F(GLDrawTest, UntexturedTrianglesLandOnTheirRoomPixels) {
    Clear(kBlack);
    DrawRect(2, 3, 10, 9, kRed);
    DrawRect(12, 3, 20, 9, kGreen);
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(Hex(screen[5 * kWidth + 2]), Hex(kRed));
    EXPECT_EQ(Hex(screen[8 * kWidth + 9]), Hex(kRed));
    EXPECT_EQ(Hex(screen[5 * kWidth + 12]), Hex(kGreen));
    EXPECT_EQ(Hex(screen[5 * kWidth + 10]), Hex(kBlack));
    EXPECT_EQ(Hex(screen[2 * kWidth + 5]), Hex(kBlack));
    EXPECT_EQ(Hex(screen[9 * kWidth + 5]), Hex(kBlack));
}

TEST_F(GLDrawTest, TexturedQuadsSampleTheirTexelsTimesTheVertexColour) {
    Clear(kBlack);
    const uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};  // 2 x 2: top row red, green
    const int32_t id = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(texels), sizeof texels);
    DeviceTexture* texture = GR_Texture_GetHandle(id);
    ASSERT_NE(texture, nullptr);
    // Point sampling (the start-up default without the interpolation flag): each texel covers
    // a 4 x 4 block of the 8 x 8 quad.
    GR_Batch_WriteQuad(texture, 0, 0, 8, 0, 8, 8, 0, 8, 0, 0, 1, 1, kWhite, kWhite, kWhite, kWhite);
    GR_Batch_WriteQuad(texture, 10, 0, 18, 0, 18, 8, 10, 8, 0.5f, 0.5f, 1, 1, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu,
                       0xFF0000FFu);
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(Hex(screen[1 * kWidth + 1]), Hex(kRed));
    EXPECT_EQ(Hex(screen[1 * kWidth + 6]), Hex(kGreen));
    EXPECT_EQ(Hex(screen[6 * kWidth + 1]), Hex(kBlue));
    EXPECT_EQ(Hex(screen[6 * kWidth + 6]), Hex(kWhite));
    // The second quad samples only the white texel, tinted red.
    EXPECT_EQ(Hex(screen[4 * kWidth + 14]), Hex(kRed));
    EXPECT_EQ(Hex(screen[4 * kWidth + 9]), Hex(kBlack));
}

TEST_F(GLDrawTest, NormalAndAdditiveBlending) {
    Clear(kBlack);
    DrawRect(0, 0, 16, 8, kBlue);
    DrawRect(0, 0, 8, 8, 0x800000FFu);  // half-transparent red
    GR_SetBlendMode(1);
    DrawRect(8, 0, 16, 8, 0x800000FFu);
    GR_Batch_Flush();
    GR_SetBlendMode(0);
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    const uint32_t normal = screen[4 * kWidth + 4];
    const uint32_t added = screen[4 * kWidth + 12];
    EXPECT_TRUE(NearColour(normal & 0x00FFFFFFu, 0x007F0080u)) << Hex(normal);
    EXPECT_TRUE(NearColour(added & 0x00FFFFFFu, 0x00FF0080u)) << Hex(added);
}

TEST_F(GLDrawTest, TheViewportAndItsScissorKeepDrawingInside) {
    Clear(kBlack);
    GR_SetViewport(8, 4, 8, 8);
    const gpu::PipelineBindings& bindings = GR_D3D_Context->GetBindings();
    EXPECT_EQ(bindings.scissor.left, 8);
    EXPECT_EQ(bindings.scissor.bottom, 12);
    // The whole room, squeezed into the viewport.
    DrawRect(0, 0, float(kWidth), float(kHeight), kGreen);
    GR_Batch_Flush();
    ExpectRect(8, 4, 16, 12, kGreen, kBlack, 0);
}

TEST_F(GLDrawTest, ColourWriteMaskKeepsChannelsOut) {
    Clear(kBlue);
    RenderState::SetRenderState(RS_COLORWRITEENABLE, 1 | 8);  // red and alpha only
    DrawRect(0, 0, 4, 4, kRed);
    GR_Batch_Flush();
    RenderState::SetRenderState(RS_COLORWRITEENABLE, 15);
    EXPECT_EQ(Hex(Pixel(1, 1)), Hex(0xFFFF00FFu));
}

TEST_F(GLDrawTest, TheAlphaTestDiscardsPixelsAtOrBelowTheReference) {
    Clear(kBlack);
    RenderState::SetRenderState(RS_ALPHATESTENABLE, 1);
    RenderState::SetRenderState(RS_ALPHAREF, 128);
    DrawRect(0, 0, 4, 4, 0x800000FFu);  // alpha 128: discarded
    DrawRect(4, 0, 8, 4, 0xC000FF00u);  // alpha 192: drawn
    GR_Batch_Flush();
    EXPECT_EQ(Hex(Pixel(1, 1)), Hex(kBlack));
    EXPECT_NE(Pixel(5, 1) & 0x0000FF00u, 0u);
}

// The 2D camera sits 16,000 units in front of the room: fog from 15,000 to 17,000 is halfway.
TEST_F(GLDrawTest, FogMixesTowardsItsColourByViewDistance) {
    Clear(kBlack);
    GR_SetFog(true, 0x00FF00, 15000, 17000);
    DrawRect(0, 0, 4, 4, kRed);
    GR_SetFog(true, 0x00FF00, 0, 100);
    DrawRect(4, 0, 8, 4, kRed);
    GR_Batch_Flush();
    GR_SetFog(false, 0, 0, 0);
    EXPECT_TRUE(NearColour(Pixel(1, 1), 0xFF008080u, 3)) << Hex(Pixel(1, 1));
    EXPECT_EQ(Hex(Pixel(5, 1)), Hex(kGreen));
}

TEST_F(GLDrawTest, LitVerticesTakeAmbientAndDirectionalLight) {
    Clear(kBlack);
    GR_SetLighting(1);
    Light_SetAmbient(0x404040);
    auto quad = [](float x1, float x2, float nz) {
        auto* v = static_cast<Vertex3D*>(GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertex3D, 6));
        const float xs[6] = {x1, x2, x2, x2, x1, x1}, ys[6] = {0, 0, 4, 4, 4, 0};
        for (int i = 0; i < 6; ++i) v[i] = Vertex3D{xs[i], ys[i], 0, 0, 0, nz, kWhite, 0, 0};
    };
    quad(0, 4, -1);  // ambient only
    GR_Batch_Flush();
    Light_DefineDirectional(0, 0, 0, 1, 0x0000FF);  // shines away from the viewer onto normals facing it
    Light_Enable(0, true);
    quad(4, 8, -1);
    GR_Batch_Flush();
    GR_SetLighting(0);
    EXPECT_TRUE(NearColour(Pixel(1, 1), 0xFF404040u)) << Hex(Pixel(1, 1));
    EXPECT_TRUE(NearColour(Pixel(5, 1), 0xFF4040FFu)) << Hex(Pixel(5, 1));
}

TEST_F(GLDrawTest, FansAndStripsDrawTheirShapes) {
    Clear(kBlack);
    auto* fan = static_cast<VertexColour*>(GR_Batch_AllocVertices(kPrimTriangleFan, nullptr, kVertexColour, 4));
    fan[0] = VertexColour{0, 0, 0, kRed};
    fan[1] = VertexColour{8, 0, 0, kRed};
    fan[2] = VertexColour{8, 8, 0, kRed};
    fan[3] = VertexColour{0, 8, 0, kRed};
    auto* strip = static_cast<VertexColour*>(GR_Batch_AllocVertices(kPrimTriangleStrip, nullptr, kVertexColour, 4));
    strip[0] = VertexColour{10, 8, 0, kGreen};
    strip[1] = VertexColour{10, 0, 0, kGreen};
    strip[2] = VertexColour{18, 8, 0, kGreen};
    strip[3] = VertexColour{18, 0, 0, kGreen};
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    for (int32_t y = 0; y < 8; ++y) {
        EXPECT_EQ(Hex(screen[size_t(y) * kWidth + 1]), Hex(kRed)) << y;
        EXPECT_EQ(Hex(screen[size_t(y) * kWidth + 7]), Hex(kRed)) << y;
        EXPECT_EQ(Hex(screen[size_t(y) * kWidth + 11]), Hex(kGreen)) << y;
    }
    EXPECT_EQ(Hex(screen[9 * kWidth + 1]), Hex(kBlack));
}

TEST_F(GLDrawTest, ReadingBackARectangleKeepsItsPlace) {
    Clear(kBlack);
    DrawRect(2, 2, 4, 4, kRed);
    GR_Batch_Flush();
    uint32_t* pixels = GR_ReadScreenPixels(1, 1, 4, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(Hex(pixels[0]), Hex(kBlack));
    EXPECT_EQ(Hex(pixels[1 * 4 + 1]), Hex(kRed));
    EXPECT_EQ(Hex(pixels[2 * 4 + 2]), Hex(kRed));
    EXPECT_EQ(Hex(pixels[3 * 4 + 3]), Hex(kBlack));
    QK_FREE(pixels);
}

TEST_F(GLDrawTest, AFrameIsCopiedOntoTheBackBufferAndPresented) {
    Clear(kBlack);
    DrawRect(0, 0, 16, 12, kGreen);
    GR_EndScene();
    GR_D3D_PresentFrame();
    const DisplayState& display = GR_D3D_Display();
    ASSERT_TRUE(display.backBuffer);
    // Read the back buffer through a texture record over it.
    gpu::TextureDesc desc = display.backBuffer->GetDesc();
    desc.usage = gpu::Usage::Staging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = gpu::cpu_access::Read;
    std::shared_ptr<gpu::ITexture2D> staging;
    ASSERT_EQ(GR_D3D_Device->CreateTexture2D(desc, nullptr, &staging), gpu::result::Ok);
    GR_D3D_Context->CopySubresourceRegion(staging, 0, 0, 0, display.backBuffer, 0, nullptr);
    gpu::MappedSubresource mapped;
    ASSERT_EQ(GR_D3D_Context->Map(staging, 0, gpu::MapType::Read, &mapped), gpu::result::Ok);
    const auto* rows = static_cast<const uint8_t*>(mapped.data);
    uint32_t topLeft, bottomRight;
    std::memcpy(&topLeft, rows + 2 * mapped.rowPitch + 2 * 4, 4);
    std::memcpy(&bottomRight, rows + 20 * mapped.rowPitch + 30 * 4, 4);
    GR_D3D_Context->Unmap(staging, 0);
    EXPECT_EQ(Hex(topLeft), Hex(kGreen));  // B8G8R8A8: green sits in the same byte
    EXPECT_EQ(Hex(bottomRight), Hex(kBlack));
}

TEST_F(GLDrawTest, AnInjectedDeviceRemovalRebuildsTheDeviceAndDrawingGoesOn) {
    const gpu::IDevice* lost = GR_D3D_Device.get();
    const uint32_t texel = kBlue;
    const int32_t id = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&texel), 4);
    GR_EndScene();
    gpu::Fault_Inject(gpu::Call::Present, gpu::result::DeviceRemoved, 1);
    GR_D3D_PresentFrame();
    ASSERT_TRUE(GR_D3D_Device);
    EXPECT_NE(GR_D3D_Device.get(), lost);

    ASSERT_TRUE(GR_StartFrame());
    Clear(kBlack);
    DrawRect(0, 0, 4, 4, kRed);
    GR_Batch_WriteQuad(GR_Texture_GetHandle(id), 4, 0, 8, 0, 8, 4, 4, 4, 0, 0, 1, 1, kWhite, kWhite, kWhite, kWhite);
    GR_Batch_Flush();
    EXPECT_EQ(Hex(Pixel(1, 1)), Hex(kRed));
    EXPECT_EQ(Hex(Pixel(5, 1)), Hex(kBlue));
    GR_EndScene();
    GR_D3D_PresentFrame();
    EXPECT_TRUE(g_SwapChain);
}

TEST(DisplayModes, TheCurrentModeIsOneTheDisplayOffers) {
    graphics_test::UseOffscreenVideo();
    ASSERT_TRUE(Os_VideoInit());
    OsDisplayMode mode;
    ASSERT_TRUE(Os_GetCurrentDisplayMode(0, mode));
    const int32_t depth = Display_GetColourDepth();
    EXPECT_TRUE(depth == 16 || depth == 32) << depth;
    EXPECT_TRUE(Display_TestAll(mode.width, mode.height, -1, 0));
    EXPECT_TRUE(Display_TestAll(0, 0, 0, depth));
    EXPECT_FALSE(Display_TestAll(mode.width + 1, 3, 0, 0));
    EXPECT_FALSE(Display_SetSize(mode.width + 1, 3));  // no game window, no such mode
    Os_VideoShutdown();
}

// The window is destroyed after the graphics stop; the display calls must not reach it then.
TEST(DisplayModes, StoppedGraphicsKeepNoWindow) {
    const graphics_test::GLStart started = graphics_test::StartOffscreenGL(32, 24);
    const bool hadWindow = GR_D3D_Display().window != nullptr;
    graphics_test::StopOffscreenGL();
    ASSERT_NE(started, graphics_test::GLStart::Failed);
    EXPECT_TRUE(hadWindow);
    EXPECT_EQ(GR_D3D_Display().window, nullptr);
}

}  // namespace
