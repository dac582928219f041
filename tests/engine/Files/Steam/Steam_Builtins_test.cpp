#include <gtest/gtest.h>

#include "Files/Code/Code_Function.h"
#include "Files/Steam/Steam_Builtins.h"
#include "Files/Steam/Steam_Init.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

enum SteamBuiltinAnswer {
    kAnswersMinusOne,
    kAnswersZero,
    kAnswersEmpty,
    kAnswersInt64MinusOne,
    kAnswersNothing
};

struct SteamBuiltinCase {
    const char* name;
    int32_t argCount;
    SteamBuiltinAnswer answer;
};

// Every store builtin in registration order, with its count and its answer while the store
// platform is off.
const SteamBuiltinCase kSteamBuiltinCases[] = {
    {"steam_activate_overlay", 1, kAnswersMinusOne},
    {"steam_is_overlay_enabled", 0, kAnswersMinusOne},
    {"steam_is_overlay_activated", 0, kAnswersMinusOne},
    {"steam_get_persona_name", 0, kAnswersEmpty},
    {"steam_initialised", 0, kAnswersZero},
    {"steam_is_cloud_enabled_for_app", 0, kAnswersMinusOne},
    {"steam_is_cloud_enabled_for_account", 0, kAnswersMinusOne},
    {"steam_file_persisted", 1, kAnswersMinusOne},
    {"steam_get_quota_total", 0, kAnswersMinusOne},
    {"steam_get_quota_free", 0, kAnswersMinusOne},
    {"steam_file_write", 3, kAnswersMinusOne},
    {"steam_file_write_file", 2, kAnswersMinusOne},
    {"steam_file_read", 1, kAnswersEmpty},
    {"steam_file_delete", 1, kAnswersMinusOne},
    {"steam_file_exists", 1, kAnswersMinusOne},
    {"steam_file_size", 1, kAnswersMinusOne},
    {"steam_file_share", 1, kAnswersMinusOne},
    {"steam_is_screenshot_requested", 0, kAnswersMinusOne},
    {"steam_send_screenshot", 3, kAnswersMinusOne},
    {"steam_is_user_logged_on", 0, kAnswersMinusOne},
    {"steam_get_user_steam_id", 0, kAnswersInt64MinusOne},
    {"steam_current_game_language", 1, kAnswersEmpty},
    {"steam_available_languages", 1, kAnswersEmpty},
    {"steam_activate_overlay_browser", 1, kAnswersZero},
    {"steam_activate_overlay_user", 2, kAnswersZero},
    {"steam_activate_overlay_store", 1, kAnswersZero},
    {"steam_get_user_persona_name", 1, kAnswersZero},
    {"steam_set_achievement", 1, kAnswersMinusOne},
    {"steam_get_achievement", 1, kAnswersMinusOne},
    {"steam_clear_achievement", 1, kAnswersMinusOne},
    {"steam_set_stat_int", 2, kAnswersMinusOne},
    {"steam_set_stat_float", 2, kAnswersMinusOne},
    {"steam_set_stat_avg_rate", 3, kAnswersMinusOne},
    {"steam_get_stat_int", 1, kAnswersMinusOne},
    {"steam_get_stat_float", 1, kAnswersMinusOne},
    {"steam_get_stat_avg_rate", 1, kAnswersMinusOne},
    {"steam_reset_all_stats", 0, kAnswersNothing},
    {"steam_reset_all_stats_achievements", 0, kAnswersNothing},
    {"steam_stats_ready", 0, kAnswersMinusOne},
    {"steam_create_leaderboard", 3, kAnswersMinusOne},
    {"steam_upload_score", 2, kAnswersMinusOne},
    {"steam_download_scores_around_user", 3, kAnswersMinusOne},
    {"steam_download_scores", 3, kAnswersMinusOne},
    {"steam_download_friends_scores", 1, kAnswersMinusOne},
    {"steam_upload_score_buffer", 3, kAnswersMinusOne},
    {"steam_upload_score_ext", 3, kAnswersMinusOne},
    {"steam_upload_score_buffer_ext", 4, kAnswersMinusOne},
    {"steam_get_app_id", 0, kAnswersMinusOne},
    {"steam_get_user_account_id", 0, kAnswersMinusOne},
    {"steam_ugc_download", 2, kAnswersMinusOne},
    {"steam_ugc_create_item", 2, kAnswersMinusOne},
    {"steam_ugc_start_item_update", 2, kAnswersNothing},
    {"steam_ugc_set_item_title", 2, kAnswersMinusOne},
    {"steam_ugc_set_item_description", 2, kAnswersMinusOne},
    {"steam_ugc_set_item_visibility", 2, kAnswersMinusOne},
    {"steam_ugc_set_item_tags", 2, kAnswersMinusOne},
    {"steam_ugc_set_item_content", 2, kAnswersMinusOne},
    {"steam_ugc_set_item_preview", 2, kAnswersMinusOne},
    {"steam_ugc_submit_item_update", 2, kAnswersMinusOne},
    {"steam_ugc_get_item_update_progress", 1, kAnswersMinusOne},
    {"steam_ugc_subscribe_item", 1, kAnswersMinusOne},
    {"steam_ugc_unsubscribe_item", 1, kAnswersMinusOne},
    {"steam_ugc_num_subscribed_items", 0, kAnswersMinusOne},
    {"steam_ugc_get_subscribed_items", 1, kAnswersMinusOne},
    {"steam_ugc_get_item_install_info", 2, kAnswersMinusOne},
    {"steam_ugc_get_item_update_info", 2, kAnswersMinusOne},
    {"steam_ugc_request_item_details", 2, kAnswersMinusOne},
    {"steam_ugc_create_query_user", 4, kAnswersInt64MinusOne},
    {"steam_ugc_create_query_user_ex", 7, kAnswersInt64MinusOne},
    {"steam_ugc_create_query_all", 3, kAnswersInt64MinusOne},
    {"steam_ugc_create_query_all_ex", 5, kAnswersInt64MinusOne},
    {"steam_ugc_query_set_cloud_filename_filter", 2, kAnswersMinusOne},
    {"steam_ugc_query_set_match_any_tag", 2, kAnswersMinusOne},
    {"steam_ugc_query_set_search_text", 2, kAnswersMinusOne},
    {"steam_ugc_query_set_ranked_by_trend_days", 2, kAnswersMinusOne},
    {"steam_ugc_query_add_required_tag", 2, kAnswersMinusOne},
    {"steam_ugc_query_add_excluded_tag", 2, kAnswersMinusOne},
    {"steam_ugc_query_set_return_long_description", 2, kAnswersMinusOne},
    {"steam_ugc_query_set_return_total_only", 2, kAnswersMinusOne},
    {"steam_ugc_query_set_allow_cached_response", 2, kAnswersMinusOne},
    {"steam_ugc_send_query", 1, kAnswersMinusOne},
};

