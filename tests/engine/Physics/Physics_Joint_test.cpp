// Joints: the value table of each kind, ids across worlds, gear joints and the joints of
// destroyed bodies, and the values the library would reject.
#include <box2d/b2_distance_joint.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Physics_TestSupport.h"

namespace {

class PhysicsJoints : public PhysicsRoom {
  protected:
    void SetUp() override {
        PhysicsRoom::SetUp();
        PhysicsObject(0, "oLink");
        m_a = Box(0, 0, 0, 5, 5, 0);
        m_b = Box(0, 100, 0, 5, 5, 1);
        m_c = Box(0, 0, 100, 5, 5, 1);
    }

    CPhysicsObject* A() { return m_a->m_physicsBody; }
    CPhysicsObject* B() { return m_b->m_physicsBody; }
    CPhysicsObject* C() { return m_c->m_physicsBody; }

    CInstance* m_a = nullptr;
    CInstance* m_b = nullptr;
    CInstance* m_c = nullptr;
};

}  // namespace

TEST_F(PhysicsJoints, EachKindReadsAndWritesItsFields) {
    struct FieldCase {
        const char* what;
        std::function<int32_t()> create;
        int32_t kind;
        std::vector<std::pair<int32_t, float>> reads;            // field, value
        std::vector<std::pair<int32_t, float>> writesThenReads;  // field, value written and read
    };
    const float pi = 3.1415927f;
    const FieldCase cases[] = {
        {"distance",
         [&] { return m_world->CreateDistanceJoint(A(), B(), 0, 0, 100, 0, false); },
         PHYSICS_JOINT_DISTANCE,
         {{15, 100}, {2, 100}, {18, 0}},
         {{18, 4}, {17, 0.5f}}},
        {"rope",
         [&] { return m_world->CreateRopeJoint(A(), B(), 0, 0, 100, 0, 150, false); },
         PHYSICS_JOINT_ROPE,
         {{22, 150}, {15, 0}},
         {}},
        {"revolute",
         [&] {
             return m_world->CreateRevoluteJoint(A(), B(), 50, 0, -pi / 4, pi / 2, true, 7, 1,
                                                 false, false);
         },
         PHYSICS_JOINT_REVOLUTE,
         {{19, -45}, {20, 90}, {21, 1}, {10, 7}, {7, 1}},
         {{19, -30}, {10, 2}, {7, 3}}},
        {"prismatic",
         [&] {
             return m_world->CreatePrismaticJoint(A(), B(), 0, 0, 1, 0, -10, 10, true, 5, 2, true,
                                                  false);
         },
         PHYSICS_JOINT_PRISMATIC,
         {{14, 5}, {7, 2}, {11, 0}},
         {{14, 6}}},
        {"pulley",
         [&] {
             return m_world->CreatePulleyJoint(A(), B(), 0, -50, 100, -50, 0, 0, 0, 0, 2, false);
         },
         PHYSICS_JOINT_PULLEY,
         {{15, 50}, {16, 50}},
         {}},
        {"weld",
         [&] { return m_world->CreateWeldJoint(A(), B(), 50, 0, 90, 3, 0.25f, false); },
         PHYSICS_JOINT_WELD,
         {{8, -pi / 2}, {18, 3}, {17, 0.25f}},
         {{18, 5}}},
        {"wheel",
         [&] {
             return m_world->CreateWheelJoint(A(), B(), 100, 0, 0, 1, true, 4, 1, 2, 0.5f, false);
         },
         PHYSICS_JOINT_WHEEL,
         {{18, 2}, {17, 0.5f}, {10, 4}},
         {{10, 8}}},
        {"friction",
         [&] { return m_world->CreateFrictionJoint(A(), B(), 50, 0, 3, 4, false); },
         PHYSICS_JOINT_FRICTION,
         {{24, 3}, {23, 4}},
         {{23, 1}, {24, 2}}},
    };
    for (const FieldCase& test : cases) {
        const int32_t id = test.create();
        PhysicsJoint* joint = PhysicsJoint_Find(id);
        ASSERT_NE(joint, nullptr) << test.what;
        EXPECT_EQ(joint->kind, test.kind) << test.what;
        for (const auto& [field, value] : test.reads)
            EXPECT_NEAR(joint->GetValue(field), value, 1e-3f) << test.what << " field " << field;
        for (const auto& [field, value] : test.writesThenReads) {
            joint->SetValue(field, value);
            EXPECT_NEAR(joint->GetValue(field), value, 1e-3f) << test.what << " field " << field;
        }
        EXPECT_EQ(joint->GetValue(99), 0.0f);
        EXPECT_TRUE(m_world->DeleteJoint(id));
    }
}

