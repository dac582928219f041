// Joints between the bodies of two instances, and the overlap test of two bodies.
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <initializer_list>

#include "Files/Code/Code_Error.h"
#include "Files/Physics/Physics_Checks.h"
#include "Files/Physics/Physics_Joint.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Support/Support_SinglePi.h"
#include "Platform/CInstance.h"

namespace {

bool JointArgumentsFinite(std::initializer_list<float> values) {
    for (float value : values) {
        if (!PhysicsCheck_Finite(value, "a joint argument")) return false;
    }
    return true;
}

// The library joins two different bodies only.
bool JointBodiesAccepted(const CPhysicsObject* a, const CPhysicsObject* b) {
    if (a->m_body != b->m_body) return true;
    Code_Error("Invalid physics value: a joint needs the bodies of two different instances");
    return false;
}

}  // namespace

int32_t CPhysicsWorld::AddJoint(const b2JointDef* definition, int32_t kind) {
    definition->bodyA->SetAwake(true);
    definition->bodyB->SetAwake(true);
    return PhysicsJoint_Create(this, definition, kind)->id;
}

int32_t CPhysicsWorld::CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, float ax, float ay,
                                           float bx, float by, bool collide) {
    if (!JointBodiesAccepted(a, b) || !JointArgumentsFinite({ax, ay, bx, by})) return -1;
    const float s = m_pixelsToMetres;
    b2DistanceJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(ax * s, ay * s), b2Vec2(bx * s, by * s));
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    definition.collideConnected = collide;
    return AddJoint(&definition);
}

int32_t CPhysicsWorld::CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, float ax, float ay,
                                       float bx, float by, float maxLength, bool collide) {
    if (!JointBodiesAccepted(a, b) || !JointArgumentsFinite({ax, ay, bx, by}) ||
        !PhysicsCheck_NotNegative(maxLength, "a rope's maximum length")) {
        return -1;
    }
    const float s = m_pixelsToMetres;
    const b2Vec2 anchorA(ax * s, ay * s);
    const b2Vec2 anchorB(bx * s, by * s);
    b2DistanceJointDef definition;
    definition.bodyA = a->m_body;
    definition.bodyB = b->m_body;
    definition.localAnchorA = a->m_body->GetLocalPoint(anchorA);
    definition.localAnchorB = b->m_body->GetLocalPoint(anchorB);
    definition.minLength = 0.0f;
    definition.maxLength = maxLength * s;
    definition.length = b2Min(b2Distance(anchorA, anchorB), definition.maxLength);
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    definition.collideConnected = collide;
    return AddJoint(&definition, PHYSICS_JOINT_ROPE);
}

int32_t CPhysicsWorld::CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                           float lowerAngle, float upperAngle, bool enableLimit,
                                           float maxMotorTorque, float motorSpeed, bool enableMotor,
                                           bool collide) {
    if (!JointBodiesAccepted(a, b) ||
        !JointArgumentsFinite({x, y, lowerAngle, upperAngle, motorSpeed}) ||
        !PhysicsCheck_NotNegative(maxMotorTorque, "a maximum motor torque")) {
        return -1;
    }
    const float s = m_pixelsToMetres;
    b2RevoluteJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(x * s, y * s));
    definition.lowerAngle = lowerAngle;
    definition.upperAngle = upperAngle;
    definition.enableLimit = enableLimit;
    definition.maxMotorTorque = maxMotorTorque;
    definition.motorSpeed = motorSpeed;
    definition.enableMotor = enableMotor;
    definition.collideConnected = collide;
    return AddJoint(&definition);
}

int32_t CPhysicsWorld::CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                            float axisX, float axisY, float lowerTranslation,
                                            float upperTranslation, bool enableLimit,
                                            float maxMotorForce, float motorSpeed, bool enableMotor,
                                            bool collide) {
    if (!JointBodiesAccepted(a, b) ||
        !JointArgumentsFinite(
            {x, y, axisX, axisY, lowerTranslation, upperTranslation, motorSpeed}) ||
        !PhysicsCheck_NotNegative(maxMotorForce, "a maximum motor force")) {
        return -1;
    }
    const float s = m_pixelsToMetres;
    b2PrismaticJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(x * s, y * s), b2Vec2(axisX, axisY));
    definition.lowerTranslation = lowerTranslation * s;
    definition.upperTranslation = upperTranslation * s;
    definition.enableLimit = enableLimit;
    definition.maxMotorForce = maxMotorForce;
    definition.motorSpeed = motorSpeed;
    definition.enableMotor = enableMotor;
    definition.collideConnected = collide;
    return AddJoint(&definition);
}

int32_t CPhysicsWorld::CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, float groundAX,
                                         float groundAY, float groundBX, float groundBY,
                                         float localAX, float localAY, float localBX, float localBY,
                                         float ratio, bool collide) {
    if (!JointBodiesAccepted(a, b) || !JointArgumentsFinite({groundAX, groundAY, groundBX, groundBY,
                                                             localAX, localAY, localBX, localBY})) {
        return -1;
    }
    if (!(ratio > b2_epsilon) || !PhysicsCheck_Finite(ratio, "a pulley's ratio")) {
        Code_Error("Invalid physics value: a pulley's ratio must be above 0");
        return -1;
    }
    const float s = m_pixelsToMetres;
    b2PulleyJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(groundAX * s, groundAY * s),
                          b2Vec2(groundBX * s, groundBY * s),
                          a->m_body->GetWorldPoint(b2Vec2(localAX, localAY)),
                          b->m_body->GetWorldPoint(b2Vec2(localBX, localBY)), ratio);
    definition.collideConnected = collide;
    return AddJoint(&definition);
}