class SteamBuiltinTest : public BuiltinTest {
  protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Steam_ResetForTests();
        m_countBefore = Function_Count();
        Steam_RegisterBuiltins();  // the header's app id is 0 here: the store stays off, silently
    }
    void TearDown() override {
        Steam_ResetForTests();
        BuiltinTest::TearDown();
    }

    void ExpectAnswer(const SteamBuiltinCase& c, const RValue& result) {
        switch (c.answer) {
            case kAnswersMinusOne:
            case kAnswersZero:
                ASSERT_EQ(RValue_KindOf(&result), KIND_NUMBER) << c.name;
                EXPECT_EQ(result.real, c.answer == kAnswersZero ? 0.0 : -1.0) << c.name;
                break;
            case kAnswersEmpty:
                ASSERT_EQ(RValue_KindOf(&result), KIND_STRING) << c.name;
                EXPECT_STREQ(RValue_GetCString(&result), "") << c.name;
                break;
            case kAnswersInt64MinusOne:
                ASSERT_EQ(RValue_KindOf(&result), KIND_INT64) << c.name;
                EXPECT_EQ(result.i64, -1) << c.name;
                break;
            case kAnswersNothing:
                EXPECT_EQ(RValue_KindOf(&result), KIND_UNDEFINED) << c.name;
                break;
        }
    }

    int32_t m_countBefore = 0;
};

TEST_F(SteamBuiltinTest,
       EveryBuiltinIsRegisteredInOrderAndAnswersItsOffValueWithOrWithoutArguments) {
    EXPECT_FALSE(Steam_IsInitialised());
    int32_t index = m_countBefore;
    for (const SteamBuiltinCase& c : kSteamBuiltinCases) {
        EXPECT_EQ(Function_FindBuiltin(c.name), index++) << c.name;
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = -2;
        ASSERT_TRUE(Function_GetEntry(Function_FindBuiltin(c.name), &entry, &routine, &argCount))
            << c.name;
        EXPECT_EQ(argCount, c.argCount) << c.name;
        ExpectAnswer(c, Call(c.name, {}));
        ExpectAnswer(c, Call(c.name, {"board", 3, 4, 5, 6, 7, 8}));
    }
    EXPECT_EQ(Function_Count(), index);
}

}  // namespace
