#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Constants_Assets.h"
#include "Files/IO/IO_Header.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Option/Option_Main.h"
#include "Files/Script/Script_Main.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

// Every registration line of the builtin families, whatever the header flags say.
constexpr int32_t kBuiltinListed = 556;
// Registered only for version-2 games: texture filters and mipmapping (6), three event types
// and the gesture event numbers (26).
constexpr int32_t kVersion2Only = 35;

class ConstantTable : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Header_SetLastingFlags(false, false);
    }
    void TearDown() override {
        Code_Constant_Free();
        Header_SetLastingFlags(false, false);
        BuiltinTest::TearDown();
    }

    static double Value(const char* name) {
        ScopedRValue found;
        EXPECT_TRUE(Code_Constant_Find(name, &found.value)) << name;
        EXPECT_EQ(RValue_KindOf(&found.value), KIND_NUMBER) << name;
        return found.value.real;
    }

    static bool Has(const char* name) {
        ScopedRValue found;
        return Code_Constant_Find(name, &found.value);
    }

    // How many constants the builtin families add, without the platform's own.
    static int32_t BuiltinFamilyCount() {
        Code_Constant_Free();
        Platform_RegisterConstants();
        const int32_t platform = Code_Constant_Count();
        Code_Constant_Free();
        Code_Constant_Init();
        return Code_Constant_Count() - platform;
    }
};

TEST_F(ConstantTable, BuiltinConstantsHaveTheirValues) {
    Code_Constant_Init();
    const std::pair<const char*, double> samples[] = {
        {"self", -1},
        {"global", -5},
        {"local", -7},
        {"pi", 3.1415927410125732},
        {"c_red", 255},
        {"c_orange", 4235519},
        {"c_silver", 12632256},
        {"bm_inv_dest_colour", 10},
        {"vk_f12", 123},
        {"vk_numpad9", 105},
        {"gp_face1", 32769},
        {"gp_axis_orientation_w", 32798},
        {"ev_user15", 25},
        {"ev_boundary_view7", 57},
        {"ev_social", 70},
        {"cr_size_all", -22},
        {"pt_shape_snow", 13},
        {"phy_joint_angle", 8},
        {"phy_joint_motor_speed", 7},
        {"ugc_match_ControllerBindings", 11},
        {"buffer_text", 13},
        {"os_tvos", 20},
        {"os_psp", 2},
        {"dll_stdcall", 1},
        // The platform's own families.
        {"os_amazon", 19},
        {"os_llvm_winphone", 65543},
        {"device_emulator", 256},
        {"achievement_stat_event", 1015},
        {"asset_timeline", 8},
        {"ds_type_priority", 6},
    };
    for (const auto& [name, value] : samples) EXPECT_EQ(Value(name), value) << name;
    EXPECT_NE(Value("pi"), 3.141592653589793);
    // Absent on the first pass: version-2 families; never registered: this spelling.
    for (const char* absent : {"tf_linear", "ev_gesture_tap", "ev_pre_create", "kbv_type_email",
                               "bm_inv_dest_color", "C_RED"}) {
        EXPECT_FALSE(Has(absent)) << absent;
    }
}

TEST_F(ConstantTable, HeaderFlagsChooseTheFamilies) {
    EXPECT_EQ(BuiltinFamilyCount(), kBuiltinListed - kVersion2Only);  // os_psp included
    EXPECT_TRUE(Has("os_psp"));
    EXPECT_TRUE(Has("dll_cdecl"));

    Header_SetLastingFlags(true, false);
    EXPECT_EQ(BuiltinFamilyCount(), kBuiltinListed - 1);  // all but os_psp
    EXPECT_FALSE(Has("os_psp"));
    EXPECT_EQ(Value("ev_pre_create"), 14);
    EXPECT_EQ(Value("ev_global_gesture_rotate_end"), 76);
    EXPECT_EQ(Value("mip_markedonly"), 2);
    EXPECT_EQ(Value("kbv_autocapitalize_characters"), 3);

    Header_SetLastingFlags(false, true);
    EXPECT_EQ(BuiltinFamilyCount(), kBuiltinListed - kVersion2Only - 2);
    EXPECT_FALSE(Has("dll_cdecl"));
    EXPECT_FALSE(Has("dll_stdcall"));
}

