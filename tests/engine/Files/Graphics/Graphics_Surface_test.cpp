// Surfaces: ids, the surface stack and its texts on the null device; pixels drawn into
// surfaces, read back, grabbed into sprites and drawn onto the screen on the GL device.
#include <string>
#include <vector>

#include "Files/Function/Function_Surface.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

// An older game, with the surface builtins and the two sprite ones registered.
void SurfaceTestRegister() {
    g_GameData.header.version2 = false;
    Surface_RegisterBuiltins();
    static const BuiltinTableEntry kSpriteRows[] = {
        {"sprite_create_from_surface", F_sprite_create_from_surface, 9},
        {"sprite_add_from_surface", F_sprite_add_from_surface, 8},
    };
    Function_AddTable(kSpriteRows);
}

void SurfaceTestForget() {
    GR_Surface_FreeAll();
    GR_Surface_ForgetStack();
    Surface_ResetAppState();
}

// Surfaces on the null device: every device call recorded, no pixels.
class SurfaceNullTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
        ASSERT_TRUE(GR_D3D_Device);
        SurfaceTestRegister();
    }
    void TearDown() override {
        SurfaceTestForget();
        graphics_test::StopGraphics();
        BuiltinTest::TearDown();
    }

    int32_t Create(int32_t w, int32_t h) { return int32_t(Real("surface_create", {w, h})); }
};

TEST_F(SurfaceNullTest, IdsComeFromACounterThatFreeingNeverRewinds) {
    const int32_t first = Create(8, 8);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Create(8, 8), first + 1);
    EXPECT_EQ(Create(8, 8), first + 2);
    Call("surface_free", {first + 1});
    EXPECT_EQ(Real("surface_exists", {first + 1}), 0);
    EXPECT_EQ(Create(8, 8), first + 3);
    // A display reset frees them all; the counter still goes on.
    GR_Surface_FreeAll();
    for (int32_t id = first; id <= first + 3; ++id) EXPECT_EQ(Real("surface_exists", {id}), 0) << id;
    EXPECT_EQ(Create(8, 8), first + 4);
    EXPECT_EQ(Real("surface_get_width", {first}), -1);
    EXPECT_EQ(Real("surface_get_width", {first + 4}), 8);
}

TEST_F(SurfaceNullTest, TheApplicationSurfaceIsOnlyResizedLaterAndNeverFreedByScripts) {
    const int32_t id = Create(32, 16);
    Surface_AppState().id = id;
    Surface_AppState().cachedWidth = 32;
    Surface_AppState().cachedHeight = 16;
    EXPECT_EQ(Real("surface_resize", {id, 20, 10}), 1);
    EXPECT_TRUE(Surface_AppState().pending);
    EXPECT_EQ(Surface_AppState().pendingWidth, 20);
    EXPECT_EQ(Real("surface_get_width", {id}), 32);  // the cached size until the frame resizes it
    Call("surface_free", {id});
    EXPECT_EQ(Real("surface_exists", {id}), 1);
    GR_Surface_Free(id, true);
    EXPECT_EQ(Real("surface_exists", {id}), 0);
}

TEST_F(SurfaceNullTest, MisuseRaisesTheSurfaceTexts) {
    const int32_t id = Create(4, 4);
    const std::string missing = "Trying to use non-existing surface.";
    struct SurfaceErrorCase {
        const char* name;
        std::vector<Arg> args;
        std::string text;
    };
    const std::vector<SurfaceErrorCase> cases = {
        {"surface_create", {0, 4}, "Can't create a surface with either a width or height of 0"},
        {"surface_create_ext", {4, 4, 0}, "surface_create_ext() not supported"},
        {"surface_resize", {id, 0, 4}, "Invalid surface dimensions"},
        {"surface_resize", {id, 4, 8193}, "Invalid surface dimensions"},
        {"surface_resize", {id + 100, 4, 4}, "Surface does not exist"},
        {"surface_set_target", {id + 100}, "Trying to set a surface target that does not exist."},
        {"surface_reset_target", {}, "Unbalanced surface stack. you are trying to pop a surface that has not been set."},
        {"draw_surface", {id + 100, 0, 0}, missing},
        {"draw_surface_part", {id + 100, 0, 0, 1, 1, 0, 0}, missing},
        {"surface_getpixel", {id + 100, 0, 0}, missing},
        {"surface_copy", {id, 0, 0, id + 100}, missing},
    };
    for (const SurfaceErrorCase& c : cases) {
        EXPECT_EQ(ErrorOf([&] { CallWith(c.name, c.args); }), c.text) << c.name;
    }
}

