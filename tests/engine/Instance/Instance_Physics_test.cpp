#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <limits>

#include "Files/Code/Code_Error.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Files/Physics/Physics_World.h"
#include "Instance_TestSupport.h"

class InstancePhysics : public InstanceTest {
  protected:
    void SetUp() override {
        MakeSprite(16, 16, 8, 8);
        m_world = new CPhysicsWorld(0.1f, 60);
        m_room.m_physicsWorld = m_world;
        UseRoom();
    }
    void TearDown() override {
        delete m_world;  // takes the bodies with it
        m_room.m_physicsWorld = nullptr;
        InstanceTest::TearDown();
    }

    CObjectTS* PhysicsObject(int32_t index, int32_t shape, std::vector<float> points) {
        CObjectTS* object = MakeObject(index, "oCrate", 0);
        object->m_usesPhysics = true;
        object->m_physicsShape = shape;
        object->m_physicsDensity = 0.5f;
        object->m_physicsFriction = 0.7f;
        object->m_physicsShapePointCount = static_cast<int32_t>(points.size() / 2);
        object->m_physicsShapePoints = static_cast<float*>(QK_ALLOC(points.size() * sizeof(float)));
        std::copy(points.begin(), points.end(), object->m_physicsShapePoints);
        return object;
    }

    CPhysicsWorld* m_world = nullptr;
};

TEST_F(InstancePhysics, ObjectsWithoutPhysicsGetNoBody) {
    MakeObject(0, "oPlain", 0);
    CInstance* instance = Make(10, 10, 0, true);
    instance->CreatePhysicsFixture(&m_room);
    EXPECT_EQ(instance->m_physicsBody, nullptr);
    EXPECT_EQ(m_world->m_world->GetBodyCount(), 0);
}

TEST_F(InstancePhysics, ACircleScalesItsRadiusAndOffset) {
    PhysicsObject(0, 0, {3, 4, 8, 0});
    CInstance* instance = Make(100, 50, 0, true);
    instance->m_imageXScale = instance->m_imageYScale = 2;
    instance->CreatePhysicsFixture(&m_room);
    ASSERT_NE(instance->m_physicsBody, nullptr);
    b2Body* body = instance->m_physicsBody->m_body;
    const auto* circle = static_cast<const b2CircleShape*>(body->GetFixtureList()->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 8 * 0.1f * 2);
    EXPECT_EQ(instance->m_physicsBody->m_offsetX, -6.0f);
    EXPECT_EQ(instance->m_physicsBody->m_offsetY, -8.0f);
    // The body sits the offset away from the instance.
    EXPECT_FLOAT_EQ(body->GetPosition().x, (100 + 6) * 0.1f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, (50 + 8) * 0.1f);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);  // it has density
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 0.7f);
    EXPECT_EQ(reinterpret_cast<CInstance*>(body->GetUserData().pointer), instance);
}

TEST_F(InstancePhysics, AMirroredPolygonKeepsItsWinding) {
    // Clockwise on screen: (0, 0), (10, 0), (10, 10), (0, 10).
    PhysicsObject(0, 2, {0, 0, 10, 0, 10, 10, 0, 10});
    CInstance* instance = Make(0, 0, 0, true);
    instance->m_imageXScale = -1;
    instance->CreatePhysicsFixture(&m_room);  // no concave-polygon error is raised
    ASSERT_NE(instance->m_physicsBody, nullptr);
    const auto* polygon = static_cast<const b2PolygonShape*>(
        instance->m_physicsBody->m_body->GetFixtureList()->GetShape());
    ASSERT_EQ(polygon->m_count, 4);
    float minX = 0;
    for (int32_t i = 0; i < polygon->m_count; ++i) minX = std::min(minX, polygon->m_vertices[i].x);
    EXPECT_FLOAT_EQ(minX, -1.0f);  // x negated and scaled to metres
}

