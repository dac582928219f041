// The miscellaneous area's registration: one block of builtins in a fixed order, which fixes
// their indices in the builtin table.

#include <iterator>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Alarm.h"
#include "Files/Function/Function_CallStack.h"
#include "Files/Function/Function_Clipboard.h"
#include "Files/Function/Function_Collector.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_Debug.h"
#include "Files/Function/Function_Event.h"
#include "Files/Function/Function_External.h"
#include "Files/Function/Function_GameSpeed.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Variable.h"

namespace {

struct MiscBuiltin {
    const char* name;
    QKBuiltinRoutine routine;
    int32_t argCount;  // -1: any number
};

constexpr MiscBuiltin kBeforeDates[] = {
    {"event_inherited", F_event_inherited, 0},
    {"event_perform", F_event_perform, 2},
    {"event_user", F_event_user, 1},
    {"event_perform_object", F_event_perform_object, 3},
    {"external_define", F_external_define, -1},
    {"external_call", F_external_call, -1},
    {"external_free", F_external_free, 1},
    {"window_handle", F_window_handle, 0},
    {"window_device", F_window_device, 0},
    {"show_debug_message", F_show_debug_message, 1},
    {"show_debug_overlay", F_show_debug_overlay, 1},
    {"debug_event", F_debug_event, 1},
    {"debug_get_callstack", F_debug_get_callstack, 0},
    {"gif_add_surface", F_gif_add_surface, 3},
    {"gif_save", F_gif_save, 2},
    {"gif_save_buffer", F_gif_save_buffer, 1},
    {"gif_open", F_gif_open, -1},
    {"alarm_set", F_alarm_set, 2},
    {"alarm_get", F_alarm_get, 1},
    {"variable_global_exists", F_variable_global_exists, 1},
    {"variable_global_get", F_variable_global_get, 1},
    {"variable_global_set", F_variable_global_set, 2},
    {"variable_instance_exists", F_variable_instance_exists, 2},
    {"variable_instance_get", F_variable_instance_get, 2},
    {"variable_instance_set", F_variable_instance_set, 3},
    {"variable_instance_get_names", F_variable_instance_get_names, 1},
    {"variable_instance_names_count", F_variable_instance_names_count, 1},
    // The struct forms share the instance forms' routines, except set_pre, set_post and remove.
    {"variable_struct_exists", F_variable_instance_exists, 2},
    {"variable_struct_get", F_variable_instance_get, 2},
    {"variable_struct_set", F_variable_instance_set, 3},
    {"variable_struct_set_pre", F_variable_struct_set_pre, 3},
    {"variable_struct_set_post", F_variable_struct_set_post, 3},
    {"variable_struct_get_names", F_variable_instance_get_names, 1},
    {"variable_struct_names_count", F_variable_instance_names_count, 1},
    {"variable_struct_remove", F_variable_struct_remove, 2},
    {"gc_collect", F_gc_collect, 0},
    {"gc_enable", F_gc_enable, 1},
    {"gc_is_enabled", F_gc_is_enabled, 0},
    {"gc_get_stats", F_gc_get_stats, 0},
    {"gc_target_frame_time", F_gc_target_frame_time, 1},
    // Registered with one argument; the routine reads none.
    {"gc_get_target_frame_time", F_gc_get_target_frame_time, 1},
    {"clipboard_has_text", F_clipboard_has_text, 0},
    {"clipboard_set_text", F_clipboard_set_text, 1},
    {"clipboard_get_text", F_clipboard_get_text, 0},
};

constexpr MiscBuiltin kAfterDates[] = {
    // Both registered with two arguments; game_get_speed reads one.
    {"game_set_speed", F_game_set_speed, 2},
    {"game_get_speed", F_game_get_speed, 2},
    {"extension_get_string", F_extension_get_string, 2},
};

void Register(const MiscBuiltin* builtins, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Function_Add(builtins[i].name, builtins[i].routine, builtins[i].argCount);
    }
}

}  // namespace

void Function_Misc_Init() {
    Register(kBeforeDates, std::size(kBeforeDates));
    Function_Date_Init();
    Register(kAfterDates, std::size(kAfterDates));
}
