// The world's frame: sub-steps, forces, offsets, paths in a paused world, contacts and their
// collision events, and the collision categories.
#include <cmath>

#include "Files/Object/Object_Prepare.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_Step.h"
#include "Physics_TestSupport.h"

namespace {

constexpr int32_t kHitCode = 1;
constexpr int32_t kEndOfPathCode = 2;

class PhysicsStep : public PhysicsRoom {
  protected:
    void TearDown() override {
        Path_FreeAll();
        PhysicsRoom::TearDown();
    }

    // A resting box on a static floor; the box's object has a collision event with the floor's.
    void BoxOnFloor(CInstance** box, CInstance** floor) {
        CObjectTS* boxObject = PhysicsObject(0, "oBox");
        PhysicsObject(1, "oFloor");
        AddHandler(boxObject, EVENT_COLLISION, 1, kHitCode);
        Object_BuildEventLists();
        *floor = Box(1, 100, 100, 50, 10, 0);
        *box = Box(0, 100, 85, 5, 5, 1);
    }
};

// Where a body falling from rest under gravity g is after library steps of these lengths.
float FallenAfter(const std::vector<float>& steps, float g) {
    float velocity = 0;
    float position = 0;
    for (float h : steps) {
        velocity += h * g;
        position += h * velocity;
    }
    return position;
}

}  // namespace

TEST_F(PhysicsStep, EachFrameRunsUpdateSpeedOverFrameRateSubSteps) {
    PhysicsObject(0, "oBall");
    struct SubSteps {
        int32_t updateSpeed;
        int32_t framesPerSecond;
        std::vector<float> steps;
    };
    const SubSteps cases[] = {
        {60, 30, {1.0f / 60, 1.0f / 60}},
        {45, 30, {1.0f / 45, 0.5f / 45}},
        {30, 60, {0.5f / 30}},
        {0, 30, {}},
        {60, 0, {}},
    };
    for (const SubSteps& test : cases) {
        CInstance* ball = Box(0, 0, 0, 5, 5, 1);
        m_world->m_updateSpeed = test.updateSpeed;
        m_world->Step(test.framesPerSecond, false);
        const float expected = FallenAfter(test.steps, 10.0f);
        EXPECT_NEAR(BodyOf(ball)->GetPosition().y, expected, 1e-6f)
            << test.updateSpeed << " at " << test.framesPerSecond;
        if (test.framesPerSecond > 0) {
            EXPECT_NEAR(ball->m_y, expected / kScale, 1e-4f);
        }
    }
}

TEST_F(PhysicsStep, AForceActsThroughEverySubStepAndIsClearedAfterTheFrame) {
    PhysicsObject(0, "oBall");
    m_world->SetGravity(0, 0);
    CInstance* ball = Box(0, 0, 0, 5, 5, 1);  // 1 m x 1 m at density 1: mass 1
    ball->m_physicsBody->ApplyForce(0, 0, 6, 0);
    m_world->Step(30, false);  // two sub-steps of 1/60 s
    EXPECT_NEAR(BodyOf(ball)->GetLinearVelocity().x, 6.0f * 2 / 60, 1e-5f);
    m_world->Step(30, false);
    EXPECT_NEAR(BodyOf(ball)->GetLinearVelocity().x, 6.0f * 2 / 60, 1e-5f);
}

TEST_F(PhysicsStep, InstancesKeepTheirOffsetAndTurnAgainstTheBody) {
    PhysicsObject(0, "oBall");
    m_world->SetGravity(0, 0);
    CInstance* ball = AddInstance(0);
    ball->m_x = 50;
    ball->m_y = 20;
    CPhysicsFixture* fixture = Fixture();
    fixture->SetCircleShape(0.5f);
    fixture->m_definition.density = 1;
    m_world->BindFixture(fixture, ball, 5, 0, true);
    EXPECT_NEAR(BodyOf(ball)->GetPosition().x, 4.5f, 1e-6f);  // the body sits the offset away
    ball->m_physicsBody->SetRotation(90);
    m_world->Step(60, false);
    // The offset turns with the body; the image angle is the body angle against the y axis.
    EXPECT_NEAR(ball->m_x, 45.0f, 1e-4f);
    EXPECT_NEAR(ball->m_y, 25.0f, 1e-4f);
    EXPECT_NEAR(ball->m_imageAngle, -90.0f, 1e-4f);
    EXPECT_NEAR(ball->m_physicsBody->m_previousPosition.x, 4.5f, 1e-6f);
}

