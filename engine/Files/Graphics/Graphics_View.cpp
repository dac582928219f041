#include "Files/Graphics/Graphics_View.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Function/Function_Math.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/CInstance.h"

namespace {

constexpr float kGUIEyeDepth = 16000.0f;
constexpr float kGUINear = 1.0f;
constexpr float kGUIFar = 32000.0f;

float g_guiInverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct ViewScreenSize {
    float width, height;
};

// Recent orthographic camera set-ups, each stamped with the frame it was last used in.
struct ViewCameraCacheEntry {
    std::unique_ptr<CCamera> camera;
    int64_t stamp = -1;  // -1: empty
};
std::array<ViewCameraCacheEntry, kCameraCacheSize>& ViewCameraCache() {
    static std::array<ViewCameraCacheEntry, kCameraCacheSize> cache;
    return cache;
}

ViewScreenSize Screen() {
    const DisplayState& display = GR_D3D_Display();
    return {float(display.screenWidth), float(display.screenHeight)};
}

// Where the frame is shown in the window: the rectangle the application surface is drawn
// into (letterboxed when the aspect is kept), else the whole client area (as the display last
// sized it).
ViewScreenSize ShownArea(const ViewScreenSize& screen) {
    const WindowGeometry geometry = Window_CurrentGeometry();
    if (geometry.clientWidth > 0 && geometry.clientHeight > 0) {
        const WindowRect rect = GR_GetAppSurfaceDrawRect(geometry);
        if (rect.right > rect.left && rect.bottom > rect.top)
            return {float(rect.right - rect.left), float(rect.bottom - rect.top)};
    }
    const int32_t width = GR_D3D_GetWindowWidth(), height = GR_D3D_GetWindowHeight();
    if (width > 0 && height > 0) return {float(width), float(height)};
    return screen;
}

// A GUI size that is not set follows the application surface while it is in use, else the
// screen.
ViewScreenSize DefaultGUISize(const ViewScreenSize& screen) {
    const AppSurfaceSwitches& app = AppSurface_Switches();
    if (AppSurface_CurrentId() >= 0 && app.width > 0 && app.height > 0) return {float(app.width), float(app.height)};
    return screen;
}

// Sizes of 0 (no display yet) scale by 1.
float Ratio(float numerator, float denominator) {
    return numerator > 0.0f && denominator > 0.0f ? numerator / denominator : 1.0f;
}

// A matrix scaling by (sx, sy, 1) then moving by (tx, ty, tz).
void ScaleAndMove(float out[16], float sx, float sy, float tx, float ty, float tz) {
    Matrix_SetIdentity(out);
    out[0] = sx;
    out[5] = sy;
    out[12] = tx;
    out[13] = ty;
    out[14] = tz;
}

// Older games: a visible view moves towards the instance it follows, which must be neither
// destroyed nor deactivated.
void FollowLegacyTarget(const CRoom* room, RoomView& view) {
    CInstance* instance = View_FindFollowTarget(view.object);
    if (instance == nullptr ||
        (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)))
        return;
    if (instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    const float x = std::floor(instance->m_x), y = std::floor(instance->m_y);
    view.viewX = View_FollowAxis(x, view.viewX, view.viewWidth, float(view.hborder),
                                 float(view.hspeed), &room->m_width);
    view.viewY = View_FollowAxis(y, view.viewY, view.viewHeight, float(view.vborder),
                                 float(view.vspeed), &room->m_height);
}

// Cameras of the visible views follow their targets; view_current names the view meanwhile.
void FollowTargets(CRoom* room) {
    int32_t& current = Variable_GlobalValues().viewCurrent;
    for (int32_t index = 0; index < ROOM_VIEW_SLOTS; ++index) {
        const RoomView* view = room->m_views[index];
        if (view == nullptr || !view->visible) continue;
        CCamera* camera = Camera_Manager().GetCamera(view->camera);
        if (camera == nullptr) continue;
        current = index;
        camera->UpdateFollow();
        current = 0;
    }
}

// The union of the visible views' ports mapped onto the drawing surface.
void UpdatePortScale(const CRoom* room, int32_t surfaceWidth, int32_t surfaceHeight) {
    int32_t left = 999999, top = 999999, right = -999999, bottom = -999999;
    for (const RoomView* view : room->m_views) {
        if (view == nullptr || !view->visible) continue;
        left = std::min(left, view->portX);
        top = std::min(top, view->portY);
        right = std::max(right, view->portX + view->portWidth);
        bottom = std::max(bottom, view->portY + view->portHeight);
    }
    // No visible view, or ports without area: nothing to scale.
    if (right <= left || bottom <= top) return;
    DrawState& state = Draw_GetState();
    state.portScaleX = float(surfaceWidth) / float(right - left);
    state.portScaleY = float(surfaceHeight) / float(bottom - top);
}

}  // namespace

