// The Windows 8 and UWP shell builtins and the push-notification builtins: this desktop build
// has none of these services, so they answer fixed values and say so on the debug output.
#include <iterator>

#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/Support/Support_Console.h"

namespace {

QK_BUILTIN(F_win8_not_supported) {
    Builtin_ReturnReal(result, 0.0);
    Console_Debug().Output("Windows8 functionality not supported\n");
}

QK_BUILTIN(F_uwp_not_supported) {
    Builtin_ReturnReal(result, 0.0);
    Console_Debug().Output("Windows UWP functionality not supported\n");
}

QK_BUILTIN(F_push_local_notification) {
    Builtin_ReturnReal(result, 0.0);
    Console_Debug().Output("Push notification functionality not supported on this platform\n");
}

QK_BUILTIN(F_push_answer_none) { Builtin_ReturnReal(result, -1.0); }

const BuiltinTableEntry kLiveTileBuiltins[] = {
    {"win8_livetile_tile_notification", F_win8_not_supported, 4},
    {"win8_livetile_tile_clear", F_win8_not_supported, 0},
    {"win8_livetile_badge_notification", F_win8_not_supported, 1},
    {"win8_livetile_badge_clear", F_win8_not_supported, 0},
    {"win8_livetile_queue_enable", F_win8_not_supported, 1},
    {"win8_appbar_enable", F_win8_not_supported, 1},
    {"win8_appbar_add_element", F_win8_not_supported, 6},
    {"win8_appbar_remove_element", F_win8_not_supported, 1},
    {"win8_share_image", F_win8_not_supported, 3},
    {"win8_share_screenshot", F_win8_not_supported, 2},
    {"win8_share_file", F_win8_not_supported, 3},
    {"win8_share_url", F_win8_not_supported, 3},
    {"win8_share_text", F_win8_not_supported, 3},
    {"win8_settingscharm_add_entry", F_win8_not_supported, 2},
    {"win8_settingscharm_add_html_entry", F_win8_not_supported, 3},
    {"win8_settingscharm_add_xaml_entry", F_win8_not_supported, 4},
    {"win8_settingscharm_set_xaml_property", F_win8_not_supported, 4},
    {"win8_settingscharm_get_xaml_property", F_win8_not_supported, 3},
    {"win8_settingscharm_remove_entry", F_win8_not_supported, 1},
    {"win8_search_enable", F_win8_not_supported, 1},
    {"win8_search_disable", F_win8_not_supported, 0},
    {"win8_search_add_suggestions", F_win8_not_supported, 1},
    {"win8_device_touchscreen_available", F_win8_not_supported, 0},
    {"win8_secondarytile_pin", F_win8_not_supported, 8},
    {"win8_secondarytile_delete", F_win8_not_supported, 1},
    {"win8_secondarytile_badge_notification", F_win8_not_supported, 2},
    {"win8_livetile_notification_begin", F_win8_not_supported, 1},
    {"win8_livetile_notification_secondary_begin", F_win8_not_supported, 2},
    {"win8_livetile_notification_expiry", F_win8_not_supported, 1},
    {"win8_livetile_notification_tag", F_win8_not_supported, 1},
    {"win8_livetile_notification_text_add", F_win8_not_supported, 1},
    {"win8_livetile_notification_image_add", F_win8_not_supported, 1},
    {"win8_livetile_notification_end", F_win8_not_supported, 0},
    {"uwp_livetile_tile_clear", F_uwp_not_supported, 0},
    {"uwp_livetile_badge_notification", F_uwp_not_supported, 1},
    {"uwp_livetile_badge_clear", F_uwp_not_supported, 0},
    {"uwp_livetile_queue_enable", F_uwp_not_supported, 1},
    {"uwp_secondarytile_pin", F_uwp_not_supported, 8},
    {"uwp_secondarytile_delete", F_uwp_not_supported, 1},
    {"uwp_secondarytile_badge_notification", F_uwp_not_supported, 2},
    {"uwp_secondarytile_tile_clear", F_uwp_not_supported, 1},
    {"uwp_secondarytile_badge_clear", F_uwp_not_supported, 1},
    {"uwp_livetile_notification_begin", F_uwp_not_supported, 1},
    {"uwp_livetile_notification_secondary_begin", F_uwp_not_supported, 2},
    {"uwp_livetile_notification_expiry", F_uwp_not_supported, 1},
    {"uwp_livetile_notification_tag", F_uwp_not_supported, 1},
    {"uwp_livetile_notification_text_add", F_uwp_not_supported, 1},
    {"uwp_livetile_notification_image_add", F_uwp_not_supported, 1},
    {"uwp_livetile_notification_end", F_uwp_not_supported, 0},
    {"uwp_livetile_notification_template_add", F_uwp_not_supported, 1},
    {"uwp_appbar_enable", F_uwp_not_supported, 1},
    {"uwp_appbar_add_element", F_uwp_not_supported, 7},
    {"uwp_appbar_remove_element", F_uwp_not_supported, 1},
    {"uwp_device_touchscreen_available", F_uwp_not_supported, 0},
};

const BuiltinTableEntry kPushBuiltins[] = {
    {"push_local_notification", F_push_local_notification, 4},
    {"push_get_first_local_notification", F_push_answer_none, 1},
    {"push_get_next_local_notification", F_push_answer_none, 1},
    {"push_cancel_local_notification", F_push_answer_none, 1},
    {"push_get_application_badge_number", F_push_answer_none, 0},
    {"push_set_application_badge_number", F_push_answer_none, 1},
};

}  // namespace

void LiveTiles_Register() { Function_AddTable(kLiveTileBuiltins); }

void PushFunctions_Register() {
    Console_Startup().Output("InitPushFunctions...");
    Function_AddTable(kPushBuiltins);
}