TEST_F(PhysicsStep, APausedWorldStillMovesPathBodiesAndEndsTheirPaths) {
    CObjectTS* walker = PhysicsObject(0, "oWalker");
    AddHandler(walker, EVENT_OTHER, EVENT_OTHER_END_OF_PATH, kEndOfPathCode);
    Object_BuildEventLists();
    CInstance* platform = Box(0, 0, 0, 5, 5, 0);  // static
    CInstance* mover = Box(0, 0, 50, 5, 5, 0);
    CInstance* faller = Box(0, 300, 0, 5, 5, 1);
    const int32_t path = Path_Add();
    Path_Get(path)->AddPoint(0, 0, 100);
    Path_Get(path)->AddPoint(100, 0, 100);
    platform->StartPath(path, 10, 1, 0, true, PATH_END_STOP);
    PathRec_SetPosition(platform, 0.95f);
    mover->StartPath(path, 10, 1, 0, true, PATH_END_STOP);
    m_world->m_paused = true;
    m_world->Step(60, true);
    EXPECT_EQ(objtest::CalledCodes(), std::vector<int32_t>{kEndOfPathCode});
    EXPECT_NEAR(mover->m_x, 10.0f, 1e-4f);
    EXPECT_NEAR(BodyOf(mover)->GetPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(BodyOf(faller)->GetPosition().y, 0.0f);  // the paused world did not step
}

TEST_F(PhysicsStep, OnePairRaisesOnePairOfEventsPerFrameWithEverySubStepsPoints) {
    CInstance* box = nullptr;
    CInstance* floor = nullptr;
    BoxOnFloor(&box, &floor);
    std::vector<int32_t> points;
    objtest::Behaviours()[kHitCode] = [&](CInstance* self, CInstance*) {
        points.push_back(m_world->GetCollisionPointCount(self));
        float x = 0;
        float y = 0;
        EXPECT_TRUE(m_world->GetCollisionPoint(self, 2, &x, &y));  // first point of manifold 2
        EXPECT_NEAR(y, 90.0f, 0.5f);
        EXPECT_FALSE(m_world->GetCollisionPoint(self, -1, &x, &y));
        EXPECT_FALSE(m_world->GetCollisionPoint(self, 4, &x, &y));
    };
    m_world->Step(30, false);  // two sub-steps
    m_world->Step(30, false);
    ASSERT_EQ(objtest::Calls().size(), 2u);  // one per frame, on the box
    EXPECT_EQ(objtest::Calls()[0].self, box->m_id);
    EXPECT_EQ(objtest::Calls()[0].other, floor->m_id);
    EXPECT_EQ(points, (std::vector<int32_t>{4, 4}));     // two manifolds of two points each
    EXPECT_EQ(m_world->GetCollisionPointCount(box), 0);  // no contact outside the events
}

TEST_F(PhysicsStep, ASensorReportsOnlyTheFrameItsContactBegins) {
    CObjectTS* sensorObject = PhysicsObject(0, "oTrigger");
    PhysicsObject(1, "oFloor");
    AddHandler(sensorObject, EVENT_COLLISION, 1, kHitCode);
    Object_BuildEventLists();
    m_world->SetGravity(0, 0);
    Box(1, 100, 100, 50, 10, 0);
    Box(0, 100, 100, 5, 5, 1, true);
    for (int32_t frame = 0; frame < 4; ++frame) m_world->Step(30, false);
    EXPECT_EQ(objtest::Calls().size(), 1u);
}

TEST_F(PhysicsStep, ThePairRecordKeepsEightManifoldsAndTheStackGrowsByTen) {
    PhysicsObject(0, "oBox");
    PhysicsObject(1, "oFloor");
    AddHandler(Object_FindByIndex(0), EVENT_COLLISION, 1, kHitCode);
    Object_BuildEventLists();
    Box(1, 500, 100, 500, 10, 0);
    for (int32_t i = 0; i < 11; ++i) Box(0, 20.0f + 40.0f * i, 85, 5, 5, 1);
    m_world->Step(60, false);
    EXPECT_EQ(objtest::Calls().size(), 11u);
    EXPECT_EQ(m_world->m_contacts.Capacity(), 20);

    b2Contact* contact = m_world->m_world->GetContactList();
    ASSERT_NE(contact, nullptr);
    PhysicsContactStack stack;
    testing::internal::CaptureStdout();
    for (int32_t i = 0; i < 9; ++i) stack.Push(contact);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("WARNING: Too many manifolds in collision\n"), std::string::npos);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Pop()->manifoldCount, 8);
}

