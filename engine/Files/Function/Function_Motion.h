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
QK_BUILTIN(F_point_in_rectangle);
QK_BUILTIN(F_point_in_triangle);
QK_BUILTIN(F_point_in_circle);
QK_BUILTIN(F_rectangle_in_rectangle);
QK_BUILTIN(F_rectangle_in_circle);
QK_BUILTIN(F_rectangle_in_triangle);