TEST_F(InstancePhysics, ObjectsWithoutPointsOrWithBrokenCirclesAreReported) {
    PhysicsObject(0, 0, {});
    CInstance* empty = Make(0, 0, 0, true);
    empty->CreatePhysicsFixture(&m_room);
    EXPECT_EQ(empty->m_physicsBody, nullptr);

    PhysicsObject(1, 0, {1, 1});  // a circle needs two points
    CInstance* broken = Make(0, 0, 1, true);
    const int32_t temporaryId = PhysicsFixture_Create()->m_id + 1;
    PhysicsFixture_Delete(temporaryId - 1);
    try {
        broken->CreatePhysicsFixture(&m_room);
        FAIL() << "no error";
    } catch (const QKTSLException& error) {
        EXPECT_NE(error.Message().find("Corrupt shape data for oCrate"), std::string::npos);
    }
    EXPECT_EQ(PhysicsFixture_Get(temporaryId), nullptr);  // the temporary fixture is gone

    PhysicsObject(2, 0, {0, 0, 5, 0});
    CInstance* stretched = Make(0, 0, 2, true);
    stretched->m_imageXScale = 2;
    {
        ErrorSuppressScope suppress;
        stretched->CreatePhysicsFixture(&m_room);
        EXPECT_TRUE(suppress.Pending());
    }
    ASSERT_NE(stretched->m_physicsBody, nullptr);
    const auto* circle = static_cast<const b2CircleShape*>(
        stretched->m_physicsBody->m_body->GetFixtureList()->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 0.5f);  // unequal scales fall back to 1
}

TEST_F(InstancePhysics, AnObjectChangeRebuildsTheBody) {
    PhysicsObject(0, 0, {0, 0, 4, 0});
    MakeObject(1, "oGhost", 0);
    CInstance* instance = Make(0, 0, 0, true);
    instance->CreatePhysicsFixture(&m_room);
    ASSERT_NE(instance->m_physicsBody, nullptr);
    instance->ChangeObject(1);
    EXPECT_EQ(instance->m_physicsBody, nullptr);
    EXPECT_EQ(m_world->m_world->GetBodyCount(), 0);
    instance->ChangeObject(0);
    ASSERT_NE(instance->m_physicsBody, nullptr);
    EXPECT_EQ(m_world->m_world->GetBodyCount(), 1);
}

TEST_F(InstancePhysics, FixtureIdsAreNeverReusedAndPolygonsMustBeClockwise) {
    CPhysicsFixture* first = PhysicsFixture_Create();
    const int32_t firstId = first->m_id;
    EXPECT_GE(firstId, 1);
    EXPECT_TRUE(PhysicsFixture_Delete(firstId));
    EXPECT_FALSE(PhysicsFixture_Delete(firstId));
    CPhysicsFixture* second = PhysicsFixture_Create();
    EXPECT_EQ(second->m_id, firstId + 1);
    second->SetPolygonShape();
    EXPECT_TRUE(second->AddPoint(0, 0));
    EXPECT_TRUE(second->AddPoint(10, 0));
    EXPECT_TRUE(second->AddPoint(10, 10));
    CPhysicsFixture* third = PhysicsFixture_Create();
    third->SetPolygonShape();
    third->AddPoint(0, 0);
    third->AddPoint(10, 10);
    EXPECT_THROW(third->AddPoint(10, 0), QKTSLException);  // anticlockwise on screen
    PhysicsFixture_Delete(second->m_id);
    PhysicsFixture_Delete(third->m_id);
}

// Object shapes from a damaged data file reach the library only as finite numbers: anything
// else is the object's runtime error and the instance gets no body.
TEST_F(InstancePhysics, ObjectShapesWithValuesTheLibraryRejectsGiveNoBody) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct HostileObject {
        const char* what;
        int32_t shape;
        std::vector<float> points;
        float density;
    };
    const HostileObject cases[] = {
        {"NaN polygon point", 2, {0, 0, nan, 0, 10, 10}, 0.5f},
        {"NaN radius", 0, {0, 0, nan, 0}, 0.5f},
        {"infinite centre", 0, {inf, 0, 4, 0}, 0.5f},
        {"negative density", 0, {0, 0, 4, 0}, -1.0f},
        {"NaN density", 1, {0, 0, 10, 0, 10, 10, 0, 10}, nan},
    };
    for (const HostileObject& test : cases) {
        CObjectTS* object = PhysicsObject(0, test.shape, test.points);
        object->m_physicsDensity = test.density;
        CInstance* instance = Make(10, 10, 0, true);
        EXPECT_THROW(instance->CreatePhysicsFixture(&m_room), QKTSLException) << test.what;
        EXPECT_EQ(instance->m_physicsBody, nullptr) << test.what;
        Object_Delete(0);
    }
    EXPECT_EQ(m_world->m_world->GetBodyCount(), 0);
}