TEST_F(PhysicsJoints, LengthsAreWrittenInMetresAndSpringsOpenTheLimits) {
    PhysicsJoint* rigid =
        PhysicsJoint_Find(m_world->CreateDistanceJoint(A(), B(), 0, 0, 100, 0, false));
    auto* distance = static_cast<b2DistanceJoint*>(rigid->joint);
    EXPECT_FLOAT_EQ(distance->GetMinLength(), distance->GetMaxLength());
    rigid->SetValue(15, 2.0f);  // metres, read back in pixels
    EXPECT_NEAR(rigid->GetValue(15), 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(distance->GetMaxLength(), 2.0f);
    rigid->SetValue(18, 4.0f);
    EXPECT_GT(distance->GetStiffness(), 0.0f);
    EXPECT_LT(distance->GetMinLength(), distance->GetMaxLength());

    PhysicsJoint* rope =
        PhysicsJoint_Find(m_world->CreateRopeJoint(A(), B(), 0, 0, 100, 0, 150, false));
    rope->SetValue(22, 3.0f);
    EXPECT_NEAR(rope->GetValue(22), 30.0f, 1e-4f);
    EXPECT_NEAR(static_cast<b2DistanceJoint*>(rope->joint)->GetMinLength(), b2_linearSlop, 1e-6f);
}

TEST_F(PhysicsJoints, IdsContinueAcrossWorldsAndAreNeverReused) {
    const int32_t first = m_world->CreateDistanceJoint(A(), B(), 0, 0, 100, 0, false);
    delete m_world;  // the room's world goes, its joints with it
    m_world = new CPhysicsWorld(kScale, 60);
    m_room.m_physicsWorld = m_world;
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    EXPECT_EQ(m_a->m_physicsBody, nullptr);
    CInstance* a = Box(0, 0, 0, 5, 5, 0);
    CInstance* b = Box(0, 100, 0, 5, 5, 1);
    const int32_t second =
        m_world->CreateDistanceJoint(a->m_physicsBody, b->m_physicsBody, 0, 0, 100, 0, false);
    EXPECT_EQ(second, first + 1);
}

TEST_F(PhysicsJoints, AGearGoesWithTheJointsItDrives) {
    const int32_t first =
        m_world->CreateRevoluteJoint(A(), B(), 100, 0, 0, 0, false, 0, 0, false, false);
    const int32_t second =
        m_world->CreateRevoluteJoint(A(), C(), 0, 100, 0, 0, false, 0, 0, false, false);
    const int32_t rope = m_world->CreateRopeJoint(A(), C(), 0, 0, 0, 100, 100, false);
    EXPECT_EQ(
        m_world->CreateGearJoint(B(), C(), PhysicsJoint_Find(first), PhysicsJoint_Find(rope), 1),
        -1);
    const int32_t gear =
        m_world->CreateGearJoint(B(), C(), PhysicsJoint_Find(first), PhysicsJoint_Find(second), 2);
    ASSERT_GT(gear, 0);
    EXPECT_TRUE(m_world->DeleteJoint(first));
    EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
    EXPECT_EQ(m_world->m_world->GetJointCount(), 2);
    m_world->Step(60, false);  // no joint left refers to the deleted one

    const int32_t again =
        m_world->CreateRevoluteJoint(A(), B(), 100, 0, 0, 0, false, 0, 0, false, false);
    const int32_t gear2 =
        m_world->CreateGearJoint(B(), C(), PhysicsJoint_Find(again), PhysicsJoint_Find(second), 2);
    m_c->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;  // its body goes with the next step
    m_world->Step(60, false);
    EXPECT_EQ(m_c->m_physicsBody, nullptr);
    EXPECT_EQ(PhysicsJoint_Find(second), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(rope), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(gear2), nullptr);
    EXPECT_NE(PhysicsJoint_Find(again), nullptr);
    EXPECT_EQ(m_world->m_world->GetJointCount(), 1);
}

// Each would end the process inside the library: refused with a runtime error, nothing made.
TEST_F(PhysicsJoints, ValuesTheLibraryRejectsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct HostileJoint {
        const char* what;
        std::function<int32_t()> create;
    };
    const HostileJoint cases[] = {
        {"negative friction force",
         [&] { return m_world->CreateFrictionJoint(A(), B(), 0, 0, -1, 1, false); }},
        {"negative friction torque",
         [&] { return m_world->CreateFrictionJoint(A(), B(), 0, 0, 1, -1, false); }},
        {"zero pulley ratio",
         [&] { return m_world->CreatePulleyJoint(A(), B(), 0, -5, 10, -5, 0, 0, 0, 0, 0, false); }},
        {"negative pulley ratio",
         [&] {
             return m_world->CreatePulleyJoint(A(), B(), 0, -5, 10, -5, 0, 0, 0, 0, -2, false);
         }},
        {"one body twice",
         [&] { return m_world->CreateDistanceJoint(B(), B(), 0, 0, 1, 0, false); }},
        {"NaN anchor", [&] { return m_world->CreateDistanceJoint(A(), B(), nan, 0, 1, 0, false); }},
        {"negative rope",
         [&] { return m_world->CreateRopeJoint(A(), B(), 0, 0, 1, 0, -5, false); }},
        {"negative motor torque",
         [&] {
             return m_world->CreateRevoluteJoint(A(), B(), 0, 0, 0, 0, false, -1, 0, true, false);
         }},
        {"NaN weld frequency",
         [&] { return m_world->CreateWeldJoint(A(), B(), 0, 0, 0, nan, 0, false); }},
    };
    for (const HostileJoint& test : cases) {
        int32_t id = 0;
        EXPECT_NE(ErrorOf([&] { id = test.create(); }), "") << test.what;
        ErrorSuppressScope suppress;
        EXPECT_EQ(test.create(), -1) << test.what;
    }
    EXPECT_EQ(m_world->m_world->GetJointCount(), 0);

    PhysicsJoint* revolute = PhysicsJoint_Find(
        m_world->CreateRevoluteJoint(A(), B(), 0, 0, 0, 1, true, 1, 0, true, false));
    PhysicsJoint* friction =
        PhysicsJoint_Find(m_world->CreateFrictionJoint(A(), B(), 0, 0, 1, 1, false));
    EXPECT_NE(ErrorOf([&] { revolute->SetValue(19, 90); }), "");  // lower above upper
    EXPECT_NE(ErrorOf([&] { friction->SetValue(24, -1); }), "");
    EXPECT_NE(ErrorOf([&] { revolute->SetValue(10, -1); }), "");
    EXPECT_NEAR(revolute->GetValue(19), 0.0f, 1e-5f);
    EXPECT_EQ(friction->GetValue(24), 1.0f);
}

TEST_F(PhysicsJoints, BodyValuesTheLibraryRejectsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CPhysicsObject* body = B();
    struct HostileBody {
        const char* what;
        std::function<void()> change;
    };
    const HostileBody cases[] = {
        {"negative density", [&] { body->SetDensity(0, -1); }},
        {"NaN density", [&] { body->SetDensity(0, nan); }},
        {"negative damping", [&] { body->SetLinearDamping(-1); }},
        {"NaN angular damping", [&] { body->SetAngularDamping(nan); }},
        {"infinite position", [&] { body->SetPosition(inf, 0); }},
        {"NaN angle", [&] { body->SetRotation(nan); }},
        {"NaN velocity", [&] { body->SetLinearVelocity(nan, 0); }},
        {"infinite spin", [&] { body->SetAngularVelocity(inf); }},
        {"NaN force", [&] { body->ApplyForce(0, 0, nan, 0); }},
        {"inertia not above the centre's share", [&] { body->SetMassProperties(2, 1, 0, 1); }},
    };
    const b2Vec2 position = BodyOf(m_b)->GetPosition();
    const float mass = BodyOf(m_b)->GetMass();
    for (const HostileBody& test : cases) EXPECT_NE(ErrorOf(test.change), "") << test.what;
    EXPECT_EQ(BodyOf(m_b)->GetPosition(), position);
    EXPECT_EQ(BodyOf(m_b)->GetMass(), mass);
    EXPECT_EQ(BodyOf(m_b)->GetLinearDamping(), 0.0f);
    m_world->Step(60, false);
    EXPECT_TRUE(std::isfinite(BodyOf(m_b)->GetPosition().y));
}

TEST_F(PhysicsJoints, NoRecordOutlivesAJointTheLibraryDestroysWithItsBody) {
    const int32_t id = m_world->CreateDistanceJoint(A(), B(), 0, 0, 100, 0, false);
    b2Body* body = BodyOf(m_b);
    m_b->m_physicsBody->m_body = nullptr;  // the library destroys the body (and its joints) itself
    delete m_b->m_physicsBody;
    m_b->m_physicsBody = nullptr;
    m_world->m_world->DestroyBody(body);
    EXPECT_EQ(PhysicsJoint_Find(id), nullptr);
}
