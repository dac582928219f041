// The skeleton builtins without a skeleton: the defaults they keep, the sprite and list errors,
// and the drawing builtins that refuse quietly.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Animation/SkeletonAnimation_Scramble.h"
#include "Files/Code/Code_Array.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Platform/CInstance.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

class SkeletonBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Graphics_RegisterBuiltins();
    }
    void TearDown() override {
        Sprite_Free();
        BuiltinTest::TearDown();
    }
    std::vector<std::string> ArrayTexts(const RValue& value) {
        std::vector<std::string> out;
        if (value.kind != KIND_ARRAY) return out;
        for (int32_t i = 0; i < Array_Length(value.array); ++i) {
            const RValue* item = Array_ElementAt(value.array, i);
            out.push_back(item->kind == KIND_STRING ? std::string("\"") + RValue_GetCStringOrEmpty(item) + "\""
                                                    : std::to_string(int(RValue_ToReal(item))));
        }
        return out;
    }
};

TEST_F(SkeletonBuiltinTest, WithoutASkeletonStateTheDefaultsStay) {
    struct Case {
        const char* name;
        std::vector<Arg> args;
        double expected;
    } reals[] = {
        {"skeleton_animation_set", {"walk"}, 0},
        {"skeleton_animation_set_ext", {"walk", 1}, -1},
        {"skeleton_animation_get_duration", {"walk"}, 0},
        {"skeleton_animation_get_frame", {0}, -1},
        {"skeleton_slot_colour_get", {"arm"}, -1},
        {"skeleton_slot_alpha_get", {"arm"}, -1},
        {"skeleton_get_num_bounds", {}, 0},
        {"skeleton_bone_data_get", {"root", 0}, -1},
    };
    for (const Case& c : reals) EXPECT_EQ(RValue_ToReal(&CallWith(c.name, c.args)), c.expected) << c.name;
    EXPECT_EQ(Text("skeleton_animation_get", {}), "");
    EXPECT_EQ(Text("skeleton_skin_get", {}), "");
    EXPECT_EQ(ArrayTexts(Call("skeleton_get_bounds", {5})), (std::vector<std::string>{"0", "\"\""}));
    EXPECT_EQ(ArrayTexts(Call("skeleton_get_minmax", {})), (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_EQ(ArrayTexts(Call("skeleton_animation_get_event_frames", {"walk", "step"})), (std::vector<std::string>{"-1"}));
}

TEST_F(SkeletonBuiltinTest, SpritesThatAreNotSkeletonsRaiseTheirErrors) {
    CSprite* bitmap = SpriteTestMake({{"#"}});
    const int32_t index = bitmap->m_index;
    EXPECT_EQ(Error("skeleton_animation_list", {index, 0}), "skeleton_animation_list: Sprite is not a Skeleton");
    EXPECT_EQ(Error("skeleton_skin_list", {index, 0}), "skeleton_skin_list: Sprite is not a Skeleton");
    EXPECT_EQ(Error("skeleton_slot_data", {99, 0}), "skeleton_slot_map: Sprite is not a Skeleton");
    // The drawing builtins draw nothing for such sprites and raise nothing.
    EXPECT_EQ(Error("draw_skeleton", {index, "a", "b", 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1}), "");
    // A missing instance is reported on the console before any further argument is read.
    EXPECT_EQ(Error("draw_skeleton_instance", {-5, "a", "b", 0}), "");
}

// An instance at (100, 100) whose sprite is the fixture's skeleton: its hit box spans x 110..130,
// y 95..105.
class SkeletonInstanceBuiltinTest : public SkeletonBuiltinTest {
protected:
    void SetUp() override {
        SkeletonBuiltinTest::SetUp();
        m_savedVersion2 = g_GameData.header.version2;
        g_GameData.header.version2 = false;
        CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
        std::vector<uint8_t> json(test_skeleton::kJson, test_skeleton::kJson + std::strlen(test_skeleton::kJson));
        std::vector<uint8_t> atlas(test_skeleton::kAtlas, test_skeleton::kAtlas + std::strlen(test_skeleton::kAtlas));
        SkeletonScramble_Apply(json.data(), json.size());
        SkeletonScramble_Apply(atlas.data(), atlas.size());
        sprite->m_kind = SPRITE_KIND_SKELETON;
        sprite->m_frameCount = 2147483647;
        sprite->m_skeleton = new CSkeletonSprite();
        ASSERT_TRUE(sprite->m_skeleton->LoadFromTexts(json.data(), uint32_t(json.size()), atlas.data(),
                                                      uint32_t(atlas.size()), {}));
        m_skeletonIndex = sprite->m_index;
        m_self = new CInstance(100001);
        m_self->m_x = 100, m_self->m_y = 100;
        m_self->SetSpriteIndex(m_skeletonIndex);
        ASSERT_NE(m_self->GetSkeletonState(), nullptr);
    }
    void TearDown() override {
        delete m_self;
        DS_FreeAll();
        g_GameData.header.version2 = m_savedVersion2;
        SkeletonBuiltinTest::TearDown();
    }
    // A builtin called from the instance; numbers and texts as in the test tables.
    RValue CallOnSelf(const char* name, const std::vector<Arg>& args) {
        std::vector<RValue> values;
        for (const Arg& arg : args) values.push_back(arg.isText ? m_values.String(arg.text.c_str()) : arg.value);
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        RValue result = Undefined();
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        Builtin_Call(m_self, m_self, &result, int32_t(pointers.size()), index, pointers.data());
        return result;
    }
    double RealOnSelf(const char* name, const std::vector<Arg>& args) {
        RValue result = CallOnSelf(name, args);
        const double value = result.kind == KIND_NUMBER ? result.real : std::nan("");
        RValue_Free(&result);
        return value;
    }
    CSkeletonInstance& State() { return *m_self->GetSkeletonState(); }

    int32_t m_skeletonIndex = -1;
    CInstance* m_self = nullptr;
    bool m_savedVersion2 = false;
};

TEST_F(SkeletonInstanceBuiltinTest, AttachmentsFromSprites) {
    CSprite* bitmap = SpriteTestMake({{"##", "##"}});
    const int32_t index = bitmap->m_index;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RealOnSelf("skeleton_attachment_create", {"patch", 99, 0, 0, 0, 1, 1, 0}), -1);  // no such sprite
    EXPECT_EQ(RealOnSelf("skeleton_attachment_create", {"patch", index, -1, 0, 0, 1, 1, 0}), -1);
    EXPECT_EQ(RealOnSelf("skeleton_attachment_create", {"patch", m_skeletonIndex, 0, 0, 0, 1, 1, 0}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: Sprite '" + std::string(Sprite_GetName(m_skeletonIndex)) +
                  "' is not valid for use as an attachment (must be a bitmap)\n");
    EXPECT_EQ(State().OwnAttachmentCount(), 0);
    EXPECT_EQ(RealOnSelf("skeleton_attachment_create_colour", {"patch", index, 0, 0, 0, 1, 1, 0, 0xFF, 0.5}), 1);
    EXPECT_EQ(State().OwnAttachmentCount(), 1);

    // A sprite index worn on a slot makes its attachment once, under the sprite's name.
    EXPECT_EQ(RealOnSelf("skeleton_attachment_set", {"arm", index}), 1);
    EXPECT_EQ(RealOnSelf("skeleton_attachment_set", {"arm", index}), 1);
    EXPECT_EQ(State().OwnAttachmentCount(), 2);
    EXPECT_STREQ(State().GetAttachment("arm"), Sprite_GetName(index));
    EXPECT_EQ(RealOnSelf("skeleton_attachment_set", {"arm", 99}), 1);  // names no sprite: cleared
    EXPECT_STREQ(State().GetAttachment("arm"), "");
}

TEST_F(SkeletonInstanceBuiltinTest, FindSlotLeavesItsResultUndefinedAndFillsTheList) {
    const int32_t list = DS_ListCreateDirect();
    RValue result = CallOnSelf("skeleton_find_slot", {125, 100, list});
    EXPECT_EQ(result.kind, KIND_UNDEFINED);
    const CDS_List* found = g_DSLists.Get(list);
    ASSERT_EQ(found->Size(), 1);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(found->Get(0)), "hitbox");
    EXPECT_EQ(ErrorOf([&] { CallOnSelf("skeleton_find_slot", {125, 100, list + 7}); }),
              "Data structure with index does not exist.");
}

TEST_F(SkeletonInstanceBuiltinTest, InstanceShapeTestsUseTheSkeleton) {
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        bool point, rectangle, ellipse;
    } cases[] = {
        {"inside the hit box", 118, 99, 122, 101, true, false, true},
        {"across its edge", 125, 100, 140, 110, true, true, true},
        {"in no box", 20, 20, 40, 40, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_self->CollidePoint(c.x1, c.y1, true), c.point) << c.what;
        EXPECT_EQ(m_self->CollideRectangle(c.x1, c.y1, c.x2, c.y2, true), c.rectangle) << c.what;
        EXPECT_EQ(m_self->CollideEllipse(c.x1, c.y1, c.x2, c.y2, true), c.ellipse) << c.what;
    }
    EXPECT_EQ(m_self->m_bboxLeft, 110);  // the skeleton gave the box
    EXPECT_EQ(m_self->m_bboxBottom, 105);

    // Against a sprite: the boxes overlap at x 110..111 either way, but only solid pixels count.
    CSprite* bitmap = SpriteTestMake({{"##..", "##..", "....", "...."}});
    bitmap->m_bboxRight = 3, bitmap->m_bboxBottom = 3;
    CInstance other(100002);
    other.m_y = 100;
    other.SetSpriteIndex(bitmap->m_index);
    struct MaskCase {
        float x;
        bool hit;
    } masks[] = {{108, false}, {110, true}};
    for (const MaskCase& c : masks) {
        other.m_x = c.x;
        other.m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
        EXPECT_EQ(m_self->CollideInstance(&other, true, true), c.hit) << c.x;
        EXPECT_EQ(other.CollideInstance(m_self, true, true), c.hit) << c.x;
        EXPECT_TRUE(m_self->CollideInstance(&other, false, true)) << c.x;  // boxes alone
    }
}

