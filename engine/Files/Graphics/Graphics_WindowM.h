// The operations behind the window builtins: position, size, full screen, cursor, caption,
// colour and size limits of the main window, the mouse in window and room coordinates, and the
// list of monitors a rectangle touches. The state itself is the main window's (Win32_Window).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Window.h"

int32_t Window_GetX();
int32_t Window_GetY();
// The client area's size; 0 (and "GetClientRect failed (%d)\n" on the debug console) when it
// cannot be read.
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();

// Unless full screen: the window, keeping its size, to the middle of its display.
void Window_Center();
// Unless full screen: the window moved so that its client area starts at (x, y).
void Window_SetPosition(int32_t x, int32_t y);
// Both sizes positive: the requested client size; a different size asks for a display change
// within ten frames (a change already due next frame stays due).
void Window_SetSize(int32_t width, int32_t height);
// Position, then size, then the window-rectangle flag.
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
bool Window_GetFullscreen();

// Stores the cursor constant and selects its cursor (shown at once when the game's options
// show the cursor); a constant without a cursor is only stored.
void Window_SetCursor(int32_t constant);
int32_t Window_GetCursor();

// The caption, also the title of the engine's dialogs; an empty text for none.
void Window_SetCaption(const char* caption);
std::string Window_GetCaption();

void Window_SetMinWidth(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxHeight(int32_t value);

// Device 0's mouse in window coordinates, and moving the system cursor there while the game
// window is active.
int32_t Window_GetMouseX();
int32_t Window_GetMouseY();
void Window_SetMousePos(int32_t x, int32_t y);

// What the conversions between window and room know now: the client area, the back buffer and
// the surface the room is drawn to, and the game's keep-aspect switch.
WindowGeometry Window_CurrentGeometry();
// A device's (0-9, others give 0) mouse in room coordinates: through the views drawn to the
// window when a room is current, else the window position.
int32_t Window_GetMouseRoomX(int32_t device);
int32_t Window_GetMouseRoomY(int32_t device);
// Device 0's mouse through one view; the window position when the view converts nothing.
int32_t Window_GetViewMouseX(int32_t view);
int32_t Window_GetViewMouseY(int32_t view);

// Per monitor, in the system's order: the part of the rectangle on it (left, top, right,
// bottom; zeros when it does not reach it), then the monitor's desktop rectangle.
std::vector<double> Display_GetVisibleRects(double x1, double y1, double x2, double y2);

// mouse_x and mouse_y read device 0 through Window_GetMouseRoomX/Y from now on.
void Window_InstallMouseSources();
