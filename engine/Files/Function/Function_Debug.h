// Debug builtins: writing to the debug console, the debug overlay switch and the debug_event
// commands, with the debug switches they set.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_show_debug_message);
QK_BUILTIN(F_show_debug_overlay);
QK_BUILTIN(F_debug_event);

// show_debug_message for compiled code.
void Debug_ShowMessageDirect(const RValue* value);

// Switches set by debug_event, off at start: the bytecode interpreter's variable instructions
// ignore bad references, and the error dialog breaks into a debugger before it opens.
bool Debug_IgnoreBadReferences();
bool Debug_BreakOnError();
// Back to the start values (a new run).
void Debug_ResetSwitches();
