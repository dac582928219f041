#include "Files/Graphics/Graphics_Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 32000.0f;
constexpr float kCameraDistance2D = -16000.0f;

ViewArea g_viewArea = {0, 0, 0, 0, 0, true, kNear, kFar};
VisibleRect g_visible = {0, 0, 0, 0};
ShaderLights g_lights = {};
CullBounds g_cullBounds = {0, 0, 0, 0};
bool g_viewsChanged = true;

void Normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length <= 0.0f) return;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void Cross(float out[3], const float a[3], const float b[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void ColourToFloats(uint32_t colour, float out[4]) {
    out[0] = float(colour & 0xFF) / 255.0f;
    out[1] = float((colour >> 8) & 0xFF) / 255.0f;
    out[2] = float((colour >> 16) & 0xFF) / 255.0f;
    out[3] = 1.0f;
}

}  // namespace

void Matrix_SetIdentity(float m[16]) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix_Multiply(float out[16], const float a[16], const float b[16]) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            out[row * 4 + column] = a[row * 4 + 0] * b[0 * 4 + column] + a[row * 4 + 1] * b[1 * 4 + column] +
                                    a[row * 4 + 2] * b[2 * 4 + column] + a[row * 4 + 3] * b[3 * 4 + column];
        }
    }
}

void Matrix_MultiplyInPlace(float out[16], const float a[16], const float b[16]) {
    for (int row = 0; row < 4; ++row) {
        const float r0 = a[row * 4 + 0], r1 = a[row * 4 + 1], r2 = a[row * 4 + 2], r3 = a[row * 4 + 3];
        for (int column = 0; column < 4; ++column) {
            out[row * 4 + column] = r0 * b[column] + r1 * b[4 + column] + r2 * b[8 + column] + r3 * b[12 + column];
        }
    }
}

