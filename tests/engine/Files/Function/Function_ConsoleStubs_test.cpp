#include <gtest/gtest.h>

#include "Files/Function/Function_ConsoleStubs.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class ConsoleStubTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        m_countBefore = Function_Count();
        ConsoleStubs_Register();
    }
    int32_t m_countBefore = 0;
};

TEST_F(ConsoleStubTest, EveryPlatformGroupIsRegisteredWithItsCounts) {
    EXPECT_EQ(Function_Count() - m_countBefore, 357);
    struct StubCase {
        const char* name;
        int32_t argCount;
    };
    const StubCase cases[] = {
        {"ps4_share_screenshot_enable", 1},   {"xboxone_get_user_count", 0},
        {"xboxone_fire_event", -1},           {"xboxlive_gamertag_for_user", -1},
        {"uwp_check_privilege", 3},           {"psn_unlock_trophy", 2},
        {"matchmaking_join_invite", 1},       {"ps5_gamepad_set_trigger_effect_weapon", 5},
        {"video_open", 1},                    {"switch_controller_support_set_all", 8},
        {"switch_controller_get_default joycon_assignment", 0},
        {"switch_controller_set_default_joycon_assignment", 1},
    };
    for (const StubCase& c : cases) {
        const int32_t index = Function_FindBuiltin(c.name);
        ASSERT_GE(index, m_countBefore) << c.name;
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(index, &entry, &routine, &argCount));
        EXPECT_EQ(argCount, c.argCount) << c.name;
        EXPECT_EQ(routine, &Stub_Unsupported) << c.name;
    }
    EXPECT_EQ(Function_FindBuiltin("switch_controller_get_default_joycon_assignment"), -1);
}

TEST_F(ConsoleStubTest, StubsAnswerMinusOneWhateverTheArguments) {
    for (int call = 0; call < 2; ++call) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Real("psn_name_for_pad", {0}), -1.0);
        EXPECT_EQ(Real("switch_accounts_get_nickname", {"text", 3, 4}), -1.0);
        EXPECT_EQ(Real("xboxone_get_user_count", {}), -1.0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

}  // namespace
