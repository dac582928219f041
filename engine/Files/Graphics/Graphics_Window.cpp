// The view table, window and room coordinates, and the colour helpers.
#include "Files/Graphics/Graphics_Window.h"

#include <algorithm>
#include <cmath>

#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Math.h"

namespace {

constexpr float kWindowPi = 3.1415927f;

ViewTableEntry g_viewTable[VIEW_TABLE_SIZE];
int32_t g_viewTableActive = 0;

const ViewTableEntry* WindowActiveEntry(int32_t view) {
    if (view < 0 || view >= VIEW_TABLE_SIZE || !g_viewTable[view].active) return nullptr;
    return &g_viewTable[view];
}

// The window point on the back buffer's drawing of the application surface, in surface pixels
// scaled to the ports. False when a size is zero (nothing to divide by).
bool WindowToPortPoint(const WindowGeometry& g, int32_t x, int32_t y, double& px, double& py) {
    const WindowRect rect = GR_GetAppSurfaceDrawRect(g);
    const double drawnWidth = static_cast<double>(g.backBufferWidth) - 2.0 * rect.left;
    const double drawnHeight = static_cast<double>(g.backBufferHeight) - 2.0 * rect.top;
    if (drawnWidth == 0.0 || drawnHeight == 0.0 || g.scaleX == 0.0f || g.scaleY == 0.0f) return false;
    px = Real_TruncateToInt32(g.surfaceWidth / drawnWidth / g.scaleX * (x - rect.left));
    py = Real_TruncateToInt32((y - rect.top) * (g.surfaceHeight / drawnHeight / g.scaleY));
    return true;
}

// The port point (relative to the port) of a window point through an entry.
bool WindowPortRelative(const WindowGeometry& g, const ViewTableEntry& e, int32_t x, int32_t y,
                        double& px, double& py) {
    if (!WindowToPortPoint(g, x, y, px, py)) return false;
    px -= Real_TruncateToInt32(e.portX);
    py -= Real_TruncateToInt32(e.portY);
    return true;
}

bool WindowCameraToRoom(const ViewTableEntry& e, double px, double py, RoomPoint& out) {
    CCamera* camera = Camera_Manager().GetCamera(e.camera);
    if (camera == nullptr) return false;
    if (camera->IsViewPosDirty()) camera->RebuildView();
    float m[16];
    camera->GetInvViewProjMat(m);
    const double nx = px / e.portWidth * 2.0 - 1.0;
    const double ny = py / e.portHeight * 2.0 - 1.0;
    out.x = Real_TruncateToInt32(nx * m[0] + ny * m[4] + m[12] + 0.5);
    out.y = Real_TruncateToInt32(nx * m[1] + ny * m[5] + m[13] + 0.5);
    return true;
}

void WindowPlainToRoom(const ViewTableEntry& e, double px, double py, RoomPoint& out) {
    const float fx = static_cast<float>(px * e.viewWidth / e.portWidth);
    const float fy = static_cast<float>(py * e.viewHeight / e.portHeight);
    if (std::fabs(e.angle) < 0.0001f) {
        out.x = Math_NearestInt32(e.viewX + fx);
        out.y = Math_NearestInt32(e.viewY + fy);
        return;
    }
    const float a = e.angle * -kWindowPi / 180.0f;
    const float cx = e.viewX + e.viewWidth / 2.0f;
    const float cy = e.viewY + e.viewHeight / 2.0f;
    const float dx = fx - e.viewWidth / 2.0f;
    const float dy = fy - e.viewHeight / 2.0f;
    out.x = Math_NearestInt32(cx + dx * std::cos(a) + dy * std::sin(a));
    out.y = Math_NearestInt32(cy - dx * std::sin(a) + dy * std::cos(a));
}

// The room's views drawn to the window this frame: visible in the room, active in the table,
// not drawn into a surface.
bool WindowViewOnScreen(const CRoom* room, int32_t view) {
    if (view >= ROOM_VIEW_SLOTS || WindowActiveEntry(view) == nullptr) return false;
    const RoomView* record = room->m_views[view];
    return record != nullptr && record->visible && record->surface == -1;
}

bool WindowAnyViewOnScreen(const CRoom* room) {
    if (room == nullptr || !room->m_enableViews) return false;
    for (int32_t view = 0; view < ROOM_VIEW_SLOTS; ++view) {
        if (WindowViewOnScreen(room, view)) return true;
    }
    return false;
}

// Whether view v holds the window point; its conversion is written either way.
bool WindowViewHolds(const WindowGeometry& g, int32_t view, int32_t x, int32_t y, RoomPoint& out) {
    if (!Window_ScreenToRoomInView(g, view, x, y, out)) return false;
    const ViewTableEntry& e = g_viewTable[view];
    if (g_GameData.header.version2) {
        double px = 0.0, py = 0.0;
        if (!WindowToPortPoint(g, x, y, px, py)) return false;
        return e.portX <= px && px < e.portX + e.portWidth && e.portY <= py &&
               py < e.portY + e.portHeight;
    }
    return e.viewX <= out.x && out.x < e.viewX + e.viewWidth && e.viewY <= out.y &&
           out.y < e.viewY + e.viewHeight;
}

float WindowClampByte(float value) { return std::clamp(value, 0.0f, 255.0f); }

}  // namespace

