// Views and cameras as the room renderer uses them: the per-frame view update (cameras follow
// their targets, the port scale onto the drawing surface) and pointing a camera at a room
// rectangle.
#pragma once

#include <cstdint>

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
