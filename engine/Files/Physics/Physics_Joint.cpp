// Joint records and their value table.
#include "Files/Physics/Physics_Joint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <map>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Physics/Physics_Checks.h"
#include "Files/Physics/Physics_World.h"

namespace {

// Ids run from 1 for the whole process and are never reused.
int32_t g_lastJointId = 0;

std::map<int32_t, PhysicsJoint*>& JointRecords() {
    static auto* records = new std::map<int32_t, PhysicsJoint*>();
    return *records;
}

constexpr float kJointDegreesPerRadian = 180.0f / 3.1415927f;

template <typename T>
T* JointAs(b2Joint* joint) {
    return static_cast<T*>(joint);
}

// The gear joints whose driving joints include this one.
std::vector<int32_t> JointGearsUsing(const b2Joint* joint) {
    std::vector<int32_t> gears;
    for (const auto& [id, record] : JointRecords()) {
        if (record->kind != PHYSICS_JOINT_GEAR) continue;
        auto* gear = static_cast<b2GearJoint*>(record->joint);
        if (gear->GetJoint1() == joint || gear->GetJoint2() == joint) gears.push_back(id);
    }
    return gears;
}

void JointWakeBodies(b2Joint* joint) {
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

float JointInverseStep(const PhysicsJoint& record) {
    const int32_t speed = record.world->m_updateSpeed;
    return speed > 0 ? 1.0f / static_cast<float>(speed) : 0.0f;
}

float JointScale(const PhysicsJoint& record) {
    return record.world->m_pixelsToMetres;
}

bool JointHasMotor(int32_t kind) {
    return kind == PHYSICS_JOINT_REVOLUTE || kind == PHYSICS_JOINT_PRISMATIC ||
           kind == PHYSICS_JOINT_WHEEL;
}

bool JointHasSpring(int32_t kind) {
    return kind == PHYSICS_JOINT_DISTANCE || kind == PHYSICS_JOINT_WHEEL ||
           kind == PHYSICS_JOINT_WELD;
}

}  // namespace

PhysicsJoint* PhysicsJoint_Create(CPhysicsWorld* world, const b2JointDef* definition,
                                  int32_t kind) {
    b2Joint* joint = world->m_world->CreateJoint(definition);
    auto* record = new PhysicsJoint{world, joint, ++g_lastJointId,
                                    kind != 0 ? kind : static_cast<int32_t>(definition->type)};
    JointRecords()[record->id] = record;
    return record;
}

PhysicsJoint* PhysicsJoint_Find(int32_t id) {
    const auto found = JointRecords().find(id);
    return found != JointRecords().end() ? found->second : nullptr;
}

PhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint) {
    for (const auto& [id, record] : JointRecords()) {
        if (record->joint == joint) return record;
    }
    return nullptr;
}

bool PhysicsJoint_Delete(CPhysicsWorld*, int32_t id) {
    PhysicsJoint* record = PhysicsJoint_Find(id);
    if (record == nullptr) return false;
    // A gear joint keeps pointers to the joints it drives: it goes first.
    for (int32_t gear : JointGearsUsing(record->joint)) PhysicsJoint_Delete(nullptr, gear);
    JointRecords().erase(id);
    record->world->m_world->DestroyJoint(record->joint);
    delete record;
    return true;
}

void PhysicsJoint_Forget(const b2Joint* joint) {
    PhysicsJoint* record = PhysicsJoint_FindByJoint(joint);
    if (record == nullptr) return;
    JointRecords().erase(record->id);
    delete record;
}

void PhysicsJoint_DeleteAttached(b2Body* body) {
    std::vector<int32_t> attached;
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr; edge = edge->next) {
        if (const PhysicsJoint* record = PhysicsJoint_FindByJoint(edge->joint)) {
            attached.push_back(record->id);
        }
    }
    for (int32_t id : attached) PhysicsJoint_Delete(nullptr, id);
}

void PhysicsJoint_DeleteAllOf(CPhysicsWorld* world) {
    std::vector<int32_t> ids;
    for (const auto& [id, record] : JointRecords()) {
        if (record->world == world) ids.push_back(id);
    }
    for (int32_t id : ids) PhysicsJoint_Delete(world, id);
}

