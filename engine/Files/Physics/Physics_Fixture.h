// Physics fixtures: reusable descriptions of one collision shape with its material settings,
// bound to instances to give their bodies library fixtures. Lengths are metres. Fixtures belong to
// no room: one table keeps them by id for the whole run.
#pragma once

#include <cstdint>

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

class CInstance;

// Most points a polygon shape holds.
constexpr int32_t PHYSICS_POLYGON_MAX_POINTS = 8;

class CPhysicsFixture {
  public:
    explicit CPhysicsFixture(int32_t id);
    ~CPhysicsFixture();
    CPhysicsFixture(const CPhysicsFixture&) = delete;
    CPhysicsFixture& operator=(const CPhysicsFixture&) = delete;

    // Replace the shape (and discard collected points): a circle of the radius centred on the
    // origin, an axis-aligned box of the half extents, an empty polygon or chain that collects
    // points, or an edge between two points. Values the library would reject (a box extent not
    // above 0, a negative radius, non-finite numbers) raise a runtime error and change nothing.
    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetPolygonShape();
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetChainShape(bool loop);
    // Adds a polygon or chain vertex; true when it was taken (and a polygon is still convex and
    // clockwise on screen). Points arrive in metres.
    bool AddPoint(float x, float y);
    // Puts the collected points into the shape just before a binding; the instance names the
    // object in the error text. A polygon or chain the library would reject stays empty.
    void ApplyPoints(const CInstance* instance);
    // True for a polygon or chain without geometry (too few usable points were given).
    bool ShapeIsEmpty() const;

    bool HasShape() const { return m_shape != nullptr; }
    b2Shape* Shape() const { return m_shape; }

    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_awake = true;
    int32_t m_pointCount = 0;
    int32_t m_pointCapacity = 0;
    b2Vec2* m_points = nullptr;  // owned
    bool m_kinematic = false;
    bool m_chainLoop = false;
    int32_t m_id;
    b2FixtureDef m_definition;  // its shape is m_shape

  private:
    void FreeShape();
    // True when the collected polygon is convex and clockwise on screen (y downwards).
    bool PolygonIsConvexClockwise() const;
    void SetShape(b2Shape* shape);
    void AllocatePoints(int32_t capacity);
    void ApplyPolygonPoints(const CInstance* instance);
    void ApplyChainPoints(const CInstance* instance);
    b2Shape* m_shape = nullptr;  // owned
    bool m_isPolygon = false;    // a polygon that collects points (not a box)
    bool m_isChain = false;
};

// Makes a fixture with the next id (the first is 1; ids are never reused during a run).
CPhysicsFixture* PhysicsFixture_Create();
// The fixture of an id, or null.
CPhysicsFixture* PhysicsFixture_Get(int32_t id);
// Removes and frees a fixture; false when the id is unknown.
bool PhysicsFixture_Delete(int32_t id);