// The window's view table holds the visible views of the frame (mouse positions go through it).
void FillViewTable(const CRoom* room) {
    for (int32_t index = 0; index < ROOM_VIEW_SLOTS; ++index) {
        ViewTable_Clear(index);
        const RoomView* view = room != nullptr && room->m_enableViews ? room->m_views[index] : nullptr;
        if (view == nullptr || !view->visible) continue;
        ViewTable_Set(index, float(view->portX), float(view->portY), float(view->portWidth), float(view->portHeight),
                      view->viewX, view->viewY, view->viewWidth, view->viewHeight, view->angle, view->surface,
                      view->camera);
    }
}

void View_UpdateAll(CRoom* room, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (room == nullptr) return;
    if (!room->m_enableViews) {
        FillViewTable(nullptr);
        return;
    }
    if (GR_IsVersion2Game()) {
        FollowTargets(room);
    } else {
        for (RoomView* view : room->m_views) {
            if (view != nullptr && view->visible && view->object >= 0)
                FollowLegacyTarget(room, *view);
        }
    }
    FillViewTable(room);
    UpdatePortScale(room, surfaceWidth, surfaceHeight);
}

CCamera* CameraCache_Find(float x, float y, float w, float h, float angle) {
    const double epsilon = g_MathEpsilon;
    auto near = [epsilon](float a, float b) { return std::fabs(double(a) - double(b)) <= epsilon; };
    for (ViewCameraCacheEntry& entry : ViewCameraCache()) {
        const CCamera* c = entry.camera.get();
        if (entry.stamp < 0 || c == nullptr) continue;
        if (near(c->GetViewHeight(), h) && near(c->GetViewWidth(), w) && near(c->GetViewX(), x) &&
            near(c->GetViewY(), y) && near(c->GetViewAngle(), angle)) {
            entry.stamp = int64_t(GR_Batch_FrameNumber());
            return entry.camera.get();
        }
    }
    return nullptr;
}

void CameraCache_Store(const CCamera& camera) {
    auto& cache = ViewCameraCache();
    ViewCameraCacheEntry* chosen = &cache[0];
    for (ViewCameraCacheEntry& entry : cache) {
        if (entry.stamp < 0) {
            chosen = &entry;
            break;
        }
        if (entry.stamp < chosen->stamp) chosen = &entry;
    }
    if (!chosen->camera) chosen->camera = std::make_unique<CCamera>();
    chosen->camera->CopyFrom(camera);
    chosen->stamp = int64_t(GR_Batch_FrameNumber());
}

void CameraCache_Clear() {
    for (ViewCameraCacheEntry& entry : ViewCameraCache()) entry.stamp = -1;
}

