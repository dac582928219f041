// Point and rectangle tests.
#include "Files/Motion/Motion_Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct GeometrySpan {
    float low;
    float high;
};

GeometrySpan GeometryProject(const GeometryPoint* points, int32_t count, GeometryPoint axis) {
    GeometrySpan span = {INFINITY, -INFINITY};
    for (int32_t i = 0; i < count; ++i) {
        const float d = points[i].x * axis.x + points[i].y * axis.y;
        span.low = std::min(span.low, d);
        span.high = std::max(span.high, d);
    }
    return span;
}

}  // namespace

bool Geometry_PointInRectangle(GeometryPoint p, float x1, float y1, float x2, float y2) {
    return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2;
}

bool Geometry_PointInTriangle(GeometryPoint p, GeometryPoint a, GeometryPoint b, GeometryPoint c) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float fx = c.x - a.x, fy = c.y - a.y;
    const float px = p.x - a.x, py = p.y - a.y;
    const float d00 = ex * ex + ey * ey;
    const float d01 = ex * fx + ey * fy;
    const float d11 = fx * fx + fy * fy;
    const float d02 = px * ex + py * ey;
    const float d12 = px * fx + py * fy;
    const float inverse = 1.0f / (d00 * d11 - d01 * d01);
    const float u = (d11 * d02 - d01 * d12) * inverse;
    const float v = (d00 * d12 - d01 * d02) * inverse;
    return v >= 0.0f && u >= 0.0f && u + v < 1.0f;
}

bool Geometry_PointInCircle(GeometryPoint p, GeometryPoint centre, float r) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) <= r;
}

int32_t Geometry_RectangleInRectangle(float sx1, float sy1, float sx2, float sy2, float dx1,
                                      float dy1, float dx2, float dy2) {
    if (sx1 > sx2) std::swap(sx1, sx2);
    if (sy1 > sy2) std::swap(sy1, sy2);
    if (dx1 > dx2) std::swap(dx1, dx2);
    if (dy1 > dy2) std::swap(dy1, dy2);
    if (sx1 >= dx1 && sx2 <= dx2 && sy1 >= dy1 && sy2 <= dy2) return 1;
    const bool share = sx1 <= dx2 && dx1 <= sx2 && sy1 <= dy2 && dy1 <= sy2;
    return share ? 2 : 0;
}

int32_t Geometry_RectangleInCircle(float sx1, float sy1, float sx2, float sy2,
                                   GeometryPoint centre, float r) {
    const float qx = std::min(sx2, std::max(sx1, centre.x));
    const float qy = std::min(sy2, std::max(sy1, centre.y));
    const float rr = r * r;
    auto within = [&](float x, float y) {
        return (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) <= rr;
    };
    if (!within(qx, qy)) return 0;
    const bool all = within(sx1, sy1) && within(sx2, sy1) && within(sx2, sy2) && within(sx1, sy2);
    return all ? 1 : 2;
}

int32_t Geometry_RectangleInTriangle(float sx1, float sy1, float sx2, float sy2, GeometryPoint a,
                                     GeometryPoint b, GeometryPoint c) {
    const GeometryPoint corners[4] = {{sx1, sy1}, {sx2, sy1}, {sx2, sy2}, {sx1, sy2}};
    int32_t inside = 0;
    for (const GeometryPoint& corner : corners) inside += Geometry_PointInTriangle(corner, a, b, c) ? 1 : 0;
    if (inside == 4) return 1;
    if (inside > 0) return 2;
    const GeometryPoint triangle[3] = {a, b, c};
    const GeometryPoint axes[5] = {{0.0f, 1.0f},
                                   {1.0f, 0.0f},
                                   {-(b.y - a.y), b.x - a.x},
                                   {-(c.y - b.y), c.x - b.x},
                                   {-(a.y - c.y), a.x - c.x}};
    for (const GeometryPoint& axis : axes) {
        const GeometrySpan r = GeometryProject(corners, 4, axis);
        const GeometrySpan t = GeometryProject(triangle, 3, axis);
        if (r.high <= t.low || r.low >= t.high) return 0;
    }
    return 2;
}
