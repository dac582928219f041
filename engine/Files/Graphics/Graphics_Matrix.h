// 4 x 4 matrix arithmetic, the 2D camera set-up of a rectangle, the viewport, the visible
// rectangle and the lights as the shaders see them.
//
// Matrices are 16 floats, row-major, with points as row vectors multiplied on the left
// (p' = p x M): the translation sits in elements 12, 13 and 14. Projections are left-handed with
// depth 0 to 1. The matrices in use live in the matrix slots of the vertex batch
// (Graphics_BatchM.h).
#pragma once

#include <cstdint>

void Matrix_SetIdentity(float m[16]);
// out = a x b; out must not be a or b.
void Matrix_Multiply(float out[16], const float a[16], const float b[16]);
// out = a x b, each row of a read before that row is written: out may be a.
void Matrix_MultiplyInPlace(float out[16], const float a[16], const float b[16]);
void Matrix_BuildLookAt(float out[16], const float eye[3], const float target[3], const float up[3]);
// Identity when w or h is 0 or near equals far.
void Matrix_BuildOrtho(float out[16], float w, float h, float zNear, float zFar);
void Matrix_BuildPerspective(float out[16], float w, float h, float zNear, float zFar);
// Identity when the field of view or aspect is 0 or near equals far; fovY in radians.
void Matrix_BuildPerspectiveFov(float out[16], float fovY, float aspect, float zNear, float zFar);
// A turn about z by degrees.
void Matrix_BuildRotationZ(float out[16], float degrees);
// Translation, three rotations (radians) and three scales in one matrix.
void Matrix_BuildTransform(float m[16], float tx, float ty, float tz, float ax, float ay, float az, float sx, float sy,
                           float sz);
// Inverts in place by cofactors; false, with the matrix unchanged, when its determinant is 0.
bool Matrix_Inverse(float m[16]);

// The view and projection for the room rectangle (x, y, w, h) turned by angle degrees: an
// orthographic 2D camera with room y growing downwards, or a perspective one in 3D mode. Sets
// the visible rectangle and hands both matrices to the batch.
void GR_SetViewProjection(float x, float y, float w, float h, float angle);
// Flushes, remembers the rectangle and sets the device viewport and scissor.
void GR_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);
// The back-buffer size the engine draws at, limited to the window's client size; the viewport
// and the 2D view follow it.
void GR_SetScreenSize(int32_t w, int32_t h);

struct VisibleRect {
    float left, top, right, bottom;
};
// The room rectangle (x, y, w, h) turned about its centre by angle degrees, widened by a margin
// just under one pixel.
VisibleRect GR_ComputeVisibleRect(float x, float y, float w, float h, float angle);
const VisibleRect& GR_GetVisibleRect();

// The visible rectangle in the space the world matrix maps from, as whole numbers, recomputed
// when the views or the world matrix changed (sprite culling skips what lies outside).
struct CullBounds {
    int32_t minX, minY, maxX, maxY;
};
void GR_UpdateVisibleRect();
const CullBounds& GR_GetCullBounds();
// The views or the world matrix changed: the cull bounds are recomputed on next use.
void View_SetDirty();

// The last rectangle given to GR_SetViewProjection.
struct ViewArea {
    float x, y, w, h, angle;
    bool orthographic;
    float zNear, zFar;
};
const ViewArea& GR_GetViewArea();
// Takes back a remembered view area (and its visible rectangle) without touching the matrices,
// for code that saves and restores the matrices itself.
void GR_RestoreViewArea(const ViewArea& area);

// Lights as the built-in lit shader receives them. Changes mark the light constant buffer stale.
constexpr int32_t kLightCount = 8;
struct ShaderLight {
    bool enabled;
    int32_t type;         // 0 directional, 1 point
    float position[3];    // direction for a directional light
    float range;
    float colour[4];
};
struct ShaderLights {
    ShaderLight lights[kLightCount];
    float ambient[4];
};
const ShaderLights& Light_ShaderData();
void Light_DefineDirectional(int32_t index, float x, float y, float z, uint32_t colour);
void Light_DefinePoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Light_Enable(int32_t index, bool enabled);
void Light_SetAmbient(uint32_t colour);
