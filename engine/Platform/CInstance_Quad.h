// Oriented rectangles of instances and the separating-axis tests between them and rectangles,
// segments, points and ellipses. Every test answers true on overlap; shapes that only touch do
// not overlap.
#pragma once

#include <cstdint>

// The corners of an instance's rotated sprite box, in the order top-left, top-right,
// bottom-right, bottom-left of the unrotated box.
struct InstanceQuad {
    double x[4];
    double y[4];
};

// A unit vector.
struct QuadAxis {
    double x;
    double y;
};

// The unit normals of the edges P0-P1 and P1-P2.
void Quad_Axes(const InstanceQuad& quad, QuadAxis axes[2]);

bool Quad_OverlapsQuad(const InstanceQuad& a, const InstanceQuad& b);
bool Quad_OverlapsSegment(const InstanceQuad& quad, float x1, float y1, float x2, float y2);
bool Quad_ContainsPoint(const InstanceQuad& quad, float x, float y);
bool Quad_OverlapsEllipse(const InstanceQuad& quad, float centreX, float centreY, float radiusX,
                          float radiusY);

// True when (x, y) lies in the ellipse inscribed in the integer rectangle.
bool Rect_ContainsPointInEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 double x, double y);
