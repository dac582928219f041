// Shapes and the primitive builder on the null device: the vertices queued (offsets, nudges,
// colours with the draw alpha, whole primitives only), the circle precision, texture references,
// the draw colour state and the built-in image block.
#include <cmath>
#include <vector>

#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class PrimitiveTest : public graphics_test::NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        Draw_SetColourDirect(0x112233);
        Draw_SetAlphaDirect(1.0);
        GR_SetCirclePrecision(24);
        GR_Batch_Flush();
    }

    struct Taken {
        int32_t type = -1;
        uint32_t key = 0;
        std::vector<float> xs, ys;
        std::vector<uint32_t> colours;
    };
    // The vertices queued since the last flush (either layout), then flushed.
    static Taken Take() {
        const BatchPending pending = GR_Batch_Pending();
        Taken taken;
        taken.type = pending.type;
        taken.key = pending.key;
        for (uint32_t i = 0; i < pending.count && pending.type >= 0; ++i) {
            if (pending.key == kVertexTextured) {
                const auto& v = static_cast<const VertexTextured*>(pending.vertices)[i];
                taken.xs.push_back(v.x), taken.ys.push_back(v.y), taken.colours.push_back(v.colour);
            } else {
                const auto& v = static_cast<const VertexColour*>(pending.vertices)[i];
                taken.xs.push_back(v.x), taken.ys.push_back(v.y), taken.colours.push_back(v.colour);
            }
        }
        GR_Batch_Flush();
        return taken;
    }
};

TEST_F(PrimitiveTest, AFilledRectangleReachesPastItsFarCornerByThePixelOffsetAndTheNudge) {
    Draw_RectangleColoured(0, 0, 10, 10, false);
    const Taken fan = Take();
    EXPECT_EQ(fan.type, kPrimTriangleFan);
    ASSERT_EQ(fan.xs.size(), 5u);
    EXPECT_FLOAT_EQ(fan.xs[0], 0.0f);
    EXPECT_FLOAT_EQ(fan.ys[0], 0.0f);
    // (10, 10) + 1 = 11, whole, so 11.01.
    EXPECT_FLOAT_EQ(fan.xs[2], 11.01f);
    EXPECT_FLOAT_EQ(fan.ys[2], 11.01f);
    EXPECT_EQ(fan.colours[0], 0xFF112233u);

    Draw_SetAlphaDirect(0.5);
    GR_Draw_RectangleColours(0, 0, 4.5f, 4, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, true);
    // The line strip comes first; the corner points follow in a run of their own.
    const Taken points = Take();
    EXPECT_EQ(points.type, kPrimPointList);
    ASSERT_EQ(points.xs.size(), 4u);
    EXPECT_FLOAT_EQ(points.xs[1], 5.5f);  // not whole: no nudge
    EXPECT_EQ(points.colours[2], 0x7FFF0000u);
}

TEST_F(PrimitiveTest, ZeroLengthLinesWithWidthAndArrowsDrawNothing) {
    GR_Draw_LineWidth(5, 5, 5, 5, 3);
    GR_Draw_Arrow(5, 5, 5, 5, 3);
    EXPECT_EQ(Take().xs.size(), 0u);
    GR_Draw_LineWidth(0, 0, 10, 0, 4);
    const Taken fan = Take();
    ASSERT_EQ(fan.xs.size(), 4u);
    EXPECT_EQ(fan.key, kVertexColour);
    EXPECT_FLOAT_EQ(fan.ys[0], 1 + 2);  // half width below the offset line
    EXPECT_FLOAT_EQ(fan.ys[3], 1 - 2);
}

