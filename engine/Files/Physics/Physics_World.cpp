// The physics world's life cycle, collision categories and the binding of fixtures to
// instances.
#include "Files/Physics/Physics_World.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_draw.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_Checks.h"
#include "Files/Physics/Physics_DebugRender.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Files/Physics/Physics_Joint.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_SinglePi.h"
#include "Platform/CInstance.h"

namespace {

// Moves a shape's geometry by v: a circle's centre, a polygon's vertices and centroid, an
// edge's or chain's vertices with their ghost vertices.
void BindShiftShape(b2Shape* shape, const b2Vec2& v) {
    switch (shape->GetType()) {
        case b2Shape::e_circle:
            static_cast<b2CircleShape*>(shape)->m_p += v;
            break;
        case b2Shape::e_polygon: {
            auto* polygon = static_cast<b2PolygonShape*>(shape);
            for (int32_t i = 0; i < polygon->m_count; ++i) polygon->m_vertices[i] += v;
            polygon->m_centroid += v;
            break;
        }
        case b2Shape::e_edge: {
            auto* edge = static_cast<b2EdgeShape*>(shape);
            edge->m_vertex0 += v;
            edge->m_vertex1 += v;
            edge->m_vertex2 += v;
            edge->m_vertex3 += v;
            break;
        }
        case b2Shape::e_chain: {
            auto* chain = static_cast<b2ChainShape*>(shape);
            for (int32_t i = 0; i < chain->m_count; ++i) chain->m_vertices[i] += v;
            chain->m_prevVertex += v;
            chain->m_nextVertex += v;
            break;
        }
        default:
            break;
    }
}

// Creates the library fixture with the shape moved by the offset for the creation only.
b2Fixture* BindCreateShifted(b2Body* body, CPhysicsFixture* fixture, const b2Vec2& offset) {
    BindShiftShape(fixture->Shape(), offset);
    b2Fixture* created = body->CreateFixture(&fixture->m_definition);
    BindShiftShape(fixture->Shape(), -offset);
    return created;
}

// The number of collision pairs an object takes part in with a partner, and, when partners is
// given, the partners themselves.
int32_t CategoryPartners(int32_t objectIndex, std::vector<int32_t>* partners) {
    int32_t count = 0;
    for (int32_t i = 0; i < Object_CollisionPairCount(); ++i) {
        const CollisionPair* pair = Object_GetCollisionPair(i);
        int32_t partner = -1;
        if (pair->objectA == objectIndex) {
            partner = pair->objectB;
        } else if (pair->objectB == objectIndex) {
            partner = pair->objectA;
        } else {
            continue;
        }
        if (partner == -1) continue;
        ++count;
        if (partners != nullptr) partners->push_back(partner);
    }
    return count;
}

// Material values the library would reject when it creates the body and fixture.
bool BindValuesAccepted(const CPhysicsFixture* fixture) {
    return PhysicsCheck_NotNegative(fixture->m_definition.density, "density") &&
           PhysicsCheck_NotNegative(fixture->m_linearDamping, "linear damping") &&
           PhysicsCheck_NotNegative(fixture->m_angularDamping, "angular damping") &&
           PhysicsCheck_Finite(fixture->m_definition.friction, "friction") &&
           PhysicsCheck_Finite(fixture->m_definition.restitution, "restitution");
}

}  // namespace

uint32_t Physics_DebugDrawFlags(uint32_t engineFlags) {
    uint32_t flags = 0;
    if (engineFlags & 1) flags |= b2Draw::e_shapeBit;
    if (engineFlags & 2) flags |= b2Draw::e_jointBit;
    if (engineFlags & 4) flags |= b2Draw::e_centerOfMassBit;
    if (engineFlags & 8) flags |= b2Draw::e_aabbBit;
    if (engineFlags & 64) flags |= b2Draw::e_pairBit;
    return flags;  // 16 (oriented boxes) and 32 (core shapes) draw nothing
}

CPhysicsWorld::CPhysicsWorld(float pixelsToMetres, int32_t updateSpeed)
    : m_world(new b2World(b2Vec2(0.0f, 10.0f))),
      m_debugRender(new CPhysicsDebugRender(this)),
      m_updateSpeed(updateSpeed),
      m_pixelsToMetres(pixelsToMetres) {
    SetUp();
}

CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& other)
    : m_world(new b2World(other.m_world->GetGravity())),
      m_debugRender(new CPhysicsDebugRender(this)),
      m_updateSpeed(other.m_updateSpeed),
      m_iterations(other.m_iterations),
      m_pixelsToMetres(other.m_pixelsToMetres) {
    SetUp();
}

void CPhysicsWorld::SetUp() {
    m_world->SetContactListener(&m_contactListener);
    m_world->SetContactFilter(&m_contactFilter);
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetDebugDraw(m_debugRender);
    // Forces are cleared once per game frame, after all of its sub-steps.
    m_world->SetAutoClearForces(false);
    for (int32_t i = 0; i < PHYSICS_CATEGORY_COUNT; ++i) m_categories[i] = PhysicsCategoryEntry{};
}

CPhysicsWorld::~CPhysicsWorld() {
    m_world->SetContactListener(nullptr);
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
    PhysicsJoint_DeleteAllOf(this);
    m_world->SetDestructionListener(nullptr);
    delete m_world;
    delete m_debugRender;
}

void CPhysicsWorld::SetGravity(float x, float y) {
    m_world->SetGravity(b2Vec2(x, y));
    if (x == 0.0f && y == 0.0f) return;
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody && !body->IsAwake()) body->SetAwake(true);
    }
}