TEST_F(PhysicsStep, CategoriesFollowTheObjectsCollisionEvents) {
    CObjectTS* ball = PhysicsObject(0, "oBall");
    PhysicsObject(1, "oGhost");
    AddHandler(ball, EVENT_COLLISION, 0, kHitCode);  // balls collide only with balls
    Object_BuildEventLists();
    CInstance* ground = Box(0, 100, 100, 50, 10, 0);
    CInstance* resting = Box(0, 100, 80, 5, 5, 1);
    CInstance* ghost = Box(1, 130, 80, 5, 5, 1);
    for (int32_t frame = 0; frame < 60; ++frame) m_world->Step(60, false);
    EXPECT_NEAR(resting->m_y, 85.0f, 1.0f);  // stands on the ground
    EXPECT_GT(ghost->m_y, 120.0f);           // fell through it
    EXPECT_EQ(ground->m_physicsBody->m_collisionCategory, 0);
    EXPECT_EQ(ghost->m_physicsBody->m_collisionCategory, -1);
    EXPECT_EQ(m_world->m_categories[0].mask, 1u);
}

TEST_F(PhysicsStep, TheThirtyThirdCategoryIsAnErrorAndItsBodiesCollideWithNothing) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < 33; ++i) names.push_back("o" + std::to_string(i));
    for (int32_t i = 0; i < 33; ++i) {
        AddHandler(PhysicsObject(i, names[i].c_str()), EVENT_COLLISION, i, kHitCode);
    }
    Object_BuildEventLists();
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(m_world->AssignCollisionCategory(i), i);
    CInstance* last = AddInstance(32);
    CPhysicsFixture* fixture = Fixture();
    fixture->SetCircleShape(1);
    EXPECT_EQ(ErrorOf([&] { m_world->AssignCollisionCategory(32); }),
              "Unable to assign a collision category for object o32.\nConsider using parenting "
              "to reduce collision overheads where possible.");
    {
        ErrorSuppressScope suppress;
        EXPECT_EQ(m_world->BindFixture(fixture, last, 0, 0, false), 0);
        EXPECT_TRUE(suppress.Pending());
    }
    const b2Fixture* bound = BodyOf(last)->GetFixtureList();
    EXPECT_EQ(PhysicsFilter_Category(bound), 0u);
    EXPECT_EQ(PhysicsFilter_Mask(bound), 0u);
}

TEST_F(PhysicsStep, ChildrenThatOnlyInheritTheirEventsShareTheirParentsCategory) {
    CObjectTS* rock = PhysicsObject(0, "oRock");
    AddObject(1, "oBoulder", 0)->m_usesPhysics = true;  // inherits oRock's events only
    CObjectTS* pebble = AddObject(2, "oPebble", 0);
    pebble->m_usesPhysics = true;
    PhysicsObject(3, "oWall");
    AddHandler(rock, EVENT_COLLISION, 3, kHitCode);
    AddHandler(pebble, EVENT_COLLISION, 2, kHitCode);  // and one of its own
    Object_PrepareAll();
    Object_BuildEventLists();
    const int32_t rockCategory = m_world->AssignCollisionCategory(0);
    EXPECT_EQ(m_world->AssignCollisionCategory(1), rockCategory);
    EXPECT_NE(m_world->AssignCollisionCategory(2), rockCategory);
    const int32_t wall = m_world->AssignCollisionCategory(3);
    EXPECT_EQ(m_world->m_categories[wall].mask & m_world->m_categories[rockCategory].bit,
              m_world->m_categories[rockCategory].bit);
}

TEST_F(PhysicsStep, AFixtureRemovedDuringItsEventLeavesNoPointToRead) {
    CInstance* box = nullptr;
    CInstance* floor = nullptr;
    BoxOnFloor(&box, &floor);
    std::vector<int32_t> counts;
    objtest::Behaviours()[kHitCode] = [&](CInstance* self, CInstance*) {
        counts.push_back(m_world->GetCollisionPointCount(self));
        EXPECT_TRUE(self->m_physicsBody->RemoveFixture(0));
        counts.push_back(m_world->GetCollisionPointCount(self));
        float x = 0;
        float y = 0;
        EXPECT_FALSE(m_world->GetCollisionNormal(self, 0, &x, &y));
    };
    m_world->Step(60, false);
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 0}));
    m_world->Step(60, false);  // the box has no fixture left: no contact, no event
    EXPECT_EQ(counts.size(), 2u);
}
