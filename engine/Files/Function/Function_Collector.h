// Collector builtins: requesting a collection, switching automatic collection, the statistics
// of the last collection and the collector's time budget per frame.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_gc_collect);
QK_BUILTIN(F_gc_enable);
QK_BUILTIN(F_gc_is_enabled);
QK_BUILTIN(F_gc_get_stats);
QK_BUILTIN(F_gc_target_frame_time);
QK_BUILTIN(F_gc_get_target_frame_time);
