// The collision builtins: thin readers of their arguments over the collision queries. An
// instance is returned as its id, no instance as noone (-4).
//
// The _list forms take a ds_list and an ordered flag after the query's own arguments: they
// append the ids found to the list (nearest first when ordered) and return how many there were.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_collision_point);
QK_BUILTIN(F_collision_rectangle);
QK_BUILTIN(F_collision_circle);
QK_BUILTIN(F_collision_ellipse);
QK_BUILTIN(F_collision_line);
QK_BUILTIN(F_collision_point_list);
QK_BUILTIN(F_collision_rectangle_list);
QK_BUILTIN(F_collision_circle_list);
QK_BUILTIN(F_collision_ellipse_list);
QK_BUILTIN(F_collision_line_list);
QK_BUILTIN(F_instance_position_list);
QK_BUILTIN(F_instance_place_list);
QK_BUILTIN(F_instance_position);
QK_BUILTIN(F_instance_place);
QK_BUILTIN(F_place_meeting);
QK_BUILTIN(F_place_free);
QK_BUILTIN(F_place_empty);
QK_BUILTIN(F_position_empty);
QK_BUILTIN(F_position_meeting);
