// The frame: where it is drawn (the application surface or straight into the screen texture),
// the order of its passes, the views (into their ports or their surfaces), the application
// surface put onto the window, the GUI passes and the cursor.
#include <cmath>
#include <optional>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_AppSurface.h"

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Object/Object_Events.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Timing.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Win32/Win32_Window.h"

namespace {

struct SurfaceSize {
    int32_t width, height;
};

SurfaceSize ScreenSize() {
    const DisplayState& display = GR_D3D_Display();
    return {display.screenWidth, display.screenHeight};
}

DrawRect WholeRect(const SurfaceSize& size) {
    return {0, 0, size.width, size.height};
}

// The rectangle the view set-up just made visible, widened to whole pixels.
DrawRect CurrentVisibleRect() {
    const VisibleRect& visible = GR_GetVisibleRect();
    return {Draw_PixelEdge(std::floor(visible.left)), Draw_PixelEdge(std::floor(visible.top)),
            Draw_PixelEdge(std::ceil(visible.right)), Draw_PixelEdge(std::ceil(visible.bottom))};
}

// The 2D view of the room rectangle: through the default camera in games with cameras.
void SetViewArea(float x, float y, float w, float h) {
    if (GR_IsVersion2Game()) {
        View_SetDefaultCameraRect(x, y, w, h, 0.0f);
    } else {
        GR_SetViewProjection(x, y, w, h, 0.0f);
    }
}

void SetWholeScreen(const SurfaceSize& screen) {
    GR_SetViewport(0, 0, screen.width, screen.height);
    SetViewArea(0.0f, 0.0f, float(screen.width), float(screen.height));
}

// Where a view draws: the surface it names when that exists (made the target, its whole area
// the viewport), else its port scaled onto the drawing surface. True when a surface was set.
bool TargetOneView(const RoomView& view) {
    const DrawState& state = Draw_GetState();
    const SurfaceRecord* surface = view.surface != -1 ? GR_Surface_Get(view.surface) : nullptr;
    if (surface != nullptr) {
        GR_Batch_Flush();
        if (GR_IsVersion2Game()) Camera_Manager().SetActiveCamera(view.camera);
        if (GR_Surface_SetTarget(0, view.surface)) {
            GR_SetViewport(0, 0, surface->width, surface->height);
            return true;
        }
    }
    GR_SetViewport(Draw_PixelEdge(float(view.portX) * state.portScaleX),
                   Draw_PixelEdge(float(view.portY) * state.portScaleY),
                   Draw_PixelEdge(float(view.portWidth) * state.portScaleX),
                   Draw_PixelEdge(float(view.portHeight) * state.portScaleY));
    return false;
}

// One visible view: its target, its camera (or view rectangle), the view's drawing.
void DrawOneView(CRoom* room, const RoomView& view) {
    DrawState& state = Draw_GetState();
    const float scaleX = state.portScaleX, scaleY = state.portScaleY;
    const bool surfaceSet = TargetOneView(view);
    if (GR_IsVersion2Game()) {
        CameraManager& cameras = Camera_Manager();
        if (CCamera* camera = cameras.SetActiveCamera(view.camera)) {
            camera->RunBeginScript();
            camera->Begin();
        }
        Draw_View(room, CurrentVisibleRect());
        if (CCamera* camera = cameras.SetActiveCamera(view.camera)) camera->RunEndScript();
        cameras.SetActiveCamera(-1);
    } else {
        GR_SetViewProjection(view.viewX, view.viewY, view.viewWidth, view.viewHeight, view.angle);
        Draw_View(room, CurrentVisibleRect());
    }
    if (surfaceSet) Surface_ResetTargetDirect();
    state.portScaleX = scaleX;
    state.portScaleY = scaleY;
}

// Every view index in turn (view_current follows it, visible or not), then a flush.
void DrawViews(CRoom* room) {
    if (room->m_clearViewBackground) Draw_ClearWithWindowColour();
    for (int32_t index = 0; index < ROOM_VIEW_SLOTS; ++index) {
        Variable_GlobalValues().viewCurrent = index;
        const RoomView* view = room->m_views[index];
        if (view != nullptr && view->visible) DrawOneView(room, *view);
    }
    GR_Batch_Flush();
}

// Views off: the whole room into the whole drawing surface.
void DrawWholeRoom(CRoom* room, const SurfaceSize& surface) {
    Variable_GlobalValues().viewCurrent = 0;
    GR_Batch_Flush();
    GR_SetViewport(0, 0, surface.width, surface.height);
    SetViewArea(0.0f, 0.0f, float(room->m_width), float(room->m_height));
    Draw_View(room, CurrentVisibleRect());
}

// Pre-draw events over the whole screen, in 2D in games with cameras. True when the target
// still needs the clear it asked for.
bool RunPreDraw(CRoom* room, const SurfaceSize& screen, bool usedSurface) {
    DrawState& state = Draw_GetState();
    const bool version2 = GR_IsVersion2Game();
    const bool threeD = GR_Get3DMode();
    if (version2) GR_Set3DMode(false);
    SetWholeScreen(screen);
    state.portScaleX = state.portScaleY = 1.0f;
    const bool clearRequest = room->m_clearDisplayBuffer && usedSurface;
    const bool cleared =
        Draw_PerformPreDraw(room, WholeRect(screen), EVENT_DRAW, DRAW_EVENT_PRE, clearRequest);
    if (version2) GR_Set3DMode(threeD);
    return clearRequest && !cleared;
}

struct PortScale {
    float x, y;
};

// Post-draw events over the whole screen, in 2D, with the port scale of the views kept aside;
// returns that scale.
PortScale RunPostDraw(CRoom* room, const SurfaceSize& screen, bool needClear) {
    DrawState& state = Draw_GetState();
    GR_Set3DMode(false);
    SetWholeScreen(screen);
    const PortScale kept{state.portScaleX, state.portScaleY};
    state.portScaleX = state.portScaleY = 1.0f;
    if (needClear) Draw_ClearWithWindowColour();
    Draw_PerformEvent(room, WholeRect(screen), EVENT_DRAW, DRAW_EVENT_POST);
    return kept;
}

// The GUI passes, in 2D through the GUI projection.
void RunGUIPasses(CRoom* room, bool threeD) {
    GR_Set3DMode(threeD);
    GR_Set3DMode(false);
    if (!GR_IsVersion2Game()) GR_SetDrawDepth(0.0f);
    DrawState& state = Draw_GetState();
    state.drawingGUI = true;
    const DrawRect gui = GR_SetGUIProjection();
    for (int32_t number : {DRAW_EVENT_GUI_BEGIN, DRAW_EVENT_GUI, DRAW_EVENT_GUI_END}) {
        Draw_PerformEvent(room, gui, EVENT_DRAW, number);
    }
    state.drawingGUI = false;
}

// The cursor sprite at the mouse, in screen pixels, never culled.
void DrawCursor(const SurfaceSize& screen) {
    CSprite* sprite = Sprite_Get(Variable_GlobalValues().cursorSprite);
    if (sprite == nullptr) return;
    float view[16];
    Matrix_SetIdentity(view);
    view[12] = -float(screen.width) * 0.5f;
    view[13] = -float(screen.height) * 0.5f;
    view[14] = 16000.0f;
    GR_SetMatrix(kMatrixView, view);
    DrawState& state = Draw_GetState();
    const bool noCulling = state.noCulling;
    state.noCulling = true;
    sprite->Draw(state.cursorImageIndex, float(Window_GetMouseX()), float(Window_GetMouseY()), 1, 1, 0, 0xFFFFFF, 1);
    state.noCulling = noCulling;
}

// The last step of every frame, also when an error leaves it early: the 3D mode as it was, the
// view index 0, and the perspective flag as it was before the GUI passes (left alone when the
// frame ended before them).
class DrawRoomEnd {
public:
    DrawRoomEnd() = default;
    DrawRoomEnd(const DrawRoomEnd&) = delete;
    DrawRoomEnd& operator=(const DrawRoomEnd&) = delete;
    void Keep3DMode(bool threeD) { m_threeD = threeD; }
    void KeepPerspective(bool perspective) { m_perspective = perspective; }
    ~DrawRoomEnd() {
        GR_Set3DMode(m_threeD);
        Variable_GlobalValues().viewCurrent = 0;
        if (m_perspective) GR_SetPerspective(*m_perspective);
        Draw_GetState().drawingGUI = false;
    }

private:
    bool m_threeD = GR_Get3DMode();
    std::optional<bool> m_perspective;
};

}  // namespace

