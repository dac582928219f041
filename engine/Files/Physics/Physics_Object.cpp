// The operations of an instance's body.
#include "Files/Physics/Physics_Object.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Physics/Physics_Checks.h"
#include "Files/Physics/Physics_Joint.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

bool BodyIsDynamic(const b2Body* body) {
    return body->GetType() == b2_dynamicBody;
}

bool BodyValuesFinite(float a, float b, float c, float d, const char* what) {
    const float values[] = {a, b, c, d};
    return PhysicsCheck_AllFinite(values, 4, what);
}

}  // namespace

CPhysicsObject::CPhysicsObject(b2Body* body, int32_t collisionCategory, float offsetX,
                               float offsetY)
    : m_body(body),
      m_offsetX(offsetX),
      m_offsetY(offsetY),
      m_previousPosition(body->GetPosition()),
      m_collisionCategory(collisionCategory) {}

CPhysicsObject::~CPhysicsObject() {
    if (m_body == nullptr) return;
    if (m_world != nullptr) {
        for (b2Fixture* f = m_body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            m_world->ClearContactFixture(f);
        }
    }
    PhysicsJoint_DeleteAttached(m_body);
    m_body->GetWorld()->DestroyBody(m_body);
}

int32_t CPhysicsObject::AddFixture(b2Fixture* fixture) {
    const int32_t index = m_fixtureCounter++;
    m_fixtures[index] = fixture;
    return index;
}

b2Fixture* CPhysicsObject::FindFixture(int32_t index) const {
    const auto found = m_fixtures.find(index);
    return found != m_fixtures.end() ? found->second : nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t index) {
    b2Fixture* fixture = FindFixture(index);
    if (fixture == nullptr) return false;
    if (m_world != nullptr) m_world->ClearContactFixture(fixture);
    m_body->DestroyFixture(fixture);
    m_fixtures.erase(index);
    return true;
}

float CPhysicsObject::GetDensity(int32_t index) const {
    const b2Fixture* fixture = FindFixture(index);
    return fixture != nullptr ? fixture->GetDensity() : 0.0f;
}

float CPhysicsObject::GetFriction(int32_t index) const {
    const b2Fixture* fixture = FindFixture(index);
    return fixture != nullptr ? fixture->GetFriction() : 0.0f;
}

float CPhysicsObject::GetRestitution(int32_t index) const {
    const b2Fixture* fixture = FindFixture(index);
    return fixture != nullptr ? fixture->GetRestitution() : 0.0f;
}

void CPhysicsObject::SetDensity(int32_t index, float density) {
    b2Fixture* fixture = FindFixture(index);
    if (fixture == nullptr || !PhysicsCheck_NotNegative(density, "density")) return;
    fixture->SetDensity(density);
    m_body->ResetMassData();
}

void CPhysicsObject::SetFriction(int32_t index, float friction) {
    b2Fixture* fixture = FindFixture(index);
    if (fixture == nullptr || !PhysicsCheck_Finite(friction, "friction")) return;
    fixture->SetFriction(friction);
}

void CPhysicsObject::SetRestitution(int32_t index, float restitution) {
    b2Fixture* fixture = FindFixture(index);
    if (fixture == nullptr || !PhysicsCheck_Finite(restitution, "restitution")) return;
    fixture->SetRestitution(restitution);
}

void CPhysicsObject::SetMassProperties(float mass, float centreX, float centreY, float inertia) {
    if (!BodyValuesFinite(mass, centreX, centreY, inertia, "a mass property")) return;
    b2MassData data;
    data.mass = mass;
    data.center.Set(centreX, centreY);
    data.I = inertia;
    // The library takes a mass of 1 for one not above 0 and needs a positive inertia about
    // the centre of mass whenever the body turns.
    const float usedMass = mass > 0.0f ? mass : 1.0f;
    if (BodyIsDynamic(m_body) && inertia > 0.0f && !m_body->IsFixedRotation() &&
        !(inertia - usedMass * b2Dot(data.center, data.center) > 0.0f)) {
        Code_Error("Invalid physics value: the inertia about the centre of mass must be above 0");
        return;
    }
    m_body->SetMassData(&data);
}

void CPhysicsObject::Wake() {
    m_body->SetAwake(true);
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy) {
    const float velocity[] = {vx, vy};
    if (!PhysicsCheck_AllFinite(velocity, 2, "a velocity")) return;
    if ((vx != 0.0f || vy != 0.0f) && m_body->GetType() == b2_staticBody) {
        m_body->SetType(b2_kinematicBody);
    }
    m_body->SetLinearVelocity(b2Vec2(vx, vy));
    Wake();
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
    if (!PhysicsCheck_Finite(degreesPerSecond, "an angular velocity")) return;
    m_body->SetAngularVelocity(degreesPerSecond * kSinglePi / 180.0f);
    Wake();
}

void CPhysicsObject::SetPosition(float x, float y) {
    const float position[] = {x, y};
    if (!PhysicsCheck_AllFinite(position, 2, "a position")) return;
    m_body->SetTransform(b2Vec2(x, y), m_body->GetAngle());
    Wake();
}

void CPhysicsObject::SetRotation(float degrees) {
    if (!PhysicsCheck_Finite(degrees, "an angle")) return;
    m_body->SetTransform(m_body->GetPosition(), degrees * kSinglePi / 180.0f);
    Wake();
}

void CPhysicsObject::SetLinearDamping(float damping) {
    if (PhysicsCheck_NotNegative(damping, "linear damping")) m_body->SetLinearDamping(damping);
}

void CPhysicsObject::SetAngularDamping(float damping) {
    if (PhysicsCheck_NotNegative(damping, "angular damping")) m_body->SetAngularDamping(damping);
}

void CPhysicsObject::ApplyForce(float x, float y, float fx, float fy) {
    if (!BodyIsDynamic(m_body) || !BodyValuesFinite(x, y, fx, fy, "a force")) return;
    Wake();
    m_body->ApplyForce(b2Vec2(fx, fy), b2Vec2(x, y), true);
}

void CPhysicsObject::ApplyImpulse(float x, float y, float ix, float iy) {
    if (!BodyIsDynamic(m_body) || !BodyValuesFinite(x, y, ix, iy, "an impulse")) return;
    Wake();
    m_body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(x, y), true);
}

void CPhysicsObject::ApplyLocalForce(float x, float y, float fx, float fy) {
    if (!BodyIsDynamic(m_body) || !BodyValuesFinite(x, y, fx, fy, "a force")) return;
    const b2Vec2 point = m_body->GetWorldPoint(b2Vec2(x, y));
    const b2Vec2 force = m_body->GetWorldVector(b2Vec2(fx, fy));
    ApplyForce(point.x, point.y, force.x, force.y);
}

void CPhysicsObject::ApplyLocalImpulse(float x, float y, float ix, float iy) {
    if (!BodyIsDynamic(m_body) || !BodyValuesFinite(x, y, ix, iy, "an impulse")) return;
    const b2Vec2 point = m_body->GetWorldPoint(b2Vec2(x, y));
    const b2Vec2 impulse = m_body->GetWorldVector(b2Vec2(ix, iy));
    ApplyImpulse(point.x, point.y, impulse.x, impulse.y);
}

void CPhysicsObject::ApplyTorque(float torque) {
    if (!BodyIsDynamic(m_body) || !PhysicsCheck_Finite(torque, "a torque")) return;
    Wake();
    m_body->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse) {
    if (!BodyIsDynamic(m_body) || !PhysicsCheck_Finite(impulse, "an angular impulse")) return;
    Wake();
    m_body->ApplyAngularImpulse(impulse, true);
}
