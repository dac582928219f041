// Physics fixtures and their table.
#include "Files/Physics/Physics_Fixture.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_Checks.h"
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

// The library welds polygon points closer than this (squared) into one.
constexpr float kFixtureWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);

// The points the library keeps of a polygon after welding near ones, in order.
int32_t FixtureWeldPoints(const b2Vec2* points, int32_t count, b2Vec2* welded) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        bool unique = true;
        for (int32_t j = 0; j < kept && unique; ++j) {
            unique = b2DistanceSquared(points[i], welded[j]) >= kFixtureWeldDistanceSquared;
        }
        if (unique) welded[kept++] = points[i];
    }
    return kept;
}

// The library builds the convex hull of the welded points and needs an area above its epsilon:
// the hull holds every triangle of the points, so one such triangle is enough (and collinear
// points have none).
bool FixturePointsSpanArea(const b2Vec2* points, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            for (int32_t k = j + 1; k < count; ++k) {
                const float area =
                    0.5f * std::fabs(b2Cross(points[j] - points[i], points[k] - points[i]));
                if (area > b2_epsilon) return true;
            }
        }
    }
    return false;
}

const char* FixtureObjectName(const CInstance* instance) {
    return Object_GetName(instance != nullptr ? instance->m_objectIndex : -1);
}

}  // namespace

CPhysicsFixture::CPhysicsFixture(int32_t id) : m_id(id) {
    m_definition.friction = 0.2f;
    m_definition.filter.categoryBits = 1;
    m_definition.filter.maskBits = 0xFFFF;
}

CPhysicsFixture::~CPhysicsFixture() {
    FreeShape();
}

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
    m_isChain = false;
}

void CPhysicsFixture::AllocatePoints(int32_t capacity) {
    m_pointCapacity = capacity;
    m_points = static_cast<b2Vec2*>(QK_ALLOC(sizeof(b2Vec2) * capacity));
}

void CPhysicsFixture::SetCircleShape(float radius) {
    if (!PhysicsCheck_NotNegative(radius, "the circle's radius")) return;
    FreeShape();
    auto* circle = new b2CircleShape();
    circle->m_radius = radius;
    circle->m_p.Set(0.0f, 0.0f);
    SetShape(circle);
}

void CPhysicsFixture::SetBoxShape(float halfWidth, float halfHeight) {
    if (!PhysicsCheck_Positive(halfWidth, "the box's half width") ||
        !PhysicsCheck_Positive(halfHeight, "the box's half height")) {
        return;
    }
    if (!(4.0f * halfWidth * halfHeight > b2_epsilon)) {
        Code_Error("Invalid physics value: the box of fixture %d has no area", m_id);
        return;
    }
    FreeShape();
    auto* box = new b2PolygonShape();
    box->SetAsBox(halfWidth, halfHeight);
    SetShape(box);
}

void CPhysicsFixture::SetPolygonShape() {
    FreeShape();
    SetShape(new b2PolygonShape());
    m_isPolygon = true;
    AllocatePoints(PHYSICS_POLYGON_MAX_POINTS);
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2) {
    const float ends[] = {x1, y1, x2, y2};
    if (!PhysicsCheck_AllFinite(ends, 4, "an edge's end")) return;
    FreeShape();
    AllocatePoints(2);
    m_points[0].Set(x1, y1);
    m_points[1].Set(x2, y2);
    m_pointCount = 2;
    auto* edge = new b2EdgeShape();
    edge->SetTwoSided(m_points[0], m_points[1]);
    SetShape(edge);
}

void CPhysicsFixture::SetChainShape(bool loop) {
    FreeShape();
    m_chainLoop = loop;
    SetShape(new b2ChainShape());
    m_isChain = true;
    AllocatePoints(PHYSICS_POLYGON_MAX_POINTS);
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
    if (!m_isPolygon && !m_isChain) return false;
    const float point[] = {x, y};
    if (!PhysicsCheck_AllFinite(point, 2, "a shape point")) return false;
    if (m_isChain) {
        if (m_pointCount == m_pointCapacity) {
            m_pointCapacity = m_pointCount * 3 / 2;
            m_points = static_cast<b2Vec2*>(QK_REALLOC(m_points, sizeof(b2Vec2) * m_pointCapacity));
        }
        m_points[m_pointCount++].Set(x, y);
        return true;
    }
    if (m_pointCount >= PHYSICS_POLYGON_MAX_POINTS) return false;
    m_points[m_pointCount++].Set(x, y);
    if (!PolygonIsConvexClockwise()) {
        Code_Error("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise",
                   m_id);
        return false;
    }
    return true;
}

void CPhysicsFixture::ApplyPolygonPoints(const CInstance* instance) {
    auto* polygon = static_cast<b2PolygonShape*>(m_shape);
    polygon->m_count = 0;  // stays empty unless the points make a polygon
    b2Vec2 welded[PHYSICS_POLYGON_MAX_POINTS];
    const int32_t kept = FixtureWeldPoints(m_points, m_pointCount, welded);
    if (kept < 3 || !FixturePointsSpanArea(welded, kept)) {
        Code_Error("Too few vertices in polygon shape fixture for %s", FixtureObjectName(instance));
        return;
    }
    polygon->Set(m_points, m_pointCount);
}

void CPhysicsFixture::ApplyChainPoints(const CInstance* instance) {
    auto* chain = static_cast<b2ChainShape*>(m_shape);
    chain->Clear();
    const int32_t needed = m_chainLoop ? 3 : 2;
    if (m_pointCount < needed) {
        Code_Error("Too few vertices in chain shape fixture for %s", FixtureObjectName(instance));
        return;
    }
    // The library needs neighbouring points (and a loop's last and first) apart by its slop.
    const int32_t pairs = m_chainLoop ? m_pointCount : m_pointCount - 1;
    for (int32_t i = 0; i < pairs; ++i) {
        const b2Vec2& a = m_points[i];
        const b2Vec2& b = m_points[(i + 1) % m_pointCount];
        if (!(b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop)) {
            Code_Error("Chain shape fixture for %s has points %d and %d too close together",
                       FixtureObjectName(instance), i, (i + 1) % m_pointCount);
            return;
        }
    }
    if (m_chainLoop) {
        chain->CreateLoop(m_points, m_pointCount);
        return;
    }
    // Ghost vertices continue the first and last segments straight on.
    const b2Vec2 before = 2.0f * m_points[0] - m_points[1];
    const b2Vec2 after = 2.0f * m_points[m_pointCount - 1] - m_points[m_pointCount - 2];
    chain->CreateChain(m_points, m_pointCount, before, after);
}

void CPhysicsFixture::ApplyPoints(const CInstance* instance) {
    if (m_points == nullptr) return;
    if (m_isPolygon) ApplyPolygonPoints(instance);
    if (m_isChain) ApplyChainPoints(instance);
}

bool CPhysicsFixture::ShapeIsEmpty() const {
    if (m_shape == nullptr) return false;
    if (m_shape->GetType() == b2Shape::e_polygon) {
        return static_cast<const b2PolygonShape*>(m_shape)->m_count < 3;
    }
    if (m_shape->GetType() == b2Shape::e_chain) {
        return static_cast<const b2ChainShape*>(m_shape)->m_count == 0;
    }
    return false;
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
