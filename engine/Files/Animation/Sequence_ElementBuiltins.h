// The sequence element builtins (layer_sequence_*, sequence_instance_exists): creating and
// removing sequence elements, placing them, and steering the sequence instance they play.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_layer_sequence_create);
QK_BUILTIN(F_layer_sequence_destroy);
QK_BUILTIN(F_layer_sequence_exists);
QK_BUILTIN(F_sequence_instance_exists);
QK_BUILTIN(F_layer_sequence_x);
QK_BUILTIN(F_layer_sequence_y);
QK_BUILTIN(F_layer_sequence_angle);
QK_BUILTIN(F_layer_sequence_xscale);
QK_BUILTIN(F_layer_sequence_yscale);
QK_BUILTIN(F_layer_sequence_headpos);
QK_BUILTIN(F_layer_sequence_headdir);
QK_BUILTIN(F_layer_sequence_pause);
QK_BUILTIN(F_layer_sequence_play);
QK_BUILTIN(F_layer_sequence_speedscale);
QK_BUILTIN(F_layer_sequence_get_x);
QK_BUILTIN(F_layer_sequence_get_y);
QK_BUILTIN(F_layer_sequence_get_angle);
QK_BUILTIN(F_layer_sequence_get_xscale);
QK_BUILTIN(F_layer_sequence_get_yscale);
QK_BUILTIN(F_layer_sequence_get_headpos);
QK_BUILTIN(F_layer_sequence_get_headdir);
QK_BUILTIN(F_layer_sequence_get_sequence);
QK_BUILTIN(F_layer_sequence_get_instance);
QK_BUILTIN(F_layer_sequence_is_paused);
QK_BUILTIN(F_layer_sequence_is_finished);
QK_BUILTIN(F_layer_sequence_get_speedscale);
QK_BUILTIN(F_layer_sequence_get_length);
