// The collision builtins: thin readers of their arguments over the collision queries. An
// instance is returned as its id, no instance as noone (-4).
//
// The _list forms fill a ds_list; lists do not exist in this build yet, so those builtins are
// registered under their names and raise "not available in this build".
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_collision_point);
QK_BUILTIN(F_collision_rectangle);
QK_BUILTIN(F_collision_circle);
QK_BUILTIN(F_collision_ellipse);
QK_BUILTIN(F_collision_line);
QK_BUILTIN(F_instance_position);
QK_BUILTIN(F_instance_place);
QK_BUILTIN(F_place_meeting);
QK_BUILTIN(F_place_free);
QK_BUILTIN(F_place_empty);
QK_BUILTIN(F_position_empty);
QK_BUILTIN(F_position_meeting);