TEST_F(SkeletonInstanceBuiltinTest, ImageIndexKeepsItsPlaceWhenTheAnimationChangesLength) {
    EXPECT_EQ(m_self->GetImageNumber(), 30);  // "swing": 1 s at 30 frames per second
    m_self->SetImageIndex(10);
    EXPECT_EQ(m_self->GetImageIndex(), 10.0f);
    State().SetAnimation("idle");  // 2 s
    EXPECT_EQ(m_self->GetImageNumber(), 60);
    EXPECT_EQ(m_self->GetImageIndex(), 20.0f);
    EXPECT_EQ(m_self->GetImageIndex(), 20.0f);  // once only
}

TEST_F(SkeletonInstanceBuiltinTest, ACopiedInstanceGetsItsOwnCopyOfTheSkeleton) {
    State().SetSkin("alt");
    State().SetAttachment("arm", nullptr, false);
    CInstance copy(100003);
    copy.CopyFrom(m_self, false);
    CSkeletonInstance* state = copy.m_skeletonState;
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state, m_self->m_skeletonState);
    EXPECT_STREQ(state->GetAttachment("arm"), "");
    EXPECT_STREQ(state->GetSkin(), "alt");
    State().SetAttachment("arm", "arm", false);  // the copy keeps its own choice
    EXPECT_STREQ(state->GetAttachment("arm"), "");
}

}  // namespace