TEST_F(ConstantTable, TheNewestRegistrationOfANameWins) {
    Code_Constant_Init();
    const int32_t before = Code_Constant_Count();
    Code_Constant_AddReal("twice", 1);
    Code_Constant_AddReal("twice", 2);
    EXPECT_EQ(Code_Constant_Count(), before + 2);
    EXPECT_EQ(Value("twice"), 2);
    ASSERT_NE(Code_Constant_FindNoCase("TWICE"), nullptr);
    EXPECT_EQ(Code_Constant_FindNoCase("TWICE")->real, 2);

    ScopedRValue found;
    EXPECT_FALSE(Code_Constant_Find("C_RED", &found.value));
    EXPECT_EQ(found.value.real, -1);
    ASSERT_NE(Code_Constant_FindNoCase("C_RED"), nullptr);
    EXPECT_EQ(Code_Constant_FindNoCase("C_RED")->real, 255);
    EXPECT_EQ(Code_Constant_FindNoCase("no_such_constant"), nullptr);

    // A counted value keeps its own reference in the table.
    const RValue text = m_values.String("kept");
    Code_Constant_Add("text_constant", &text);
    EXPECT_EQ(text.str->refCount, 2);
    EXPECT_TRUE(Code_Constant_Find("text_constant", &found.value));
    EXPECT_STREQ(RValue_GetCString(&found.value), "kept");
}

TEST_F(ConstantTable, NamesByTextAreTrimmedAndChecked) {
    const struct {
        const char* text;
        const char* registered;  // null: rejected
    } cases[] = {
        {" \tvalid_name \t", "valid_name"},
        {"_", "_"},
        {"a", "a"},
        {"\xC3\xA9name", "name"},  // bytes of 128 and above are trimmed at the ends
        {"1abc", nullptr},
        {"with-hyphen", nullptr},
        {"na\xC3\xA9me", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const bool added = Code_Constant_AddName(c.text);
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(added, c.registered != nullptr) << c.text;
        if (c.registered != nullptr) {
            EXPECT_EQ(Value(c.registered), 0) << c.text;
            EXPECT_EQ(shown, "");
        }
    }
    testing::internal::CaptureStderr();
    Code_Constant_AddName(" 1abc ");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Constant name 1abc  is not valid."),
              std::string::npos);
}

TEST_F(ConstantTable, PreparationStopsAtTheFirstInvalidOptionConstant) {
    g_GameOptions.constantNames = {"OPTION_A", "bad-name", "OPTION_C"};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Code_Constant_Prepare());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Has("OPTION_A"));
    EXPECT_FALSE(Has("OPTION_C"));

    Code_Constant_Free();
    g_GameOptions.constantNames = {"OPTION_A", "OPTION_B"};
    EXPECT_TRUE(Code_Constant_Prepare());
    EXPECT_EQ(Code_Constant_Count(), 2);
    g_GameOptions.constantNames.clear();
}

TEST_F(ConstantTable, FreeEmptiesTheTableAndInitRebuildsIt) {
    Code_Constant_Init();
    const int32_t count = Code_Constant_Count();
    Code_Constant_Free();
    EXPECT_EQ(Code_Constant_Count(), 0);
    EXPECT_FALSE(Has("c_red"));
    EXPECT_EQ(Code_Constant_FindNoCase("c_red"), nullptr);
    Code_Constant_Init();
    EXPECT_EQ(Code_Constant_Count(), count);
    EXPECT_EQ(Value("c_red"), 255);
}

TEST_F(ConstantTable, AssetGetIndexFindsAssetsBeforeConstants) {
    Code_Constant_Init();
    Function_Add("asset_get_index", F_asset_get_index, 1);
    Object_CreateTable();
    const char* objects[] = {"oGrid", "c_red", "oUnit"};
    for (int32_t i = 0; i < 3; ++i) Object_AddToTable(new CObjectTS(i, objects[i]));
    Object_SetLoadedCount(3);
    Script_Add("damage", 0);

    const std::pair<const char*, double> lookups[] = {
        {"oUnit", 2},     // an object
        {"c_red", 1},     // an object of a constant's name wins over the constant
        {"damage", 0},    // a script
        {"c_blue", 16711680},  // a constant
        {"no_such_asset", -1},
    };
    for (const auto& [name, expected] : lookups) {
        EXPECT_EQ(Real("asset_get_index", {name}), expected) << name;
    }
    AssetKind kind = ASSET_UNKNOWN;
    EXPECT_EQ(Asset_Find("damage", &kind), 0);
    EXPECT_EQ(kind, ASSET_SCRIPT);
    EXPECT_EQ(Asset_Find("nothing", &kind), -1);
    EXPECT_EQ(kind, ASSET_UNKNOWN);

    Script_Free();
    Object_FreeTable();
}

}  // namespace
