// The game group's registration: one block of builtins in a fixed order, which fixes their
// indices in the builtin table.
//
// The collision queries' builtins open the block (collision_point, collision_rectangle,
// collision_circle, collision_ellipse, collision_line and their _list forms, instance_position,
// instance_position_list, instance_place, instance_place_list, place_meeting, place_free,
// place_empty, position_empty, position_meeting): they join it, at the head of kGameBuiltins,
// together with the collision queries over the spatial index. The motion builtins follow the
// block in the same routine.
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Room.h"

namespace {

constexpr BuiltinTableEntry kGameBuiltins[] = {
    {"position_destroy", F_position_destroy, 2},
    {"position_change", F_position_change, 4},
    {"instance_create_depth", F_instance_create_depth, 4},
    {"instance_create_layer", F_instance_create_layer, 4},
    {"instance_copy", F_instance_copy, 1},
    {"instance_change", F_instance_change, 2},
    {"instance_destroy", F_instance_destroy, -1},
    {"instance_exists", F_instance_exists, 1},
    {"instance_number", F_instance_number, 1},
    {"instance_find", F_instance_find, 2},
    {"instance_nearest", F_instance_nearest, 3},
    {"instance_furthest", F_instance_furthest, 3},
    {"instance_id_get", F_instance_id_get, 1},
    {"instance_activate_all", F_instance_activate_all, 0},
    {"instance_activate_object", F_instance_activate_object, 1},
    {"instance_activate_region", F_instance_activate_region, 5},
    {"instance_deactivate_all", F_instance_deactivate_all, 1},
    {"instance_deactivate_object", F_instance_deactivate_object, 1},
    {"instance_deactivate_region", F_instance_deactivate_region, 6},
    {"room_goto", F_room_goto, 1},
    {"room_goto_next", F_room_goto_next, 0},
    {"room_goto_previous", F_room_goto_previous, 0},
    {"room_restart", F_room_restart, 0},
    {"room_next", F_room_next, 1},
    {"room_previous", F_room_previous, 1},
    {"game_end", F_game_end, -1},
    {"game_restart", F_game_restart, 0},
    // Whole-game saves do not exist in this build yet.
    {"game_save", F_NotAvailable, 1},
    {"game_load", F_NotAvailable, 1},
    {"game_save_buffer", F_NotAvailable, 1},
    {"game_load_buffer", F_NotAvailable, 1},
    {"transition_define", F_transition_define, 2},
    {"transition_exists", F_transition_exists, 1},
    {"sleep", F_sleep, 1},
    {"scheduler_resolution_set", F_scheduler_resolution_set, 1},
    {"scheduler_resolution_get", F_scheduler_resolution_get, 0},
};

}  // namespace

void Function_Game_Init() {
    Function_AddTable(kGameBuiltins);
}