TEST_F(SurfaceNullTest, ASurfaceOnTheStackCanBeNeitherFreedNorResized) {
    const int32_t id = Create(4, 4);
    ASSERT_EQ(Real("surface_set_target", {id}), 1);
    EXPECT_EQ(Error("surface_free", {id}),
              "Surface in use via surface_set_target(). It can not be freed until it has been removed from the surface "
              "stack.");
    EXPECT_EQ(Error("surface_resize", {id, 8, 8}),
              "Surface in use via surface_set_target(). It can not be resized until it has been removed from the "
              "surface stack.");
    EXPECT_EQ(Real("surface_get_width", {id}), 4);
    EXPECT_EQ(Real("surface_reset_target", {}), 1);
    EXPECT_EQ(Real("surface_resize", {id, 8, 2}), 1);
    EXPECT_EQ(Real("surface_get_width", {id}), 8);
    EXPECT_EQ(Real("surface_get_height", {id}), 2);
}

TEST_F(SurfaceNullTest, SeventeenLevelsFitAndTheEighteenthIsRefused) {
    const int32_t id = Create(4, 4);
    for (int32_t level = 0; level < kSurfaceStackLevels; ++level) {
        ASSERT_EQ(Real("surface_set_target", {id}), 1) << level;
    }
    EXPECT_EQ(Error("surface_set_target", {id}),
              "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    // The same surface again changed no device target: one device level for all of them.
    EXPECT_EQ(GR_D3D_RenderTargetDepth(), 1);
    for (int32_t level = 0; level < kSurfaceStackLevels; ++level) EXPECT_EQ(Real("surface_reset_target", {}), 1);
    EXPECT_EQ(GR_D3D_RenderTargetDepth(), 0);
    EXPECT_EQ(Real("surface_get_target", {}), -1);
}

TEST_F(SurfaceNullTest, ExtraSlotsPushNoLevelAndComeBackFromTheLevelOfTheMainSlot) {
    const int32_t a = Create(16, 8), b = Create(4, 4), c = Create(4, 4);
    GR_SetViewport(1, 2, 30, 20);
    ASSERT_EQ(Real("surface_set_target_ext", {1, b}), 1);
    EXPECT_EQ(GR_Surface_StackDepth(), 0);
    EXPECT_EQ(Real("surface_set_target_ext", {4, c}), 0);
    ASSERT_EQ(Real("surface_set_target", {a}), 1);
    const ViewportRect inside = GR_D3D_GetViewport();
    EXPECT_EQ(inside.width, 16);
    EXPECT_EQ(inside.height, 8);
    ASSERT_EQ(Real("surface_set_target_ext", {1, c}), 1);
    EXPECT_EQ(Real("surface_get_target_ext", {1}), c);
    EXPECT_EQ(Real("surface_get_target_ext", {7}), -1);
    ASSERT_EQ(Real("surface_reset_target", {}), 1);
    EXPECT_EQ(Real("surface_get_target", {}), -1);
    EXPECT_EQ(Real("surface_get_target_ext", {1}), b);
    const ViewportRect after = GR_D3D_GetViewport();
    EXPECT_EQ(after.x, 1);
    EXPECT_EQ(after.y, 2);
    EXPECT_EQ(after.width, 30);
    EXPECT_EQ(after.height, 20);
}

TEST_F(SurfaceNullTest, BadSizesAreRefusedWithoutATexture) {
    EXPECT_EQ(GR_Surface_Create(-5, 4, -1), -1);
    EXPECT_EQ(GR_Surface_Create(1 << 20, 4, -1), -1);
    SurfacePixels pixels;
    const int32_t id = Create(4, 4);
    EXPECT_FALSE(GR_Surface_GrabPixels(id, 0, 0, 0, 4, pixels));
    EXPECT_FALSE(GR_Surface_GrabPixels(id, 0, 0, 70000, 70000, pixels));
    EXPECT_FALSE(GR_Surface_GrabPixels(id + 1, 0, 0, 1, 1, pixels));
    // A stretched draw with no area draws nothing, a missing surface is an error.
    const size_t before = GR_Batch_Pending().count;
    EXPECT_TRUE(GR_Surface_DrawStretched(id, 0, 0, 0, 5, 0xFFFFFF, 1));
    EXPECT_EQ(GR_Batch_Pending().count, before);
}

// Surfaces on the GL device: real pixels.
class SurfaceGLTest : public BuiltinTest {
protected:
    static constexpr int32_t kWidth = 32;
    static constexpr int32_t kHeight = 24;

    void SetUp() override {
        BuiltinTest::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(kWidth, kHeight);
        SurfaceTestRegister();
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour);
    }
    void TearDown() override {
        SurfaceTestForget();
        Sprite_Free();
        graphics_test::StopOffscreenGL();
        BuiltinTest::TearDown();
    }

    // A w x h surface cleared to the colour (0xAABBGGRR) with a red 2 x 2 block at (1, 1).
    int32_t Filled(int32_t w, int32_t h, uint32_t colour) {
        const int32_t id = GR_Surface_Create(w, h, -1);
        EXPECT_TRUE(Surface_SetTargetDirect(id));
        GR_D3D_Clear(colour, 1.0f, 0, kClearColour);
        graphics_test::DrawColourRect(1, 1, 3, 3, 0xFF0000FFu);
        EXPECT_TRUE(Surface_ResetTargetDirect());
        return id;
    }
};

