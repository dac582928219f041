// Views and cameras as the room renderer uses them: the per-frame view update (views follow
// their targets, the port scale onto the drawing surface), pointing a camera at a room
// rectangle, and the projection of the GUI passes.
#pragma once

#include <cstdint>

#include "Files/Graphics/Graphics_Draw.h"

class CCamera;
class CRoom;

// Per frame, before the views are drawn: with views on, the cameras of the visible views
// follow their targets and the port scale maps the union of the visible ports onto the
// drawing surface (surfaceWidth x surfaceHeight).
void View_UpdateAll(CRoom* room, int32_t surfaceWidth, int32_t surfaceHeight);

// Points the camera at the room rectangle (x, y, w, h) turned by angle degrees and applies it
// to the graphics layer. Nothing without a camera.
void View_SetCamera(float x, float y, float w, float h, float angle, CCamera* camera);
// The same with the default camera, which becomes the active one.
void View_SetDefaultCameraRect(float x, float y, float w, float h, float angle);

// Recent orthographic camera set-ups: the first whose rectangle and angle match within the
// comparison epsilon (its stamp becomes this frame's), else none; a store takes the first empty
// entry or the one used longest ago.
constexpr int32_t kCameraCacheSize = 16;
CCamera* CameraCache_Find(float x, float y, float w, float h, float angle);
void CameraCache_Store(const CCamera& camera);
void CameraCache_Clear();

// The GUI's own coordinate space: by default the size of the screen; a maximised GUI keeps
// one GUI pixel per window pixel at the given scale and offset.
constexpr double kGUINoOffset = 2147483648.0;
struct GUISettings {
    int32_t width = -1;  // -1: not set
    int32_t height = -1;
    bool maximise = false;
    float maximiseScaleX = 1.0f, maximiseScaleY = 1.0f;
    double maximiseOffsetX = kGUINoOffset, maximiseOffsetY = kGUINoOffset;
};
GUISettings& View_GUISettings();

// How GUI coordinates map onto the screen's 2D view: view = scale, then offset.
struct GUITransform {
    float scaleX, scaleY;
    float offsetX, offsetY;
};
// The GUI's view matrix and its inverse (null: not wanted) and the transform they come from.
GUITransform GR_ComputeGUITransform(float view[16], float inverse[16]);
// Sets the GUI view matrix; returns the GUI rectangle the screen shows.
DrawRect GR_SetGUIView();
// Before the GUI passes: the whole screen, its orthographic projection and the GUI view.
DrawRect GR_SetGUIProjection();
// The inverse of the GUI view last set (GUI mouse positions).
const float* View_GUIInverse();