void Draw_Room(CRoom* room) {
    const SurfaceSize screen = ScreenSize();
    AppSurface_Upkeep(screen.width, screen.height);
    AppSurfaceSwitches& app = AppSurface_Switches();
    app.usedThisFrame = app.enabled;
    const int32_t appSurface = AppSurface_CurrentId();
    const bool usedSurface = appSurface >= 0;
    const SurfaceSize surface = usedSurface ? SurfaceSize{app.width, app.height} : screen;
    DrawRoomEnd end;

    const bool needClear = RunPreDraw(room, screen, usedSurface);
    const bool appTargetSet = usedSurface && GR_Surface_SetTarget(0, appSurface);
    View_UpdateAll(room, surface.width, surface.height);
    if (!room->m_layers.first) room->SortTiles();
    if (room->m_enableViews) {
        DrawViews(room);
    } else {
        DrawWholeRoom(room, surface);
    }
    if (appTargetSet) {
        const int64_t start = Timing_GetMicroseconds();
        Surface_ResetTargetDirect();
        Draw_GetState().gpuWaitMicroseconds += Timing_GetMicroseconds() - start;
    }

    const bool threeD = GR_Get3DMode();
    end.Keep3DMode(threeD);
    const PortScale viewsScale = RunPostDraw(room, screen, needClear);
    // A target left set by a draw event: no application surface, GUI or cursor this frame.
    if (GR_Surface_StackDepth() != 0) {
        Code_Error("Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
        return;
    }
    Draw_GetState().portScaleX = viewsScale.x;
    Draw_GetState().portScaleY = viewsScale.y;
    if (GR_IsVersion2Game()) GR_SetDrawDepth(0.0f);
    if (app.drawEnabled && usedSurface) {
        const bool keepAspect = (Window_State().headerFlags & kHeaderFlagKeepAspect) != 0;
        Draw_AppSurface(appSurface, 0, 0, float(screen.width), float(screen.height), keepAspect, true);
    }
    end.KeepPerspective(RenderState_Extras().perspective != 0);
    RunGUIPasses(room, threeD);
    DrawCursor(screen);
}
