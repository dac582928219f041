// Physics fixtures and their table.
#include "Files/Physics/Physics_Fixture.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Lookup.h"
#include "Platform/CInstance.h"
#include "Platform/HashMap.h"
#include "Platform/MemoryManager.h"

namespace {

CHashMap<int32_t, CPhysicsFixture*>* g_fixtures = nullptr;
int32_t g_lastFixtureId = 0;

CHashMap<int32_t, CPhysicsFixture*>& Fixtures() {
    if (g_fixtures == nullptr) g_fixtures = CHashMap<int32_t, CPhysicsFixture*>::Create(16);
    return *g_fixtures;
}

}  // namespace

CPhysicsFixture::CPhysicsFixture(int32_t id) : m_id(id) {
    m_definition.friction = 0.2f;
    m_definition.filter.categoryBits = 1;
    m_definition.filter.maskBits = 0xFFFF;
}

CPhysicsFixture::~CPhysicsFixture() { FreeShape(); }

void CPhysicsFixture::SetShape(b2Shape* shape) {
    m_shape = shape;
    m_definition.shape = shape;
}

void CPhysicsFixture::FreeShape() {
    delete m_shape;
    SetShape(nullptr);
    QK_FREE(m_points);
    m_points = nullptr;
    m_pointCount = m_pointCapacity = 0;
    m_isPolygon = false;
}

void CPhysicsFixture::SetCircleShape(float radius) {
    FreeShape();
    auto* circle = new b2CircleShape();
    circle->m_radius = radius;
    circle->m_p.Set(0.0f, 0.0f);
    SetShape(circle);
}

void CPhysicsFixture::SetPolygonShape() {
    FreeShape();
    SetShape(new b2PolygonShape());
    m_isPolygon = true;
    m_pointCapacity = PHYSICS_POLYGON_MAX_POINTS;
    m_points = static_cast<b2Vec2*>(QK_ALLOC(sizeof(b2Vec2) * m_pointCapacity));
}

bool CPhysicsFixture::PolygonIsConvexClockwise() const {
    const int32_t n = m_pointCount;
    if (n <= 2) return true;
    for (int32_t i = 0; i < n; ++i) {
        const b2Vec2& a = m_points[i];
        const b2Vec2& b = m_points[(i + 1) % n];
        for (int32_t j = 0; j < n; ++j) {
            if (j == i || j == (i + 1) % n) continue;
            const b2Vec2& p = m_points[j];
            if ((p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y) <= -0.00001f) return false;
        }
    }
    return true;
}

bool CPhysicsFixture::AddPoint(float x, float y) {
    if (!HasShape()) {
        Code_Error("physics_fixture_add_point called without shape having been set");
        return false;
    }
    if (!m_isPolygon || m_pointCount >= PHYSICS_POLYGON_MAX_POINTS) return false;
    m_points[m_pointCount++].Set(x, y);
    if (!PolygonIsConvexClockwise()) {
        Code_Error("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise",
                   m_id);
        return false;
    }
    return true;
}

void CPhysicsFixture::ApplyPoints(const CInstance* instance) {
    if (m_points == nullptr || !m_isPolygon) return;
    if (m_pointCount <= 2) {
        Code_Error("Too few vertices in polygon shape fixture for %s",
                   Object_GetName(instance->m_objectIndex));
        return;
    }
    static_cast<b2PolygonShape*>(m_shape)->Set(m_points, m_pointCount);
}

CPhysicsFixture* PhysicsFixture_Create() {
    auto* fixture = new CPhysicsFixture(++g_lastFixtureId);
    Fixtures().Insert(fixture->m_id, fixture);
    return fixture;
}

CPhysicsFixture* PhysicsFixture_Get(int32_t id) {
    CPhysicsFixture* found = nullptr;
    return Fixtures().Find(id, &found) ? found : nullptr;
}

bool PhysicsFixture_Delete(int32_t id) {
    CPhysicsFixture* fixture = PhysicsFixture_Get(id);
    if (fixture == nullptr) return false;
    Fixtures().Remove(id);
    delete fixture;
    return true;
}
