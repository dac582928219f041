// The application surface: the surface whole frames are drawn into before it is put onto the
// window (letterboxed when the game keeps its aspect ratio), and the window size a room asks
// for. Its id and cached size live with the surface table (Surface_AppState); the switches and
// sizes here are the frame drawing's.
#pragma once

#include <cstdint>

struct AppSurfaceSwitches {
    bool enabled = true;        // application_surface_enable
    bool drawEnabled = true;    // application_surface_draw_enable
    bool usedThisFrame = false;
    bool wasEnabled = true;     // the enabled switch in the previous frame
    int32_t requestedWidth = -1;  // the size it is made at; -1: the screen's
    int32_t requestedHeight = -1;
    int32_t width = 0;  // the size the frame draws at (the screen's while it is off)
    int32_t height = 0;
};
AppSurfaceSwitches& AppSurface_Switches();
// A game start or restart: switches on, no surface (one left from a previous run is freed).
void AppSurface_Reset();

// Once per frame before anything draws: makes the surface when it is missing, applies a
// pending resize, or frees it when the switch is off. Sizes of the screen (back buffer).
void AppSurface_Upkeep(int32_t screenWidth, int32_t screenHeight);
// The application surface's id while it is in use this frame, else -1.
int32_t AppSurface_CurrentId();

// Draws the surface stretched over (x, y, w, h) in white, letterboxed when keepAspect is on;
// with resetStates the drawing states that would change it are off on the device meanwhile.
void Draw_AppSurface(int32_t surface, float x, float y, float w, float h, bool keepAspect, bool resetStates);

// The rectangle a w x h target shows an image of surfaceWidth x surfaceHeight in, keeping its
// aspect: the image as large as fits, centred.
struct AppSurfaceRect {
    float x, y, w, h;
};
AppSurfaceRect AppSurface_Letterbox(float x, float y, float w, float h, int32_t surfaceWidth, int32_t surfaceHeight);

// At room start: the size the room asks the drawing to be (the visible views' ports, at least
// 8 x 8, or the room itself), within the window's client area; the screen size follows.
void Window_ResizeForRoom();
// The application_surface variable and the room-start window size.
void AppSurface_InstallHooks();
