#include <gtest/gtest.h>

#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Animation/SkeletonAnimation_Scramble.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Files/IO/IO_GameData.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "support/Graphics_TestSupport.h"
#include "support/Shader_TestPrograms.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

// The skeleton fixture's texts, scrambled as the sprite records hold them, loaded over the
// given page images.
bool SkeletonDraw_Load(CSkeletonSprite& sprite, const std::vector<SkeletonPageImage>& pages) {
    std::vector<uint8_t> json(test_skeleton::kJson, test_skeleton::kJson + std::strlen(test_skeleton::kJson));
    std::vector<uint8_t> atlas(test_skeleton::kAtlas, test_skeleton::kAtlas + std::strlen(test_skeleton::kAtlas));
    SkeletonScramble_Apply(json.data(), json.size());
    SkeletonScramble_Apply(atlas.data(), atlas.size());
    return sprite.LoadFromTexts(json.data(), uint32_t(json.size()), atlas.data(), uint32_t(atlas.size()), pages);
}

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
        // The 8 x 4 page: left half red (the body region), right half green (the arm region).
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t pixel[4] = {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255};
                m_page.insert(m_page.end(), pixel, pixel + 4);
            }
        ASSERT_TRUE(SkeletonDraw_Load(m_sprite, {{m_page.data(), uint32_t(m_page.size()), 8, 4}}))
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

TEST_F(SkeletonDrawTest, AnAttachmentMadeFromASpriteFrameHangsFromItsOrigin) {
    LoadSprite();
    CSprite* patch = SpriteTestMake({{"####", "####"}});  // 4 x 2, white
    CSkeletonInstance state(&m_sprite);
    // Twice the size, its top-left pixel on the root bone: at (8, 12) it covers x 8..16, y 12..16.
    state.CreateAttachmentFromSprite("patch", patch, 0, 0, 0, 2, 2, 0, 0xFFFFFF, 1);
    state.SetAttachment("body", "patch", true);
    ASSERT_STREQ(state.GetAttachment("body"), "patch");
    state.Pose(0, 8, 12, 1, 1, 0, nullptr, nullptr);
    // A copy brings its own attachments and wears the same ones.
    CSkeletonInstance copy(nullptr);
    copy.CopyFrom(state);
    EXPECT_EQ(copy.OwnAttachmentCount(), 1);
    copy.Pose(0, 8, 2, 1, 1, 0, nullptr, nullptr);

    GR_D3D_Clear(kSkeletonDrawBackground, 1.0f, 0, kClearColour | kClearDepth);
    m_sprite.RenderSkeleton(state.Skeleton(), 0xFFFFFF, 1);
    m_sprite.RenderSkeleton(copy.Skeleton(), 0xFFFFFF, 1);
    GR_Batch_Flush();
    struct Probe {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {9, 13, 0xFFFFFFFFu}, {15, 15, 0xFFFFFFFFu}, {9, 3, 0xFFFFFFFFu},  // the patch, on both
        {6, 10, kSkeletonDrawBackground},                                 // the body's own region is gone
        {9, 11, kSkeletonDrawBackground},                                 // above the origin
        {17, 13, kSkeletonDrawBackground},
    };
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    for (const Probe& probe : probes) {
        const uint32_t actual = screen[size_t(probe.y) * kWidth + size_t(probe.x)];
        EXPECT_TRUE(graphics_test::NearColour(actual, probe.colour))
            << probe.x << "," << probe.y << ": " << std::hex << actual;
    }
    Sprite_Free();
}