TEST_F(PrimitiveTest, CirclePrecisionIsHeldToMultiplesOfFourBetweenFourAndSixtyFour) {
    const std::pair<int32_t, int32_t> cases[] = {{2, 4}, {70, 64}, {30, 28}, {24, 24}};
    for (const auto& [asked, kept] : cases) {
        GR_SetCirclePrecision(asked);
        EXPECT_EQ(GR_GetCirclePrecision(), kept) << asked;
    }
    GR_SetCirclePrecision(8);
    GR_Draw_Circle(10, 10, 5, true);
    const Taken strip = Take();
    ASSERT_EQ(strip.xs.size(), 9u);
    EXPECT_NEAR(strip.xs[0], 16, 1e-4);
    EXPECT_NEAR(strip.ys[2], 16, 1e-4);
    EXPECT_NEAR(strip.xs[8], strip.xs[0], 1e-4);
    GR_Draw_RoundRect(0, 0, 20, 10, 4, 4, false);
    EXPECT_EQ(Take().xs.size(), 8u + 6u);
}

TEST_F(PrimitiveTest, AHealthBarTakesTheMiddleColourAtFiftyAndOnlyItsBackAtZero) {
    GR_Draw_Healthbar(0, 0, 100, 10, 50, 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0, false, false);
    const Taken bar = Take();
    ASSERT_EQ(bar.xs.size(), 5u);
    EXPECT_EQ(bar.colours[0], 0xFF00FF00u);
    EXPECT_FLOAT_EQ(bar.xs[1], 51.0f + 0.01f);

    Log().Clear();
    GR_Draw_Healthbar(0, 0, 100, 10, 0, 0x404040, 0x0000FF, 0x00FF00, 0xFF0000, 0, true, true);
    GR_Batch_Flush();
    // The back (a fan), its outline (a strip) and its corner points: three runs, no bar.
    EXPECT_EQ(Count("Draw"), 3u);
}

TEST_F(PrimitiveTest, BuiltPrimitivesCopyWholePrimitivesOnly) {
    struct Case {
        int32_t type, vertices;
        size_t drawn;
    };
    const Case cases[] = {{kPrimTriangleList, 2, 0}, {kPrimTriangleList, 7, 6}, {kPrimLineList, 5, 4},
                          {kPrimTriangleStrip, 5, 5}, {kPrimPointList, 3, 3}, {9, 6, 0}};
    for (const Case& c : cases) {
        GR_Primitive_Begin(c.type, -1);
        for (int32_t i = 0; i < c.vertices; ++i) GR_Primitive_Vertex(float(i), float(i % 2));
        GR_Primitive_End();
        EXPECT_EQ(Take().xs.size(), c.drawn) << c.type << " with " << c.vertices;
    }
    GR_Primitive_Begin(kPrimPointList, -1);
    for (int32_t i = 0; i < kPrimitiveBuilderVertices + 1; ++i) GR_Primitive_VertexColour(float(i), 0, 0xFF, 0.5f);
    EXPECT_EQ(GR_Primitive_Count(), kPrimitiveBuilderVertices);
    GR_Primitive_End();
    const Taken points = Take();
    ASSERT_EQ(points.xs.size(), size_t(kPrimitiveBuilderVertices));
    EXPECT_FLOAT_EQ(points.xs[0], 0.0f);  // no pixel offset in built primitives
    EXPECT_EQ(points.colours[0], 0x7F0000FFu);
}

