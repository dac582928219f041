// Joint records: integer ids for library joints (process-wide, from 1, never reused) and the
// value table that physics_joint_get_value and physics_joint_set_value read and write.
#pragma once

#include <cstdint>

class CPhysicsWorld;
class b2Joint;
struct b2JointDef;

// Joint kinds as the value table numbers them.
constexpr int32_t PHYSICS_JOINT_REVOLUTE = 1;
constexpr int32_t PHYSICS_JOINT_PRISMATIC = 2;
constexpr int32_t PHYSICS_JOINT_DISTANCE = 3;
constexpr int32_t PHYSICS_JOINT_PULLEY = 4;
constexpr int32_t PHYSICS_JOINT_GEAR = 6;
constexpr int32_t PHYSICS_JOINT_WHEEL = 7;
constexpr int32_t PHYSICS_JOINT_WELD = 8;
constexpr int32_t PHYSICS_JOINT_FRICTION = 9;
// The library has no rope joint: a rope is a distance joint with minimum 0 and maximum the
// rope's length, recorded with this kind.
constexpr int32_t PHYSICS_JOINT_ROPE = 10;

struct PhysicsJoint {
    CPhysicsWorld* world;
    b2Joint* joint;
    int32_t id;
    int32_t kind;
    // Springs: the library takes stiffness and damping; the record keeps the frequency (Hz) and
    // damping ratio they come from. A distance joint without frequency is rigid.
    float frequency = 0.0f;
    float dampingRatio = 0.0f;

    // Revolute, prismatic and wheel joints: wakes both bodies and switches the motor.
    void EnableMotor(bool on);
    // Fields of the value table; a field that does not apply reads 0 and ignores writes.
    // Values the library would reject raise a runtime error and change nothing.
    float GetValue(int32_t field) const;
    void SetValue(int32_t field, float value);
};

// Creates the library joint and its record with the next id; kind 0 takes the library's type.
PhysicsJoint* PhysicsJoint_Create(CPhysicsWorld* world, const b2JointDef* definition,
                                  int32_t kind = 0);
// Deletes the record and its joint (gear joints using it first); false for an unknown id.
bool PhysicsJoint_Delete(CPhysicsWorld* world, int32_t id);
PhysicsJoint* PhysicsJoint_Find(int32_t id);
PhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint);
// Drops the record of a joint the library destroyed on its own (no library call).
void PhysicsJoint_Forget(const b2Joint* joint);
// Deletes every joint of the world, gear joints first.
void PhysicsJoint_DeleteAllOf(CPhysicsWorld* world);
// Deletes every joint attached to the body through its records, gear joints using them first.
void PhysicsJoint_DeleteAttached(class b2Body* body);
// Recomputes a spring's stiffness and damping from the record's frequency and ratio.
void PhysicsJoint_ApplySpring(PhysicsJoint* record);
