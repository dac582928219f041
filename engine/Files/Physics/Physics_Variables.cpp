// The phy_ builtin variables: the body of the instance running the code, in room units
// (pixels, degrees) converted with the world's scale.
//
// Availability: rule A needs the instance's physics object; rule B a current room with a world,
// and rule A; rule C only the room's world. A getter whose rule fails gives undefined; setters
// report the failed rule.
#include <box2d/b2_body.h>

#include <cmath>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_Install.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_SinglePi.h"
#include "Files/Variable/Variable_Instance.h"

namespace {

// Rule A and B for getters: the body, or null.
b2Body* PhyBodyA(const CInstance* self) {
    return self->m_physicsBody != nullptr ? self->m_physicsBody->m_body : nullptr;
}
CPhysicsWorld* PhyWorld() {
    return Physics_CurrentWorld();
}
b2Body* PhyBodyB(const CInstance* self) {
    return PhyWorld() != nullptr ? PhyBodyA(self) : nullptr;
}

// Setter rule A: the physics object, or the error naming the object.
CPhysicsObject* PhyObjectForWrite(CInstance* self) {
    if (self->m_physicsBody != nullptr) return self->m_physicsBody;
    Code_Error(
        "Can not set the physics property for object \"%s\", as physics have not been "
        "enabled for this object.",
        Object_GetName(self->m_objectIndex));
    return nullptr;
}

// Setter rule B: nothing without a room, the room error without a world, then rule A.
CPhysicsObject* PhyObjectForWriteInWorld(CInstance* self) {
    if (g_RunRoom == nullptr) return nullptr;
    if (PhyWorld() == nullptr) {
        Code_Error("Can not set any physics properties as physics has not been in this room.");
        return nullptr;
    }
    return PhyObjectForWrite(self);
}

float PhyScale() {
    return PhyWorld()->m_pixelsToMetres;
}

// A getter whose availability rule fails gives undefined.
bool PhyUnavailable(RValue* out) {
    Variable_SetUndefined(out);
    return true;
}
float PhyValue(RValue* value) {
    return Variable_ToFloat(value);
}

bool GV_PhyRotation(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->GetAngle() * 180.0f / kSinglePi);
}
bool SV_PhyRotation(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWrite(self);
    if (object == nullptr) return false;
    object->SetRotation(PhyValue(value));
    return true;
}

template <int Axis>
bool GV_PhyPosition(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyB(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->GetPosition()(Axis) / PhyScale());
}
template <int Axis>
bool SV_PhyPosition(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWriteInWorld(self);
    if (object == nullptr) return g_RunRoom == nullptr;
    b2Vec2 position = object->m_body->GetPosition();
    position(Axis) = PhyValue(value) * PhyScale();
    object->SetPosition(position.x, position.y);
    return true;
}

bool GV_PhyAngularVelocity(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr
               ? PhyUnavailable(out)
               : Variable_GiveNumber(out, body->GetAngularVelocity() * 180.0f / kSinglePi);
}
bool SV_PhyAngularVelocity(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWrite(self);
    if (object == nullptr) return false;
    object->SetAngularVelocity(PhyValue(value));
    return true;
}

// Velocities: per second (factor 1) or per step (divided by the game speed).
template <int Axis, bool PerStep>
bool GV_PhyVelocity(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyB(self);
    if (body == nullptr) return PhyUnavailable(out);
    float value = body->GetLinearVelocity()(Axis) / PhyScale();
    if (PerStep) value = static_cast<float>(value / Physics_GameSpeed());
    return Variable_GiveNumber(out, value);
}
template <int Axis, bool PerStep>
bool SV_PhyVelocity(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWriteInWorld(self);
    if (object == nullptr) return g_RunRoom == nullptr;
    b2Vec2 velocity = object->m_body->GetLinearVelocity();
    float component = PhyValue(value) * PhyScale();
    if (PerStep) component = static_cast<float>(component * Physics_GameSpeed());
    velocity(Axis) = component;
    object->SetLinearVelocity(velocity.x, velocity.y);
    return true;
}

bool GV_PhyAngularDamping(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->GetAngularDamping());
}
bool SV_PhyAngularDamping(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWrite(self);
    if (object == nullptr) return false;
    object->SetAngularDamping(PhyValue(value));
    return true;
}
bool GV_PhyLinearDamping(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->GetLinearDamping());
}
bool SV_PhyLinearDamping(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWrite(self);
    if (object == nullptr) return false;
    object->SetLinearDamping(PhyValue(value));
    return true;
}

// Flags: read from the body, written with a value above 0.5.
template <bool (b2Body::*Read)() const>
bool GV_PhyFlag(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, (body->*Read)() ? 1.0 : 0.0);
}
template <void (b2Body::*Write)(bool)>
bool SV_PhyFlag(CInstance* self, int32_t, RValue* value) {
    CPhysicsObject* object = PhyObjectForWrite(self);
    if (object == nullptr) return false;
    (object->m_body->*Write)(PhyValue(value) > 0.5f);
    return true;
}

