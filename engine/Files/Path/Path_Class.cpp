// CPath: control points and the computed point list built from them.
#include <algorithm>
#include <cmath>

#include "Files/Path/Path_Main.h"
#include "Platform/MemoryManager.h"

CPath::~CPath() {
    QK_FREE(m_control);
    QK_FREE(m_computed);
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    if (m_controlCount == m_controlCapacity) {
        m_controlCapacity = m_controlCount + 1 + 5;  // the new count + 5
        m_control = static_cast<PathControlPoint*>(
            QK_REALLOC(m_control, sizeof(PathControlPoint) * m_controlCapacity));
    }
    m_control[m_controlCount++] = {x, y, speed};
    Rebuild();
    return m_controlCount - 1;
}

void CPath::SetClosed(bool closed) {
    m_closed = closed;
    Rebuild();
}

void CPath::SetKind(int32_t kind) {
    m_kind = kind > 1 ? 0 : kind;
    Rebuild();
}

void CPath::SetPrecision(int32_t precision) {
    m_precision = std::clamp(precision, 0, 8);
    Rebuild();
}

void CPath::PushComputed(float x, float y, float speed) {
    if (m_computedCount == m_computedCapacity) {
        m_computedCapacity = m_computedCapacity == 0 ? 16 : m_computedCapacity * 2;
        m_computed = static_cast<PathComputedPoint*>(
            QK_REALLOC(m_computed, sizeof(PathComputedPoint) * m_computedCapacity));
    }
    m_computed[m_computedCount++] = {x, y, speed, 0.0f};
}

void CPath::Rebuild() {
    m_computedCount = 0;
    if (m_kind == 1) {
        BuildSmooth();
    } else {
        BuildStraight();
    }
    m_length = 0.0f;
    for (int32_t i = 0; i < m_computedCount; ++i) {
        if (i > 0) {
            const float dx = m_computed[i].x - m_computed[i - 1].x;
            const float dy = m_computed[i].y - m_computed[i - 1].y;
            m_length += std::sqrt(dx * dx + dy * dy);
        }
        m_computed[i].l = m_length;
    }
}

void CPath::BuildStraight() {
    for (int32_t i = 0; i < m_controlCount; ++i) {
        PushComputed(m_control[i].x, m_control[i].y, m_control[i].speed);
    }
    if (m_closed && m_controlCount > 0) {
        PushComputed(m_control[0].x, m_control[0].y, m_control[0].speed);
    }
}

namespace {

PathControlPoint Midpoint(const PathControlPoint& a, const PathControlPoint& b) {
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.speed + b.speed) / 2.0f};
}

float DistanceSquared(const PathControlPoint& a, const PathControlPoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

// Each step pushes the middle point of the quadratic curve (start, control, end), first
// subdividing the left half while it is longer than 4 pixels, and continues with the right half
// until its control is within 4 pixels of the end or the budget is spent.
void CPath::AddCurve(PathControlPoint start, PathControlPoint control, PathControlPoint end,
                     int32_t budget) {
    for (int32_t k = 0; k < budget; ++k) {
        const PathControlPoint middle = {(start.x + 2.0f * control.x + end.x) / 4.0f,
                                         (start.y + 2.0f * control.y + end.y) / 4.0f,
                                         (start.speed + 2.0f * control.speed + end.speed) / 4.0f};
        if (DistanceSquared(start, control) > 16.0f) {
            AddCurve(start, Midpoint(start, control), middle, budget - k - 1);
        }
        PushComputed(middle.x, middle.y, middle.speed);
        if (DistanceSquared(control, end) <= 16.0f) return;
        start = middle;
        control = Midpoint(control, end);
    }
}

void CPath::BuildSmooth() {
    const int32_t n = m_controlCount;
    if (n == 0) return;
    if (!m_closed) PushComputed(m_control[0].x, m_control[0].y, m_control[0].speed);
    const int32_t last = m_closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        const PathControlPoint& point = m_control[i % n];
        const PathControlPoint& before = m_control[(i - 1) % n];
        const PathControlPoint& after = m_control[(i + 1) % n];
        AddCurve(Midpoint(before, point), point, Midpoint(point, after), m_precision);
    }
    if (!m_closed) {
        PushComputed(m_control[n - 1].x, m_control[n - 1].y, m_control[n - 1].speed);
    } else if (m_computedCount > 0) {
        // A closed path whose curve steps pushed nothing (precision 0) has no point to close on.
        const PathComputedPoint first = m_computed[0];
        PushComputed(first.x, first.y, first.speed);
    }
}

PathPosition CPath::GetPosition(float t) const {
    if (m_computedCount == 0) return {0.0f, 0.0f, 100.0f};
    t = std::clamp(t, 0.0f, 1.0f);
    const PathComputedPoint& first = m_computed[0];
    if (m_computedCount == 1 || m_length == 0.0f || t == 0.0f) {
        return {first.x, first.y, first.speed};
    }
    if (t == 1.0f) {
        const PathComputedPoint& last = m_computed[m_computedCount - 1];
        return {last.x, last.y, last.speed};
    }
    const float along = m_length * t;
    int32_t j = 0;
    while (j < m_computedCount - 2 && along >= m_computed[j + 1].l) ++j;
    const PathComputedPoint& a = m_computed[j];
    const PathComputedPoint& b = m_computed[j + 1];
    const float span = b.l - a.l;
    if (span == 0.0f) return {a.x, a.y, a.speed};
    const float f = (along - a.l) / span;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}