void CPhysicsWorld::DestroyBody(CPhysicsObject* object) {
    delete object;
}

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t objectIndex) {
    std::vector<int32_t> partners;
    const int32_t partnerCount = CategoryPartners(objectIndex, &partners);
    if (partnerCount == 0) return -1;

    // Children that only inherit their parent's collision events share the highest such
    // ancestor's category.
    int32_t categoryObject = objectIndex;
    for (const CObjectTS* current = Object_FindByIndex(objectIndex);
         current != nullptr && current->m_parent != nullptr;) {
        const CObjectTS* parent = current->m_parent;
        if (Object_FindByIndex(parent->m_index) != parent) break;
        if (CategoryPartners(parent->m_index, nullptr) != partnerCount) break;
        categoryObject = parent->m_index;
        current = parent;
    }

    int32_t chosen = -1;
    for (int32_t i = 0; i < PHYSICS_CATEGORY_COUNT && chosen < 0; ++i) {
        if (m_categories[i].objectIndex == categoryObject) chosen = i;
    }
    for (int32_t i = 0; i < PHYSICS_CATEGORY_COUNT && chosen < 0; ++i) {
        if (m_categories[i].objectIndex != -1) continue;
        m_categories[i] = PhysicsCategoryEntry{categoryObject, 1u << i, 0};
        chosen = i;
    }
    if (chosen < 0) {
        Code_Error(
            "Unable to assign a collision category for object %s.\nConsider using "
            "parenting to reduce collision overheads where possible.",
            Object_GetName(categoryObject));
        return -1;
    }
    for (int32_t partner : partners) {
        for (PhysicsCategoryEntry& entry : m_categories) {
            if (entry.objectIndex != partner) continue;
            m_categories[chosen].mask |= entry.bit;
            entry.mask |= m_categories[chosen].bit;
        }
    }
    return chosen;
}

void CPhysicsWorld::RefreshFilters() {
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        const auto* instance = reinterpret_cast<const CInstance*>(body->GetUserData().pointer);
        if (instance == nullptr || instance->m_physicsBody == nullptr) continue;
        const int32_t category = instance->m_physicsBody->m_collisionCategory;
        if (category < 0 || category >= PHYSICS_CATEGORY_COUNT) continue;
        const PhysicsCategoryEntry& entry = m_categories[category];
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            if (PhysicsFilter_Category(fixture) == entry.bit &&
                PhysicsFilter_Mask(fixture) == entry.mask) {
                continue;
            }
            PhysicsFilter_Store(fixture, entry.bit, entry.mask);
            fixture->Refilter();
        }
    }
}

int32_t CPhysicsWorld::BindFixture(CPhysicsFixture* fixture, CInstance* instance, float xOffset,
                                   float yOffset, bool offsetsMoveInstance) {
    fixture->ApplyPoints(instance);
    if (!fixture->HasShape()) {
        Code_Error("No fixture shape data present for %s\n",
                   Object_GetName(instance->m_objectIndex));
        return -1;
    }
    if (fixture->ShapeIsEmpty() || !BindValuesAccepted(fixture)) return -1;

    const int32_t category = AssignCollisionCategory(instance->m_objectIndex);
    const uint32_t categoryBit = category >= 0 ? m_categories[category].bit : 0;
    const uint32_t categoryMask = category >= 0 ? m_categories[category].mask : 0;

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
        if (!PhysicsCheck_AllFinite(&scaledOffset.x, 2, "a fixture offset")) return -1;
        if (object->m_body->GetFixtureList() == nullptr) object->m_body->SetType(type);
        b2Fixture* created = BindCreateShifted(object->m_body, fixture, scaledOffset);
        PhysicsFilter_Store(created, categoryBit, categoryMask);
        return object->AddFixture(created);
    }

    const b2Vec2 shift =
        offsetsMoveInstance ? b2Mul(rotation, b2Vec2(xOffset, yOffset)) : b2Vec2(0.0f, 0.0f);
    const float placement[] = {(instance->m_x - shift.x) * scale, (instance->m_y - shift.y) * scale,
                               angle, scaledOffset.x, scaledOffset.y};
    if (!PhysicsCheck_AllFinite(placement, 5, "an instance's position or angle")) return -1;

    b2BodyDef bodyDefinition;
    bodyDefinition.type = type;
    bodyDefinition.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    bodyDefinition.linearDamping = fixture->m_linearDamping;
    bodyDefinition.angularDamping = fixture->m_angularDamping;
    bodyDefinition.awake = fixture->m_awake;
    bodyDefinition.angle = angle;
    bodyDefinition.position.Set(placement[0], placement[1]);
    b2Body* body = m_world->CreateBody(&bodyDefinition);

    b2Fixture* created = nullptr;
    CPhysicsObject* object = nullptr;
    if (offsetsMoveInstance) {
        created = body->CreateFixture(&fixture->m_definition);
        object = new CPhysicsObject(body, category, xOffset, yOffset);
    } else {
        created = BindCreateShifted(body, fixture, scaledOffset);
        object = new CPhysicsObject(body, category, 0.0f, 0.0f);
    }
    PhysicsFilter_Store(created, categoryBit, categoryMask);
    object->m_world = this;
    instance->m_physicsBody = object;
    const int32_t index = object->AddFixture(created);
    RefreshFilters();
    return index;
}

void CPhysicsWorld::DrawDebug(uint32_t flags) {
    m_debugRender->SetFlags(Physics_DebugDrawFlags(flags));
    m_world->DebugDraw();
    m_debugRender->SetFlags(0);
}