void View_SetCamera(float x, float y, float w, float h, float angle, CCamera* camera) {
    if (camera == nullptr) return;
    if (camera->Is2D()) {
        // The same rectangle as a recent set-up: its matrices are copied, not rebuilt.
        if (const CCamera* cached = CameraCache_Find(x, y, w, h, angle)) {
            camera->CopyFrom(*cached);
            camera->Begin();
            return;
        }
    }
    camera->SetViewX(x);
    camera->SetViewY(y);
    camera->SetViewWidth(w);
    camera->SetViewHeight(h);
    camera->SetViewAngle(angle);
    const float centreX = x + w * 0.5f, centreY = y + h * 0.5f;
    if (camera->Is2D()) {
        camera->BuildView2D(centreX, centreY);
        camera->Begin();
        CameraCache_Store(*camera);
        return;
    }
    camera->BuildView3D(centreX, centreY);
    camera->Begin();
    // A perspective camera shows the rectangle itself at the room plane.
    ViewArea area = GR_GetViewArea();
    area.x = x;
    area.y = y;
    area.w = w;
    area.h = h;
    area.angle = angle;
    GR_RestoreViewArea(area);
}

void View_SetDefaultCameraRect(float x, float y, float w, float h, float angle) {
    CCamera* camera = Camera_Manager().SetActiveCamera(Camera_DefaultId());
    View_SetCamera(x, y, w, h, angle, camera);
}

GUISettings& View_GUISettings() {
    static GUISettings settings;
    return settings;
}

GUITransform GR_ComputeGUITransform(float view[16], float inverse[16]) {
    const GUISettings& settings = View_GUISettings();
    const ViewScreenSize screen = Screen();
    GUITransform transform{};
    if (settings.maximise) {
        transform.scaleX = settings.maximiseScaleX;
        transform.scaleY = settings.maximiseScaleY;
        transform.offsetX = -std::floor(screen.width / 2);
        transform.offsetY = -std::floor(screen.height / 2);
        if (settings.maximiseOffsetX != kGUINoOffset)
            transform.offsetX += float(settings.maximiseOffsetX);
        if (settings.maximiseOffsetY != kGUINoOffset)
            transform.offsetY += float(settings.maximiseOffsetY);
    } else {
        const ViewScreenSize fallback = DefaultGUISize(screen);
        const float guiWidth = settings.width >= 0 ? float(settings.width) : fallback.width;
        const float guiHeight = settings.height >= 0 ? float(settings.height) : fallback.height;
        const ViewScreenSize shown = ShownArea(screen);
        transform.scaleX = Ratio(shown.width, guiWidth);
        transform.scaleY = Ratio(shown.height, guiHeight);
        transform.offsetX = -shown.width / 2;
        transform.offsetY = -shown.height / 2;
    }
    if (view != nullptr) {
        ScaleAndMove(view, transform.scaleX, transform.scaleY, transform.offsetX, transform.offsetY,
                     kGUIEyeDepth);
    }
    if (inverse != nullptr) {
        ScaleAndMove(inverse, 1.0f / transform.scaleX, 1.0f / transform.scaleY,
                     -(screen.width / 2 + transform.offsetX) / transform.scaleX,
                     -(screen.height / 2 + transform.offsetY) / transform.scaleY, -1.0f);
    }
    return transform;
}

DrawRect GR_SetGUIView() {
    float view[16];
    const GUITransform t = GR_ComputeGUITransform(view, g_guiInverse);
    GR_SetMatrix(kMatrixView, view);
    const ViewScreenSize screen = Screen();
    return {Draw_PixelEdge(std::floor((-screen.width / 2 - t.offsetX) / t.scaleX)),
            Draw_PixelEdge(std::floor((-screen.height / 2 - t.offsetY) / t.scaleY)),
            Draw_PixelEdge(std::ceil((screen.width / 2 - t.offsetX) / t.scaleX)),
            Draw_PixelEdge(std::ceil((screen.height / 2 - t.offsetY) / t.scaleY))};
}

DrawRect GR_SetGUIProjection() {
    const ViewScreenSize screen = Screen();
    GR_SetViewport(0, 0, int32_t(screen.width), int32_t(screen.height));
    // Render targets here have vertical sign 1: GUI y grows downwards.
    float projection[16];
    Matrix_BuildOrtho(projection, screen.width, -screen.height, kGUINear, kGUIFar);
    GR_SetMatrix(kMatrixProjection, projection);
    return GR_SetGUIView();
}

const float* View_GUIInverse() {
    return g_guiInverse;
}
