#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Animation/SkeletonAnimation_Scramble.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

std::vector<uint8_t> SkeletonTest_Scrambled(const char* text) {
    std::vector<uint8_t> bytes(text, text + std::strlen(text));
    SkeletonScramble_Apply(bytes.data(), bytes.size());
    return bytes;
}

struct SkeletonAnimationFixture : ::testing::Test {
    CSkeletonSprite sprite;
    bool savedVersion2 = false;
    void SetUp() override {
        // Older games take the frame rate from the room (30 with none), whatever ran before.
        savedVersion2 = g_GameData.header.version2;
        g_GameData.header.version2 = false;
        const std::vector<uint8_t> json = SkeletonTest_Scrambled(test_skeleton::kJson);
        const std::vector<uint8_t> atlas = SkeletonTest_Scrambled(test_skeleton::kAtlas);
        ASSERT_TRUE(sprite.LoadFromTexts(json.data(), uint32_t(json.size()), atlas.data(), uint32_t(atlas.size()), {}))
            << sprite.ErrorText();
        ASSERT_TRUE(sprite.IsValid());
    }
    void TearDown() override { g_GameData.header.version2 = savedVersion2; }
    float TrackTime(CSkeletonInstance& state) { return skel::AnimationState_GetCurrent(state.State(), 0)->trackTime; }
};

TEST_F(SkeletonAnimationFixture, UnscrambledTextsThatStayScrambledFailToLoad) {
    CSkeletonSprite raw;
    // Plain texts are taken as scrambled, so unscrambling them gives nothing readable.
    EXPECT_FALSE(raw.LoadFromTexts(reinterpret_cast<const uint8_t*>(test_skeleton::kJson),
                                   uint32_t(std::strlen(test_skeleton::kJson)),
                                   reinterpret_cast<const uint8_t*>(test_skeleton::kAtlas),
                                   uint32_t(std::strlen(test_skeleton::kAtlas)), {}));
    EXPECT_FALSE(raw.IsValid());
    EXPECT_FALSE(raw.ErrorText().empty());
}

TEST_F(SkeletonAnimationFixture, PoseStepsOneFrameAtATimeIncludingTheWrap) {
    CSkeletonInstance state(&sprite);
    ASSERT_FLOAT_EQ(state.GetTrackFrameCount(nullptr, 0), 30.0f);  // 1 s at 30 frames per second
    state.Pose(0, 0, 0, 1, 1, 0, nullptr, nullptr);
    EXPECT_FLOAT_EQ(TrackTime(state), 0.0f);
    for (int frame = 1; frame <= 30; ++frame) {
        state.Pose(float(frame % 30), 0, 0, 1, 1, 0, nullptr, nullptr);
        EXPECT_NEAR(TrackTime(state), frame / 30.0f, 1e-5) << "frame " << frame % 30;
        EXPECT_EQ(state.Direction(), frame == 30 ? 0 : 1);  // 29 -> 0 is a long way back: no direction
    }
    EXPECT_NEAR(state.Skeleton()->bones[1].rotation, 0.0f, 1e-3);  // a whole loop later: the first key
}

TEST_F(SkeletonAnimationFixture, PoseJumpsAndRepeats) {
    struct Step {
        float frame;
        float time;  // track time after the pose
        int direction;
    } steps[] = {
        {5, 5 / 30.0f, 1},
        {20, 20 / 30.0f, 0},   // half the length: forward, no direction
        {20, 20 / 30.0f, 0},   // the same pose again changes nothing
        {18, 20 / 30.0f, -1},  // backwards moves the time back
    };
    CSkeletonInstance state(&sprite);
    for (const Step& step : steps) {
        state.Pose(step.frame, 0, 0, 1, 1, 0, nullptr, nullptr);
        EXPECT_NEAR(TrackTime(state), step.time - (step.direction == -1 ? 2 / 30.0f : 0), 1e-5) << step.frame;
        EXPECT_EQ(state.Direction(), step.direction) << step.frame;
    }
}

