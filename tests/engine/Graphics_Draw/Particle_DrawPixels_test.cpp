// Particles drawn into the screen texture of an offscreen GL window and read back: the engine's
// own shape textures, additive blending after normal, and particles that cannot be drawn.
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Particle/Particle_Main.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::Hex;
using graphics_test::NearColour;

constexpr int32_t kParticleWidth = 32;
constexpr int32_t kParticleHeight = 24;
constexpr uint32_t kScreenRed = 0xFF0000FFu;  // 0xAABBGGRR
constexpr uint32_t kScreenYellow = 0xFF00FFFFu;
constexpr uint32_t kScreenBlue = 0xFFFF0000u;
constexpr uint32_t kScreenBlack = 0xFF000000u;
constexpr int32_t kSquareShape = 2;

class ParticlePixels : public testing::Test {
protected:
    void SetUp() override {
        START_OFFSCREEN_GL_OR_RETURN(kParticleWidth, kParticleHeight);
        Particles_CreateTextures();
        GR_D3D_Clear(kScreenBlack, 1.0f, 0, kClearColour);
        system = ParticleSystem_Create(-1, true);
    }
    void TearDown() override {
        Particles_Shutdown();
        graphics_test::StopOffscreenGL();
    }

    // A square of `size` x 64 pixels in the colour at the screen's centre.
    int32_t SquareType(float size, int32_t colour, bool additive) {
        const int32_t type = ParticleType_Create();
        ParticleType_SetShape(type, kSquareShape);
        ParticleType_SetSize(type, size, size, 0, 0);
        ParticleType_SetColour1(type, colour);
        ParticleType_SetBlend(type, additive);
        return type;
    }
    uint32_t PixelAt(int32_t x, int32_t y) {
        GR_Batch_Flush();
        const std::vector<uint32_t> screen = graphics_test::ReadScreen(kParticleWidth, kParticleHeight);
        return screen.empty() ? 0xDEADBEEFu : screen[size_t(y) * kParticleWidth + x];
    }

    int32_t system = -1;
};

TEST_F(ParticlePixels, AnAdditiveParticleAddsToTheNormalOneBelowIt) {
    ParticleSystem_CreateParticles(system, 16, 12, SquareType(0.25f, 0x0000FF, false), 1);  // 16 x 16 red
    ParticleSystem_CreateParticles(system, 16, 12, SquareType(0.125f, 0x00FF00, true), 1);  // 8 x 8 green
    ParticleSystem_Draw(system);
    EXPECT_TRUE(NearColour(PixelAt(16, 12), kScreenYellow)) << Hex(PixelAt(16, 12));
    EXPECT_TRUE(NearColour(PixelAt(10, 12), kScreenRed)) << Hex(PixelAt(10, 12));
    EXPECT_TRUE(NearColour(PixelAt(2, 2), kScreenBlack)) << Hex(PixelAt(2, 2));
    // Normal blending again once the system is drawn.
    EXPECT_EQ(RenderState::GetRenderState(RS_DESTBLEND), 6);
}

// A particle with a life below 1 or a shape outside 0-13 used to end the whole drawing call.
TEST_F(ParticlePixels, ParticlesThatCannotBeDrawnAreSkipped) {
    const int32_t blue = SquareType(0.25f, 0xFF0000, false);
    const int32_t unknownShape = SquareType(0.25f, 0x0000FF, false);
    ParticleType_SetShape(unknownShape, 99);
    ParticleSystem_CreateParticles(system, 16, 12, blue, 1);
    ParticleSystem_Get(system)->particles[0]->lifetime = 0;
    ParticleSystem_CreateParticles(system, 16, 12, unknownShape, 1);
    ParticleSystem_CreateParticles(system, 24, 12, blue, 1);
    ParticleSystem_Draw(system);
    EXPECT_TRUE(NearColour(PixelAt(24, 12), kScreenBlue)) << Hex(PixelAt(24, 12));
    EXPECT_TRUE(NearColour(PixelAt(10, 12), kScreenBlack)) << Hex(PixelAt(10, 12));
}

TEST_F(ParticlePixels, WithNewestFirstTheOldestParticleEndsOnTop) {
    ParticleSystem_CreateParticles(system, 16, 12, SquareType(0.25f, 0x0000FF, false), 1);
    ParticleSystem_CreateParticles(system, 16, 12, SquareType(0.25f, 0xFF0000, false), 1);
    ParticleSystem_SetDrawOrder(system, false);
    ParticleSystem_Draw(system);
    EXPECT_TRUE(NearColour(PixelAt(16, 12), kScreenRed)) << Hex(PixelAt(16, 12));
}

}  // namespace