void PhysicsJoint_ApplySpring(PhysicsJoint* record) {
    b2Joint* joint = record->joint;
    float stiffness = 0.0f;
    float damping = 0.0f;
    switch (record->kind) {
        case PHYSICS_JOINT_DISTANCE: {
            auto* distance = JointAs<b2DistanceJoint>(joint);
            if (record->frequency > 0.0f) {
                b2LinearStiffness(stiffness, damping, record->frequency, record->dampingRatio,
                                  joint->GetBodyA(), joint->GetBodyB());
                distance->SetMinLength(0.0f);
                distance->SetMaxLength(b2_maxFloat);
            } else {
                distance->SetMinLength(distance->GetLength());
                distance->SetMaxLength(distance->GetLength());
            }
            distance->SetStiffness(stiffness);
            distance->SetDamping(damping);
            break;
        }
        case PHYSICS_JOINT_WHEEL:
            b2LinearStiffness(stiffness, damping, record->frequency, record->dampingRatio,
                              joint->GetBodyA(), joint->GetBodyB());
            JointAs<b2WheelJoint>(joint)->SetStiffness(stiffness);
            JointAs<b2WheelJoint>(joint)->SetDamping(damping);
            break;
        case PHYSICS_JOINT_WELD:
            b2AngularStiffness(stiffness, damping, record->frequency, record->dampingRatio,
                               joint->GetBodyA(), joint->GetBodyB());
            JointAs<b2WeldJoint>(joint)->SetStiffness(stiffness);
            JointAs<b2WeldJoint>(joint)->SetDamping(damping);
            break;
        default:
            break;
    }
}

void PhysicsJoint::EnableMotor(bool on) {
    if (!JointHasMotor(kind)) return;
    JointWakeBodies(joint);
    if (kind == PHYSICS_JOINT_REVOLUTE) JointAs<b2RevoluteJoint>(joint)->EnableMotor(on);
    if (kind == PHYSICS_JOINT_PRISMATIC) JointAs<b2PrismaticJoint>(joint)->EnableMotor(on);
    if (kind == PHYSICS_JOINT_WHEEL) JointAs<b2WheelJoint>(joint)->EnableMotor(on);
}

float PhysicsJoint::GetValue(int32_t field) const {
    const float s = JointScale(*this);
    const float inverseStep = JointInverseStep(*this);
    // Cast only once the kind is known.
    const auto revolute = [this] { return JointAs<b2RevoluteJoint>(joint); };
    const auto prismatic = [this] { return JointAs<b2PrismaticJoint>(joint); };
    const auto wheel = [this] { return JointAs<b2WheelJoint>(joint); };
    switch (field) {
        case 0:
            return joint->GetAnchorA().x / s;
        case 1:
            return joint->GetAnchorA().y / s;
        case 2:
            return joint->GetAnchorB().x / s;
        case 3:
            return joint->GetAnchorB().y / s;
        case 4:
            return joint->GetReactionForce(inverseStep).x;
        case 5:
            return joint->GetReactionForce(inverseStep).y;
        case 6:
            return joint->GetReactionTorque(inverseStep);
        case 7:
            if (kind == PHYSICS_JOINT_REVOLUTE) return revolute()->GetMotorSpeed();
            if (kind == PHYSICS_JOINT_PRISMATIC) return prismatic()->GetMotorSpeed();
            if (kind == PHYSICS_JOINT_WHEEL) return wheel()->GetMotorSpeed();
            return 0.0f;
        case 8:
            if (kind == PHYSICS_JOINT_REVOLUTE) return revolute()->GetJointAngle();
            if (kind == PHYSICS_JOINT_WELD) return JointAs<b2WeldJoint>(joint)->GetReferenceAngle();
            return 0.0f;
        case 9:
            if (kind == PHYSICS_JOINT_REVOLUTE) return revolute()->GetMotorTorque(inverseStep);
            if (kind == PHYSICS_JOINT_WHEEL) return wheel()->GetMotorTorque(inverseStep);
            return 0.0f;
        case 10:
            if (kind == PHYSICS_JOINT_REVOLUTE) return revolute()->GetMaxMotorTorque();
            if (kind == PHYSICS_JOINT_WHEEL) return wheel()->GetMaxMotorTorque();
            return 0.0f;
        case 11:
            if (kind == PHYSICS_JOINT_PRISMATIC) return prismatic()->GetJointTranslation() / s;
            if (kind == PHYSICS_JOINT_WHEEL) return wheel()->GetJointTranslation() / s;
            return 0.0f;
        case 12:
            if (kind == PHYSICS_JOINT_PRISMATIC) return prismatic()->GetJointSpeed();
            if (kind == PHYSICS_JOINT_WHEEL) return wheel()->GetJointLinearSpeed();
            return 0.0f;
        case 13:
            return kind == PHYSICS_JOINT_PRISMATIC ? prismatic()->GetMotorForce(inverseStep) : 0.0f;
        case 14:
            return kind == PHYSICS_JOINT_PRISMATIC ? prismatic()->GetMaxMotorForce() : 0.0f;
        case 15:
            if (kind == PHYSICS_JOINT_DISTANCE)
                return JointAs<b2DistanceJoint>(joint)->GetLength() / s;
            if (kind == PHYSICS_JOINT_PULLEY)
                return JointAs<b2PulleyJoint>(joint)->GetLengthA() / s;
            return 0.0f;
        case 16:
            return kind == PHYSICS_JOINT_PULLEY ? JointAs<b2PulleyJoint>(joint)->GetLengthB() / s
                                                : 0.0f;
        case 17:
            return JointHasSpring(kind) ? dampingRatio : 0.0f;
        case 18:
            return JointHasSpring(kind) ? frequency : 0.0f;
        case 19:
            return kind == PHYSICS_JOINT_REVOLUTE
                       ? revolute()->GetLowerLimit() * kJointDegreesPerRadian
                       : 0.0f;
        case 20:
            return kind == PHYSICS_JOINT_REVOLUTE
                       ? revolute()->GetUpperLimit() * kJointDegreesPerRadian
                       : 0.0f;
        case 21:
            return kind == PHYSICS_JOINT_REVOLUTE && revolute()->IsLimitEnabled() ? 1.0f : 0.0f;
        case 22:
            return kind == PHYSICS_JOINT_ROPE ? JointAs<b2DistanceJoint>(joint)->GetMaxLength() / s
                                              : 0.0f;
        case 23:
            return kind == PHYSICS_JOINT_FRICTION ? JointAs<b2FrictionJoint>(joint)->GetMaxTorque()
                                                  : 0.0f;
        case 24:
            return kind == PHYSICS_JOINT_FRICTION ? JointAs<b2FrictionJoint>(joint)->GetMaxForce()
                                                  : 0.0f;
        default:
            return 0.0f;
    }
}

