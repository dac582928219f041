// The frame: where it is drawn, the order of its passes, and the views.
//
// This build has no application surface: every frame is drawn straight into the screen
// texture, the drawing surface is the size of the screen, and nothing is copied onto the
// window afterwards.
#include <cmath>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Object/Object_Events.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_GlobalState.h"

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

// One visible view: its port, its camera (or view rectangle), the view's drawing.
void DrawOneView(CRoom* room, const RoomView& view) {
    DrawState& state = Draw_GetState();
    const float scaleX = state.portScaleX, scaleY = state.portScaleY;
    // Views drawing into surfaces: there are no surfaces here, so every view draws into its port.
    GR_SetViewport(Draw_PixelEdge(float(view.portX) * scaleX),
                   Draw_PixelEdge(float(view.portY) * scaleY),
                   Draw_PixelEdge(float(view.portWidth) * scaleX),
                   Draw_PixelEdge(float(view.portHeight) * scaleY));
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

// Post-draw events over the whole screen, in 2D, with the port scale of the views kept aside.
void RunPostDraw(CRoom* room, const SurfaceSize& screen, bool needClear) {
    DrawState& state = Draw_GetState();
    GR_Set3DMode(false);
    SetWholeScreen(screen);
    const float scaleX = state.portScaleX, scaleY = state.portScaleY;
    state.portScaleX = state.portScaleY = 1.0f;
    if (needClear) Draw_ClearWithWindowColour();
    Draw_PerformEvent(room, WholeRect(screen), EVENT_DRAW, DRAW_EVENT_POST);
    state.portScaleX = scaleX;
    state.portScaleY = scaleY;
    if (GR_IsVersion2Game()) GR_SetDrawDepth(0.0f);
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

}  // namespace

void Draw_Room(CRoom* room) {
    const SurfaceSize screen = ScreenSize();
    // Without an application surface the frame is drawn straight into the screen texture, which
    // is then the drawing surface.
    const bool usedSurface = false;
    const SurfaceSize surface = screen;

    const bool needClear = RunPreDraw(room, screen, usedSurface);
    View_UpdateAll(room, surface.width, surface.height);
    if (!room->m_layers.first) room->SortTiles();
    if (room->m_enableViews) {
        DrawViews(room);
    } else {
        DrawWholeRoom(room, surface);
    }

    const bool threeD = GR_Get3DMode();
    RunPostDraw(room, screen, needClear);
    const bool perspective = RenderState_Extras().perspective != 0;
    RunGUIPasses(room, threeD);

    GR_Set3DMode(threeD);
    Variable_GlobalValues().viewCurrent = 0;
    GR_SetPerspective(perspective);
}
