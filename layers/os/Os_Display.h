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

// A display mode; in a request, fields not above 0 are left to the display.
struct OsDisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int bitsPerPixel = 0;
};
// The mode the display shows now; false when the system does not say.
bool Os_GetCurrentDisplayMode(int display, OsDisplayMode& out);
// True when the display offers a mode matching every requested field.
bool Os_HasDisplayMode(int display, const OsDisplayMode& wanted);
// Chooses the display's first mode matching every requested field as the one the window takes
// in exclusive full screen; false when the display has none.
bool Os_SetWindowDisplayMode(OsWindow* window, const OsDisplayMode& wanted);
