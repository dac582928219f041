// The physics world's bodies and the binding of fixtures to instances.
#include "Files/Physics/Physics_World.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

// Moves a shape's geometry by v: a circle's centre, or a polygon's vertices and centroid.
void ShiftShape(b2Shape* shape, const b2Vec2& v) {
    if (shape->GetType() == b2Shape::e_circle) {
        static_cast<b2CircleShape*>(shape)->m_p += v;
    } else if (shape->GetType() == b2Shape::e_polygon) {
        auto* polygon = static_cast<b2PolygonShape*>(shape);
        for (int32_t i = 0; i < polygon->m_count; ++i) polygon->m_vertices[i] += v;
        polygon->m_centroid += v;
    }
}

// Creates the library fixture with the shape moved by the offset for the creation only.
b2Fixture* CreateShifted(b2Body* body, CPhysicsFixture* fixture, const b2Vec2& offset) {
    ShiftShape(fixture->Shape(), offset);
    b2Fixture* created = body->CreateFixture(&fixture->m_definition);
    ShiftShape(fixture->Shape(), -offset);
    return created;
}

// An empty polygon (too few points were given) has no area: the library would compute its mass
// from nothing, so it is never handed over.
bool IsEmptyPolygon(const b2Shape* shape) {
    return shape->GetType() == b2Shape::e_polygon &&
           static_cast<const b2PolygonShape*>(shape)->m_count < 3;
}

}  // namespace

CPhysicsObject::CPhysicsObject(b2Body* body, int32_t collisionCategory, float offsetX,
                               float offsetY)
    : m_body(body),
      m_collisionCategory(collisionCategory),
      m_offsetX(offsetX),
      m_offsetY(offsetY),
      m_previousPosition(body->GetPosition()) {}

CPhysicsObject::~CPhysicsObject() {
    if (m_body != nullptr) m_body->GetWorld()->DestroyBody(m_body);
    QK_FREE(m_fixtures);
}

int32_t CPhysicsObject::AddFixture(b2Fixture* fixture) {
    if (m_fixtureCount == m_fixtureCapacity) {
        m_fixtureCapacity = m_fixtureCapacity == 0 ? 4 : m_fixtureCapacity * 2;
        m_fixtures = static_cast<b2Fixture**>(
            QK_REALLOC(m_fixtures, sizeof(b2Fixture*) * m_fixtureCapacity));
    }
    m_fixtures[m_fixtureCount] = fixture;
    return m_fixtureCount++;
}

CPhysicsWorld::CPhysicsWorld(float pixelsToMetres, int32_t updateSpeed)
    : m_world(new b2World(b2Vec2(0.0f, 10.0f))),
      m_updateSpeed(updateSpeed),
      m_pixelsToMetres(pixelsToMetres) {}

CPhysicsWorld::~CPhysicsWorld() {
    b2Body* body = m_world->GetBodyList();
    while (body != nullptr) {
        b2Body* next = body->GetNext();
        auto* instance = reinterpret_cast<CInstance*>(body->GetUserData().pointer);
        if (instance != nullptr && instance->m_physicsBody != nullptr &&
            instance->m_physicsBody->m_body == body) {
            delete instance->m_physicsBody;
            instance->m_physicsBody = nullptr;
        }
        body = next;
    }
    delete m_world;
}

void CPhysicsWorld::DestroyBody(CPhysicsObject* object) { delete object; }

int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* fixture, CInstance* instance, float xOffset,
                                   float yOffset, bool offsetsMoveInstance) {
    fixture->ApplyPoints(instance);
    if (!fixture->HasShape()) {
        Code_Error("No fixture shape data present for %s\n",
                   Object_GetName(instance->m_objectIndex));
        return -1;
    }
    if (IsEmptyPolygon(fixture->Shape())) return -1;

    // Collision categories come from the objects' collision pairs; until those are assigned the
    // fixture keeps its own filter.
    b2BodyType type = b2_staticBody;
    if (fixture->m_definition.density > 0.0f) {
        type = b2_dynamicBody;
    } else if (fixture->m_kinematic) {
        type = b2_kinematicBody;
    }
    const float angle = instance->m_imageAngle * -kSinglePi / 180.0f;
    const b2Rot rotation(angle);
    const float scale = m_pixelsToMetres;
    const b2Vec2 scaledOffset = b2Mul(rotation, b2Vec2(xOffset * scale, yOffset * scale));

    if (CPhysicsObject* object = instance->m_physicsBody) {
        if (object->m_body->GetFixtureList() == nullptr) object->m_body->SetType(type);
        return object->AddFixture(CreateShifted(object->m_body, fixture, scaledOffset));
    }

    b2BodyDef bodyDefinition;
    bodyDefinition.type = type;
    bodyDefinition.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    bodyDefinition.linearDamping = fixture->m_linearDamping;
    bodyDefinition.angularDamping = fixture->m_angularDamping;
    bodyDefinition.awake = fixture->m_awake;
    bodyDefinition.angle = angle;
    const b2Vec2 shift = offsetsMoveInstance ? b2Mul(rotation, b2Vec2(xOffset, yOffset))
                                             : b2Vec2(0.0f, 0.0f);
    bodyDefinition.position.Set((instance->m_x - shift.x) * scale,
                                (instance->m_y - shift.y) * scale);
    b2Body* body = m_world->CreateBody(&bodyDefinition);

    b2Fixture* created = nullptr;
    CPhysicsObject* object = nullptr;
    if (offsetsMoveInstance) {
        created = body->CreateFixture(&fixture->m_definition);
        object = new CPhysicsObject(body, -1, xOffset, yOffset);
    } else {
        created = CreateShifted(body, fixture, scaledOffset);
        object = new CPhysicsObject(body, -1, 0.0f, 0.0f);
    }
    instance->m_physicsBody = object;
    return object->AddFixture(created);
}
