// Surfaces: off-screen render targets game code creates, draws into, draws onto the screen,
// reads back and frees by an integer id. Each surface is a render-target texture of the texture
// table. Four render-target slots say where drawing goes (-1: the frame's own target); the
// surface stack that surface_set_target pushes and surface_reset_target pops saves the
// viewport, the view area, the camera matrices, the no-culling flag and the four slots.
//
// Ids come from a counter that never rewinds; 0xFEEEDEAD is the application-surface id while
// there is no application surface. A surface in a slot or a saved level is in use and can be
// neither freed nor resized.
#pragma once

#include <cstdint>
#include <vector>

// The application-surface id while there is none.
constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);
// Levels of the surface stack.
constexpr int32_t kSurfaceStackLevels = 17;
// Render-target slots.
constexpr int32_t kSurfaceSlots = 4;

struct SurfaceRecord {
    int32_t id = -1;
    int32_t texture = -1;  // texture-table id, -1 while the surface has none
    int32_t width = 0;
    int32_t height = 0;
};

// The application surface as the surface table and the frame drawing share it.
struct ApplicationSurfaceState {
    int32_t id = kNoApplicationSurface;
    int32_t cachedWidth = -1;  // answers the size queries for the application-surface id
    int32_t cachedHeight = -1;
    int32_t pendingWidth = -1;  // written by surface_resize, consumed before the next frame draws
    int32_t pendingHeight = -1;
    bool pending = false;
};
ApplicationSurfaceState& Surface_AppState();
// A game start or restart: no application surface, no cached or pending size.
void Surface_ResetAppState();

// With id < 0 a new id; with id >= 0 the existing record gets a new texture (-1 when it has
// none). On failure the record is removed; -1.
int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id);
bool GR_Surface_Exists(int32_t id);
SurfaceRecord* GR_Surface_Get(int32_t id);
int32_t GR_Surface_GetWidth(int32_t id);
int32_t GR_Surface_GetHeight(int32_t id);
int32_t GR_Surface_GetTexture(int32_t id);
// Releases the texture, keeping the record (size 0 x 0); false without a record.
bool GR_Surface_FreeTexture(int32_t id);
// Releases texture and record; the application surface only when forced.
void GR_Surface_Free(int32_t id, bool force);
// Same id, new texture; false (with the in-use error) while the surface is on the stack.
bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height);
// Frees every surface with its texture (display reset, device rebuild or shutdown): every id
// becomes invalid and there is no application surface any more.
void GR_Surface_FreeAll();
// At start-up: forgets every record, the stack and the application surface without touching
// textures (the texture table is forgotten alongside).
void GR_Surface_Forget();
// The id is in a slot or in a slot saved by a stack level.
bool GR_Surface_InStack(int32_t id);
// The depth-buffer switch of surfaces created afterwards.
void GR_Surface_SetDepthEnabled(bool enabled);
bool GR_Surface_GetDepthEnabled();

// Slot 0 pushes a stack level; slots 1-3 change the slot alone.
bool GR_Surface_SetTarget(int32_t slot, int32_t id);
bool Surface_SetTargetDirect(int32_t id);
// Pops a level, restoring slots, viewport and view where the slots changed.
bool Surface_ResetTargetDirect();
int32_t GR_Surface_GetTarget();
int32_t GR_Surface_GetTargetExt(int32_t slot);
int32_t GR_Surface_StackDepth();
// Empties the stack and the slots without touching the device (game start, device gone).
void GR_Surface_ForgetStack();

// Drawing a surface's texture with the origin (0, 0); false when the id has no record.
// Angles in degrees, colours 0xBBGGRR, alpha 0-1.
bool GR_Surface_Draw(int32_t id, float x, float y);
bool GR_Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                        float alpha);
bool GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
bool GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, uint32_t colour, float alpha);
bool GR_Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                            float alpha);
bool GR_Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool htile, bool vtile,
                          float left, float top, float width, float height, uint32_t colour, float alpha);

// Pixels read back from a surface: rows from the top, bytes red, green, blue, alpha.
struct SurfacePixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};
// The rectangle of the surface; what lies outside the texture stays transparent black (with a
// debug-console line). False without a device, a record or a device texture, and for sizes
// that are not positive or too large to hold.
bool GR_Surface_GrabPixels(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, SurfacePixels& out);
