// Drawing vector sprites: the vertices a frame sends (index checks, fringes, the vertex limit, a
// timeline without frames) and the pixels of a clipped frame with a gradient.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Function_DrawShapes.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "engine/Files/Sprite/Sprite_VectorTestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

struct VectorDrawCounts : graphics_test::NullGraphicsTest {
    void TearDown() override {
        Draw_Switches().vectorAntialias = false;
        NullGraphicsTest::TearDown();
    }

    // The vertices one draw of the sprite's frame sends to the device.
    static uint32_t VerticesDrawn(CSprite& sprite, int32_t frame = 0) {
        GR_Batch_Flush();
        const uint32_t before = GR_Batch_Stats().verticesThisFrame;
        sprite.DrawVector(frame, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        GR_Batch_Flush();
        return GR_Batch_Stats().verticesThisFrame - before;
    }
};

}  // namespace

TEST_F(VectorDrawCounts, MeshesAndObjectsNamingPastTheirArraysAreSkipped) {
    datafile::VectorItemDesc shape = VectorTestRectShape(0, 0, 4, 4, VectorTestSolid(0xFFFFFFFFu));
    datafile::VectorMeshDesc badTriangle = VectorTestRectMesh(0, 0, 4, 4, 0);
    badTriangle.fillTriangles = {0, 1, 4};  // four vertices
    datafile::VectorMeshDesc badStyle = VectorTestRectMesh(0, 0, 4, 4, 1);  // one fill style
    datafile::VectorMeshDesc badFringe = VectorTestRectMesh(0, 0, 4, 4, 0);
    badFringe.fillFringeEdges = {0, 1, 3, 7};
    datafile::VectorMeshDesc badLine = VectorTestRectMesh(0, 0, 4, 4, -1);
    badLine.lineStyle = 2;
    badLine.lineVertices = badLine.fillVertices;
    badLine.lineTriangles = {0, 1, 2};
    for (const auto& mesh : {badTriangle, badStyle, badFringe, badLine}) shape.groups[0].meshes.push_back(mesh);
    datafile::VectorObjectDesc hidden = VectorTestObject(0, 3);
    hidden.visible = 0;
    datafile::VectorItemDesc bitmap;
    bitmap.kind = 2;
    CSprite sprite;
    ASSERT_EQ(VectorTestLoad(sprite, VectorTestBlock({shape, bitmap},
                                                     {VectorTestObject(0, 1), VectorTestObject(9, 2), hidden,
                                                      VectorTestObject(-1, 4), VectorTestObject(1, 5)},
                                                     4, 4)),
              "");
    // Only the sound mesh of the one visible object that names a shape: two triangles.
    EXPECT_EQ(VerticesDrawn(sprite), 6u);
    // With the switch on, two more triangles for each of its four fringe edges.
    Draw_Switches().vectorAntialias = true;
    EXPECT_EQ(VerticesDrawn(sprite), 6u + 4 * 6);
}

