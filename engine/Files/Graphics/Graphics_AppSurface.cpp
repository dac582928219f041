#include "Files/Graphics/Graphics_AppSurface.h"

#include <algorithm>

#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Variable/Variable_GlobalState.h"

namespace {

// The smallest window a room with views asks for.
constexpr int32_t kAppSurfaceMinimumViewWindow = 8;

// The render states that must not touch the application surface on its way to the window:
// culling, depth test, lighting, fog, blending, alpha test, stencil.
constexpr int32_t kAppSurfaceResetStates[] = {RS_CULLMODE,   RS_ZENABLE,           RS_LIGHTING,       RS_FOGENABLE,
                                              RS_ALPHABLENDENABLE, RS_ALPHATESTENABLE, RS_STENCILENABLE};

bool AppSurfaceExists() {
    const int32_t id = Surface_AppState().id;
    return id >= 0 && id != kNoApplicationSurface && GR_Surface_Exists(id);
}

void AppSurfaceMake(int32_t width, int32_t height) {
    ApplicationSurfaceState& app = Surface_AppState();
    // The id is known before the texture exists, so the size cache follows it.
    const int32_t id = GR_Surface_Create(width, height, -1);
    app.id = id >= 0 ? id : kNoApplicationSurface;
    if (id >= 0) {
        app.cachedWidth = width;
        app.cachedHeight = height;
    }
}

}  // namespace

AppSurfaceSwitches& AppSurface_Switches() {
    static AppSurfaceSwitches switches;
    return switches;
}

void AppSurface_Reset() {
    // A restart lets go of the surface the last run drew into; the next frame makes a new one.
    if (AppSurfaceExists()) GR_Surface_Free(Surface_AppState().id, true);
    AppSurface_Switches() = AppSurfaceSwitches{};
    Surface_ResetAppState();
}

void AppSurface_Upkeep(int32_t screenWidth, int32_t screenHeight) {
    AppSurfaceSwitches& s = AppSurface_Switches();
    ApplicationSurfaceState& app = Surface_AppState();
    if (!s.enabled) {
        s.width = screenWidth;
        s.height = screenHeight;
        if (AppSurfaceExists()) GR_Surface_Free(app.id, true);
        app.id = kNoApplicationSurface;
        s.wasEnabled = false;
        return;
    }
    const int32_t wantedWidth = s.requestedWidth > 0 ? s.requestedWidth : screenWidth;
    const int32_t wantedHeight = s.requestedHeight > 0 ? s.requestedHeight : screenHeight;
    if (!s.wasEnabled || s.width <= 0 || s.height <= 0) {
        s.width = wantedWidth;
        s.height = wantedHeight;
    }
    s.wasEnabled = true;
    if (!AppSurfaceExists()) {
        AppSurfaceMake(s.width, s.height);
    }
    if (app.pending) {
        app.pending = false;
        if (AppSurfaceExists() && GR_Surface_Resize(app.id, app.pendingWidth, app.pendingHeight)) {
            s.width = app.pendingWidth;
            s.height = app.pendingHeight;
            app.cachedWidth = s.width;
            app.cachedHeight = s.height;
        }
    }
}

int32_t AppSurface_CurrentId() {
    return AppSurface_Switches().usedThisFrame && AppSurfaceExists() ? Surface_AppState().id : -1;
}

AppSurfaceRect AppSurface_Letterbox(float x, float y, float w, float h, int32_t surfaceWidth, int32_t surfaceHeight) {
    AppSurfaceRect rect{x, y, w, h};
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return rect;
    const float aspect = float(surfaceWidth) / float(surfaceHeight);
    if (h > w / aspect) {
        rect.h = float(surfaceHeight) / float(surfaceWidth) * w;
        rect.y = y + (h - rect.h) * 0.5f;
    } else if (h < w / aspect) {
        rect.w = h * aspect;
        rect.x = x + (w - rect.w) * 0.5f;
    }
    return rect;
}

void Draw_AppSurface(int32_t surface, float x, float y, float w, float h, bool keepAspect, bool resetStates) {
    GR_Batch_Flush();
    const SurfaceRecord* record = GR_Surface_Get(surface);
    if (record == nullptr || GR_Texture_GetHandle(record->texture) == nullptr) return;
    if (resetStates) {
        for (int32_t state : kAppSurfaceResetStates) StateManagerM::SetRenderState(state, 0);
    }
    const AppSurfaceRect rect =
        keepAspect ? AppSurface_Letterbox(x, y, w, h, record->width, record->height) : AppSurfaceRect{x, y, w, h};
    GR_Surface_DrawStretched(surface, rect.x, rect.y, rect.w, rect.h, 0xFFFFFF, 1.0f);
    GR_Batch_Flush();
    if (resetStates) RenderState::ApplyAll();
}

void Window_ResizeForRoom() {
    const CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    int32_t width = 0, height = 0;
    if (room->m_enableViews) {
        for (const RoomView* view : room->m_views) {
            if (view == nullptr || !view->visible) continue;
            width = std::max(width, view->portX + view->portWidth);
            height = std::max(height, view->portY + view->portHeight);
        }
        width = std::max(width, kAppSurfaceMinimumViewWindow);
        height = std::max(height, kAppSurfaceMinimumViewWindow);
    } else {
        width = room->m_width;
        height = room->m_height;
    }
    const int32_t clientWidth = GR_D3D_GetWindowWidth(), clientHeight = GR_D3D_GetWindowHeight();
    if (clientWidth > 0) width = std::min(width, clientWidth);
    if (clientHeight > 0) height = std::min(height, clientHeight);
    // The application surface is made, or resized before the next frame, at this size.
    AppSurfaceSwitches& switches = AppSurface_Switches();
    switches.requestedWidth = width;
    switches.requestedHeight = height;
    ApplicationSurfaceState& app = Surface_AppState();
    if (AppSurfaceExists() && (switches.width != width || switches.height != height)) {
        app.pendingWidth = width;
        app.pendingHeight = height;
        app.pending = true;
    }
    const DisplayState& display = GR_D3D_Display();
    if (width != display.screenWidth || height != display.screenHeight) GR_SetScreenSize(width, height);
}

void AppSurface_InstallHooks() {
    GlobalVariableSources sources;
    sources.applicationSurface = [] { return Surface_AppState().id; };
    Variable_SetGlobalSources(sources);
    // A routine installed before (a test's recorder) stays.
    if (Run_RoomSwitchServices().resizeWindowForRoom != nullptr) return;
    RoomSwitchServices services;
    services.resizeWindowForRoom = Window_ResizeForRoom;
    Run_SetRoomSwitchServices(services);
}
