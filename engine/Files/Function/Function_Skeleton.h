// The skeleton builtins: animations, skins, attachments, bones, slots and bounds of the calling
// instance's skeleton state, the name lists of a skeletal sprite, and skeleton drawing.
#pragma once

#include <span>

#include "Files/Function/Function_Args.h"

// The rows of the graphics table, in table order.
std::span<const BuiltinTableEntry> Skeleton_BuiltinRows();