TEST_F(VectorDrawCounts, TooManyVerticesSkipTheMeshWithItsMessage) {
    datafile::VectorItemDesc shape = VectorTestRectShape(0, 0, 4, 4, VectorTestSolid(0xFFFFFFFFu));
    datafile::VectorMeshDesc huge;
    huge.fillStyle = 0;
    huge.fillVertices.assign(size_t{kVectorMaxMeshVertices + 1} * 2, 1.0f);
    huge.fillTriangles = {0, 1, 2};
    shape.groups[0].meshes.insert(shape.groups[0].meshes.begin(), huge);
    datafile::VectorMeshDesc fringes = VectorTestRectMesh(0, 0, 4, 4, 0);
    fringes.fillTriangles.clear();  // fringes alone: not a fill
    shape.groups[0].meshes.push_back(fringes);
    CSprite sprite;
    ASSERT_EQ(VectorTestLoad(sprite, VectorTestBlock({shape}, {VectorTestObject(0, 1)}, 4, 4)), "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(VerticesDrawn(sprite), 6u);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("SWF subshape has too many verts!!"), std::string::npos) << output;
}

TEST_F(VectorDrawCounts, ATimelineWithoutFramesDrawsNothing) {
    datafile::VectorBlockDesc block =
        VectorTestBlock({VectorTestRectShape(0, 0, 4, 4, VectorTestSolid(0xFFFFFFFFu))}, {VectorTestObject(0, 1)}, 4, 4);
    block.frames.clear();
    CSprite sprite;
    ASSERT_EQ(VectorTestLoad(sprite, block), "");
    EXPECT_EQ(VerticesDrawn(sprite, 3), 0u);
    EXPECT_EQ(VerticesDrawn(sprite, -1), 0u);
}

TEST_F(VectorDrawCounts, DrawingRestoresTheStatesItChanges) {
    datafile::VectorFillStyleDesc gradient;
    gradient.type = 2;
    gradient.stops = {{0, 0xFF000000u}, {255, 0xFFFFFFFFu}};
    CSprite sprite;
    ASSERT_EQ(VectorTestLoad(sprite, VectorTestBlock({VectorTestRectShape(0, 0, 4, 4, VectorTestSolid(0xFFu)),
                                                      VectorTestRectShape(0, 0, 4, 4, gradient)},
                                                     {VectorTestObject(0, 1, 2), VectorTestObject(1, 2)}, 4, 4)),
              "");
    RenderState::SetRenderState(RS_COLORWRITEENABLE, 7);
    RenderState::SetRenderState(RS_STENCILREF, 5);
    RenderState::SetSamplerState(0, SS_ADDRESSU, 0);
    EXPECT_EQ(VerticesDrawn(sprite), 6u * 3);  // the mask opened and closed, and the gradient
    EXPECT_EQ(RenderState::GetRenderState(RS_COLORWRITEENABLE), 7);
    EXPECT_EQ(RenderState::GetRenderState(RS_STENCILREF), 5);
    EXPECT_EQ(RenderState::GetRenderState(RS_STENCILENABLE), 0);
    EXPECT_EQ(RenderState::GetSamplerState(0, SS_ADDRESSU), 0);
}

namespace {

constexpr uint32_t kVectorPixelsBlue = 0xFFFF0000u;  // 0xAABBGGRR
constexpr uint32_t kVectorPixelsRed = 0xFF0000FFu;

struct VectorPixels : graphics_test::GLGraphicsTest {};

}  // namespace

TEST_F(VectorPixels, AMaskClipsTheDepthsItCoversAndAGradientSpansItsShape) {
    // A mask at depth 1 clipping to depth 3 over the left half of the top rows; a red shape at
    // depth 2 over the whole top rows, shown only inside the mask; a black-to-white gradient at
    // depth 4 over the bottom rows, shown everywhere.
    datafile::VectorFillStyleDesc gradient;
    gradient.type = 2;
    gradient.stops = {{0, 0xFF000000u}, {255, 0xFFFFFFFFu}};
    // Shape x 0..640 (twentieths) onto gradient space -16384..16384.
    gradient.matrix = {32768.0f / 640.0f, 0, -16384, 0, 1, 0};
    datafile::VectorBlockDesc block =
        VectorTestBlock({VectorTestRectShape(0, 0, 16, 12, VectorTestSolid(0xFF00FF00u)),
                         VectorTestRectShape(0, 0, 32, 12, VectorTestSolid(kVectorPixelsRed)),
                         VectorTestRectShape(0, 12, 32, 24, gradient)},
                        {VectorTestObject(0, 1, 3), VectorTestObject(1, 2), VectorTestObject(2, 4)}, kWidth, kHeight);
    CSprite sprite;
    ASSERT_EQ(VectorTestLoad(sprite, block), "");
    // The screen has no stencil buffer: the sprite is drawn into a surface that has one, and the
    // surface onto the screen.
    GR_Surface_SetDepthEnabled(true);
    const int32_t surface = GR_Surface_Create(kWidth, kHeight, -1);
    ASSERT_GE(surface, 0);
    ASSERT_TRUE(Surface_SetTargetDirect(surface));
    GR_D3D_Clear(kVectorPixelsBlue, 1.0f, 0, kClearColour | kClearDepth);
    sprite.Draw(0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    Surface_ResetTargetDirect();
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour);
    GR_Surface_Draw(surface, 0, 0);
    GR_Batch_Flush();
    GR_Surface_SetDepthEnabled(false);
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    const auto at = [&](int32_t x, int32_t y) { return screen[static_cast<size_t>(y) * kWidth + x]; };
    for (const auto& [x, y] : {std::pair{1, 1}, {15, 11}, {8, 6}}) {
        EXPECT_TRUE(graphics_test::NearColour(at(x, y), kVectorPixelsRed, 3)) << x << "," << y << " "
                                                                             << graphics_test::Hex(at(x, y));
    }
    for (const auto& [x, y] : {std::pair{16, 1}, {31, 11}, {20, 6}}) {
        EXPECT_TRUE(graphics_test::NearColour(at(x, y), kVectorPixelsBlue)) << x << "," << y << " "
                                                                            << graphics_test::Hex(at(x, y));
    }
    // Column i samples the gradient at ratio 8 i + 4. Its blends have alpha 254, so the grey is
    // tinted by the white set (255 / 256 with alpha 254) and blended twice, into the surface and
    // onto the screen: about 0.98 of the gradient's grey.
    for (int32_t x : {0, 8, 16, 24, 31}) {
        const uint32_t grey = static_cast<uint32_t>((8 * x + 4) * 255 / 256 * 0.98);
        const uint32_t expected = 0xFF000000u | grey << 16 | grey << 8 | grey;
        EXPECT_TRUE(graphics_test::NearColour(at(x, 18) | 0xFF000000u, expected, 3))
            << x << " " << graphics_test::Hex(at(x, 18));
    }
}
