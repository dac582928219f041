#include <cmath>
#include <limits>

#include "Platform/CInstance_Quad.h"
#include "Instance_TestSupport.h"

using InstanceBoundingBox = InstanceTest;

namespace {

struct Box {
    int32_t left, top, right, bottom;
    bool operator==(const Box&) const = default;
};
Box BoxOf(const CInstance* instance) {
    return {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
            instance->m_bboxBottom};
}
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom
               << ")";
}

InstanceQuad Square(double left, double top, double size) {
    return {{left, left + size, left + size, left}, {top, top, top + size, top + size}};
}

}  // namespace

TEST_F(InstanceBoundingBox, WithoutASpriteTheBoxIsThePositionTruncated) {
    CInstance* instance = Make(10.7f, 5.2f);
    instance->m_instanceFlags |= INSTANCE_FLAG_PRECISE_MASK;
    instance->ComputeBoundingBox(true);
    EXPECT_EQ(BoxOf(instance), (Box{10, 5, 10, 5}));
    EXPECT_EQ(instance->m_instanceFlags & (INSTANCE_FLAG_PRECISE_MASK | INSTANCE_FLAG_BBOX_DIRTY),
              0u);
}

TEST_F(InstanceBoundingBox, ScaleAndAngle) {
    MakeSprite(32, 32, 16, 16);
    struct Case {
        float xscale, yscale, angle;
        Box expected;
    };
    const Case cases[] = {
        {1, 1, 0, {84, 84, 115, 115}},
        {-1, 1, 0, {84, 84, 115, 115}},   // mirrored: swapped back into order
        {1, 1, 90, {84, 84, 115, 115}},
        {2, 1, 0, {68, 84, 131, 115}},
        {2, 1, 90, {84, 68, 115, 131}},   // the wide box stands upright
        {1, 1, 45, {77, 77, 122, 122}},   // corners reach 16 * sqrt(2) from the centre
        {0.5f, 0.5f, 0, {92, 92, 107, 107}},
    };
    for (const Case& c : cases) {
        CInstance* instance = Make(100, 100);
        instance->SetSpriteIndex(0);
        instance->m_imageXScale = c.xscale;
        instance->m_imageYScale = c.yscale;
        instance->m_imageAngle = c.angle;
        instance->ComputeBoundingBox(false);
        EXPECT_EQ(BoxOf(instance), c.expected)
            << "scale " << c.xscale << "x" << c.yscale << " angle " << c.angle;
    }
}

TEST_F(InstanceBoundingBox, UsesTheMaskSpriteAndItsPreciseFlag) {
    MakeSprite(32, 32, 0, 0);
    CSprite* mask = MakeSprite(4, 2, 0, 0);
    mask->m_precise = true;
    CInstance* instance = Make(10, 20);
    instance->SetSpriteIndex(0);
    instance->SetMaskIndex(1);
    instance->ComputeBoundingBox(false);
    EXPECT_EQ(BoxOf(instance), (Box{10, 20, 13, 21}));
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_PRECISE_MASK, 0u);
}

TEST_F(InstanceBoundingBox, ANaNAngleGivesTheConversionsLowestValueWithoutOverflow) {
    MakeSprite(8, 8, 0, 0);
    CInstance* instance = Make(0, 0);
    instance->SetSpriteIndex(0);
    instance->m_imageAngle = std::numeric_limits<float>::quiet_NaN();
    instance->ComputeBoundingBox(false);
    EXPECT_EQ(instance->m_bboxLeft, INT32_MIN);
    EXPECT_EQ(instance->m_bboxRight, INT32_MAX);  // INT32_MIN - 1 wraps as 32-bit arithmetic
}

TEST_F(InstanceBoundingBox, QuadFollowsTheRotationAboutThePosition) {
    MakeSprite(4, 2, 0, 0);
    CInstance* instance = Make(10, 10);
    instance->SetSpriteIndex(0);
    InstanceQuad quad = instance->GetQuad();
    EXPECT_DOUBLE_EQ(quad.x[0], 9.5);
    EXPECT_DOUBLE_EQ(quad.y[0], 9.5);
    EXPECT_DOUBLE_EQ(quad.x[2], 13.5);
    EXPECT_DOUBLE_EQ(quad.y[2], 11.5);
    instance->m_imageAngle = 90;  // counter-clockwise on screen: the width now points up
    quad = instance->GetQuad();
    EXPECT_NEAR(quad.x[1], 9.5, 1e-5);
    EXPECT_NEAR(quad.y[1], 5.5, 1e-5);
}

TEST_F(InstanceBoundingBox, SeparatingAxisTests) {
    const InstanceQuad a = Square(0, 0, 10);
    EXPECT_TRUE(Quad_OverlapsQuad(a, Square(9, 9, 10)));
    EXPECT_FALSE(Quad_OverlapsQuad(a, Square(10, 0, 10)));  // shared edge: touching only
    EXPECT_FALSE(Quad_OverlapsQuad(a, Square(0, 10, 10)));
    EXPECT_TRUE(Quad_ContainsPoint(a, 5, 5));
    EXPECT_FALSE(Quad_ContainsPoint(a, 10, 5));  // on the edge is outside
    EXPECT_TRUE(Quad_OverlapsSegment(a, -5, 5, 15, 6));
    EXPECT_FALSE(Quad_OverlapsSegment(a, 11, -5, 20, 30));
    EXPECT_FALSE(Quad_OverlapsSegment(a, -5, 4, 4, -5));  // passes outside the corner (0, 0)
    EXPECT_TRUE(Quad_OverlapsEllipse(a, 15, 5, 6, 2));
    EXPECT_FALSE(Quad_OverlapsEllipse(a, 15, 5, 5, 2));
    EXPECT_TRUE(Rect_ContainsPointInEllipse(0, 0, 10, 10, 5, 0));
    EXPECT_FALSE(Rect_ContainsPointInEllipse(0, 0, 10, 10, 0, 0));
}