int32_t CPhysicsWorld::CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                       float referenceAngleDegrees, float frequency,
                                       float dampingRatio, bool collide) {
    if (!JointBodiesAccepted(a, b) || !JointArgumentsFinite({x, y, referenceAngleDegrees}) ||
        !PhysicsCheck_NotNegative(frequency, "a frequency") ||
        !PhysicsCheck_NotNegative(dampingRatio, "a damping ratio")) {
        return -1;
    }
    const float s = m_pixelsToMetres;
    b2WeldJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(x * s, y * s));
    definition.collideConnected = collide;
    definition.referenceAngle = referenceAngleDegrees * -kSinglePi / 180.0f;
    b2AngularStiffness(definition.stiffness, definition.damping, frequency, dampingRatio, a->m_body,
                       b->m_body);
    const int32_t id = AddJoint(&definition);
    PhysicsJoint* record = PhysicsJoint_Find(id);
    record->frequency = frequency;
    record->dampingRatio = dampingRatio;
    return id;
}

int32_t CPhysicsWorld::CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                        float axisX, float axisY, bool enableMotor,
                                        float maxMotorTorque, float motorSpeed, float frequency,
                                        float dampingRatio, bool collide) {
    if (!JointBodiesAccepted(a, b) || !JointArgumentsFinite({x, y, axisX, axisY, motorSpeed}) ||
        !PhysicsCheck_NotNegative(maxMotorTorque, "a maximum motor torque") ||
        !PhysicsCheck_NotNegative(frequency, "a frequency") ||
        !PhysicsCheck_NotNegative(dampingRatio, "a damping ratio")) {
        return -1;
    }
    const float s = m_pixelsToMetres;
    b2WheelJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(x * s, y * s), b2Vec2(axisX, axisY));
    definition.enableMotor = enableMotor;
    definition.maxMotorTorque = maxMotorTorque;
    definition.motorSpeed = motorSpeed;
    b2LinearStiffness(definition.stiffness, definition.damping, frequency, dampingRatio, a->m_body,
                      b->m_body);
    definition.collideConnected = collide;
    const int32_t id = AddJoint(&definition);
    PhysicsJoint* record = PhysicsJoint_Find(id);
    record->frequency = frequency;
    record->dampingRatio = dampingRatio;
    return id;
}

int32_t CPhysicsWorld::CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                           float maxForce, float maxTorque, bool collide) {
    if (!JointBodiesAccepted(a, b) || !JointArgumentsFinite({x, y}) ||
        !PhysicsCheck_NotNegative(maxForce, "a maximum force") ||
        !PhysicsCheck_NotNegative(maxTorque, "a maximum torque")) {
        return -1;
    }
    const float s = m_pixelsToMetres;
    b2FrictionJointDef definition;
    definition.Initialize(a->m_body, b->m_body, b2Vec2(x * s, y * s));
    definition.collideConnected = collide;
    definition.maxForce = maxForce;
    definition.maxTorque = maxTorque;
    return AddJoint(&definition);
}

int32_t CPhysicsWorld::CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, PhysicsJoint* joint1,
                                       PhysicsJoint* joint2, float ratio) {
    const auto drivable = [](const PhysicsJoint* joint) {
        return joint->kind == PHYSICS_JOINT_REVOLUTE || joint->kind == PHYSICS_JOINT_PRISMATIC;
    };
    if (!drivable(joint1) || !drivable(joint2)) return -1;
    if (!JointBodiesAccepted(a, b) || !PhysicsCheck_Finite(ratio, "a gear's ratio")) return -1;
    b2GearJointDef definition;
    definition.bodyA = a->m_body;
    definition.bodyB = b->m_body;
    definition.joint1 = joint1->joint;
    definition.joint2 = joint2->joint;
    definition.ratio = ratio;
    definition.collideConnected = false;
    return AddJoint(&definition);
}

bool CPhysicsWorld::DeleteJoint(int32_t id) {
    return PhysicsJoint_Delete(this, id);
}

bool CPhysicsWorld::TestOverlap(CInstance* a, CInstance* b, float x, float y, float angle) const {
    if (a->m_physicsBody == nullptr || b->m_physicsBody == nullptr) return false;
    if (!JointArgumentsFinite({x, y, angle})) return false;
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    const b2Body* bodyB = b->m_physicsBody->m_body;
    for (const b2Fixture* fa = a->m_physicsBody->m_body->GetFixtureList(); fa != nullptr;
         fa = fa->GetNext()) {
        for (const b2Fixture* fb = bodyB->GetFixtureList(); fb != nullptr; fb = fb->GetNext()) {
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, placed,
                              bodyB->GetTransform())) {
                return true;
            }
        }
    }
    return false;
}
