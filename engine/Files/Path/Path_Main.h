// Paths: named lists of control points (x, y, speed) from which a dense point list with
// cumulative lengths is built, so that a position 0..1 along the path gives coordinates and a
// speed. Instances follow them; the path table holds them by index.
#pragma once

#include <cstdint>

struct PathControlPoint {
    float x;
    float y;
    float speed;
};

// A point of the computed list; l is the length along the path from the first computed point.
struct PathComputedPoint {
    float x;
    float y;
    float speed;
    float l;
};

// x, y and the speed factor (percent) at a position along a path.
struct PathPosition {
    float x;
    float y;
    float speed;
};

class CPath {
public:
    CPath() = default;
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    // Appends a control point; returns its index.
    int32_t AddPoint(float x, float y, float speed);
    void SetClosed(bool closed);
    // 1 builds the smooth point list; values above 1 become 0 (straight).
    void SetKind(int32_t kind);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);

    int32_t GetNumber() const { return m_controlCount; }
    float GetLength() const { return m_length; }
    // The point at position t (clamped to 0..1), interpolated along the computed points.
    PathPosition GetPosition(float t) const;
    float GetX(float t) const { return GetPosition(t).x; }
    float GetY(float t) const { return GetPosition(t).y; }

    const PathComputedPoint* ComputedPoints() const { return m_computed; }
    int32_t ComputedCount() const { return m_computedCount; }

private:
    // Rebuilds the computed points and their lengths after every change.
    void Rebuild();
    void BuildStraight();
    void BuildSmooth();
    void AddCurve(PathControlPoint start, PathControlPoint control, PathControlPoint end,
                  int32_t budget);
    void PushComputed(float x, float y, float speed);

    PathControlPoint* m_control = nullptr;
    int32_t m_controlCount = 0;
    int32_t m_controlCapacity = 0;
    PathComputedPoint* m_computed = nullptr;
    int32_t m_computedCount = 0;
    int32_t m_computedCapacity = 0;
    int32_t m_kind = 0;
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0.0f;
};

// The path of a slot, or null when the index is out of range or the slot is empty.
CPath* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
int32_t Path_Count();
// The slot's name, "<undefined>" for an empty or out-of-range slot.
const char* Path_GetName(int32_t index);
// Appends a slot holding a new empty path named "__newpath<index>"; returns its index.
int32_t Path_Add();
// Frees every path and name and empties the table.
void Path_FreeAll();