void PhysicsJoint::SetValue(int32_t field, float value) {
    // Cast only once the kind is known.
    const auto revolute = [this] { return JointAs<b2RevoluteJoint>(joint); };
    switch (field) {
        case 7:
            if (!JointHasMotor(kind) || !PhysicsCheck_Finite(value, "a motor speed")) return;
            JointWakeBodies(joint);
            if (kind == PHYSICS_JOINT_REVOLUTE) revolute()->SetMotorSpeed(value);
            if (kind == PHYSICS_JOINT_PRISMATIC)
                JointAs<b2PrismaticJoint>(joint)->SetMotorSpeed(value);
            if (kind == PHYSICS_JOINT_WHEEL) JointAs<b2WheelJoint>(joint)->SetMotorSpeed(value);
            return;
        case 10:
            if (kind != PHYSICS_JOINT_REVOLUTE && kind != PHYSICS_JOINT_WHEEL) return;
            if (!PhysicsCheck_NotNegative(value, "a maximum motor torque")) return;
            if (kind == PHYSICS_JOINT_REVOLUTE) revolute()->SetMaxMotorTorque(value);
            if (kind == PHYSICS_JOINT_WHEEL) JointAs<b2WheelJoint>(joint)->SetMaxMotorTorque(value);
            return;
        case 14:
            if (kind != PHYSICS_JOINT_PRISMATIC) return;
            if (!PhysicsCheck_NotNegative(value, "a maximum motor force")) return;
            JointAs<b2PrismaticJoint>(joint)->SetMaxMotorForce(value);
            return;
        case 15:
            // The length arrives in metres here, unlike the room units field 15 reads.
            if (kind != PHYSICS_JOINT_DISTANCE || !PhysicsCheck_NotNegative(value, "a length"))
                return;
            JointAs<b2DistanceJoint>(joint)->SetLength(value);
            PhysicsJoint_ApplySpring(this);
            return;
        case 17:
        case 18:
            if (!JointHasSpring(kind)) return;
            if (!PhysicsCheck_NotNegative(value, field == 17 ? "a damping ratio" : "a frequency"))
                return;
            (field == 17 ? dampingRatio : frequency) = value;
            PhysicsJoint_ApplySpring(this);
            return;
        case 19:
        case 20: {
            if (kind != PHYSICS_JOINT_REVOLUTE || !PhysicsCheck_Finite(value, "an angle limit"))
                return;
            const float radians = value / kJointDegreesPerRadian;
            const float lower = field == 19 ? radians : revolute()->GetLowerLimit();
            const float upper = field == 20 ? radians : revolute()->GetUpperLimit();
            if (lower > upper) {
                Code_Error("Invalid physics value: the lower angle limit is above the upper one");
                return;
            }
            revolute()->SetLimits(lower, upper);
            return;
        }
        case 21:
            if (kind == PHYSICS_JOINT_REVOLUTE) revolute()->EnableLimit(value > 0.5f);
            return;
        case 22:
            if (kind != PHYSICS_JOINT_ROPE || !PhysicsCheck_NotNegative(value, "a maximum length"))
                return;
            JointAs<b2DistanceJoint>(joint)->SetMaxLength(value);
            return;
        case 23:
        case 24:
            if (kind != PHYSICS_JOINT_FRICTION) return;
            if (!PhysicsCheck_NotNegative(value,
                                          field == 23 ? "a maximum torque" : "a maximum force"))
                return;
            if (field == 23) JointAs<b2FrictionJoint>(joint)->SetMaxTorque(value);
            if (field == 24) JointAs<b2FrictionJoint>(joint)->SetMaxForce(value);
            return;
        default:
            return;
    }
}
