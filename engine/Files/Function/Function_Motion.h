// The motion, distance, path-following, motion-planning and geometry builtins of the game
// group. Coordinates, directions and speeds are read in single precision.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_move_random);
QK_BUILTIN(F_place_snapped);
QK_BUILTIN(F_move_snap);
QK_BUILTIN(F_move_towards_point);
QK_BUILTIN(F_move_contact_solid);
QK_BUILTIN(F_move_contact_all);
QK_BUILTIN(F_move_outside_solid);
QK_BUILTIN(F_move_outside_all);
QK_BUILTIN(F_move_bounce_solid);
QK_BUILTIN(F_move_bounce_all);
QK_BUILTIN(F_move_wrap);
QK_BUILTIN(F_motion_set);
QK_BUILTIN(F_motion_add);
QK_BUILTIN(F_distance_to_point);
QK_BUILTIN(F_distance_to_object);
QK_BUILTIN(F_path_start);
QK_BUILTIN(F_path_end);
QK_BUILTIN(F_mp_linear_step);
QK_BUILTIN(F_mp_linear_step_object);
QK_BUILTIN(F_mp_linear_path);
QK_BUILTIN(F_mp_linear_path_object);
QK_BUILTIN(F_mp_potential_settings);
QK_BUILTIN(F_mp_potential_step);
QK_BUILTIN(F_mp_potential_step_object);
QK_BUILTIN(F_mp_potential_path);
QK_BUILTIN(F_mp_potential_path_object);
QK_BUILTIN(F_mp_grid_create);
QK_BUILTIN(F_mp_grid_destroy);
QK_BUILTIN(F_mp_grid_clear_all);
QK_BUILTIN(F_mp_grid_clear_cell);
QK_BUILTIN(F_mp_grid_add_cell);
QK_BUILTIN(F_mp_grid_get_cell);
QK_BUILTIN(F_mp_grid_clear_rectangle);
QK_BUILTIN(F_mp_grid_add_rectangle);
QK_BUILTIN(F_mp_grid_add_instances);
QK_BUILTIN(F_mp_grid_path);
QK_BUILTIN(F_mp_grid_draw);
QK_BUILTIN(F_mp_grid_to_ds_grid);
QK_BUILTIN(F_point_in_rectangle);
QK_BUILTIN(F_point_in_triangle);
QK_BUILTIN(F_point_in_circle);
QK_BUILTIN(F_rectangle_in_rectangle);
QK_BUILTIN(F_rectangle_in_circle);
QK_BUILTIN(F_rectangle_in_triangle);