TEST_F(SkeletonDrawTest, CollisionDrawingOutlinesTheHitBoxOnly) {
    LoadSprite();
    // Posed at (0, 12) the hit box spans x 10..30, y 7..17.
    GR_D3D_Clear(kSkeletonDrawBackground, 1.0f, 0, kClearColour | kClearDepth);
    m_sprite.DrawCollision(nullptr, 0, 0, 12, 1, 1, 0, 0x00FFFF, nullptr);
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    auto at = [&](int x, int y) { return screen[size_t(y) * kWidth + size_t(x)]; };
    bool topEdge = false, leftEdge = false;
    for (int d = -1; d <= 1; ++d) {
        topEdge = topEdge || graphics_test::NearColour(at(20, 7 + d), 0xFF00FFFFu);
        leftEdge = leftEdge || graphics_test::NearColour(at(10 + d, 12), 0xFF00FFFFu);
    }
    EXPECT_TRUE(topEdge);
    EXPECT_TRUE(leftEdge);
    EXPECT_TRUE(graphics_test::NearColour(at(20, 12), kSkeletonDrawBackground)) << std::hex << at(20, 12);
    EXPECT_TRUE(graphics_test::NearColour(at(2, 12), kSkeletonDrawBackground)) << std::hex << at(2, 12);
}

// A pixel program that declares the tint-black uniform.
gpu::ShaderBlob SkeletonDraw_TintBlackProgram() {
    gpu::ShaderBlob blob = shader_test::TintPixelProgram();
    blob.uniforms = {{"ts_SpineTintBlackColour", 0, 0, 16, 1, 4, 1, 0}};
    return blob;
}

class SkeletonTintBlackTest : public graphics_test::NullGraphicsTest {
protected:
    void TearDown() override {
        Shader_Clear();
        NullGraphicsTest::TearDown();
    }
    std::vector<float> Sent(const ShaderEntry& entry) {
        const uint8_t* bytes = GR_D3D_UniformShadow(entry, GR_D3D_GetUniformIndex(entry, "ts_SpineTintBlackColour"));
        std::vector<float> values(4, -1.0f);
        if (bytes != nullptr) std::memcpy(values.data(), bytes, 16);
        return values;
    }
};

TEST_F(SkeletonTintBlackTest, TheDarkColourIsSentOnlyWhenItChanges) {
    const std::vector<uint8_t> page(8 * 4 * 4, 0xFF);
    CSkeletonSprite sprite;
    ASSERT_TRUE(SkeletonDraw_Load(sprite, {{page.data(), uint32_t(page.size()), 8, 4}})) << sprite.ErrorText();
    const std::vector<uint8_t> vertex = gpu::ShaderBlob_Write(shader_test::TintVertexProgram());
    const std::vector<uint8_t> pixel = gpu::ShaderBlob_Write(SkeletonDraw_TintBlackProgram());
    ShaderEntry entry;
    entry.name = "shTintBlack";
    entry.vertex[3] = ShaderProgramRef{vertex.data(), uint32_t(vertex.size())};
    entry.fragment[3] = ShaderProgramRef{pixel.data(), uint32_t(pixel.size())};
    const int32_t id = Shader_Add(entry);
    Shader_SetDirect(id);
    CSkeletonInstance state(&sprite);
    state.SetAttachment("body", nullptr, false);  // only the arm, with its dark colour, draws
    state.Pose(0, 8, 12, 1, 1, 0, nullptr, nullptr);

    // The arm's dark colour (0.1, 0.2, 0.3) times the tint, with the alpha.
    sprite.RenderSkeleton(state.Skeleton(), 0xFFFFFF, 0.5f);
    EXPECT_EQ(Sent(*Shader_Get(id)), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.5f}));
    const float marker[4] = {9, 9, 9, 9};
    Shader_PrepareUniformUpload();
    ASSERT_TRUE(GR_D3D_SetUniformF(GR_D3D_GetUniformIndex(*Shader_Get(id), "ts_SpineTintBlackColour"), 4, marker));
    sprite.RenderSkeleton(state.Skeleton(), 0xFFFFFF, 0.5f);  // unchanged: nothing sent
    EXPECT_EQ(Sent(*Shader_Get(id)), (std::vector<float>(4, 9.0f)));
    sprite.RenderSkeleton(state.Skeleton(), 0x0000FF, 0.5f);  // red tint: green and blue go
    EXPECT_EQ(Sent(*Shader_Get(id)), (std::vector<float>{0.1f, 0.0f, 0.0f, 0.5f}));
    Shader_ResetDirect();
}

}  // namespace
