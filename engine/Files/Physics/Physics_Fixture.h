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
    // origin, or an empty polygon that collects points.
    void SetCircleShape(float radius);
    void SetPolygonShape();
    // Adds a polygon vertex; true when it was taken and the polygon is still convex and
    // clockwise on screen. Points arrive in metres.
    bool AddPoint(float x, float y);
    // Puts the collected points into the shape just before a binding; the instance names the
    // object in the error text.
    void ApplyPoints(const CInstance* instance);

    bool HasShape() const { return m_shape != nullptr; }
    b2Shape* Shape() const { return m_shape; }

    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_awake = true;
    int32_t m_pointCount = 0;
    int32_t m_pointCapacity = 0;
    b2Vec2* m_points = nullptr;  // owned
    bool m_kinematic = false;
    int32_t m_id;
    b2FixtureDef m_definition;  // its shape is m_shape

private:
    void FreeShape();
    // True when the collected polygon is convex and clockwise on screen (y downwards).
    bool PolygonIsConvexClockwise() const;
    void SetShape(b2Shape* shape);
    b2Shape* m_shape = nullptr;  // owned
    bool m_isPolygon = false;
};

// Makes a fixture with the next id (the first is 1; ids are never reused during a run).
CPhysicsFixture* PhysicsFixture_Create();
// The fixture of an id, or null.
CPhysicsFixture* PhysicsFixture_Get(int32_t id);
// Removes and frees a fixture; false when the id is unknown.
bool PhysicsFixture_Delete(int32_t id);
