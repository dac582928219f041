// Shapes on the GL device read back from the screen texture: filled rectangles cover the pixels
// from their first to their last corner inclusive, outlines light their corners, circles fill
// round.
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::GLGraphicsTest;
using graphics_test::Hex;

constexpr uint32_t kShapeRed = 0xFF0000FFu;
constexpr uint32_t kShapeBlack = 0xFF000000u;

class GLShapesTest : public GLGraphicsTest {
protected:
    void SetUp() override {
        GLGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GR_D3D_Clear(kShapeBlack, 1.0f, 0, kClearColour | kClearDepth);
        Draw_SetColourDirect(0x0000FF);
        Draw_SetAlphaDirect(1.0);
    }
};

TEST_F(GLShapesTest, RectanglesCoverBothCornersAndOutlinesLeaveTheInsideEmpty) {
    Draw_RectangleColoured(2, 2, 5, 5, false);
    Draw_RectangleColoured(10, 2, 15, 7, true);
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = Screen();
    ASSERT_FALSE(screen.empty());
    auto at = [&](int32_t x, int32_t y) { return Hex(screen[size_t(y) * kWidth + x]); };
    for (int32_t y = 1; y <= 6; ++y) {
        for (int32_t x = 1; x <= 6; ++x) {
            const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            EXPECT_EQ(at(x, y), Hex(inside ? kShapeRed : kShapeBlack)) << x << "," << y;
        }
    }
    // The outline runs from (10, 2) to the offset and nudged (16.01, 8.01); its corner points
    // light the corner pixels whatever the lines' rasterisation leaves out.
    for (const auto& [x, y] : {std::pair{10, 2}, {16, 2}, {16, 8}, {10, 8}}) {
        EXPECT_EQ(at(x, y), Hex(kShapeRed)) << x << "," << y;
    }
    EXPECT_EQ(at(13, 5), Hex(kShapeBlack));
    EXPECT_EQ(at(18, 5), Hex(kShapeBlack));
}

TEST_F(GLShapesTest, AFilledCircleCoversItsCentreButNotItsBoxCorners) {
    GR_Draw_Circle(23, 11, 5, false);
    GR_Batch_Flush();
    EXPECT_EQ(Hex(Pixel(24, 12)), Hex(kShapeRed));
    EXPECT_EQ(Hex(Pixel(24, 8)), Hex(kShapeRed));
    EXPECT_EQ(Hex(Pixel(19, 7)), Hex(kShapeBlack));
}

}  // namespace