TEST_F(SkeletonAnimationFixture, NegativeXScaleFlipsWithAPositiveRootScale) {
    CSkeletonInstance state(&sprite);
    state.Pose(0, 100, 100, -2, 1, 0, nullptr, nullptr);
    EXPECT_EQ(state.Skeleton()->scaleX, -1.0f);
    EXPECT_EQ(state.Skeleton()->RootBone()->scaleX, 2.0f);
    EXPECT_NEAR(state.Skeleton()->bones[1].worldX, 80.0f, 1e-4);
}

TEST_F(SkeletonAnimationFixture, Collisions) {
    // The hit box is 20 x 10 on the arm bone: x 110..130, y 95..105 when posed at (100, 100).
    struct Case {
        const char* what;
        float xscale;
        float x1, y1, x2, y2;
        bool point, line, rectangle;
    } cases[] = {
        {"inside", 1, 115, 100, 118, 102, true, false, false},  // a rectangle wholly inside is no hit
        {"crossing", 1, 125, 100, 140, 110, true, true, true},
        {"outside", 1, 20, 20, 40, 40, false, false, false},
        {"flipped inside", -1, 75, 98, 85, 102, true, false, false},
        {"flipped across", -1, 60, 100, 80, 100, false, true, true},
    };
    CSkeletonInstance state(&sprite);
    for (const Case& c : cases) {
        EXPECT_EQ(state.CollidePoint(0, 100, 100, c.xscale, 1, 0, c.x1, c.y1), c.point) << c.what;
        EXPECT_EQ(state.CollideLine(0, 100, 100, c.xscale, 1, 0, c.x1, c.y1, c.x2, c.y2), c.line) << c.what;
        EXPECT_EQ(state.CollideRectangle(0, 100, 100, c.xscale, 1, 0, c.x1, c.y1, c.x2, c.y2), c.rectangle) << c.what;
    }
    int32_t box[4];
    ASSERT_TRUE(state.GetBoundingBox(0, 100, 100, 1, 1, 0, nullptr, box));
    EXPECT_EQ(std::vector<int32_t>(box, box + 4), (std::vector<int32_t>{110, 95, 130, 105}));

    CSkeletonInstance other(&sprite);
    EXPECT_TRUE(state.CollideSkeleton(0, 100, 100, 1, 1, 0, other, 0, 115, 100, 1, 1, 0));
    EXPECT_FALSE(state.CollideSkeleton(0, 100, 100, 1, 1, 0, other, 0, 200, 100, 1, 1, 0));
    // Rotated by 90 degrees the other's box stands upright at x 195..205, y 70..90: it reaches
    // down into nothing.
    EXPECT_FALSE(state.CollideSkeleton(0, 100, 100, 1, 1, 0, other, 0, 200, 100, 1, 1, 90));
}

TEST_F(SkeletonAnimationFixture, QueriesOfMissingThings) {
    CSkeletonInstance state(&sprite);
    EXPECT_STREQ(state.GetTrackAnimationName(0), "swing");
    EXPECT_STREQ(state.GetTrackAnimationName(1), "");
    EXPECT_STREQ(state.GetTrackAnimationName(-1), "");
    EXPECT_EQ(state.GetAnimationFrame(-1), 0.0f);
    EXPECT_EQ(state.GetAnimationFrame(3), 0.0f);
    EXPECT_EQ(state.GetAnimationDuration("nope"), 0.0f);
    EXPECT_EQ(state.GetAnimationDuration("idle"), 2.0f);
    EXPECT_EQ(state.GetAnimationFrames("nope"), 0);
    EXPECT_EQ(state.GetAnimationFrames("idle"), 60);
    EXPECT_STREQ(state.GetAttachment("nope"), "");
    EXPECT_STREQ(state.GetAttachment("arm"), "arm");
    EXPECT_EQ(state.GetSlotColour("nope"), -1.0);
    EXPECT_EQ(state.GetSlotColour("body"), 4294967295.0);
    EXPECT_EQ(state.GetSlotColour("arm"), double(0xFF000000u | 63u << 16 | 127u << 8 | 255u));
    EXPECT_EQ(state.GetSlotAlpha("nope"), 1.0f);
    EXPECT_STREQ(state.GetSkin(), "default");
    EXPECT_FALSE(state.SetAnimation("nope"));
    EXPECT_STREQ(state.GetTrackAnimationName(0), "swing");
    std::string name;
    std::vector<float> points;
    EXPECT_FALSE(state.GetBounds(1, &name, &points));
    EXPECT_TRUE(state.GetEventFrames("swing", "nope").empty());
    EXPECT_TRUE(state.GetEventFrames("idle", "step").empty());
    EXPECT_TRUE(state.GetEventFrames("nope", "step").empty());
    EXPECT_EQ(state.GetEventFrames("swing", "step"), (std::vector<float>{15.0f, 22.5f}));
}

