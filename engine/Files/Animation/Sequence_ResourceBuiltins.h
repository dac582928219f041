// The sequence and animation-curve builtins of the resource area that work on sequence and
// curve indices and track ids: reading and setting a sequence's settings, listing its tracks
// and objects, reading a track's keyframes as maps, and destroying and testing sequences and
// curves.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_sequence_length);
QK_BUILTIN(F_sequence_fps);
QK_BUILTIN(F_sequence_loopmode);
QK_BUILTIN(F_sequence_name);
QK_BUILTIN(F_sequence_get_length);
QK_BUILTIN(F_sequence_get_fps);
QK_BUILTIN(F_sequence_get_loopmode);
QK_BUILTIN(F_sequence_get_name);
QK_BUILTIN(F_sequence_get_tracks);
QK_BUILTIN(F_sequence_get_objects);
QK_BUILTIN(F_sequence_track_get_name);
QK_BUILTIN(F_sequence_track_get_type);
QK_BUILTIN(F_sequence_track_get_animcurves);
QK_BUILTIN(F_sequence_track_get_numkeyframes);
QK_BUILTIN(F_sequence_track_get_keyframe);
QK_BUILTIN(F_sequence_track_get_tracks);
QK_BUILTIN(F_sequence_destroy);
QK_BUILTIN(F_sequence_exists);
QK_BUILTIN(F_animcurve_destroy);
QK_BUILTIN(F_animcurve_exists);
QK_BUILTIN(F_animcurve_get_channel_index);
