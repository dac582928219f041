// CPath: control points and the computed point list built from them.
#include <algorithm>
#include <bit>
#include <cmath>

#include "Files/IO/IO_GameFile.h"
#include "Files/Path/Path_Main.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kPathMaxSubdivision = 8;
constexpr float kPathPi = 3.1415927f;

}  // namespace

CPath::~CPath() { Clear(); }

void CPath::EnsureControlCapacity(int32_t count) {
    if (count <= m_controlCapacity) return;
    m_controlCapacity = count + 5;
    m_control = static_cast<PathControlPoint*>(
        QK_REALLOC(m_control, sizeof(PathControlPoint) * m_controlCapacity));
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    InsertPoint(m_controlCount, x, y, speed);
    return m_controlCount - 1;
}

void CPath::InsertPoint(int32_t i, float x, float y, float speed) {
    if (i < 0 || i > m_controlCount) return;
    EnsureControlCapacity(m_controlCount + 1);
    std::copy_backward(m_control + i, m_control + m_controlCount, m_control + m_controlCount + 1);
    m_control[i] = {x, y, speed};
    ++m_controlCount;
    Rebuild();
}

void CPath::ChangePoint(int32_t i, float x, float y, float speed) {
    if (i < 0 || i >= m_controlCount) return;
    m_control[i] = {x, y, speed};
    Rebuild();
}

void CPath::DeletePoint(int32_t i) {
    if (i < 0 || i >= m_controlCount) return;
    std::copy(m_control + i + 1, m_control + m_controlCount, m_control + i);
    --m_controlCount;
    Rebuild();
}

void CPath::Clear() {
    QK_FREE(m_control);
    QK_FREE(m_computed);
    m_control = nullptr;
    m_computed = nullptr;
    m_controlCount = m_controlCapacity = 0;
    m_computedCount = m_computedCapacity = 0;
    m_length = 0.0f;
}

void CPath::Append(const CPath& other) {
    const int32_t added = other.m_controlCount;
    if (added == 0) return;
    EnsureControlCapacity(m_controlCount + added);
    std::copy(other.m_control, other.m_control + added, m_control + m_controlCount);
    m_controlCount += added;
    Rebuild();
}

void CPath::Assign(const CPath& other) {
    if (&other == this) return;
    Clear();
    m_kind = other.m_kind;
    m_closed = other.m_closed;
    m_precision = other.m_precision;
    EnsureControlCapacity(other.m_controlCount);
    std::copy(other.m_control, other.m_control + other.m_controlCount, m_control);
    m_controlCount = other.m_controlCount;
    Rebuild();
}

void CPath::Reverse() {
    if (m_controlCount < 2) return;
    std::reverse(m_control, m_control + m_controlCount);
    Rebuild();
}

void CPath::Shift(float dx, float dy) {
    for (int32_t i = 0; i < m_controlCount; ++i) {
        m_control[i].x += dx;
        m_control[i].y += dy;
    }
    Rebuild();
}

template <typename Transform>
void CPath::TransformAboutCentre(const Transform& transform) {
    float minX = 1e8f, minY = 1e8f, maxX = -1e8f, maxY = -1e8f;
    for (int32_t i = 0; i < m_controlCount; ++i) {
        minX = std::min(minX, m_control[i].x);
        maxX = std::max(maxX, m_control[i].x);
        minY = std::min(minY, m_control[i].y);
        maxY = std::max(maxY, m_control[i].y);
    }
    const float cx = (minX + maxX) / 2.0f;
    const float cy = (minY + maxY) / 2.0f;
    Shift(-cx, -cy);
    for (int32_t i = 0; i < m_controlCount; ++i) transform(m_control[i]);
    Shift(cx, cy);
}

void CPath::Mirror() {
    TransformAboutCentre([](PathControlPoint& p) { p.x = -p.x; });
}

void CPath::Flip() {
    TransformAboutCentre([](PathControlPoint& p) { p.y = -p.y; });
}

void CPath::Rescale(float sx, float sy) {
    TransformAboutCentre([sx, sy](PathControlPoint& p) {
        p.x *= sx;
        p.y *= sy;
    });
}

void CPath::Rotate(float degrees) {
    const float radians = degrees * kPathPi / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    TransformAboutCentre([c, s](PathControlPoint& p) {
        const float x = p.x;
        p.x = c * x + s * p.y;
        p.y = c * p.y - s * x;
    });
}

PathControlPoint CPath::GetPoint(int32_t i) const {
    if (i < 0 || i >= m_controlCount) return {0.0f, 0.0f, 1.0f};
    return m_control[i];
}

bool CPath::LoadFromRecord(const GameFileImage& file, uint32_t record, const char*& problem) {
    uint32_t fields[4] = {};
    for (uint32_t i = 0; i < 4; ++i) {
        if (!file.ReadU32(uint64_t{record} + 4 + i * 4, fields[i])) {
            problem = "has a record outside the file";
            return false;
        }
    }
    const uint32_t count = fields[3];
    const uint64_t points = uint64_t{record} + 20;
    if (!file.Holds(points, uint64_t{count} * 12)) {
        problem = "has points outside the file";
        return false;
    }
    Clear();
    EnsureControlCapacity(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = static_cast<uint32_t>(points + uint64_t{i} * 12);
        const PathControlPoint point = {std::bit_cast<float>(file.U32(at)),
                                        std::bit_cast<float>(file.U32(at + 4)),
                                        std::bit_cast<float>(file.U32(at + 8))};
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.speed)) {
            problem = "has a point that is not a finite number";
            Clear();
            return false;
        }
        m_control[m_controlCount++] = point;
    }
    m_kind = static_cast<int32_t>(fields[0]);
    m_closed = fields[1] != 0;
    m_precision = static_cast<int32_t>(fields[2]);
    Rebuild();
    return true;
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
        AddCurve(Midpoint(before, point), point, Midpoint(point, after),
                 std::clamp(m_precision, 0, kPathMaxSubdivision));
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

std::vector<PathPosition> CPath::DrawVertices(float x, float y, bool absolute) const {
    std::vector<PathPosition> vertices;
    int32_t count = static_cast<int32_t>(std::nearbyint(std::fmin(m_length * 0.25f, 1e7f)));
    if (count <= 0) return vertices;
    if (m_closed) ++count;
    if (!absolute) {
        const PathPosition start = GetPosition(0.0f);
        x -= start.x;
        y -= start.y;
    }
    vertices.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const float t = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f;
        const PathPosition at = GetPosition(t);
        vertices.push_back({at.x + x, at.y + y, at.speed});
    }
    return vertices;
}
