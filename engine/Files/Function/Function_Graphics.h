// The graphics builtin table: sprite, text and shape drawing, the draw state, surfaces, display
// and window, information, texture and colour builtins, and the skeleton builtins, registered
// by one routine in table order.
#pragma once

void Graphics_RegisterBuiltins();
