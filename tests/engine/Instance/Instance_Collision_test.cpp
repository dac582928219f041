#include "Instance_TestSupport.h"

using InstanceCollision = InstanceTest;

namespace {

// A 32 x 32 sprite with origin (16, 16) at (100, 100): box (84, 84, 115, 115).
CInstance* Centred(CInstance* instance) {
    instance->SetSpriteIndex(0);
    instance->ComputeBoundingBox(false);
    return instance;
}

}  // namespace

TEST_F(InstanceCollision, ShapesAgainstTheBoundingBox) {
    MakeSprite(32, 32, 16, 16);
    CInstance* instance = Centred(Make(100, 100));
    EXPECT_TRUE(instance->CollidePoint(115, 100, false));
    EXPECT_TRUE(instance->CollidePoint(115.9f, 100, false));
    EXPECT_FALSE(instance->CollidePoint(116, 100, false));  // right + 1
    EXPECT_FALSE(instance->CollidePoint(83.9f, 100, false));
    EXPECT_TRUE(instance->CollideRectangle(120, 120, 115, 115, false));
    EXPECT_FALSE(instance->CollideRectangle(116, 0, 200, 200, false));
    EXPECT_TRUE(instance->CollideLine(0, 90, 200, 110, false));
    EXPECT_FALSE(instance->CollideLine(0, 70, 200, 82, false));   // passes above the box
    EXPECT_FALSE(instance->CollideLine(60, 60, 200, 100, false));  // extent overlaps, clipped misses
    EXPECT_TRUE(instance->CollideEllipse(110, 110, 130, 130, false));   // corner inside
    EXPECT_FALSE(instance->CollideEllipse(114, 114, 134, 134, false));  // corner outside
    EXPECT_TRUE(instance->CollideEllipse(50, 90, 90, 110, false));      // centre row in the box
    // Flat after rounding: tested as the rectangle it is.
    EXPECT_TRUE(instance->CollideEllipse(100.2f, 50, 99.8f, 150, false));

    instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    EXPECT_FALSE(instance->CollidePoint(100, 100, false));
    EXPECT_FALSE(instance->CollideRectangle(0, 0, 200, 200, false));
    EXPECT_FALSE(instance->CollideEllipse(0, 0, 200, 200, false));
}

TEST_F(InstanceCollision, AnOutOfDateBoxIsRecomputedBeforeATest) {
    MakeSprite(32, 32, 16, 16);
    CInstance* instance = Centred(Make(100, 100));
    instance->SetPosition(300, 300);
    EXPECT_FALSE(instance->CollidePoint(100, 100, false));
    EXPECT_TRUE(instance->CollidePoint(300, 300, false));
}

TEST_F(InstanceCollision, InstancesAgainstEachOther) {
    MakeSprite(32, 32, 16, 16);
    CInstance* a = Centred(Make(100, 100));
    CInstance* b = Centred(Make(131, 100));
    CInstance* far = Centred(Make(132, 100));
    EXPECT_TRUE(a->CollideInstance(b, false, true));
    EXPECT_FALSE(a->CollideInstance(far, false, true));  // boxes only touch
    EXPECT_FALSE(a->CollideInstance(a, false, true));
    b->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    EXPECT_FALSE(a->CollideInstance(b, false, true));
    far->SetPosition(120, 100);  // refreshed before the test
    EXPECT_TRUE(a->CollideInstance(far, false, true));
}

TEST_F(InstanceCollision, OrientedRectanglesNarrowTheBox) {
    CSprite* sprite = MakeSprite(20, 20, 10, 10);
    sprite->m_rotatedRectMask = true;
    CInstance* diamond = Make(100, 100);
    diamond->SetSpriteIndex(0);
    diamond->SetImageAngle(45);
    diamond->ComputeBoundingBox(false);
    EXPECT_TRUE(diamond->CollidePoint(100, 100, false));
    EXPECT_TRUE(diamond->CollidePoint(112, 100, false));   // towards a tip
    EXPECT_FALSE(diamond->CollidePoint(91, 91, false));    // in the box, outside the diamond
    CInstance* corner = Make(80, 80);
    corner->SetSpriteIndex(0);
    corner->ComputeBoundingBox(false);
    EXPECT_FALSE(diamond->CollideInstance(corner, false, true));  // boxes overlap, shapes do not
}

