// Paths: named lists of control points (x, y, speed) from which a dense point list with
// cumulative lengths is built, so that a position 0..1 along the path gives coordinates and a
// speed. Instances follow them; the path table holds them by index.
#pragma once

#include <cstdint>
#include <vector>

class GameFileImage;
struct GameChunk;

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
    // Inserts before point i (0..count); other indices are ignored.
    void InsertPoint(int32_t i, float x, float y, float speed);
    // Out-of-range indices are ignored.
    void ChangePoint(int32_t i, float x, float y, float speed);
    void DeletePoint(int32_t i);
    // Frees both point lists.
    void Clear();
    // Appends the other path's control points.
    void Append(const CPath& other);
    // Copies kind, closed flag, precision and control points.
    void Assign(const CPath& other);
    // The control points in the opposite order (fewer than 2 stay as they are).
    void Reverse();
    void Shift(float dx, float dy);
    // Transforms about the centre of the control points' bounding box.
    void Mirror();
    void Flip();
    void Rotate(float degrees);
    void Rescale(float sx, float sy);
    void SetClosed(bool closed);
    // 1 builds the smooth point list; values above 1 become 0 (straight).
    void SetKind(int32_t kind);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);
    // Fills the path from a PATH record at `record`; false (with `problem` set) when the record
    // or its points lie outside the file or a point is not finite. Kind and precision are kept
    // as given; the smoothing works at most 8 levels deep whatever the precision says.
    bool LoadFromRecord(const GameFileImage& file, uint32_t record, const char*& problem);

    bool IsClosed() const { return m_closed; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetPrecision() const { return m_precision; }
    int32_t GetNumber() const { return m_controlCount; }
    float GetLength() const { return m_length; }
    // The control point, or x 0, y 0, speed 1 out of range.
    PathControlPoint GetPoint(int32_t i) const;
    // The point at position t (clamped to 0..1), interpolated along the computed points.
    PathPosition GetPosition(float t) const;
    float GetX(float t) const { return GetPosition(t).x; }
    float GetY(float t) const { return GetPosition(t).y; }
    float GetSpeed(float t) const { return GetPosition(t).speed; }

    // The vertices Draw sends: one every 4 pixels of length (rounded), one more when closed,
    // vertex k at t = k / (n - 1) so the strip reaches the end; offset so that the path starts
    // at (x, y) unless absolute. Empty when the rounded count is 0.
    std::vector<PathPosition> DrawVertices(float x, float y, bool absolute) const;
    // One line strip in the current drawing colour at the current drawing depth.
    void Draw(float x, float y, bool absolute) const;

    const PathComputedPoint* ComputedPoints() const { return m_computed; }
    int32_t ComputedCount() const { return m_computedCount; }

private:
    // Rebuilds the computed points and their lengths after every change.
    void Rebuild();
    void BuildStraight();
    void BuildSmooth();
    void EnsureControlCapacity(int32_t count);
    // Shifts to the box centre, applies the transform, shifts back.
    template <typename Transform>
    void TransformAboutCentre(const Transform& transform);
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
// A new slot (the table grows by exactly one) holding a copy of path i; -1 when i is empty.
int32_t Path_Duplicate(int32_t index);
// Copies the source path into the target slot (making a path there when it is empty). False
// for an empty source or a target out of range; assigning a path to itself raises
// "ERROR: Can not assign a path to itself!".
bool Path_Assign(int32_t target, int32_t source);
// Frees the path and its name; false when the slot is empty.
bool Path_Delete(int32_t index);
// The first filled slot with exactly that name, else -1.
int32_t Path_Find(const char* name);
// The number of filled slots.
int32_t Path_CountExisting();
int32_t Path_Capacity();
// Frees every path and name and empties the table.
void Path_FreeAll();
// The PATH chunk: one slot per record offset (0 leaves the slot empty). A record, name or point
// outside the file or a point that is not finite stops the load.
bool Path_Load(const GameFileImage& file, const GameChunk& chunk);
// Registers the PATH loader and the table's reset with the game-data reader.
void Path_RegisterLoader();
