// Separating-axis tests of oriented rectangles. Projections are computed in single precision.
#include "Platform/CInstance_Quad.h"

#include <algorithm>
#include <cmath>

namespace {

struct Interval {
    float min;
    float max;
};

float Project(double x, double y, const QuadAxis& axis) {
    return static_cast<float>(x) * static_cast<float>(axis.x) +
           static_cast<float>(y) * static_cast<float>(axis.y);
}

Interval ProjectQuad(const InstanceQuad& quad, const QuadAxis& axis) {
    Interval interval = {Project(quad.x[0], quad.y[0], axis), 0.0f};
    interval.max = interval.min;
    for (int i = 1; i < 4; ++i) {
        const float p = Project(quad.x[i], quad.y[i], axis);
        interval.min = std::min(interval.min, p);
        interval.max = std::max(interval.max, p);
    }
    return interval;
}

// The normal (-dy / len, dx / len) of the direction (dx, dy).
QuadAxis NormalOf(double dx, double dy) {
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    const float length = std::sqrt(fx * fx + fy * fy);
    return {-fy / length, fx / length};
}

}  // namespace

void Quad_Axes(const InstanceQuad& quad, QuadAxis axes[2]) {
    axes[0] = NormalOf(quad.x[1] - quad.x[0], quad.y[1] - quad.y[0]);
    axes[1] = NormalOf(quad.x[2] - quad.x[1], quad.y[2] - quad.y[1]);
}

bool Quad_OverlapsQuad(const InstanceQuad& a, const InstanceQuad& b) {
    QuadAxis axes[4];
    Quad_Axes(a, axes);
    Quad_Axes(b, axes + 2);
    for (const QuadAxis& axis : axes) {
        const Interval ia = ProjectQuad(a, axis);
        const Interval ib = ProjectQuad(b, axis);
        if (ia.max <= ib.min || ia.min >= ib.max) return false;
    }
    return true;
}

bool Quad_OverlapsSegment(const InstanceQuad& quad, float x1, float y1, float x2, float y2) {
    QuadAxis axes[3];
    Quad_Axes(quad, axes);
    axes[2] = NormalOf(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
    for (const QuadAxis& axis : axes) {
        const Interval iq = ProjectQuad(quad, axis);
        const float p1 = Project(x1, y1, axis);
        const float p2 = Project(x2, y2, axis);
        const Interval is = {std::min(p1, p2), std::max(p1, p2)};
        if (iq.max <= is.min || is.max <= iq.min) return false;
    }
    return true;
}

bool Quad_ContainsPoint(const InstanceQuad& quad, float x, float y) {
    QuadAxis axes[2];
    Quad_Axes(quad, axes);
    for (const QuadAxis& axis : axes) {
        const Interval iq = ProjectQuad(quad, axis);
        const float p = Project(x, y, axis);
        if (!(p > iq.min && p < iq.max)) return false;
    }
    return true;
}

// The ellipse becomes a circle of radius |ry| once every x is multiplied by |ry / rx|; only the
// scaled quad's own axes are tested.
bool Quad_OverlapsEllipse(const InstanceQuad& quad, float centreX, float centreY, float radiusX,
                          float radiusY) {
    const float k = std::fabs(radiusY / radiusX);
    const float radius = std::fabs(radiusY);
    InstanceQuad scaled = quad;
    for (double& x : scaled.x) x *= k;
    QuadAxis axes[2];
    Quad_Axes(scaled, axes);
    for (const QuadAxis& axis : axes) {
        const Interval iq = ProjectQuad(scaled, axis);
        const float centre = Project(centreX * k, centreY, axis);
        if (centre - radius >= iq.max || centre + radius <= iq.min) return false;
    }
    return true;
}

bool Rect_ContainsPointInEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 double x, double y) {
    const int64_t cx = (static_cast<int64_t>(left) + right) / 2;
    const int64_t rx = (static_cast<int64_t>(right) - left) / 2;
    const int64_t cy = (static_cast<int64_t>(top) + bottom) / 2;
    const int64_t ry = (static_cast<int64_t>(bottom) - top) / 2;
    const double ex = (x - static_cast<double>(cx)) / static_cast<double>(rx);
    const double ey = (y - static_cast<double>(cy)) / static_cast<double>(ry);
    return ex * ex + ey * ey <= 1.0;
}
