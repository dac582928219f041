// The sequence and animation-curve builtins that hand objects to game code: making and finding
// sequences and curves, making tracks, keyframes, keys, channels and points, and evaluating a
// curve channel.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_sequence_create);
QK_BUILTIN(F_sequence_get);
QK_BUILTIN(F_sequence_track_new);
QK_BUILTIN(F_sequence_keyframe_new);
QK_BUILTIN(F_sequence_keyframedata_new);
QK_BUILTIN(F_animcurve_create);
QK_BUILTIN(F_animcurve_get);
QK_BUILTIN(F_animcurve_get_channel);
QK_BUILTIN(F_animcurve_channel_evaluate);
QK_BUILTIN(F_animcurve_channel_new);
QK_BUILTIN(F_animcurve_point_new);
QK_BUILTIN(F_sequence_instance_override_object);
