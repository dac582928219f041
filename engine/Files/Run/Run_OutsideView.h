// Once per frame, after motion, instances learn that they left the room (other event 0, once
// per excursion), touch its boundary (1), are outside a view (40 + view) or touch a view's edge
// (50 + view). Only instances of objects with the handler are tested; each of the four stages
// is a pass of its own (instances made during a stage wait for the next).
//
// An instance with a sprite or mask is tested by its bounding box, one without by its position.
// A view is a quadrilateral: the view rectangle, turned about its centre in older games with
// an angle, or the camera's visible area in games with cameras (always tested as turned).
#pragma once

#include <cstdint>

class CRoom;

// The four corners of a view in room coordinates (clockwise from the top left of the picture),
// their integer bounds (truncated toward zero) and whether the edge tests apply.
struct ViewOutline {
    float x[4];
    float y[4];
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool rotated;
};

// The outline of view k of the room (visible or not).
ViewOutline View_ComputeOutline(const CRoom* room, int32_t view);

void Event_OutsideViewPass();

// Start-up registration on the frame step.
void Event_InstallOutsideViewPass();