// Only texture ids the table holds and page entries the engine handed out are taken.
TEST_F(PrimitiveTest, TextureReferencesNameATextureOrAKnownPageEntry) {
    EXPECT_EQ(ErrorOf([] { GR_Primitive_Begin(kPrimTriangleList, 12); }), "Illegal texture supplied.");
    TexturePageEntry stray{0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0};
    EXPECT_EQ(ErrorOf([&] { GR_Primitive_Begin(kPrimTriangleList, reinterpret_cast<intptr_t>(&stray)); }),
              "Illegal texture supplied.");
    EXPECT_EQ(ErrorOf([] { GR_Primitive_Begin(kPrimTriangleList, 20000); }), "Illegal texture supplied.");

    std::vector<uint32_t> pixels(16 * 8, 0xFFFFFFFFu);
    const int32_t id = GR_Texture_CreateFromPixels(16, 8, reinterpret_cast<const uint8_t*>(pixels.data()), 16 * 8 * 4);
    TexturePageEntry entry{4, 2, 4, 4, 0, 0, 8, 4, 8, 4, int16_t(id)};
    TextureRef_AddEntry(&entry);
    EXPECT_EQ(ErrorOf([&] { GR_Primitive_Begin(kPrimTriangleList, reinterpret_cast<intptr_t>(&entry)); }), "");
    GR_Primitive_VertexTexture(0, 0, 1, 1);
    GR_Primitive_VertexTexture(0, 0, 0, 0);
    GR_Primitive_VertexTexture(0, 0, 0.5f, 0);
    GR_Primitive_End();
    const BatchPending pending = GR_Batch_Pending();
    ASSERT_EQ(pending.count, 3u);
    EXPECT_EQ(pending.texture, GR_Texture_GetHandle(id));
    const auto* v = static_cast<const VertexTextured*>(pending.vertices);
    EXPECT_FLOAT_EQ(v[0].u, (4 + 8) / 16.0f);  // (source x + u x crop width) / page width
    EXPECT_FLOAT_EQ(v[0].v, (2 + 4) / 8.0f);
    TextureRef_RemoveEntry(&entry);
    GR_Batch_Flush();
}

TEST_F(PrimitiveTest, DrawAlphaIsClampedAndTruncatedIntoTheColour) {
    Draw_SetAlphaDirect(2.0);
    EXPECT_EQ(GR_Draw_GetColour(), 0xFF112233u);
    Draw_SetAlphaDirect(0.999);
    EXPECT_EQ(GR_Draw_GetColour() >> 24, 254u);
    Draw_SetAlphaDirect(-1);
    EXPECT_EQ(GR_Draw_GetAlpha(), 0.0);
    Draw_SetColourDirect(0xFFABCDEF);
    EXPECT_EQ(GR_Draw_GetColour(), 0x00ABCDEFu);
    EXPECT_EQ(Colour_FromRGB(0x1FF, 2, 3), 0x0302FFu);
}

// White's corner colours are cached; the cache must not outlive a corner-id switch.
TEST_F(PrimitiveTest, WhitesCachedCornerColoursFollowTheCornerIdSwitch) {
    const QuadColours plain = Colour_QuadColours(0xFFFFFF, 1.0f);
    GR_SetCornerIdEnabled(true);
    const QuadColours tagged = Colour_QuadColours(0xFFFFFF, 1.0f);
    GR_SetCornerIdEnabled(false);
    EXPECT_EQ(plain.corner[1], 0xFFFFFFFFu);
    EXPECT_EQ(tagged.corner[0], 0xFFFEFFFEu);
    EXPECT_EQ(tagged.corner[3], 0xFFFFFFFFu);
    EXPECT_EQ(Colour_QuadColours(0xFFFFFF, 1.0f).corner[0], 0xFFFFFFFFu);
}

TEST_F(PrimitiveTest, TheBuiltinImageBlockHoldsItsEighteenImages) {
    Startup_RegisterBuiltinImages();
    const std::vector<uint8_t>& block = BuiltinImage_Block();
    uint32_t count;
    std::memcpy(&count, block.data(), 4);
    EXPECT_EQ(count, uint32_t(kBuiltinImageCount));
    const struct {
        int32_t index, width, height;
    } cases[] = {{1, 64, 64}, {15, 256, 128}, {16, 64, 64}, {17, 1920, 1080}};
    for (const auto& c : cases) {
        DeviceTexture* texture = BuiltinImage_CreateTexture(c.index);
        ASSERT_NE(texture, nullptr) << c.index;
        EXPECT_EQ(texture->width, c.width) << c.index;
        EXPECT_EQ(texture->height, c.height) << c.index;
        EXPECT_TRUE(BuiltinImage_Contains(texture->source)) << c.index;
        GR_D3D_DeleteTexture(texture);  // the block's data stay
    }
    EXPECT_EQ(BuiltinImage_CreateTexture(kBuiltinImageCount), nullptr);
    EXPECT_EQ(GR_GetCirclePrecision(), 24);
}

}  // namespace