void Matrix_BuildLookAt(float out[16], const float eye[3], const float target[3], const float up[3]) {
    float z[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    Normalise(z);
    float upN[3] = {up[0], up[1], up[2]};
    Normalise(upN);
    float x[3], y[3];
    Cross(x, upN, z);
    Normalise(x);
    Cross(y, z, x);
    Normalise(y);
    const float m[16] = {
        x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1,
    };
    std::memcpy(out, m, sizeof m);
}

void Matrix_BuildOrtho(float out[16], float w, float h, float zNear, float zFar) {
    Matrix_SetIdentity(out);
    if (w == 0.0f || h == 0.0f || zNear == zFar) return;
    std::memset(out, 0, sizeof(float) * 16);
    out[0] = 2.0f / w;
    out[5] = 2.0f / h;
    out[10] = 1.0f / (zFar - zNear);
    out[14] = zNear / (zNear - zFar);
    out[15] = 1.0f;
}

void Matrix_BuildPerspective(float out[16], float w, float h, float zNear, float zFar) {
    Matrix_SetIdentity(out);
    if (w == 0.0f || h == 0.0f || zNear == zFar) return;
    std::memset(out, 0, sizeof(float) * 16);
    out[0] = 2.0f * zNear / w;
    out[5] = 2.0f * zNear / h;
    out[10] = zFar / (zFar - zNear);
    out[11] = 1.0f;
    out[14] = -zNear * zFar / (zFar - zNear);
}

void Matrix_BuildPerspectiveFov(float out[16], float fovY, float aspect, float zNear, float zFar) {
    Matrix_SetIdentity(out);
    if (fovY == 0.0f || aspect == 0.0f || zNear == zFar) return;
    std::memset(out, 0, sizeof(float) * 16);
    const float s = 1.0f / std::tan(fovY / 2.0f);
    out[5] = s;
    out[0] = s / aspect;
    out[10] = zFar / (zFar - zNear);
    out[11] = 1.0f;
    out[14] = -zNear * zFar / (zFar - zNear);
}

void Matrix_BuildRotationZ(float out[16], float degrees) {
    const float a = degrees * kSinglePi / 180.0f;
    Matrix_SetIdentity(out);
    out[0] = std::cos(a);
    out[1] = -std::sin(a);
    out[4] = std::sin(a);
    out[5] = std::cos(a);
}

void Matrix_BuildTransform(float m[16], float tx, float ty, float tz, float ax, float ay, float az, float sx, float sy,
                           float sz) {
    const float cx = std::cos(ax), snx = std::sin(ax);
    const float cy = std::cos(ay), sny = std::sin(ay);
    const float cz = std::cos(az), snz = std::sin(az);
    m[0] = (cz * cy - snz * snx * sny) * sx;
    m[1] = (snz * cy + cz * snx * sny) * sy;
    m[2] = -sny * cx * sz;
    m[3] = 0.0f;
    m[4] = -snz * cx * sx;
    m[5] = cz * cx * sy;
    m[6] = snx * sz;
    m[7] = 0.0f;
    m[8] = (snz * snx * cy + cz * sny) * sx;
    m[9] = (-cz * snx * cy + snz * sny) * sy;
    m[10] = cy * cx * sz;
    m[11] = 0.0f;
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    m[15] = 1.0f;
}

bool Matrix_Inverse(float m[16]) {
    float inverse[16];
    inverse[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
                 m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inverse[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
                 m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inverse[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
                 m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inverse[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
                  m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inverse[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
                 m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inverse[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
                 m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inverse[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
                 m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inverse[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
                  m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inverse[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
                 m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inverse[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
                 m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inverse[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
                  m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inverse[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
                  m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inverse[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
                 m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inverse[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
                 m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inverse[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
                  m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inverse[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
                  m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float determinant = m[0] * inverse[0] + m[1] * inverse[4] + m[2] * inverse[8] + m[3] * inverse[12];
    if (determinant == 0.0f) return false;
    const float scale = 1.0f / determinant;
    for (int i = 0; i < 16; ++i) m[i] = inverse[i] * scale;
    return true;
}

// ------------------------------------------------------------------------------------------------
// Camera and viewport.

VisibleRect GR_ComputeVisibleRect(float x, float y, float w, float h, float angle) {
    if (std::fabs(angle) < 0.001f) return VisibleRect{x - 0.999f, y - 0.999f, x + w + 0.999f, y + h + 0.999f};
    const float a = angle * kSinglePi / 180.0f;
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float turnedWidth = c * w + s * h, turnedHeight = s * w + c * h;
    return VisibleRect{(w - turnedWidth) / 2 + x, (h - turnedHeight) / 2 + y, (turnedWidth + w) / 2 + x,
                       (turnedHeight + h) / 2 + y};
}

const VisibleRect& GR_GetVisibleRect() { return g_visible; }

const ViewArea& GR_GetViewArea() { return g_viewArea; }

void View_SetDirty() { g_viewsChanged = true; }

const CullBounds& GR_GetCullBounds() { return g_cullBounds; }

// The corners of the visible rectangle mapped back through the inverted world matrix.
void GR_UpdateVisibleRect() {
    if (!g_viewsChanged) return;
    float inverse[16];
    GR_GetMatrix(kMatrixWorld, inverse);
    Matrix_Inverse(inverse);
    const float corners[4][2] = {{g_visible.left, g_visible.top},
                                 {g_visible.right, g_visible.top},
                                 {g_visible.right, g_visible.bottom},
                                 {g_visible.left, g_visible.bottom}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        const int32_t mappedX = Draw_PixelEdge(x * inverse[0] + y * inverse[4] + inverse[12]);
        const int32_t mappedY = Draw_PixelEdge(x * inverse[1] + y * inverse[5] + inverse[13]);
        if (i == 0) {
            g_cullBounds = CullBounds{mappedX, mappedY, mappedX, mappedY};
            continue;
        }
        g_cullBounds.minX = std::min(g_cullBounds.minX, mappedX);
        g_cullBounds.minY = std::min(g_cullBounds.minY, mappedY);
        g_cullBounds.maxX = std::max(g_cullBounds.maxX, mappedX);
        g_cullBounds.maxY = std::max(g_cullBounds.maxY, mappedY);
    }
    g_viewsChanged = false;
}

void GR_RestoreViewArea(const ViewArea& area) {
    g_viewsChanged = true;
    g_viewArea = area;
    g_visible = GR_ComputeVisibleRect(area.x, area.y, area.w, area.h, area.angle);
}

void GR_SetViewProjection(float x, float y, float w, float h, float angle) {
    g_viewArea.x = x;
    g_viewArea.y = y;
    g_viewArea.w = w;
    g_viewArea.h = h;
    g_viewArea.angle = angle;
    g_visible = GR_ComputeVisibleRect(x, y, w, h, angle);
    g_viewsChanged = true;
    const float a = angle * kSinglePi / 180.0f;
    const float up[3] = {std::sin(-a), std::cos(-a), 0.0f};
    const float centreX = x + w / 2, centreY = y + h / 2;
    const float target[3] = {centreX, centreY, 0.0f};
    float view[16], projection[16];
    const RenderStateExtras& extras = RenderState_Extras();
    g_viewArea.zNear = kNear;
    g_viewArea.zFar = kFar;
    if (GR_Get3DMode() && extras.perspective != 0) {
        const float eye[3] = {centreX, centreY, -w};
        Matrix_BuildLookAt(view, eye, target, up);
        g_viewArea.orthographic = false;
        Matrix_BuildPerspective(projection, 1.0f, h / w, kNear, kFar);
    } else {
        const float eye[3] = {centreX, centreY, kCameraDistance2D};
        Matrix_BuildLookAt(view, eye, target, up);
        g_viewArea.orthographic = true;
        // Room y grows downwards on screen in 2D.
        Matrix_BuildOrtho(projection, w, GR_Get3DMode() ? h : -h, kNear, kFar);
    }
    GR_SetMatrices(nullptr, view, projection);
}

void GR_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!GR_D3D_Device) return;
    GR_Batch_Flush();
    GR_D3D_SetViewport(x, y, w, h);
}

void GR_SetScreenSize(int32_t w, int32_t h) {
    DisplayState& display = GR_D3D_Display();
    if (display.windowWidth > 0 && w > display.windowWidth) w = display.windowWidth;
    if (display.windowHeight > 0 && h > display.windowHeight) h = display.windowHeight;
    if (w == display.screenWidth && h == display.screenHeight) return;
    display.screenWidth = w;
    display.screenHeight = h;
    if (GR_D3D_Device) {
        GR_Batch_Flush();
        GR_D3D_SetViewport(0, 0, w, h);
    }
    GR_SetViewProjection(0, 0, float(w), float(h), 0);
}

// ------------------------------------------------------------------------------------------------
// Lights.

const ShaderLights& Light_ShaderData() { return g_lights; }

void Light_DefineDirectional(int32_t index, float x, float y, float z, uint32_t colour) {
    if (index < 0 || index >= kLightCount) return;
    ShaderLight& light = g_lights.lights[index];
    light.type = 0;
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    ColourToFloats(colour, light.colour);
    StateManagerM::MarkStale(kStaleLights);
}

void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
    if (index < 0 || index >= kLightCount) return;
    ShaderLight& light = g_lights.lights[index];
    light.type = 1;
    light.position[0] = x;
    light.position[1] = y;
    light.position[2] = z;
    light.range = range;
    ColourToFloats(colour, light.colour);
    StateManagerM::MarkStale(kStaleLights);
}

void Light_Enable(int32_t index, bool enabled) {
    if (index < 0 || index >= kLightCount) return;
    g_lights.lights[index].enabled = enabled;
    StateManagerM::MarkStale(kStaleLights);
}

void Light_SetAmbient(uint32_t colour) {
    ColourToFloats(colour, g_lights.ambient);
    StateManagerM::MarkStale(kStaleLights);
}