void ViewTable_Set(int32_t index, float portX, float portY, float portWidth, float portHeight,
                   float viewX, float viewY, float viewWidth, float viewHeight, float angle,
                   int32_t flag, int32_t camera) {
    if (index < 0 || index >= VIEW_TABLE_SIZE) return;
    ViewTableEntry& e = g_viewTable[index];
    if (!e.active) ++g_viewTableActive;
    e = {true, viewX, viewY, viewWidth, viewHeight, portX, portY, portWidth, portHeight, angle, flag, camera};
}

void ViewTable_Clear(int32_t index) {
    if (index < 0 || index >= VIEW_TABLE_SIZE || !g_viewTable[index].active) return;
    g_viewTable[index].active = false;
    --g_viewTableActive;
}

void ViewTable_Reset() {
    for (ViewTableEntry& e : g_viewTable) e = ViewTableEntry{};
    g_viewTableActive = 0;
}

const ViewTableEntry* ViewTable_Get(int32_t index) { return WindowActiveEntry(index); }

int32_t ViewTable_ActiveCount() { return g_viewTableActive; }

WindowRect GR_GetAppSurfaceDrawRect(const WindowGeometry& g) {
    WindowRect rect = {0, 0, g.clientWidth, g.clientHeight};
    if (!g.keepAspect || !g.surfaceDrawn || g.surfaceWidth <= 0 || g.surfaceHeight <= 0) return rect;
    const double aspect = static_cast<double>(g.surfaceWidth) / g.surfaceHeight;
    const double width = g.clientWidth;
    const double height = g.clientHeight;
    if (height > width / aspect) {
        rect.top = Real_TruncateToInt32((height - width / aspect) * 0.5);
        rect.bottom = Real_TruncateToInt32(rect.top + width / aspect);
    } else {
        rect.left = Real_TruncateToInt32((width - height * aspect) * 0.5);
        rect.right = Real_TruncateToInt32(rect.left + height * aspect);
    }
    return rect;
}

bool Window_ScreenToRoomInView(const WindowGeometry& g, int32_t view, int32_t x, int32_t y,
                               RoomPoint& out) {
    const ViewTableEntry* e = WindowActiveEntry(view);
    if (e == nullptr || e->portWidth == 0.0f || e->portHeight == 0.0f) return false;
    double px = 0.0, py = 0.0;
    if (!WindowPortRelative(g, *e, x, y, px, py)) return false;
    if (g_GameData.header.version2) return WindowCameraToRoom(*e, px, py, out);
    WindowPlainToRoom(*e, px, py, out);
    return true;
}

RoomPoint Window_RoomToScreenInView(int32_t view, float x, float y) {
    RoomPoint out = {Math_NearestInt32(x), Math_NearestInt32(y)};
    const ViewTableEntry* e = WindowActiveEntry(view);
    if (e == nullptr || e->viewWidth == 0.0f || e->viewHeight == 0.0f) return out;
    if (g_GameData.header.version2) {
        CCamera* camera = Camera_Manager().GetCamera(e->camera);
        if (camera == nullptr) return out;
        float m[16];
        camera->GetViewProjMat(m);
        const double tx = x * m[0] + y * m[4] + m[12];
        const double ty = x * m[1] + y * m[5] + m[13];
        const double tw = x * m[3] + y * m[7] + m[15];
        if (tw == 0.0) return out;
        out.x = Real_TruncateToInt32((tx / tw * 0.5 + 0.5) * e->portWidth + e->portX);
        out.y = Real_TruncateToInt32((ty / tw * 0.5 + 0.5) * e->portHeight + e->portY);
        return out;
    }
    const float fx = (x - e->viewX) * e->portWidth / e->viewWidth;
    const float fy = (y - e->viewY) * e->portHeight / e->viewHeight;
    if (std::fabs(e->angle) < 0.01f) {
        out.x = Math_NearestInt32(e->portX + fx);
        out.y = Math_NearestInt32(e->portY + fy);
        return out;
    }
    const float a = e->angle * kWindowPi / 180.0f;
    const float hw = e->portWidth / 2.0f;
    const float hh = e->portHeight / 2.0f;
    out.x = Math_NearestInt32(std::cos(a) * (fx - hw) + e->portX + hw + std::sin(a) * (fy - hh));
    out.y = Math_NearestInt32(e->portHeight / 2.0f + e->portY - std::sin(a) * (fx - hw) +
                              std::cos(a) * (fy - hh));
    return out;
}

