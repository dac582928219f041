#include "Files/Steam/Steam_Builtins.h"

#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Variable/Variable_GlobalConventions.h"

namespace {

// What a store builtin answers while the store platform is not initialised.
enum SteamNotInitValue {
    kSteamNotInitMinusOne,
    kSteamNotInitZero,
    kSteamNotInitEmpty,
    kSteamNotInitInt64MinusOne,
    kSteamNotInitNone
};

void Steam_SetNotInitValue(RValue* result, SteamNotInitValue value) {
    switch (value) {
        case kSteamNotInitMinusOne:
            Builtin_ReturnReal(result, -1);
            break;
        case kSteamNotInitZero:
            Builtin_ReturnReal(result, 0);
            break;
        case kSteamNotInitEmpty:
            RValue_SetString(result, "");
            break;
        case kSteamNotInitInt64MinusOne:
            Variable_SetInt64(result, -1);
            break;
        case kSteamNotInitNone:
            break;  // the dispatcher's preset stays
    }
}

// Every store builtin: the not-initialised value without touching the platform; else the
// operation with its arguments (missing ones read as undefined), or the failure value when
// the operation has no interface to call through.
template <SteamNotInitValue Value, SteamOperation Operation>
QK_BUILTIN(F_SteamBuiltin) {
    if (!Steam_IsInitialised()) {
        Steam_SetNotInitValue(result, Value);
        return;
    }
    CBuiltinArgs<8> arguments(argc, args);
    if (!Operation(result, arguments.Values())) Steam_SetNotInitValue(result, Value);
}

QK_BUILTIN(F_steam_initialised) {
    Builtin_ReturnReal(result, Steam_IsInitialised() ? 1 : 0);
}

// In registration order, which fixes the builtin indices.
const BuiltinTableEntry kSteamBuiltins[] = {
    {"steam_activate_overlay", F_SteamBuiltin<kSteamNotInitMinusOne, SteamOverlay_Activate>, 1},
    {"steam_is_overlay_enabled", F_SteamBuiltin<kSteamNotInitMinusOne, SteamOverlay_IsEnabled>, 0},
    {"steam_is_overlay_activated", F_SteamBuiltin<kSteamNotInitMinusOne, SteamOverlay_IsActivated>,
     0},
    {"steam_get_persona_name", F_SteamBuiltin<kSteamNotInitEmpty, SteamFriends_PersonaName>, 0},
    {"steam_initialised", F_steam_initialised, 0},
    {"steam_is_cloud_enabled_for_app",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_IsEnabledForApp>, 0},
    {"steam_is_cloud_enabled_for_account",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_IsEnabledForAccount>, 0},
    {"steam_file_persisted", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FilePersisted>, 1},
    {"steam_get_quota_total", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_QuotaTotal>, 0},
    {"steam_get_quota_free", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_QuotaFree>, 0},
    {"steam_file_write", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FileWrite>, 3},
    {"steam_file_write_file", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FileWriteFile>, 2},
    {"steam_file_read", F_SteamBuiltin<kSteamNotInitEmpty, SteamCloud_FileRead>, 1},
    {"steam_file_delete", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FileDelete>, 1},
    {"steam_file_exists", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FileExists>, 1},
    {"steam_file_size", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FileSize>, 1},
    {"steam_file_share", F_SteamBuiltin<kSteamNotInitMinusOne, SteamCloud_FileShare>, 1},
    {"steam_is_screenshot_requested",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamScreenshot_IsRequested>, 0},
    {"steam_send_screenshot", F_SteamBuiltin<kSteamNotInitMinusOne, SteamScreenshot_Send>, 3},
    {"steam_is_user_logged_on", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUser_IsLoggedOn>, 0},
    {"steam_get_user_steam_id", F_SteamBuiltin<kSteamNotInitInt64MinusOne, SteamUser_SteamId>, 0},
    {"steam_current_game_language", F_SteamBuiltin<kSteamNotInitEmpty, SteamApps_CurrentLanguage>,
     1},
    {"steam_available_languages", F_SteamBuiltin<kSteamNotInitEmpty, SteamApps_AvailableLanguages>,
     1},
    {"steam_activate_overlay_browser",
     F_SteamBuiltin<kSteamNotInitZero, SteamOverlay_ActivateBrowser>, 1},
    {"steam_activate_overlay_user", F_SteamBuiltin<kSteamNotInitZero, SteamOverlay_ActivateUser>,
     2},
    {"steam_activate_overlay_store", F_SteamBuiltin<kSteamNotInitZero, SteamOverlay_ActivateStore>,
     1},
    {"steam_get_user_persona_name", F_SteamBuiltin<kSteamNotInitZero, SteamFriends_UserPersonaName>,
     1},
    {"steam_set_achievement", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_SetAchievement>, 1},
    {"steam_get_achievement", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_GetAchievement>, 1},
    {"steam_clear_achievement", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_ClearAchievement>,
     1},
    {"steam_set_stat_int", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_SetStatInt>, 2},
    {"steam_set_stat_float", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_SetStatFloat>, 2},
    {"steam_set_stat_avg_rate", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_SetStatAvgRate>,
     3},
    {"steam_get_stat_int", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_GetStatInt>, 1},
    {"steam_get_stat_float", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_GetStatFloat>, 1},
    {"steam_get_stat_avg_rate", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_GetStatFloat>, 1},
    {"steam_reset_all_stats", F_SteamBuiltin<kSteamNotInitNone, SteamStats_ResetAll>, 0},
    {"steam_reset_all_stats_achievements",
     F_SteamBuiltin<kSteamNotInitNone, SteamStats_ResetAllWithAchievements>, 0},
    {"steam_stats_ready", F_SteamBuiltin<kSteamNotInitMinusOne, SteamStats_Ready>, 0},
    {"steam_create_leaderboard", F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_Create>, 3},
    {"steam_upload_score", F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_UploadScore>, 2},
    {"steam_download_scores_around_user",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_DownloadScoresAroundUser>, 3},
    {"steam_download_scores",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_DownloadScores>, 3},
    {"steam_download_friends_scores",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_DownloadFriendsScores>, 1},
    {"steam_upload_score_buffer",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_UploadScoreBuffer>, 3},
    {"steam_upload_score_ext",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_UploadScoreExt>, 3},
    {"steam_upload_score_buffer_ext",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamLeaderboard_UploadScoreBufferExt>, 4},
    {"steam_get_app_id", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUtils_AppId>, 0},
    {"steam_get_user_account_id", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUser_AccountId>, 0},
    {"steam_ugc_download", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_Download>, 2},
    {"steam_ugc_create_item", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_CreateItem>, 2},
    {"steam_ugc_start_item_update", F_SteamBuiltin<kSteamNotInitNone, SteamUGC_StartItemUpdate>, 2},
    {"steam_ugc_set_item_title", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SetItemTitle>, 2},
    {"steam_ugc_set_item_description",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SetItemDescription>, 2},
    {"steam_ugc_set_item_visibility",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SetItemVisibility>, 2},
    {"steam_ugc_set_item_tags", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SetItemTags>, 2},
    {"steam_ugc_set_item_content", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SetItemContent>,
     2},
    {"steam_ugc_set_item_preview", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SetItemPreview>,
     2},
    {"steam_ugc_submit_item_update",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SubmitItemUpdate>, 2},
    {"steam_ugc_get_item_update_progress",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_GetItemUpdateProgress>, 1},
    {"steam_ugc_subscribe_item", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SubscribeItem>, 1},
    {"steam_ugc_unsubscribe_item", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_UnsubscribeItem>,
     1},
    {"steam_ugc_num_subscribed_items",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_NumSubscribedItems>, 0},
    {"steam_ugc_get_subscribed_items",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_GetSubscribedItems>, 1},
    {"steam_ugc_get_item_install_info",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_GetItemInstallInfo>, 2},
    {"steam_ugc_get_item_update_info",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_GetItemUpdateInfo>, 2},
    {"steam_ugc_request_item_details",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_RequestItemDetails>, 2},
    {"steam_ugc_create_query_user",
     F_SteamBuiltin<kSteamNotInitInt64MinusOne, SteamUGC_CreateQueryUser>, 4},
    {"steam_ugc_create_query_user_ex",
     F_SteamBuiltin<kSteamNotInitInt64MinusOne, SteamUGC_CreateQueryUserEx>, 7},
    {"steam_ugc_create_query_all",
     F_SteamBuiltin<kSteamNotInitInt64MinusOne, SteamUGC_CreateQueryAll>, 3},
    {"steam_ugc_create_query_all_ex",
     F_SteamBuiltin<kSteamNotInitInt64MinusOne, SteamUGC_CreateQueryAllEx>, 5},
    {"steam_ugc_query_set_cloud_filename_filter",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetCloudFileNameFilter>, 2},
    {"steam_ugc_query_set_match_any_tag",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetMatchAnyTag>, 2},
    {"steam_ugc_query_set_search_text",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetSearchText>, 2},
    {"steam_ugc_query_set_ranked_by_trend_days",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetRankedByTrendDays>, 2},
    {"steam_ugc_query_add_required_tag",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QueryAddRequiredTag>, 2},
    {"steam_ugc_query_add_excluded_tag",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QueryAddExcludedTag>, 2},
    {"steam_ugc_query_set_return_long_description",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetReturnLongDescription>, 2},
    {"steam_ugc_query_set_return_total_only",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetReturnTotalOnly>, 2},
    {"steam_ugc_query_set_allow_cached_response",
     F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_QuerySetAllowCachedResponse>, 2},
    {"steam_ugc_send_query", F_SteamBuiltin<kSteamNotInitMinusOne, SteamUGC_SendQuery>, 1},
};

}  // namespace

void Steam_RegisterBuiltins() {
    Steam_Init();
    Function_AddTable(kSteamBuiltins);
}
