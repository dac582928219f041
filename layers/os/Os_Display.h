// The displays (monitors) of the desktop, in the system's order; display 0 is the primary.
#pragma once

#include "layers/os/Os_Window.h"

int Os_GetDisplayCount();
// The display's desktop rectangle; false for an unknown display.
bool Os_GetDisplayBounds(int display, OsRect& out);
// The part of the desktop rectangle that panels and docks leave free.
bool Os_GetDisplayUsableBounds(int display, OsRect& out);
// The refresh rate in Hz, 0 when the system does not say.
int Os_GetDisplayRefreshRate(int display);
// Logical pixels per inch; false when the system does not say.
bool Os_GetDisplayDpi(int display, float& horizontal, float& vertical);
// The display a window mostly lies on (0 when unknown).
int Os_GetWindowDisplay(OsWindow* window);
