// Geometry tests of points and rectangles against rectangles, circles and triangles, in single
// precision. The rectangle tests answer 0 (apart), 1 (wholly inside) or 2 (overlapping).
#pragma once

#include <cstdint>

struct GeometryPoint {
    float x;
    float y;
};

// Corners taken as given (not sorted), edges included.
bool Geometry_PointInRectangle(GeometryPoint p, float x1, float y1, float x2, float y2);
// The edge opposite the first corner is open.
bool Geometry_PointInTriangle(GeometryPoint p, GeometryPoint a, GeometryPoint b, GeometryPoint c);
bool Geometry_PointInCircle(GeometryPoint p, GeometryPoint centre, float r);
// Both rectangles are sorted first; touching counts as overlapping.
int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1,
                                      float dy1, float dx2, float dy2);
// The rectangle taken as given.
int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2,
                                   GeometryPoint centre, float r);
// Touching counts as apart.
int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, GeometryPoint a,
                                     GeometryPoint b, GeometryPoint c);
