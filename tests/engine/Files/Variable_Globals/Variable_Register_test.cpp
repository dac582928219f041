// The builtin variable table as start-up fills it: the instance block, the boundary, the global
// block in its fixed order and the operating-system variables after it.
#include "engine/Files/Variable_Globals/Variable_Globals_TestSupport.h"

namespace {

bool ReadZero(CInstance*, int32_t, RValue* out) {
    *out = NumberValue(0);
    return true;
}

}  // namespace

TEST_F(GlobalVariables,
       TheGlobalBlockFollowsTheInstanceBlockInItsFixedOrderAndEndsWithTheOSVariables) {
    BuiltinVariableBlocks blocks;
    blocks.registerInstance = [] {
        BuiltinVar_Register("x", ReadZero, nullptr);
        BuiltinVar_Register("y", ReadZero, nullptr);
    };
    blocks.registerOSVariables = [] { BuiltinVar_Register("os_type", ReadZero, nullptr); };
    Variable_SetBuiltinBlocks(blocks);
    Variable_BuiltIn_Init();
    Variable_ClearBuiltinBlocks();

    const int32_t mark = BuiltinVar_InstanceMark();
    ASSERT_EQ(mark, 2);
    EXPECT_EQ(g_BuiltinVariableCount, mark + kGlobalBuiltinVariableCount + 1);
    EXPECT_EQ(BuiltinVar_Find("os_type"), mark + kGlobalBuiltinVariableCount);

    // Names at fixed positions of the global block.
    const std::pair<int32_t, const char*> positions[] = {
        {0, "argument_relative"},
        {1, "argument"},
        {2, "argument0"},
        {17, "argument15"},
        {18, "argument_count"},
        {25, "room"},
        {30, "score"},
        {31, "lives"},
        {32, "health"},
        {47, "background_color"},
        {48, "background_showcolor"},
        {49, "background_colour"},
        {50, "background_showcolour"},
        {84, "view_camera"},
        {100, "fps"},
        {103, "current_year"},
        {109, "current_second"},
        {117, "font_texture_page_size"},
    };
    for (const auto& [offset, name] : positions) {
        EXPECT_STREQ(BuiltinVar_GetName(mark + offset), name) << offset;
    }
}

TEST_F(GlobalVariables, ReadOnlyVariablesHaveNoSetterAndWritableOnesDo) {
    for (const char* name :
         {"argument_relative", "argument_count", "debug_mode", "NaN", "room_first", "game_id",
          "working_directory", "instance_count", "instance_id", "background_width", "view_current",
          "mouse_x", "fps", "fps_real", "current_time", "event_type", "application_surface"}) {
        EXPECT_FALSE(BuiltinVar_CanSet(Id(name))) << name;
    }
    for (const char* name :
         {"argument", "argument7", "room", "score", "lives", "health", "room_speed", "view_xview",
          "keyboard_string", "caption_health", "error_last", "font_texture_page_size"}) {
        EXPECT_TRUE(BuiltinVar_CanSet(Id(name))) << name;
    }
}

TEST_F(GlobalVariables, AFullTableRefusesTheGlobalsThatDoNotFit) {
    BuiltinVariableBlocks blocks;
    blocks.registerInstance = [] {
        for (int32_t i = 0; i < BUILTIN_VARIABLE_LIMIT - 10; ++i) {
            BuiltinVar_Register(("instance_" + std::to_string(i)).c_str(), ReadZero, nullptr);
        }
    };
    Variable_SetBuiltinBlocks(blocks);
    Variable_BuiltIn_Init();
    Variable_ClearBuiltinBlocks();
    EXPECT_EQ(g_BuiltinVariableCount, BUILTIN_VARIABLE_LIMIT);
    EXPECT_STREQ(BuiltinVar_GetName(BUILTIN_VARIABLE_LIMIT - 1), "argument7");
    EXPECT_EQ(BuiltinVar_Find("argument8"), -1);
}
