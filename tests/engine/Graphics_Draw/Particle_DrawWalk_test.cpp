// Rooms without layers: particle systems take their turn among the instances (and legacy tiles)
// by depth, read back from the screen of an offscreen GL window.
#include "Files/Particle/Particle_Main.h"
#include "Graphics_DrawTestSupport.h"

namespace {

using graphics_test::Hex;
using graphics_test::NearColour;

constexpr int32_t kWalkWidth = 32;
constexpr int32_t kWalkHeight = 24;
constexpr uint32_t kWalkGreen = 0xFF00FF00u;  // 0xAABBGGRR
constexpr uint32_t kWalkBlue = 0xFFFF0000u;

class ParticleWalk : public drawtest::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(kWalkWidth, kWalkHeight);
        g_GameData.header.version2 = false;
        m_room.m_width = kWalkWidth;
        m_room.m_height = kWalkHeight;
        Particles_CreateTextures();
    }
    void TearDown() override {
        Particles_Shutdown();
        graphics_test::StopOffscreenGL();
        DrawWorld::TearDown();
    }
    // A system at the depth with one 8 x 8 square particle in the colour at (x, 12).
    static void SystemAt(float depth, float x, int32_t colour) {
        const int32_t type = ParticleType_Create();
        ParticleType_SetShape(type, 2);
        ParticleType_SetSize(type, 0.125f, 0.125f, 0, 0);
        ParticleType_SetColour1(type, colour);
        const int32_t system = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(system, depth);
        ParticleSystem_CreateParticles(system, x, 12, type, 1);
    }
    uint32_t PixelAt(int32_t x, int32_t y) {
        const std::vector<uint32_t> screen = graphics_test::ReadScreen(kWalkWidth, kWalkHeight);
        return screen.empty() ? 0xDEADBEEFu : screen[size_t(y) * kWalkWidth + x];
    }
};

TEST_F(ParticleWalk, SystemsBehindAnInstanceAreCoveredAndThoseInFrontShow) {
    AddDrawObject(0, {DRAW_EVENT_DRAW});
    PrepareObjects();
    AddAtDepth(0, 0.0f);
    objtest::Behaviours()[1] = [](CInstance*, CInstance*) {
        graphics_test::DrawColourRect(0, 0, kWalkWidth, kWalkHeight, kWalkGreen);
    };
    SystemAt(10, 8, 0x0000FF);    // red, behind the instance
    SystemAt(-10, 24, 0xFF0000);  // blue, in front
    for (bool withTile : {false, true}) {
        if (withTile) {
            RoomTile tile{};
            tile.visible = true;
            tile.depth = 500.0f;
            m_room.AddTile(tile);
        }
        Draw_View(&m_room, kRect);
        GR_Batch_Flush();
        EXPECT_TRUE(NearColour(PixelAt(8, 12), kWalkGreen)) << withTile << " " << Hex(PixelAt(8, 12));
        EXPECT_TRUE(NearColour(PixelAt(24, 12), kWalkBlue)) << withTile << " " << Hex(PixelAt(24, 12));
    }
}

}  // namespace