TEST_F(InstanceCollision, PreciseMasksOfTwoSprites) {
    std::vector<uint8_t> firstBytes;
    std::vector<uint8_t> secondBytes;
    GiveMasks(MakeSprite(4, 4, 0, 0), firstBytes, {{"....", "....", "....", "...#"}});
    GiveMasks(MakeSprite(4, 4, 0, 0), secondBytes, {{"#...", "....", "....", "...."}});
    CInstance* first = Make(0, 0);
    first->SetSpriteIndex(0);
    CInstance* second = Make(3, 3);
    second->SetSpriteIndex(1);
    EXPECT_TRUE(first->CollideInstance(second, true, true));
    second->SetPosition(4, 3);
    EXPECT_FALSE(first->CollideInstance(second, true, true));
    second->SetPosition(2, 2);  // boxes overlap, solid pixels do not
    EXPECT_TRUE(first->CollideInstance(second, false, true));
    EXPECT_FALSE(first->CollideInstance(second, true, true));
}

TEST_F(InstanceCollision, AMirroredSpriteSitsOnePixelToTheLeft) {
    std::vector<uint8_t> bytes;
    GiveMasks(MakeSprite(1, 1, 0, 0), bytes, {{"#"}});
    CInstance* mirrored = Make(10, 0);
    mirrored->SetSpriteIndex(0);
    mirrored->SetImageXScale(-1);
    CInstance* probe = Make(9, 0);
    probe->SetSpriteIndex(0);
    EXPECT_TRUE(mirrored->CollideInstance(probe, true, true));
    EXPECT_EQ(mirrored->m_bboxLeft, 9);
    EXPECT_EQ(mirrored->m_bboxRight, 9);
}

TEST_F(InstanceCollision, PreciseShapeTests) {
    std::vector<uint8_t> bytes;
    CSprite* sprite = MakeSprite(5, 5, 2, 2);
    GiveMasks(sprite, bytes, {{".....", ".....", "..#..", ".....", "....."}});
    CInstance* dot = Make(50, 50);
    dot->SetSpriteIndex(0);
    EXPECT_TRUE(dot->CollidePoint(50, 50, true));  // the origin pixel
    EXPECT_FALSE(dot->CollidePoint(51, 50, true));
    EXPECT_TRUE(dot->CollidePoint(51, 50, false));
    EXPECT_TRUE(dot->CollideRectangle(50, 50, 60, 60, true));
    EXPECT_FALSE(dot->CollideRectangle(51, 48, 60, 60, true));
    EXPECT_TRUE(dot->CollideLine(40, 40, 60, 60, true));
    EXPECT_FALSE(dot->CollideLine(40, 41, 60, 61, true));
    EXPECT_TRUE(dot->CollideEllipse(49, 49, 53, 55, true));
    EXPECT_FALSE(dot->CollideEllipse(51, 45, 60, 52, true));
}

TEST_F(InstanceCollision, SpriteTestsWithoutMasksDefer) {
    CSprite* sprite = MakeSprite(4, 4, 0, 0);
    const SpriteRect box = {0, 0, 3, 3};
    EXPECT_TRUE(sprite->CollideEllipse(0, box, 0, 0, 1, 1, 0, {100, 100, 200, 200}));
    EXPECT_TRUE(sprite->CollidePoint(0, box, 0, 0, 1, 1, 0, 50, 50));
    sprite->m_frameCount = 0;
    EXPECT_FALSE(sprite->CollidePoint(0, box, 0, 0, 1, 1, 0, 1, 1));
}

TEST_F(InstanceCollision, HorizontalLinesTestTheSamePixelsEitherWay) {
    std::vector<uint8_t> bytes;
    CSprite* sprite = MakeSprite(30, 1, 0, 0);
    GiveMasks(sprite, bytes, {{"...............#.............."}});
    const SpriteRect box = {0, 0, 29, 0};
    EXPECT_TRUE(sprite->CollideLine(0, box, 0, 0, 1, 1, 0, 10, 0, 20, 0));
    EXPECT_TRUE(sprite->CollideLine(0, box, 0, 0, 1, 1, 0, 20, 0, 10, 0));
    EXPECT_FALSE(sprite->CollideLine(0, box, 0, 0, 1, 1, 0, 16, 0, 25, 0));
    EXPECT_FALSE(sprite->CollideLine(0, box, 0, 0, 1, 1, 0, 25, 0, 16, 0));
}

TEST_F(InstanceCollision, FramesWrapByTheMaskCount) {
    std::vector<uint8_t> bytes;
    CSprite* sprite = MakeSprite(2, 1, 0, 0, 2);
    GiveMasks(sprite, bytes, {{"#."}, {".#"}});
    const SpriteRect box = {0, 0, 1, 0};
    EXPECT_TRUE(sprite->CollidePoint(-1, box, 0, 0, 1, 1, 0, 1, 0));  // frame -1 is frame 1
    EXPECT_FALSE(sprite->CollidePoint(2, box, 0, 0, 1, 1, 0, 1, 0));  // frame 2 is frame 0
    EXPECT_TRUE(sprite->m_masksPerFrame);
}
