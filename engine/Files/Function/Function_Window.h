// The window builtins of the graphics group.
#pragma once

#include <span>

#include "Files/Function/Function_Args.h"

// Their rows of the graphics table, in table order.
std::span<const BuiltinTableEntry> Window_BuiltinRows();
