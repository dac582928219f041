// Outside-room, boundary and view events.
#include "Files/Run/Run_OutsideView.h"

#include <cmath>

#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Math.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kOutsideRoomEvent = 0;
constexpr int32_t kBoundaryEvent = 1;
constexpr int32_t kOutsideViewEvent = 40;
constexpr int32_t kBoundaryViewEvent = 50;

// The shape an instance is tested by: its box, or its position when it has no sprite or mask.
struct OutsideShape {
    bool hasBox;
    float x, y;
    int32_t left, top, right, bottom;
};

OutsideShape OutsideShapeOf(CInstance* instance) {
    OutsideShape shape = {false, instance->m_x, instance->m_y, 0, 0, 0, 0};
    if (!Sprite_Exists(instance->m_spriteIndex) && !Sprite_Exists(instance->m_maskIndex)) {
        return shape;
    }
    if ((instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) {
        instance->ComputeBoundingBox(true);
    }
    shape.hasBox = true;
    shape.left = instance->m_bboxLeft;
    shape.top = instance->m_bboxTop;
    shape.right = instance->m_bboxRight;
    shape.bottom = instance->m_bboxBottom;
    return shape;
}

// Runs act(instance) for the unskipped instances of every object with the other event.
template <typename Act>
void OutsideVisit(int32_t number, int64_t pass, const Act& act) {
    for (int32_t i = 0; i < Object_EventListCount(EVENT_OTHER, number); ++i) {
        const CObjectTS* record = Object_FindByIndex(Object_EventList(EVENT_OTHER, number)[i]);
        if (record == nullptr) continue;
        const ObjectListWalk walk;
        for (ObjectInstanceNode* node = record->m_instances.first; node != nullptr;) {
            ObjectInstanceNode* next = node->next;
            CInstance* instance = node->instance;
            const bool skipped = instance == nullptr ||
                                 (instance->m_instanceFlags &
                                  (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) != 0 ||
                                 Event_CreatedDuringPass(instance, pass);
            if (!skipped) act(instance);
            node = next;
        }
    }
}

bool OutsideRoomInside(const OutsideShape& s, float width, float height) {
    if (s.hasBox) {
        return s.right >= 0 && static_cast<float>(s.left) <= width && s.bottom >= 0 &&
               static_cast<float>(s.top) <= height;
    }
    return 0.0f <= s.x && s.x <= width && 0.0f <= s.y && s.y <= height;
}

bool OutsideTouchesBoundary(const OutsideShape& s, float width, float height) {
    if (s.hasBox) {
        return s.left < 0 || static_cast<float>(s.right) > width || s.top < 0 ||
               static_cast<float>(s.bottom) > height;
    }
    return s.x < 0.0f || s.x > width || s.y < 0.0f || s.y > height;
}

float OutsideCross(const ViewOutline& v, int32_t i, float px, float py) {
    const int32_t j = (i + 1) % 4;
    const float ex = v.x[j] - v.x[i];
    const float ey = v.y[j] - v.y[i];
    return ex * (py - v.y[i]) - ey * (px - v.x[i]);
}

// The crosses of the box's four corners against edge i: how many lie inside (< 0) and outside
// (> 0) of the edge's line.
struct OutsideCornerSides {
    int32_t inner;
    int32_t outer;
};
OutsideCornerSides OutsideCornersAgainst(const ViewOutline& v, int32_t i, const OutsideShape& s) {
    const float xs[4] = {static_cast<float>(s.left), static_cast<float>(s.right),
                         static_cast<float>(s.right), static_cast<float>(s.left)};
    const float ys[4] = {static_cast<float>(s.top), static_cast<float>(s.top),
                         static_cast<float>(s.bottom), static_cast<float>(s.bottom)};
    OutsideCornerSides sides = {0, 0};
    for (int32_t k = 0; k < 4; ++k) {
        const float cross = OutsideCross(v, i, xs[k], ys[k]);
        if (cross < 0.0f) ++sides.inner;
        if (cross > 0.0f) ++sides.outer;
    }
    return sides;
}

bool OutsideBoxMissesBounds(const OutsideShape& s, const ViewOutline& v) {
    return s.right < v.left || s.left > v.right || s.bottom < v.top || s.top > v.bottom;
}

bool OutsideOfView(const OutsideShape& s, const ViewOutline& v) {
    if (s.hasBox) {
        if (OutsideBoxMissesBounds(s, v)) return true;
        if (!v.rotated) return false;
        for (int32_t i = 0; i < 4; ++i) {
            if (OutsideCornersAgainst(v, i, s).inner == 0) return true;
        }
        return false;
    }
    if (s.x < static_cast<float>(v.left) || s.x > static_cast<float>(v.right) ||
        s.y < static_cast<float>(v.top) || s.y > static_cast<float>(v.bottom)) {
        return true;
    }
    if (!v.rotated) return false;
    for (int32_t i = 0; i < 4; ++i) {
        if (OutsideCross(v, i, s.x, s.y) > 0.0f) return true;
    }
    return false;
}

bool OutsideOnViewEdge(const OutsideShape& s, const ViewOutline& v) {
    if (!s.hasBox || OutsideBoxMissesBounds(s, v)) return false;
    if (!v.rotated) {
        return s.right >= v.right || s.left <= v.left || s.bottom >= v.bottom || s.top <= v.top;
    }
    bool straddles = false;
    for (int32_t i = 0; i < 4; ++i) {
        const OutsideCornerSides sides = OutsideCornersAgainst(v, i, s);
        if (sides.inner == 0) return false;
        straddles = straddles || sides.outer > 0;
    }
    return straddles;
}

void OutsideSetBounds(ViewOutline& v) {
    float minX = v.x[0], maxX = v.x[0], minY = v.y[0], maxY = v.y[0];
    for (int32_t i = 1; i < 4; ++i) {
        minX = std::fmin(minX, v.x[i]);
        maxX = std::fmax(maxX, v.x[i]);
        minY = std::fmin(minY, v.y[i]);
        maxY = std::fmax(maxY, v.y[i]);
    }
    v.left = Real_TruncateToInt32(minX);
    v.right = Real_TruncateToInt32(maxX);
    v.top = Real_TruncateToInt32(minY);
    v.bottom = Real_TruncateToInt32(maxY);
}

// The camera's visible area through its inverse view-projection. A camera whose view has no
// area has no usable inverse: its corners collapse onto the view's position.
void OutsideCameraCorners(CCamera* camera, ViewOutline& v) {
    if (camera->IsViewPosDirty()) camera->UpdateFollow();
    float m[16];
    camera->GetInvViewProjMat(m);
    const float sx[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float sy[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    bool finite = camera->GetViewWidth() != 0.0f && camera->GetViewHeight() != 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        v.x[i] = sx[i] * m[0] + sy[i] * m[4] + m[12];
        v.y[i] = sx[i] * m[1] + sy[i] * m[5] + m[13];
        finite = finite && std::isfinite(v.x[i]) && std::isfinite(v.y[i]);
    }
    if (finite) return;
    for (int32_t i = 0; i < 4; ++i) {
        v.x[i] = std::isfinite(camera->GetViewX()) ? camera->GetViewX() : 0.0f;
        v.y[i] = std::isfinite(camera->GetViewY()) ? camera->GetViewY() : 0.0f;
    }
}

void OutsideTurnedCorners(const RoomView& view, ViewOutline& v) {
    const float a = view.angle * -0.017453292f;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float hw = view.viewWidth * 0.5f;
    const float hh = view.viewHeight * 0.5f;
    const float cx = view.viewX + hw;
    const float cy = view.viewY + hh;
    v.x[0] = cx - hw * c + hh * s;
    v.y[0] = cy + hw * s + hh * c;
    v.x[1] = cx + hw * c + hh * s;
    v.y[1] = cy - hw * s + hh * c;
    v.x[2] = cx + hw * c - hh * s;
    v.y[2] = cy - hw * s - hh * c;
    v.x[3] = cx - hw * c - hh * s;
    v.y[3] = cy + hw * s - hh * c;
}

}  // namespace

ViewOutline View_ComputeOutline(const CRoom* room, int32_t index) {
    ViewOutline v = {};
    const RoomView* view = room->m_views[index];
    if (view == nullptr) return v;
    if (g_GameData.header.version2) {
        CCamera* camera = Camera_Manager().GetCamera(view->camera);
        v.rotated = camera != nullptr;
        if (camera == nullptr) return v;
        OutsideCameraCorners(camera, v);
        OutsideSetBounds(v);
        return v;
    }
    if (view->angle <= 0.0001f) {
        v.left = Math_NearestInt32(view->viewX);
        v.top = Math_NearestInt32(view->viewY);
        v.right = Math_NearestInt32(view->viewX + view->viewWidth);
        v.bottom = Math_NearestInt32(view->viewY + view->viewHeight);
        const float l = static_cast<float>(v.left), t = static_cast<float>(v.top);
        const float r = static_cast<float>(v.right), b = static_cast<float>(v.bottom);
        const float xs[4] = {l, r, r, l};
        const float ys[4] = {t, t, b, b};
        for (int32_t i = 0; i < 4; ++i) {
            v.x[i] = xs[i];
            v.y[i] = ys[i];
        }
        return v;
    }
    OutsideTurnedCorners(*view, v);
    OutsideSetBounds(v);
    v.rotated = true;
    return v;
}

void Event_OutsideViewPass() {
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    const float width = static_cast<float>(room->m_width);
    const float height = static_cast<float>(room->m_height);

    OutsideVisit(kOutsideRoomEvent, Event_BeginPass(), [&](CInstance* instance) {
        if (OutsideRoomInside(OutsideShapeOf(instance), width, height)) {
            instance->m_instanceFlags &= ~INSTANCE_FLAG_OUTSIDE_ROOM;
            return;
        }
        if ((instance->m_instanceFlags & INSTANCE_FLAG_OUTSIDE_ROOM) == 0) {
            Perform_Event(instance, instance, EVENT_OTHER, kOutsideRoomEvent);
        }
        instance->m_instanceFlags |= INSTANCE_FLAG_OUTSIDE_ROOM;
    });
    OutsideVisit(kBoundaryEvent, Event_BeginPass(), [&](CInstance* instance) {
        if (OutsideTouchesBoundary(OutsideShapeOf(instance), width, height)) {
            Perform_Event(instance, instance, EVENT_OTHER, kBoundaryEvent);
        }
    });

    bool shown[ROOM_VIEW_SLOTS] = {};
    ViewOutline outlines[ROOM_VIEW_SLOTS] = {};
    for (int32_t k = 0; k < ROOM_VIEW_SLOTS && room->m_enableViews; ++k) {
        shown[k] = room->m_views[k] != nullptr && room->m_views[k]->visible;
        if (shown[k]) outlines[k] = View_ComputeOutline(room, k);
    }
    const int64_t outsidePass = Event_BeginPass();
    for (int32_t k = 0; k < ROOM_VIEW_SLOTS; ++k) {
        if (!shown[k]) continue;
        OutsideVisit(kOutsideViewEvent + k, outsidePass, [&](CInstance* instance) {
            if (OutsideOfView(OutsideShapeOf(instance), outlines[k])) {
                Perform_Event(instance, instance, EVENT_OTHER, kOutsideViewEvent + k);
            }
        });
    }
    const int64_t boundaryPass = Event_BeginPass();
    for (int32_t k = 0; k < ROOM_VIEW_SLOTS; ++k) {
        if (!shown[k]) continue;
        OutsideVisit(kBoundaryViewEvent + k, boundaryPass, [&](CInstance* instance) {
            if (OutsideOnViewEdge(OutsideShapeOf(instance), outlines[k])) {
                Perform_Event(instance, instance, EVENT_OTHER, kBoundaryViewEvent + k);
            }
        });
    }
}

void Event_InstallOutsideViewPass() {
    RunStepHooks hooks;
    hooks.outsideViewEvents = Event_OutsideViewPass;
    Run_SetStepHooks(hooks);
}
