// The window builtins of the graphics group.
#pragma once

// Registers the window builtins in their order.
void Window_RegisterBuiltins();
