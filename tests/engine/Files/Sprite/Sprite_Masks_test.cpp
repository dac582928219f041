// Collision masks built from in-memory frames, the bounding box they derive, and the owned
// entries trimmed to the frames' pixels.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Texture.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"

namespace {

struct SpriteMasks : ::testing::Test {
    void TearDown() override { Sprite_Free(); }
};

using Rows = std::vector<std::string>;

const Rows kSpriteMaskRing = {
    "......",
    ".####.",
    ".#++#.",
    ".####.",
};

}  // namespace

TEST_F(SpriteMasks, PreciseMasksAndTheAutomaticBoxFollowThePixels) {
    CSprite* sprite = SpriteTestMake({kSpriteMaskRing, {"......", "......", "......", "....#."}});
    ASSERT_EQ(sprite->m_maskCount, 2);
    EXPECT_EQ(SpriteTestMaskRows(sprite, 0), (Rows{"......", ".####.", ".####.", ".####."}));
    EXPECT_EQ(sprite->m_bboxLeft, 1);
    EXPECT_EQ(sprite->m_bboxTop, 1);
    EXPECT_EQ(sprite->m_bboxRight, 4);
    EXPECT_EQ(sprite->m_bboxBottom, 3);

    // Not precise, or keeping the background: no masks.
    sprite->m_precise = false;
    sprite->BuildPreciseMasks();
    EXPECT_EQ(sprite->m_maskCount, 0);
    sprite->m_precise = true;
    sprite->m_removeBackground = false;
    sprite->ComputeBoundingBox();
    EXPECT_EQ(sprite->m_bboxRight, 5);
    EXPECT_EQ(sprite->m_bboxBottom, 3);
    sprite->BuildPreciseMasks();
    EXPECT_EQ(sprite->m_maskCount, 0);
}

TEST_F(SpriteMasks, SetCollisionMaskByKindModeAndTolerance) {
    struct MaskCase {
        const char* what;
        bool separate;
        int32_t mode;
        SpriteRect rectangle;
        int32_t kind;
        uint32_t tolerance;
        SpriteRect box;
        Rows mask0;
        Rows mask1;
    };
    const MaskCase cases[] = {
        {"precise, automatic", true, 0, {}, 0, 0, {1, 1, 4, 3},
         {"......", ".####.", ".####.", ".####."}, {"......", "......", "......", "....#."}},
        {"tolerance above the half-transparent pixels", true, 0, {}, 0, 0x80000000u, {1, 1, 4, 3},
         {"......", ".####.", ".#..#.", ".####."}, {"......", "......", "......", "....#."}},
        {"tolerance 255 finds nothing", true, 0, {}, 0, 0xFF000000u, {0, 0, 0, 0},
         {"......", "......", "......", "......"}, {"......", "......", "......", "......"}},
        {"merged into mask 0", false, 0, {}, 0, 0, {1, 1, 4, 3},
         {"......", ".####.", ".####.", ".####."}, {"......", ".####.", ".####.", ".####."}},
        {"manual box clamped, rectangle kind", true, 2, {-5, -5, 1000, 1000}, 1, 0, {0, 0, 5, 3},
         {"######", "######", "######", "######"}, {"######", "######", "######", "######"}},
        // Centre (2, 1) by integer division, radii 2.5 and 1.5.
        {"ellipse in the full box", true, 1, {}, 2, 0, {0, 0, 5, 3},
         {".###..", "#####.", ".###..", "......"}, {".###..", "#####.", ".###..", "......"}},
        {"diamond in the full box", true, 1, {}, 3, 0, {0, 0, 5, 3},
         {"..#...", "#####.", "..#...", "......"}, {"..#...", "#####.", "..#...", "......"}},
        {"unknown kind: nothing solid", true, 1, {}, 5, 0, {0, 0, 5, 3},
         {"......", "......", "......", "......"}, {"......", "......", "......", "......"}},
    };
    for (const MaskCase& test : cases) {
        CSprite* sprite = SpriteTestMake({kSpriteMaskRing, {"......", "......", "......", "....#."}});
        sprite->SetCollisionMask(test.separate, test.mode, test.rectangle, test.kind, test.tolerance);
        ASSERT_EQ(sprite->m_maskCount, 2) << test.what;
        EXPECT_EQ(sprite->m_bboxLeft, test.box.left) << test.what;
        EXPECT_EQ(sprite->m_bboxTop, test.box.top) << test.what;
        EXPECT_EQ(sprite->m_bboxRight, test.box.right) << test.what;
        EXPECT_EQ(sprite->m_bboxBottom, test.box.bottom) << test.what;
        EXPECT_EQ(SpriteTestMaskRows(sprite, 0), test.mask0) << test.what;
        EXPECT_EQ(SpriteTestMaskRows(sprite, 1), test.mask1) << test.what;
    }
}

