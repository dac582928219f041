#include <gtest/gtest.h>

#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Animation/SkeletonAnimation_Scramble.h"
#include "Files/IO/IO_GameData.h"
#include "support/Graphics_TestSupport.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

constexpr uint32_t kSkeletonDrawRed = 0xFF0000FFu;    // 0xAABBGGRR
constexpr uint32_t kSkeletonDrawArm = 0xFF007F00u;    // green times the arm slot's colour (1, 0.5, 0.25)
constexpr uint32_t kSkeletonDrawBackground = 0xFF000000u;

class SkeletonDrawTest : public graphics_test::GLGraphicsTest {
protected:
    // Older games take the frame rate from the room (30 with none), whatever ran before.
    void SetUp() override {
        GLGraphicsTest::SetUp();
        m_savedVersion2 = g_GameData.header.version2;
        g_GameData.header.version2 = false;
    }
    void TearDown() override {
        g_GameData.header.version2 = m_savedVersion2;
        GLGraphicsTest::TearDown();
    }
    bool m_savedVersion2 = false;
    void LoadSprite() {
        std::vector<uint8_t> json(test_skeleton::kJson, test_skeleton::kJson + std::strlen(test_skeleton::kJson));
        std::vector<uint8_t> atlas(test_skeleton::kAtlas, test_skeleton::kAtlas + std::strlen(test_skeleton::kAtlas));
        SkeletonScramble_Apply(json.data(), json.size());
        SkeletonScramble_Apply(atlas.data(), atlas.size());
        // The 8 x 4 page: left half red (the body region), right half green (the arm region).
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t pixel[4] = {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255};
                m_page.insert(m_page.end(), pixel, pixel + 4);
            }
        ASSERT_TRUE(m_sprite.LoadFromTexts(json.data(), uint32_t(json.size()), atlas.data(), uint32_t(atlas.size()),
                                           {{m_page.data(), uint32_t(m_page.size()), 8, 4}}))
            << m_sprite.ErrorText();
    }
    std::vector<uint8_t> m_page;
    CSkeletonSprite m_sprite;
};

TEST_F(SkeletonDrawTest, RegionMeshAndClippingAtTwoFrames) {
    LoadSprite();
    // Posed at (8, 12): the body's 8 x 8 region covers x 4..12, y 8..16; the arm bone starts at
    // x 18 with a mesh 8 long and 4 high, clipped to its first 4 pixels.
    struct Probe {
        int x, y;
        uint32_t colour;  // 0: the background
    };
    struct Frame {
        float frame;
        std::vector<Probe> probes;
    } frames[] = {
        {0, {{8, 12, kSkeletonDrawRed}, {20, 12, kSkeletonDrawArm}, {24, 12, 0}, {20, 9, 0}}},
        // Frame 15 of 30 turns the arm up by 45 degrees.
        {15, {{8, 12, kSkeletonDrawRed}, {20, 9, kSkeletonDrawArm}, {21, 12, 0}}},
    };
    for (const Frame& frame : frames) {
        GR_D3D_Clear(kSkeletonDrawBackground, 1.0f, 0, kClearColour | kClearDepth);
        m_sprite.Draw(nullptr, nullptr, frame.frame, 8, 12, 1, 1, 0, 0xFFFFFF, 1, nullptr, nullptr);
        GR_Batch_Flush();
        const std::vector<uint32_t> screen = Screen();
        ASSERT_FALSE(screen.empty());
        for (const Probe& probe : frame.probes) {
            const uint32_t actual = screen[size_t(probe.y) * kWidth + size_t(probe.x)];
            const uint32_t expected = probe.colour != 0 ? probe.colour : kSkeletonDrawBackground;
            EXPECT_TRUE(graphics_test::NearColour(actual, expected))
                << "frame " << frame.frame << " at " << probe.x << "," << probe.y << ": " << std::hex << actual;
        }
    }
}

}  // namespace
