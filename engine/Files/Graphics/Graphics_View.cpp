#include "Files/Graphics/Graphics_View.h"

#include <algorithm>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_GlobalState.h"

namespace {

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

void View_UpdateAll(CRoom* room, int32_t surfaceWidth, int32_t surfaceHeight) {
    if (room == nullptr || !room->m_enableViews) return;
    if (GR_IsVersion2Game()) FollowTargets(room);
    UpdatePortScale(room, surfaceWidth, surfaceHeight);
}

void View_SetCamera(float x, float y, float w, float h, float angle, CCamera* camera) {
    if (camera == nullptr) return;
    camera->SetViewX(x);
    camera->SetViewY(y);
    camera->SetViewWidth(w);
    camera->SetViewHeight(h);
    camera->SetViewAngle(angle);
    const float centreX = x + w * 0.5f, centreY = y + h * 0.5f;
    if (camera->Is2D()) {
        camera->BuildView2D(centreX, centreY);
        camera->Begin();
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
