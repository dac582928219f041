// The builtins of game consoles, console online services, the store-application shell and video
// playback. This desktop build serves none of them: they exist so that game code naming them
// links and runs, and every one answers -1 without reading its arguments, writing to the debug
// console or changing any state.
#pragma once

#include "Files/Function/Function_Args.h"

// The routine of every console builtin: the number -1.
QK_BUILTIN(Stub_Unsupported);

// Registers the console builtins in their fixed order.
void ConsoleStubs_Register();