TEST_F(SkeletonAnimationFixture, AttachmentsAndTrackFrames) {
    CSkeletonInstance state(&sprite);
    state.SetAttachment("arm", nullptr, false);
    EXPECT_STREQ(state.GetAttachment("arm"), "");
    state.SetAttachment("arm", "nope", false);
    EXPECT_STREQ(state.GetAttachment("arm"), "");
    state.SetAttachment("arm", "arm", true);  // own attachments only: there are none
    EXPECT_STREQ(state.GetAttachment("arm"), "");
    state.SetAttachment("arm", "arm", false);
    EXPECT_STREQ(state.GetAttachment("arm"), "arm");
    EXPECT_TRUE(state.HasAttachmentNamed("body", "body"));
    EXPECT_FALSE(state.HasAttachmentNamed("body", "arm"));

    state.SetTrackFrame(0, 40);  // wrapped into the 30 frames
    EXPECT_NEAR(state.GetAnimationFrame(0), 10.0f, 1e-4);
    state.SetSkin("alt");
    EXPECT_STREQ(state.GetSkin(), "alt");
    state.SetSkin("nope");
    EXPECT_STREQ(state.GetSkin(), "alt");
}

// The map's value for a key: its number, its text in quotes, or "absent".
std::string SkeletonTest_MapEntry(int32_t map, const char* key) {
    ScopedRValue name;
    RValue_InitString(&name.value, key);
    DS_MapEntry* entry = DS_MapGetById(map)->Find(&name.value);
    if (entry == nullptr) return "absent";
    if (entry->value.kind == KIND_STRING) return std::string("\"") + RValue_GetCStringOrEmpty(&entry->value) + "\"";
    return std::to_string(RValue_ToReal(&entry->value));
}

TEST_F(SkeletonAnimationFixture, BoneMapsAndTheRootsParent) {
    CSkeletonInstance state(&sprite);
    const int32_t map = int32_t(DS_MapCreateDirect());
    EXPECT_FALSE(state.GetBoneData("nope", map));
    EXPECT_FALSE(state.GetBoneData("arm", map + 100));
    ASSERT_TRUE(state.GetBoneData("root", map));
    EXPECT_EQ(SkeletonTest_MapEntry(map, "parent"), "\"\"");
    ASSERT_TRUE(state.GetBoneData("arm", map));
    EXPECT_EQ(SkeletonTest_MapEntry(map, "parent"), "\"root\"");
    EXPECT_EQ(SkeletonTest_MapEntry(map, "x"), std::to_string(10.0));
    EXPECT_EQ(SkeletonTest_MapEntry(map, "length"), std::to_string(10.0));

    state.Pose(0, 100, 50, 1, 1, 0, nullptr, nullptr);
    ASSERT_TRUE(state.GetBoneState("root", map));
    EXPECT_EQ(SkeletonTest_MapEntry(map, "parent"), "absent");
    ASSERT_TRUE(state.GetBoneState("arm", map));
    EXPECT_EQ(SkeletonTest_MapEntry(map, "worldX"), std::to_string(110.0));
    EXPECT_EQ(SkeletonTest_MapEntry(map, "parent"), "\"root\"");

    const int32_t edits = int32_t(DS_MapCreateDirect());
    DS_MapAddRealById(edits, "angle", 30);
    ASSERT_TRUE(state.SetBoneState("arm", edits));
    EXPECT_EQ(state.Skeleton()->bones[1].rotation, 30.0f);
    EXPECT_EQ(state.Skeleton()->bones[1].x, 10.0f);  // keys that are absent change nothing
    DsMutexHold hold;
    DS_MapDestroyById(map);
    DS_MapDestroyById(edits);
}

