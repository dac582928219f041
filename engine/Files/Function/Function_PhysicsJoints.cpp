// The physics joint builtins: joints between the bodies of two instances, their motors and
// value tables, and their deletion.
#include <cstdio>

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Physics/Physics_Joint.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Support/Support_SinglePi.h"
#include "Platform/CInstance.h"

namespace {

constexpr const char* kJointMissing = "A joint does not exist";

// The two bodies of a joint builtin: U for an instance not found, W without a world, JI when
// either instance has no body. The name in JI is the routine's own.
struct JointBodies {
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
};

bool JointFindBodies(const RValue* values, CInstance* self, CInstance* other, const char* routine,
                     JointBodies* bodies) {
    CInstance* first = PhysicsBuiltin_JointInstance(QKGetInt32(values, 0), self, other);
    if (first == nullptr) return false;
    CInstance* second = PhysicsBuiltin_JointInstance(QKGetInt32(values, 1), self, other);
    if (second == nullptr) return false;
    bodies->world = PhysicsBuiltin_World();
    if (bodies->world == nullptr) return false;
    bodies->a = first->m_physicsBody;
    bodies->b = second->m_physicsBody;
    if (bodies->a != nullptr && bodies->b != nullptr) return true;
    Code_Error("%s: An instance does not have an associated physics representation", routine);
    return false;
}

PhysicsJoint* JointArgRecord(const RValue* values, int32_t index) {
    PhysicsJoint* record = PhysicsJoint_Find(QKGetInt32(values, index));
    if (record == nullptr) Code_Error("%s", kJointMissing);
    return record;
}

float JointFloat(const RValue* values, int32_t index) {
    return QKGetFloat(values, index);
}
bool JointBool(const RValue* values, int32_t index) {
    return QKGetBool(values, index);
}

}  // namespace

QK_BUILTIN(F_physics_joint_distance_create) {
    CBuiltinArgs<7> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_distance_create", &j)) return;
    Builtin_ReturnReal(
        result, j.world->CreateDistanceJoint(j.a, j.b, JointFloat(v, 2), JointFloat(v, 3),
                                             JointFloat(v, 4), JointFloat(v, 5), JointBool(v, 6)));
}

QK_BUILTIN(F_physics_joint_rope_create) {
    CBuiltinArgs<8> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_rope_distance_create", &j)) return;
    Builtin_ReturnReal(result, j.world->CreateRopeJoint(
                                   j.a, j.b, JointFloat(v, 2), JointFloat(v, 3), JointFloat(v, 4),
                                   JointFloat(v, 5), JointFloat(v, 6), JointBool(v, 7)));
}

QK_BUILTIN(F_physics_joint_revolute_create) {
    CBuiltinArgs<11> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_revolute_create", &j)) return;
    const float toRadians = kSinglePi / 180.0f;
    Builtin_ReturnReal(
        result, j.world->CreateRevoluteJoint(
                    j.a, j.b, JointFloat(v, 2), JointFloat(v, 3), JointFloat(v, 4) * toRadians,
                    JointFloat(v, 5) * toRadians, JointBool(v, 6), JointFloat(v, 7),
                    JointFloat(v, 8), JointBool(v, 9), JointBool(v, 10)));
}

QK_BUILTIN(F_physics_joint_prismatic_create) {
    CBuiltinArgs<13> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_prismatic_create", &j)) return;
    Builtin_ReturnReal(
        result, j.world->CreatePrismaticJoint(
                    j.a, j.b, JointFloat(v, 2), JointFloat(v, 3), JointFloat(v, 4),
                    JointFloat(v, 5), JointFloat(v, 6), JointFloat(v, 7), JointBool(v, 8),
                    JointFloat(v, 9), JointFloat(v, 10), JointBool(v, 11), JointBool(v, 12)));
}

QK_BUILTIN(F_physics_joint_pulley_create) {
    CBuiltinArgs<12> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_pulley_create", &j)) return;
    Builtin_ReturnReal(
        result, j.world->CreatePulleyJoint(j.a, j.b, JointFloat(v, 2), JointFloat(v, 3),
                                           JointFloat(v, 4), JointFloat(v, 5), JointFloat(v, 6),
                                           JointFloat(v, 7), JointFloat(v, 8), JointFloat(v, 9),
                                           JointFloat(v, 10), JointBool(v, 11)));
}

QK_BUILTIN(F_physics_joint_wheel_create) {
    CBuiltinArgs<12> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_wheel_create", &j)) return;
    Builtin_ReturnReal(
        result, j.world->CreateWheelJoint(j.a, j.b, JointFloat(v, 2), JointFloat(v, 3),
                                          JointFloat(v, 4), JointFloat(v, 5), JointBool(v, 6),
                                          JointFloat(v, 7), JointFloat(v, 8), JointFloat(v, 9),
                                          JointFloat(v, 10), JointBool(v, 11)));
}

QK_BUILTIN(F_physics_joint_weld_create) {
    CBuiltinArgs<8> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_weld_create", &j)) return;
    Builtin_ReturnReal(result, j.world->CreateWeldJoint(
                                   j.a, j.b, JointFloat(v, 2), JointFloat(v, 3), JointFloat(v, 4),
                                   JointFloat(v, 5), JointFloat(v, 6), JointBool(v, 7)));
}

QK_BUILTIN(F_physics_joint_friction_create) {
    CBuiltinArgs<7> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_friction_create", &j)) return;
    Builtin_ReturnReal(
        result, j.world->CreateFrictionJoint(j.a, j.b, JointFloat(v, 2), JointFloat(v, 3),
                                             JointFloat(v, 4), JointFloat(v, 5), JointBool(v, 6)));
}

QK_BUILTIN(F_physics_joint_gear_create) {
    CBuiltinArgs<5> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const RValue* v = a.Values();
    JointBodies j;
    if (!JointFindBodies(v, self, other, "physics_joint_gear_create", &j)) return;
    PhysicsJoint* first = JointArgRecord(v, 2);
    PhysicsJoint* second = first != nullptr ? JointArgRecord(v, 3) : nullptr;
    if (second == nullptr) return;
    Builtin_ReturnReal(result, j.world->CreateGearJoint(j.a, j.b, first, second, JointFloat(v, 4)));
}

QK_BUILTIN(F_physics_joint_enable_motor) {
    CBuiltinArgs<2> a(argc, args);
    if (PhysicsJoint* record = JointArgRecord(a.Values(), 0))
        record->EnableMotor(JointBool(a.Values(), 1));
}

QK_BUILTIN(F_physics_joint_get_value) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t field = QKGetInt32(a.Values(), 1);
    if (PhysicsJoint* record = JointArgRecord(a.Values(), 0))
        Builtin_ReturnReal(result, record->GetValue(field));
}

QK_BUILTIN(F_physics_joint_set_value) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t field = QKGetInt32(a.Values(), 1);
    const float value = JointFloat(a.Values(), 2);
    if (PhysicsJoint* record = JointArgRecord(a.Values(), 0)) record->SetValue(field, value);
}

QK_BUILTIN(F_physics_joint_delete) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    if (CPhysicsWorld* world = PhysicsBuiltin_World()) world->DeleteJoint(id);
}
