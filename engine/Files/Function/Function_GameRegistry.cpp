// The game group's registration: one block of builtins in a fixed order, which fixes their
// indices in the builtin table.
//
// The collision builtins open the block; the motion, path, planning and geometry builtins
// close it.
#include <iterator>

#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Function/Function_Room.h"
#include "Files/Run/Run_GameSave.h"

namespace {

constexpr BuiltinTableEntry kGameBuiltins[] = {
    {"collision_point", F_collision_point, 5},
    {"collision_rectangle", F_collision_rectangle, 7},
    {"collision_circle", F_collision_circle, 6},
    {"collision_ellipse", F_collision_ellipse, 7},
    {"collision_line", F_collision_line, 7},
    {"collision_point_list", F_collision_point_list, 7},
    {"collision_rectangle_list", F_collision_rectangle_list, 9},
    {"collision_circle_list", F_collision_circle_list, 8},
    {"collision_ellipse_list", F_collision_ellipse_list, 9},
    {"collision_line_list", F_collision_line_list, 9},
    {"instance_position", F_instance_position, 3},
    {"instance_position_list", F_instance_position_list, 5},
    {"instance_place", F_instance_place, 3},
    {"instance_place_list", F_instance_place_list, 5},
    {"place_meeting", F_place_meeting, 3},
    {"place_free", F_place_free, 2},
    {"place_empty", F_place_empty, -1},
    {"position_empty", F_position_empty, 2},
    {"position_meeting", F_position_meeting, 3},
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
    {"game_save", F_game_save, 1},
    {"game_load", F_game_load, 1},
    {"game_save_buffer", F_game_save_buffer, 1},
    {"game_load_buffer", F_game_load_buffer, 1},
    {"transition_define", F_transition_define, 2},
    {"transition_exists", F_transition_exists, 1},
    {"sleep", F_sleep, 1},
    {"scheduler_resolution_set", F_scheduler_resolution_set, 1},
    {"scheduler_resolution_get", F_scheduler_resolution_get, 0},
    {"move_random", F_move_random, 2},
    {"place_snapped", F_place_snapped, 2},
    {"move_snap", F_move_snap, 2},
    {"move_towards_point", F_move_towards_point, 3},
    {"move_contact_solid", F_move_contact_solid, 2},
    {"move_contact_all", F_move_contact_all, 2},
    {"move_outside_solid", F_move_outside_solid, 2},
    {"move_outside_all", F_move_outside_all, 2},
    {"move_bounce_solid", F_move_bounce_solid, 1},
    {"move_bounce_all", F_move_bounce_all, 1},
    {"move_wrap", F_move_wrap, 3},
    {"motion_set", F_motion_set, 2},
    {"motion_add", F_motion_add, 2},
    {"distance_to_point", F_distance_to_point, 2},
    {"distance_to_object", F_distance_to_object, 1},
    {"path_start", F_path_start, 4},
    {"path_end", F_path_end, 0},
    {"mp_linear_step", F_mp_linear_step, 4},
    {"mp_linear_step_object", F_mp_linear_step_object, 4},
    {"mp_linear_path", F_mp_linear_path, 5},
    {"mp_linear_path_object", F_mp_linear_path_object, 5},
    {"mp_potential_settings", F_mp_potential_settings, 4},
    {"mp_potential_step", F_mp_potential_step, 4},
    {"mp_potential_step_object", F_mp_potential_step_object, 4},
    {"mp_potential_path", F_mp_potential_path, 6},
    {"mp_potential_path_object", F_mp_potential_path_object, 6},
    {"mp_grid_create", F_mp_grid_create, 6},
    {"mp_grid_destroy", F_mp_grid_destroy, 1},
    {"mp_grid_clear_all", F_mp_grid_clear_all, 1},
    {"mp_grid_clear_cell", F_mp_grid_clear_cell, 3},
    {"mp_grid_add_cell", F_mp_grid_add_cell, 3},
    {"mp_grid_get_cell", F_mp_grid_get_cell, 3},
    {"mp_grid_clear_rectangle", F_mp_grid_clear_rectangle, 5},
    {"mp_grid_add_rectangle", F_mp_grid_add_rectangle, 5},
    {"mp_grid_add_instances", F_mp_grid_add_instances, 3},
    {"mp_grid_path", F_mp_grid_path, 7},
    {"mp_grid_draw", F_mp_grid_draw, 1},
    {"mp_grid_to_ds_grid", F_mp_grid_to_ds_grid, 2},
    {"point_in_rectangle", F_point_in_rectangle, 6},
    {"point_in_triangle", F_point_in_triangle, 8},
    {"point_in_circle", F_point_in_circle, 5},
    {"rectangle_in_rectangle", F_rectangle_in_rectangle, 8},
    {"rectangle_in_circle", F_rectangle_in_circle, 7},
    {"rectangle_in_triangle", F_rectangle_in_triangle, 10},
};

static_assert(std::size(kGameBuiltins) == 99, "the game group's block has 99 builtins");

}  // namespace

void Function_Game_Init() {
    Function_AddTable(kGameBuiltins);
}