TEST_F(SkeletonAnimationFixture, EllipsesAndSpriteMasksAgainstTheBoundingPolygon) {
    // The hit box spans x 110..130, y 95..105 when posed at (100, 100).
    struct EllipseCase {
        const char* what;
        int32_t rectangle[4];
        bool hit;
    } ellipses[] = {
        {"wholly inside", {112, 97, 118, 103}, true},
        {"outside", {131, 90, 140, 110}, false},
        {"crossing an edge", {125, 80, 145, 100}, true},
        {"rectangles meet, the ellipse misses the corner", {129, 104, 141, 116}, false},
    };
    CSkeletonInstance state(&sprite);
    for (const EllipseCase& c : ellipses)
        EXPECT_EQ(state.CollideEllipse(0, 100, 100, 1, 1, 0, c.rectangle), c.hit) << c.what;

    // A 4 x 4 sprite whose top-left 2 x 2 pixels are solid, origin (0, 0).
    CSprite* mask = SpriteTestMake({{"##..", "##..", "....", "...."}});
    struct MaskCase {
        const char* what;
        float x, xscale;
        bool precise;
        bool hit;
    } masks[] = {
        {"solid pixels inside", 120, 1, true, true},
        {"only clear pixels inside", 108, 1, true, false},
        {"an imprecise sprite is solid everywhere", 108, 1, false, true},
        {"stretched twice: still short", 106, 2, true, false},
        {"stretched three times: reaches in", 106, 3, true, true},
    };
    for (const MaskCase& c : masks) {
        mask->m_precise = c.precise;
        const int32_t box[4] = {int32_t(c.x), 100, int32_t(c.x + 4 * c.xscale) - 1, 103};
        EXPECT_EQ(state.CollideSpriteMask(0, 100, 100, 1, 1, 0, mask, box, 0, c.x, 100, c.xscale, 1, 0), c.hit)
            << c.what;
    }
    Sprite_Free();
}

// The list's texts in order.
std::vector<std::string> SkeletonTest_ListTexts(int32_t list) {
    std::vector<std::string> texts;
    const CDS_List* target = g_DSLists.Get(list);
    for (int32_t i = 0; target != nullptr && i < target->Size(); ++i)
        texts.push_back(RValue_GetCStringOrEmpty(target->Get(i)));
    return texts;
}

TEST_F(SkeletonAnimationFixture, SlotsAtAPointTopmostFirst) {
    // Posed at (100, 100): the body's 8 x 8 region spans x 96..104, the arm's mesh x 110..118
    // (y 98..102, split along its diagonal) under the hit box x 110..130 (y 95..105).
    struct Case {
        float px, py;
        std::vector<std::string> slots;
    } cases[] = {
        {100, 100, {"body"}},
        {116, 101, {"hitbox", "arm"}},
        {125, 100, {"hitbox"}},
        {50, 50, {}},
    };
    const int32_t list = DS_ListCreateDirect();
    for (const Case& c : cases) {
        SkeletonAnimation_ListAddText(list, "left over");  // emptied first
        const int32_t hits = sprite.FindSlotsAtPoint(nullptr, nullptr, nullptr, 0, 100, 100, 1, 1, 0, c.px, c.py, list);
        EXPECT_EQ(hits, int32_t(c.slots.size())) << c.px << "," << c.py;
        EXPECT_EQ(SkeletonTest_ListTexts(list), c.slots) << c.px << "," << c.py;
    }
    // Mirrored, the hit box lies to the left.
    sprite.FindSlotsAtPoint(nullptr, nullptr, nullptr, 0, 100, 100, -1, 1, 0, 75, 100, list);
    EXPECT_EQ(SkeletonTest_ListTexts(list), (std::vector<std::string>{"hitbox"}));
    DS_FreeAll();
}

}  // namespace