TEST_F(SurfaceGLTest, PixelsReadBackAsRedLowAndAlphaHigh) {
    const int32_t id = Filled(4, 4, 0x80FF0000u);  // half-transparent blue
    EXPECT_EQ(uint32_t(Real("surface_getpixel_ext", {id, 1, 1})), 0xFF0000FFu);
    EXPECT_EQ(uint32_t(Real("surface_getpixel_ext", {id, 0, 0})), 0x80FF0000u);
    EXPECT_EQ(uint32_t(Real("surface_getpixel", {id, 0, 0})), 0xFF0000u);
}

TEST_F(SurfaceGLTest, AGrabOutsideTheSurfaceLeavesThoseColumnsTransparent) {
    const int32_t id = Filled(4, 4, 0xFF00FF00u);
    SurfacePixels grabbed;
    ASSERT_TRUE(GR_Surface_GrabPixels(id, -2, 0, 4, 4, grabbed));
    ASSERT_EQ(grabbed.pixels.size(), 16u);
    for (int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(grabbed.pixels[size_t(y) * 4 + 0], 0u) << y;
        EXPECT_EQ(grabbed.pixels[size_t(y) * 4 + 1], 0u) << y;
    }
    EXPECT_EQ(grabbed.pixels[4 * 0 + 2], 0xFF00FF00u);
    EXPECT_EQ(grabbed.pixels[4 * 1 + 3], 0xFF0000FFu);  // surface (1, 1)
}

TEST_F(SurfaceGLTest, ASpriteMadeFromASurfaceHoldsItsArea) {
    const int32_t id = Filled(4, 4, 0xFF00FF00u);
    const int32_t sprite = int32_t(Real("sprite_create_from_surface", {id, 1, 1, 3, 2, 0, 0, 1, 1}));
    const CSprite* made = Sprite_Get(sprite);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->m_frameCount, 1);
    EXPECT_EQ(made->m_width, 3);
    EXPECT_EQ(made->m_height, 2);
    const uint32_t* frame = made->GetFrameBitmap(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame[0], 0xFFFF0000u);  // red, as a 0xAARRGGBB word
    EXPECT_EQ(frame[2], 0xFF00FF00u);  // green
    // A missing surface still gives a new index, whose sprite has no frames.
    const int32_t empty = int32_t(Real("sprite_create_from_surface", {id + 50, 0, 0, 2, 2, 0, 0, 0, 0}));
    ASSERT_NE(Sprite_Get(empty), nullptr);
    EXPECT_EQ(Sprite_Get(empty)->m_frameCount, 0);
    // Appending to a sprite that holds its frames resizes the area to the sprite's size.
    Call("sprite_add_from_surface", {sprite, id, 0, 0, 4, 4, 0, 0});
    EXPECT_EQ(made->m_frameCount, 2);
    EXPECT_EQ(made->m_width, 3);
}

TEST_F(SurfaceGLTest, ASurfaceDrawsOntoTheScreenScaledAndTinted) {
    const int32_t id = Filled(4, 4, 0xFFFFFFFFu);
    // Scaled by 2 at (10, 4), tinted green: the red block is multiplied away to black.
    Call("draw_surface_ext", {id, 10, 4, 2, 2, 0, 0x00FF00, 1});
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = graphics_test::ReadScreen(kWidth, kHeight);
    ASSERT_FALSE(screen.empty());
    auto at = [&](int32_t x, int32_t y) { return screen[size_t(y) * kWidth + x]; };
    EXPECT_TRUE(graphics_test::NearColour(at(10, 4), 0xFF00FF00u)) << graphics_test::Hex(at(10, 4));
    EXPECT_TRUE(graphics_test::NearColour(at(12, 6), 0xFF000000u)) << graphics_test::Hex(at(12, 6));
    EXPECT_TRUE(graphics_test::NearColour(at(17, 11), 0xFF00FF00u)) << graphics_test::Hex(at(17, 11));
    EXPECT_TRUE(graphics_test::NearColour(at(18, 12), 0xFF000000u)) << graphics_test::Hex(at(18, 12));
}

TEST_F(SurfaceGLTest, CopyingPlacesTheSourceRectangleInTheDestination) {
    const int32_t source = Filled(4, 4, 0xFF00FF00u);
    const int32_t destination = Filled(8, 8, 0xFFFF0000u);
    Call("surface_copy_part", {destination, 5, 5, source, 1, 1, 2, 2});
    EXPECT_EQ(uint32_t(Real("surface_getpixel_ext", {destination, 5, 5})), 0xFF0000FFu);
    EXPECT_EQ(uint32_t(Real("surface_getpixel_ext", {destination, 6, 6})), 0xFF0000FFu);
    EXPECT_EQ(uint32_t(Real("surface_getpixel_ext", {destination, 7, 7})), 0xFFFF0000u);
    EXPECT_EQ(GR_Surface_StackDepth(), 0);
}

}  // namespace
