#include "Files/Steam/Steam_Builtins.h"

#include <string_view>

#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Variable/Variable_GlobalConventions.h"

namespace {

// What a store builtin answers while the store platform is not initialised.
enum SteamNotInitValue { kSteamNotInitMinusOne, kSteamNotInitZero, kSteamNotInitEmpty, kSteamNotInitInt64MinusOne, kSteamNotInitNone };

void Steam_SetNotInitValue(RValue* result, SteamNotInitValue value) {
    switch (value) {
        case kSteamNotInitMinusOne: Builtin_ReturnReal(result, -1); break;
        case kSteamNotInitZero: Builtin_ReturnReal(result, 0); break;
        case kSteamNotInitEmpty: RValue_SetString(result, ""); break;
        case kSteamNotInitInt64MinusOne: Variable_SetInt64(result, -1); break;
        case kSteamNotInitNone: break;  // the dispatcher's preset stays
    }
}

// A store builtin whose operation reaches the platform through its interfaces. No store
// area is built against a client library here, so the operation has no interface to call
// through: initialised or not, it gives the builtin's failure value and reads nothing.
template <SteamNotInitValue Value>
QK_BUILTIN(F_SteamUnavailable) {
    Steam_SetNotInitValue(result, Value);
}

QK_BUILTIN(F_steam_initialised) { Builtin_ReturnReal(result, Steam_IsInitialised() ? 1 : 0); }

struct SteamBuiltinRow {
    const char* name;
    int32_t argCount;
    SteamNotInitValue notInit;
};

// In registration order, which fixes the builtin indices.
constexpr SteamBuiltinRow kSteamBuiltinRows[] = {
    {"steam_activate_overlay", 1, kSteamNotInitMinusOne},
    {"steam_is_overlay_enabled", 0, kSteamNotInitMinusOne},
    {"steam_is_overlay_activated", 0, kSteamNotInitMinusOne},
    {"steam_get_persona_name", 0, kSteamNotInitEmpty},
    {"steam_initialised", 0, kSteamNotInitZero},
    {"steam_is_cloud_enabled_for_app", 0, kSteamNotInitMinusOne},
    {"steam_is_cloud_enabled_for_account", 0, kSteamNotInitMinusOne},
    {"steam_file_persisted", 1, kSteamNotInitMinusOne},
    {"steam_get_quota_total", 0, kSteamNotInitMinusOne},
    {"steam_get_quota_free", 0, kSteamNotInitMinusOne},
    {"steam_file_write", 3, kSteamNotInitMinusOne},
    {"steam_file_write_file", 2, kSteamNotInitMinusOne},
    {"steam_file_read", 1, kSteamNotInitEmpty},
    {"steam_file_delete", 1, kSteamNotInitMinusOne},
    {"steam_file_exists", 1, kSteamNotInitMinusOne},
    {"steam_file_size", 1, kSteamNotInitMinusOne},
    {"steam_file_share", 1, kSteamNotInitMinusOne},
    {"steam_is_screenshot_requested", 0, kSteamNotInitMinusOne},
    {"steam_send_screenshot", 3, kSteamNotInitMinusOne},
    {"steam_is_user_logged_on", 0, kSteamNotInitMinusOne},
    {"steam_get_user_steam_id", 0, kSteamNotInitInt64MinusOne},
    {"steam_current_game_language", 1, kSteamNotInitEmpty},
    {"steam_available_languages", 1, kSteamNotInitEmpty},
    {"steam_activate_overlay_browser", 1, kSteamNotInitZero},
    {"steam_activate_overlay_user", 2, kSteamNotInitZero},
    {"steam_activate_overlay_store", 1, kSteamNotInitZero},
    {"steam_get_user_persona_name", 1, kSteamNotInitZero},
    {"steam_set_achievement", 1, kSteamNotInitMinusOne},
    {"steam_get_achievement", 1, kSteamNotInitMinusOne},
    {"steam_clear_achievement", 1, kSteamNotInitMinusOne},
    {"steam_set_stat_int", 2, kSteamNotInitMinusOne},
    {"steam_set_stat_float", 2, kSteamNotInitMinusOne},
    {"steam_set_stat_avg_rate", 3, kSteamNotInitMinusOne},
    {"steam_get_stat_int", 1, kSteamNotInitMinusOne},
    {"steam_get_stat_float", 1, kSteamNotInitMinusOne},
    {"steam_get_stat_avg_rate", 1, kSteamNotInitMinusOne},
    {"steam_reset_all_stats", 0, kSteamNotInitNone},
    {"steam_reset_all_stats_achievements", 0, kSteamNotInitNone},
    {"steam_stats_ready", 0, kSteamNotInitMinusOne},
    {"steam_create_leaderboard", 3, kSteamNotInitMinusOne},
    {"steam_upload_score", 2, kSteamNotInitMinusOne},
    {"steam_download_scores_around_user", 3, kSteamNotInitMinusOne},
    {"steam_download_scores", 3, kSteamNotInitMinusOne},
    {"steam_download_friends_scores", 1, kSteamNotInitMinusOne},
    {"steam_upload_score_buffer", 3, kSteamNotInitMinusOne},
    {"steam_upload_score_ext", 3, kSteamNotInitMinusOne},
    {"steam_upload_score_buffer_ext", 4, kSteamNotInitMinusOne},
    {"steam_get_app_id", 0, kSteamNotInitMinusOne},
    {"steam_get_user_account_id", 0, kSteamNotInitMinusOne},
    {"steam_ugc_download", 2, kSteamNotInitMinusOne},
    {"steam_ugc_create_item", 2, kSteamNotInitMinusOne},
    {"steam_ugc_start_item_update", 2, kSteamNotInitNone},
    {"steam_ugc_set_item_title", 2, kSteamNotInitMinusOne},
    {"steam_ugc_set_item_description", 2, kSteamNotInitMinusOne},
    {"steam_ugc_set_item_visibility", 2, kSteamNotInitMinusOne},
    {"steam_ugc_set_item_tags", 2, kSteamNotInitMinusOne},
    {"steam_ugc_set_item_content", 2, kSteamNotInitMinusOne},
    {"steam_ugc_set_item_preview", 2, kSteamNotInitMinusOne},
    {"steam_ugc_submit_item_update", 2, kSteamNotInitMinusOne},
    {"steam_ugc_get_item_update_progress", 1, kSteamNotInitMinusOne},
    {"steam_ugc_subscribe_item", 1, kSteamNotInitMinusOne},
    {"steam_ugc_unsubscribe_item", 1, kSteamNotInitMinusOne},
    {"steam_ugc_num_subscribed_items", 0, kSteamNotInitMinusOne},
    {"steam_ugc_get_subscribed_items", 1, kSteamNotInitMinusOne},
    {"steam_ugc_get_item_install_info", 2, kSteamNotInitMinusOne},
    {"steam_ugc_get_item_update_info", 2, kSteamNotInitMinusOne},
    {"steam_ugc_request_item_details", 2, kSteamNotInitMinusOne},
    {"steam_ugc_create_query_user", 4, kSteamNotInitInt64MinusOne},
    {"steam_ugc_create_query_user_ex", 7, kSteamNotInitInt64MinusOne},
    {"steam_ugc_create_query_all", 3, kSteamNotInitInt64MinusOne},
    {"steam_ugc_create_query_all_ex", 5, kSteamNotInitInt64MinusOne},
    {"steam_ugc_query_set_cloud_filename_filter", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_set_match_any_tag", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_set_search_text", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_set_ranked_by_trend_days", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_add_required_tag", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_add_excluded_tag", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_set_return_long_description", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_set_return_total_only", 2, kSteamNotInitMinusOne},
    {"steam_ugc_query_set_allow_cached_response", 2, kSteamNotInitMinusOne},
    {"steam_ugc_send_query", 1, kSteamNotInitMinusOne},
};

QKBuiltinRoutine Steam_RoutineFor(const SteamBuiltinRow& row) {
    switch (row.notInit) {
        case kSteamNotInitMinusOne: return F_SteamUnavailable<kSteamNotInitMinusOne>;
        case kSteamNotInitZero: return F_SteamUnavailable<kSteamNotInitZero>;
        case kSteamNotInitEmpty: return F_SteamUnavailable<kSteamNotInitEmpty>;
        case kSteamNotInitInt64MinusOne: return F_SteamUnavailable<kSteamNotInitInt64MinusOne>;
        case kSteamNotInitNone: break;
    }
    return F_SteamUnavailable<kSteamNotInitNone>;
}

}  // namespace

void Steam_RegisterBuiltins() {
    Steam_Init();
    for (const SteamBuiltinRow& row : kSteamBuiltinRows) {
        const bool isInitialisedQuery = std::string_view(row.name) == "steam_initialised";
        Function_Add(row.name, isInitialisedQuery ? F_steam_initialised : Steam_RoutineFor(row), row.argCount);
    }
}
