// Between the window and the game: the table of the views drawn in the last frame, the
// conversions between window pixels and room coordinates through them, the rectangle the
// application surface is drawn into, and the colour helpers (HSV, blending) of the drawing
// builtins.
//
// The sizes the conversions need (client, back buffer, application surface and its scale
// towards the view ports) belong to the renderer; it hands them over as a WindowGeometry.
#pragma once

#include <cstdint>

constexpr int32_t VIEW_TABLE_SIZE = 32;

struct ViewTableEntry {
    bool active = false;
    float viewX = 0.0f, viewY = 0.0f, viewWidth = 0.0f, viewHeight = 0.0f;  // room rectangle
    float portX = 0.0f, portY = 0.0f, portWidth = 0.0f, portHeight = 0.0f;  // window rectangle
    float angle = 0.0f;  // degrees
    int32_t flag = 0;
    int32_t camera = -1;
};

// Marks entry `index` (0..31) active with these values; others are ignored.
void ViewTable_Set(int32_t index, float portX, float portY, float portWidth, float portHeight,
                   float viewX, float viewY, float viewWidth, float viewHeight, float angle,
                   int32_t flag, int32_t camera);
void ViewTable_Clear(int32_t index);
// Every entry inactive (start-up).
void ViewTable_Reset();
const ViewTableEntry* ViewTable_Get(int32_t index);
int32_t ViewTable_ActiveCount();

// What the renderer knows about the window and the application surface.
struct WindowGeometry {
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t backBufferWidth = 0, backBufferHeight = 0;
    int32_t surfaceWidth = 0, surfaceHeight = 0;
    float scaleX = 1.0f, scaleY = 1.0f;  // the surface towards the view ports
    bool keepAspect = false;
    bool surfaceDrawn = true;  // the application surface is drawn to the window
};

struct WindowRect {
    int32_t left, top, right, bottom;
};
// The window area the application surface is drawn into: the whole client area, or with
// keep-aspect the largest centred rectangle of the surface's proportions.
WindowRect GR_GetAppSurfaceDrawRect(const WindowGeometry& geometry);

struct RoomPoint {
    int32_t x, y;
};
// A window point through view v of the table (nothing, false, unless the entry is active with
// a port of some size and the sizes allow the conversion).
bool Window_ScreenToRoomInView(const WindowGeometry& geometry, int32_t view, int32_t x, int32_t y,
                               RoomPoint& out);
// A room point to the window through view v; the outputs start as the rounded room point.
RoomPoint Window_RoomToScreenInView(int32_t view, float x, float y);
// A window point to the room: through the views drawn to the window (31 down to 0, the first
// whose area holds the point, else the last tried), or scaled to the room without such views.
RoomPoint Window_ScreenToRoom(const WindowGeometry& geometry, int32_t x, int32_t y);
// The first such view, 31 down to 0, that holds the point; -1 for none.
int32_t Window_GetViewAt(const WindowGeometry& geometry, int32_t x, int32_t y);

// The window cursor a cursor constant shows: 0 arrow, 1 none, 2 cross, 3 text beam, 4-7 the
// size cursors (ne-sw, n-s, nw-se, w-e), 8 up arrow, 9 wait, 10 hand, 11 no, 12 application
// starting, 13 help, 14 size all; -1 for a constant that selects none.
int32_t Window_CursorForConstant(int32_t constant);

// Colours: 24-bit, red in the low byte.
struct HSVColour {
    float h, s, v;  // each 0..255
};
HSVColour Colour_ToHSV(uint32_t colour);
HSVColour HSV_Make(float h, float s, float v);
uint32_t Colour_FromHSV(const HSVColour& hsv);
// Each channel of a x (1 - amount) + b x amount, rounded to nearest with halves to even.
uint32_t Colour_Blend(uint32_t a, uint32_t b, float amount);
