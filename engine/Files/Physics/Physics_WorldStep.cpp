// The physics world's frame: path-driven bodies, the library's sub-steps, bodies written back
// to their instances, and the collision events of the contacts gathered meanwhile.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "Files/Object/Object_Events.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_InstanceWalk.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_SinglePi.h"
#include "Platform/CInstance.h"

namespace {

CInstance* StepInstanceOf(const b2Body* body) {
    return reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

CInstance* StepInstanceOf(const b2Fixture* fixture) {
    return fixture != nullptr ? StepInstanceOf(fixture->GetBody()) : nullptr;
}

bool StepHasPath(const CInstance* instance) {
    return instance->m_pathAndTimeline != nullptr && instance->m_pathAndTimeline->pathIndex >= 0;
}

bool StepIsDestroyed(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) != 0;
}

// Clears the current contact when the events end, also when a runtime error passes through
// them; the records left then are dropped, as their events belong to this frame.
class StepDispatchScope {
  public:
    explicit StepDispatchScope(CPhysicsWorld* world) : m_world(world) {}
    ~StepDispatchScope() {
        m_world->m_currentContact = nullptr;
        while (m_world->m_contacts.Pop() != nullptr) {
        }
    }
    StepDispatchScope(const StepDispatchScope&) = delete;
    StepDispatchScope& operator=(const StepDispatchScope&) = delete;

  private:
    CPhysicsWorld* m_world;
};

}  // namespace

void CPhysicsWorld::MovePathInstances() {
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    Run_ForEachLiveInstance(room, [this](CInstance* instance) {
        if (!StepHasPath(instance)) return;
        if (instance->FollowPath()) {
            Perform_Event(instance, instance, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
        }
        CPhysicsObject* object = instance->m_physicsBody;
        if (object == nullptr || object->m_body->GetType() == b2_dynamicBody) return;
        const b2Vec2 position(instance->m_x * m_pixelsToMetres, instance->m_y * m_pixelsToMetres);
        if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
        object->m_body->SetTransform(position, object->m_body->GetAngle());
        object->Wake();
    });
}

void CPhysicsWorld::StepLibraryWorld(int32_t framesPerSecond) {
    float remaining = static_cast<float>(m_updateSpeed) / static_cast<float>(framesPerSecond);
    const float updateSpeed = static_cast<float>(m_updateSpeed);
    while (remaining > 0.0f) {
        const float timeStep = remaining > 1.0f ? 1.0f / updateSpeed : remaining / updateSpeed;
        m_world->Step(timeStep, m_iterations, m_iterations);
        remaining -= 1.0f;
    }
    m_world->ClearForces();
}

void CPhysicsWorld::WriteBodiesToInstances() {
    const float toPixels = 1.0f / m_pixelsToMetres;
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        CInstance* instance = StepInstanceOf(body);
        if (instance == nullptr || instance->m_physicsBody == nullptr) continue;
        const CPhysicsObject* object = instance->m_physicsBody;
        const float angle = body->GetAngle();
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const b2Vec2& position = body->GetPosition();
        const float x = position.x * toPixels + (object->m_offsetX * c - object->m_offsetY * s);
        const float y = position.y * toPixels + (object->m_offsetX * s + object->m_offsetY * c);
        // The angle setter marks the box and queues the index update when the angle changed;
        // a moved position does the same here (a body at rest costs the index nothing).
        instance->SetImageAngle(angle * -180.0f / kSinglePi);
        if (x == instance->m_x && y == instance->m_y) continue;
        instance->m_x = x;
        instance->m_y = y;
        instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
        Instance_QueueSpatialUpdate(instance);
    }
}

void CPhysicsWorld::Step(int32_t framesPerSecond, bool movePathInstances) {
    if (framesPerSecond <= 0) return;
    if (movePathInstances) MovePathInstances();
    if (m_paused) return;

    for (b2Body* body = m_world->GetBodyList(); body != nullptr;) {
        b2Body* next = body->GetNext();
        CInstance* instance = StepInstanceOf(body);
        if (instance != nullptr && instance->m_physicsBody != nullptr) {
            if (StepIsDestroyed(instance)) {
                delete instance->m_physicsBody;
                instance->m_physicsBody = nullptr;
            } else {
                instance->m_physicsBody->m_previousPosition = body->GetPosition();
            }
        }
        body = next;
    }
    StepLibraryWorld(framesPerSecond);
    WriteBodiesToInstances();
    DispatchContacts();
}

void CPhysicsWorld::DispatchContacts() {
    StepDispatchScope scope(this);
    while (PhysicsContactRecord* record = m_contacts.Pop()) {
        CInstance* a = StepInstanceOf(record->fixtureA);
        CInstance* b = StepInstanceOf(record->fixtureB);
        if (record->fixtureA == nullptr || record->fixtureB == nullptr || a == nullptr ||
            b == nullptr) {
            continue;
        }
        m_currentContact = record;
        if (!StepIsDestroyed(a) && !StepIsDestroyed(b)) {
            Perform_Event(a, b, EVENT_COLLISION, b->m_objectIndex);
            Perform_Event(b, a, EVENT_COLLISION, a->m_objectIndex);
        }
        m_currentContact = nullptr;
    }
}

void CPhysicsWorld::ClearContactFixture(const b2Fixture* fixture) {
    m_contacts.ClearFixture(fixture);
    // The current record has left the stack: a fixture removed during its events is cleared
    // here so that the contact reads find no point instead of a freed fixture.
    if (m_currentContact == nullptr) return;
    if (m_currentContact->fixtureA == fixture) m_currentContact->fixtureA = nullptr;
    if (m_currentContact->fixtureB == fixture) m_currentContact->fixtureB = nullptr;
}

const PhysicsWorldManifold* CPhysicsWorld::CollisionManifoldOf(const CInstance* instance, int32_t i,
                                                               int32_t* pointIndex) const {
    const PhysicsContactRecord* record = m_currentContact;
    if (record == nullptr || i < 0 || record->fixtureA == nullptr || record->fixtureB == nullptr) {
        return nullptr;
    }
    if (instance != StepInstanceOf(record->fixtureA) &&
        instance != StepInstanceOf(record->fixtureB)) {
        return nullptr;
    }
    int32_t before = 0;
    for (int32_t k = 0; k < record->manifoldCount; ++k) {
        const int32_t count = record->manifolds[k].pointCount;
        if (before + count > i) {
            *pointIndex = i - before;
            return &record->worldManifolds[k];
        }
        before += count;
    }
    return nullptr;
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const {
    const PhysicsContactRecord* record = m_currentContact;
    if (record == nullptr || record->fixtureA == nullptr || record->fixtureB == nullptr) return 0;
    if (instance != StepInstanceOf(record->fixtureA) &&
        instance != StepInstanceOf(record->fixtureB)) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t k = 0; k < record->manifoldCount; ++k) count += record->manifolds[k].pointCount;
    return count;
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t i, float* x,
                                      float* y) const {
    int32_t point = 0;
    const PhysicsWorldManifold* manifold = CollisionManifoldOf(instance, i, &point);
    if (manifold == nullptr) return false;
    *x = manifold->points[point].x / m_pixelsToMetres;
    *y = manifold->points[point].y / m_pixelsToMetres;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t i, float* x,
                                       float* y) const {
    int32_t point = 0;
    const PhysicsWorldManifold* manifold = CollisionManifoldOf(instance, i, &point);
    if (manifold == nullptr) return false;
    *x = manifold->normal.x;
    *y = manifold->normal.y;
    return true;
}