RoomPoint Window_ScreenToRoom(const WindowGeometry& g, int32_t x, int32_t y) {
    const CRoom* room = g_RunRoom;
    if (!WindowAnyViewOnScreen(room)) {
        const WindowRect rect = GR_GetAppSurfaceDrawRect(g);
        const double drawnWidth = static_cast<double>(g.backBufferWidth) - 2.0 * rect.left;
        const double drawnHeight = static_cast<double>(g.backBufferHeight) - 2.0 * rect.top;
        const double roomWidth = room != nullptr ? room->m_width : drawnWidth;
        const double roomHeight = room != nullptr ? room->m_height : drawnHeight;
        RoomPoint out = {x, y};
        if (drawnWidth != 0.0) out.x = Real_TruncateToInt32((x - rect.left) * roomWidth / drawnWidth);
        if (drawnHeight != 0.0) out.y = Real_TruncateToInt32((y - rect.top) * roomHeight / drawnHeight);
        return out;
    }
    RoomPoint out = {x, y};
    for (int32_t view = VIEW_TABLE_SIZE - 1; view >= 0; --view) {
        if (!WindowViewOnScreen(room, view)) continue;
        if (WindowViewHolds(g, view, x, y, out)) return out;
    }
    return out;
}

int32_t Window_GetViewAt(const WindowGeometry& g, int32_t x, int32_t y) {
    const CRoom* room = g_RunRoom;
    if (!WindowAnyViewOnScreen(room)) return -1;
    for (int32_t view = VIEW_TABLE_SIZE - 1; view >= 0; --view) {
        RoomPoint point = {x, y};
        if (WindowViewOnScreen(room, view) && WindowViewHolds(g, view, x, y, point)) return view;
    }
    return -1;
}

int32_t Window_CursorForConstant(int32_t constant) {
    switch (constant) {
        case 0: case -2: return 0;
        case -1: case -5: return 1;
        case -3: return 2;
        case -4: return 3;
        case -6: return 4;
        case -7: return 5;
        case -8: return 6;
        case -9: return 7;
        case -10: return 8;
        case -11: return 9;
        case -12: case -21: return 10;
        case -13: case -14: case -15: case -16: case -17: case -18: return 11;
        case -19: return 12;
        case -20: return 13;
        case -22: return 14;
        default: return -1;
    }
}

HSVColour Colour_ToHSV(uint32_t colour) {
    const float r = static_cast<float>(colour & 0xFF);
    const float g = static_cast<float>((colour >> 8) & 0xFF);
    const float b = static_cast<float>((colour >> 16) & 0xFF);
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float d = high - low;
    const float saturation = high == 0.0f ? 0.0f : d / high;
    float hue = 0.0f;
    if (saturation != 0.0f) {
        if (high == r) {
            hue = 60.0f * (g - b) / d;
        } else if (high == g) {
            hue = 120.0f + 60.0f * (b - r) / d;
        } else {
            hue = 240.0f + 60.0f * (r - g) / d;
        }
        if (hue < 0.0f) hue += 360.0f;
    }
    return {WindowClampByte(hue * 255.0f / 360.0f), WindowClampByte(saturation * 255.0f),
            WindowClampByte(high)};
}

HSVColour HSV_Make(float h, float s, float v) {
    return {WindowClampByte(h), WindowClampByte(s), WindowClampByte(v)};
}

uint32_t Colour_FromHSV(const HSVColour& hsv) {
    float hue = hsv.h * 360.0f / 255.0f;
    if (hue >= 360.0f) hue = 0.0f;
    const float s = hsv.s / 255.0f;
    const float v = hsv.v / 255.0f;
    const float sector = hue / 60.0f;
    const int32_t i = Real_TruncateToInt32(std::floor(sector));  // NaN: sector 0
    const float f = sector - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    float r = v, g = t, b = p;
    switch (i) {
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        case 5: r = v; g = p; b = q; break;
        default: break;
    }
    auto channel = [](float x) -> uint32_t {
        const int32_t value = Real_TruncateToInt32(x * 255.0f + 0.5f);
        if (value > 254) return 255;
        return value < 0 ? 0 : static_cast<uint32_t>(value);
    };
    return channel(r) | channel(g) << 8 | channel(b) << 16;
}

uint32_t Colour_Blend(uint32_t a, uint32_t b, float amount) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        const int32_t channel = Real_TruncateToInt32(std::nearbyint(from * (1.0f - amount) + to * amount));
        result |= (static_cast<uint32_t>(channel) & 0xFF) << shift;
    }
    return result;
}
