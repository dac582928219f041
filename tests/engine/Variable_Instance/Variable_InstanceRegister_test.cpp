// The instance block's registration: its names in order below the instance/global boundary,
// the physics-body variables plugged in between iap_data and display_aa, and the read-only
// variables that refuse a write.
#include "engine/Variable_Instance/Variable_Instance_TestSupport.h"

namespace {

bool ReadZero(CInstance*, int32_t, RValue* out) {
    *out = Num(0);
    return true;
}

}  // namespace

TEST_F(InstanceVariables, TheBlockIsRegisteredFirstInItsFixedOrder) {
    EXPECT_EQ(BuiltinVar_InstanceMark(), kInstanceBuiltinVariableCount);
    const std::pair<int32_t, const char*> positions[] = {
        {0, "x"},
        {6, "hspeed"},
        {12, "gravity_direction"},
        {13, "in_collision_tree"},
        {16, "alarm"},
        {20, "depth"},
        {21, "bbox_left"},
        {25, "sprite_index"},
        {39, "mask_index"},
        {40, "path_index"},
        {51, "timeline_loop"},
        {52, "async_load"},
        {54, "iap_data"},
        {55, "display_aa"},
        {56, "delta_time"},
        {58, "layer"},
        {60, "sequence_instance"},
    };
    for (const auto& [index, name] : positions)
        EXPECT_STREQ(BuiltinVar_GetName(index), name) << index;
    EXPECT_STREQ(BuiltinVar_GetName(kInstanceBuiltinVariableCount), "argument_relative");
}

TEST_F(InstanceVariables, ThePhysicsVariablesComeBetweenIapDataAndDisplayAa) {
    BuiltinVariableBlocks blocks;
    blocks.registerPhysics = [] {
        BuiltinVar_Register("phy_rotation", ReadZero, nullptr);
        BuiltinVar_Register("phy_col_normal_y", ReadZero, nullptr);
    };
    Variable_SetBuiltinBlocks(blocks);
    Variable_BuiltIn_Init();
    EXPECT_EQ(BuiltinVar_Find("phy_rotation"), BuiltinVar_Find("iap_data") + 1);
    EXPECT_EQ(BuiltinVar_Find("display_aa"), BuiltinVar_Find("phy_col_normal_y") + 1);
    EXPECT_EQ(BuiltinVar_InstanceMark(), kInstanceBuiltinVariableCount + 2);
}

TEST_F(InstanceVariables, WritingAReadOnlyVariableIsAnError) {
    for (const char* name :
         {"in_collision_tree", "object_index", "id", "bbox_left", "bbox_bottom", "image_number",
          "sprite_width", "sprite_xoffset", "path_index", "async_load", "event_data", "iap_data",
          "display_aa", "delta_time", "webgl_enabled", "in_sequence", "sequence_instance"}) {
        EXPECT_EQ(WriteError(name), std::string("unable to set built in variable ") + name + "\n");
    }
    for (const char* name : {"x", "alarm", "solid", "depth", "image_single", "path_position",
                             "timeline_loop", "layer"}) {
        EXPECT_TRUE(BuiltinVar_CanSet(Id(name))) << name;
    }
    EXPECT_EQ(Get("id"), 100001);
}