bool GV_PhyMass(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out) : Variable_GiveNumber(out, body->GetMass());
}
bool GV_PhyInertia(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out) : Variable_GiveNumber(out, body->GetInertia());
}
template <int Axis>
bool GV_PhyCentreOfMass(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyB(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->GetWorldCenter()(Axis) / PhyScale());
}
bool GV_PhySpeed(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyB(self);
    if (body == nullptr) return PhyUnavailable(out);
    const float perStep = static_cast<float>(PhyScale() * Physics_GameSpeed());
    const float x = body->GetLinearVelocity().x / perStep;
    const float y = body->GetLinearVelocity().y / perStep;
    return Variable_GiveNumber(out, std::sqrt(x * x + y * y));
}
template <b2BodyType Type>
bool GV_PhyBodyType(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->GetType() == Type ? 1.0 : 0.0);
}
bool GV_PhySleeping(CInstance* self, int32_t, RValue* out) {
    const b2Body* body = PhyBodyA(self);
    return body == nullptr ? PhyUnavailable(out)
                           : Variable_GiveNumber(out, body->IsAwake() ? 0.0 : 1.0);
}
template <int Axis>
bool GV_PhyPreviousPosition(CInstance* self, int32_t, RValue* out) {
    if (PhyBodyB(self) == nullptr) return PhyUnavailable(out);
    return Variable_GiveNumber(out, self->m_physicsBody->m_previousPosition(Axis) / PhyScale());
}

bool GV_PhyCollisionPoints(CInstance* self, int32_t, RValue* out) {
    const CPhysicsWorld* world = PhyWorld();
    return world == nullptr ? PhyUnavailable(out)
                            : Variable_GiveNumber(out, world->GetCollisionPointCount(self));
}

// The contact's points and normals by index; a negative index is an error and reads nothing.
template <bool Normal, int Axis>
bool GV_PhyContact(CInstance* self, int32_t arrayIndex, RValue* out) {
    static constexpr const char* kNames[2][2] = {{"phy_collision_x", "phy_collision_y"},
                                                 {"phy_col_normal_x", "phy_col_normal_y"}};
    const CPhysicsWorld* world = PhyWorld();
    if (world == nullptr) return PhyUnavailable(out);
    const int32_t index = arrayIndex == ARRAY_NO_INDEX ? 0 : arrayIndex;
    if (index < 0) {
        Code_Error("Invalid index passed to %s %d", kNames[Normal][Axis], index);
        return true;
    }
    float x = 0.0f;
    float y = 0.0f;
    const bool found = Normal ? world->GetCollisionNormal(self, index, &x, &y)
                              : world->GetCollisionPoint(self, index, &x, &y);
    // Without a point the variable is left without a value.
    return !found || Variable_GiveNumber(out, Axis == 0 ? x : y);
}

const InstanceVariableEntry kPhysicsVariables[] = {
    {"phy_rotation", GV_PhyRotation, SV_PhyRotation},
    {"phy_position_x", GV_PhyPosition<0>, SV_PhyPosition<0>},
    {"phy_position_y", GV_PhyPosition<1>, SV_PhyPosition<1>},
    {"phy_angular_velocity", GV_PhyAngularVelocity, SV_PhyAngularVelocity},
    {"phy_linear_velocity_x", GV_PhyVelocity<0, false>, SV_PhyVelocity<0, false>},
    {"phy_linear_velocity_y", GV_PhyVelocity<1, false>, SV_PhyVelocity<1, false>},
    {"phy_speed_x", GV_PhyVelocity<0, true>, SV_PhyVelocity<0, true>},
    {"phy_speed_y", GV_PhyVelocity<1, true>, SV_PhyVelocity<1, true>},
    {"phy_angular_damping", GV_PhyAngularDamping, SV_PhyAngularDamping},
    {"phy_linear_damping", GV_PhyLinearDamping, SV_PhyLinearDamping},
    {"phy_bullet", GV_PhyFlag<&b2Body::IsBullet>, SV_PhyFlag<&b2Body::SetBullet>},
    {"phy_fixed_rotation", GV_PhyFlag<&b2Body::IsFixedRotation>,
     SV_PhyFlag<&b2Body::SetFixedRotation>},
    {"phy_active", GV_PhyFlag<&b2Body::IsEnabled>, SV_PhyFlag<&b2Body::SetEnabled>},
    {"phy_mass", GV_PhyMass, nullptr},
    {"phy_inertia", GV_PhyInertia, nullptr},
    {"phy_com_x", GV_PhyCentreOfMass<0>, nullptr},
    {"phy_com_y", GV_PhyCentreOfMass<1>, nullptr},
    {"phy_speed", GV_PhySpeed, nullptr},
    {"phy_dynamic", GV_PhyBodyType<b2_dynamicBody>, nullptr},
    {"phy_kinematic", GV_PhyBodyType<b2_kinematicBody>, nullptr},
    {"phy_sleeping", GV_PhySleeping, nullptr},
    {"phy_position_xprevious", GV_PhyPreviousPosition<0>, nullptr},
    {"phy_position_yprevious", GV_PhyPreviousPosition<1>, nullptr},
    {"phy_collision_points", GV_PhyCollisionPoints, nullptr},
    {"phy_collision_x", GV_PhyContact<false, 0>, nullptr},
    {"phy_collision_y", GV_PhyContact<false, 1>, nullptr},
    {"phy_col_normal_x", GV_PhyContact<true, 0>, nullptr},
    {"phy_col_normal_y", GV_PhyContact<true, 1>, nullptr},
};

}  // namespace

void Variable_RegisterInstancePhysics() {
    Variable_RegisterInstanceEntries(kPhysicsVariables);
}