TEST_F(SpriteMasks, AutomaticModeTrimsOwnedEntriesAndTrimmingTwiceChangesNothing) {
    CSprite* sprite = SpriteTestMake({kSpriteMaskRing, {"......", "......", "......", "......"}});
    ASSERT_TRUE(sprite->m_ownsEntries);
    for (int32_t pass = 0; pass < 2; ++pass) {
        sprite->SetCollisionMask(true, SPRITE_BBOX_AUTOMATIC, {}, 0, 0);
        const TexturePageEntry& trimmed = *sprite->m_entries[0];
        EXPECT_EQ(trimmed.x, 1) << pass;
        EXPECT_EQ(trimmed.y, 1) << pass;
        EXPECT_EQ(trimmed.xOffset, 1) << pass;
        EXPECT_EQ(trimmed.width, 4) << pass;
        EXPECT_EQ(trimmed.cropHeight, 3) << pass;
        EXPECT_EQ(trimmed.frameWidth, 6) << pass;
        const TexturePageEntry& empty = *sprite->m_entries[1];
        EXPECT_EQ(empty.cropWidth, 1) << pass;
        EXPECT_EQ(empty.cropHeight, 1) << pass;
        EXPECT_EQ(empty.xOffset, 0) << pass;
    }
}

TEST_F(SpriteMasks, BoundingBoxModesAndFrameAccessors) {
    CSprite* sprite = SpriteTestMake({kSpriteMaskRing});
    sprite->SetBoundingBox(0, 0, 1, 1);  // only in manual mode
    EXPECT_EQ(sprite->m_bboxLeft, 1);
    for (int32_t ignored : {3, -1}) {
        sprite->SetBoundingBoxMode(ignored);
        EXPECT_EQ(sprite->m_bboxMode, SPRITE_BBOX_AUTOMATIC);
    }
    sprite->SetBoundingBoxMode(SPRITE_BBOX_FULL);
    EXPECT_EQ(sprite->m_bboxRight, 5);
    sprite->SetBoundingBoxMode(SPRITE_BBOX_MANUAL);
    sprite->SetBoundingBox(2, 2, 3, 3);
    EXPECT_EQ(sprite->m_bboxLeft, 2);
    sprite->SetBoundingBoxMode(SPRITE_BBOX_AUTOMATIC);
    EXPECT_EQ(sprite->m_bboxLeft, 1);

    const SpriteRect bounds = sprite->GetFrameBounds(0);
    EXPECT_EQ(bounds.left, 0);  // an untrimmed owned entry covers the frame
    EXPECT_EQ(bounds.right, 6);
    EXPECT_EQ(sprite->GetFrameBounds(1).right, 0);

    CSprite* empty = Sprite_Get(Sprite_AddEmpty());
    empty->ComputeBoundingBox();
    EXPECT_EQ(empty->m_bboxRight, 0);
    EXPECT_FALSE(empty->GetTexture(0).Valid());
}

TEST_F(SpriteMasks, RunLengthMasksFillInReadingOrder) {
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->m_width = 4;
    sprite->m_height = 2;
    const uint8_t runs[] = {0x01, 0x83, 0x7F};  // 2 clear, 4 solid, the rest clear (cut at the end)
    const uint8_t* starts[] = {runs};
    const int32_t counts[] = {3};
    sprite->DecodeRunLengthMasks(starts, counts, 1);
    ASSERT_EQ(sprite->m_maskCount, 1);
    EXPECT_EQ(SpriteTestMaskRows(sprite, 0), (Rows{"..##", "##.."}));
    sprite->m_precise = false;
    sprite->DecodeRunLengthMasks(starts, counts, 1);
    EXPECT_EQ(sprite->m_maskCount, 0);
}
