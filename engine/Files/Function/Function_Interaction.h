// The interaction builtins: the mouse buttons of the input state, the keyboard as the system
// sees it, synthesised keys, the on-screen keyboard and show_error.
#pragma once

#include <cstdint>

enum class MouseCheckKind { Down, Pressed, Released };

// A mouse-button test of a device: button 0 (none) is true when no button 1-5 passes, -1 (any)
// when one does, 1-5 that button; any other button is false.
bool Interaction_MouseCheck(int32_t button, int32_t device, MouseCheckKind kind);

// Registers the group's builtins in their fixed order; the on-screen keyboard's four only for
// games of the newer data format.
void Function_Interaction_Init();
