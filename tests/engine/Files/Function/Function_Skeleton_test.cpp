// The skeleton builtins without a skeleton: the defaults they keep, the sprite and list errors,
// and the drawing builtins that refuse quietly.
#include <gtest/gtest.h>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"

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

}  // namespace
