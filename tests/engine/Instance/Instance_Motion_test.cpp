#include "Files/Path/Path_Main.h"
#include "Instance_TestSupport.h"

class InstanceMotion : public InstanceTest {
protected:
    void TearDown() override {
        Path_FreeAll();
        InstanceTest::TearDown();
    }

    // A straight open path from (0, 0) to (100, 0), 100 pixels long, at full speed.
    int32_t StraightPath() {
        const int32_t index = Path_Add();
        CPath* path = Path_Get(index);
        path->SetClosed(false);
        path->AddPoint(0, 0, 100);
        path->AddPoint(100, 0, 100);
        return index;
    }
};

TEST_F(InstanceMotion, FrictionSlowsTowardsZeroWithoutCrossingIt) {
    struct Case {
        float speed, friction, expected;
    };
    const Case cases[] = {{0.3f, 0.5f, 0}, {-2, 0.5f, -1.5f}, {2, 0.5f, 1.5f}, {0, 0.5f, 0}};
    for (const Case& c : cases) {
        CInstance* instance = Make(0, 0);
        instance->m_direction = 180;
        instance->m_speed = c.speed;
        instance->m_friction = c.friction;
        instance->ApplyFrictionGravity();
        EXPECT_EQ(instance->m_speed, c.expected) << c.speed;
        EXPECT_EQ(instance->m_hspeed, -c.expected);
    }
}

TEST_F(InstanceMotion, GravityAddsItsVectorEachStep) {
    CInstance* instance = Make(0, 0);
    instance->m_gravity = 1;  // towards 270, straight down
    instance->ApplyFrictionGravity();
    instance->ApplyFrictionGravity();
    EXPECT_EQ(instance->m_vspeed, 2.0f);
    EXPECT_NEAR(instance->m_hspeed, 0.0f, 1e-6);
    EXPECT_EQ(instance->m_direction, 270.0f);
    EXPECT_EQ(instance->m_speed, 2.0f);

    instance->AddMotion(0, 2);
    EXPECT_NEAR(instance->m_hspeed, 2.0f, 1e-6);
    EXPECT_EQ(instance->m_direction, 315.0f);
}

TEST_F(InstanceMotion, StartingAPath) {
    const int32_t path = StraightPath();
    CInstance* relative = Make(10, 20);
    relative->StartPath(path, 4, 1, 0, true, PATH_END_STOP);
    const CPathAndTimeline* record = relative->m_pathAndTimeline;
    EXPECT_EQ(record->pathIndex, path);
    EXPECT_EQ(record->pathPosition, 0.0f);
    EXPECT_EQ(record->pathOriginX, 10.0f);
    EXPECT_EQ(relative->m_x, 10.0f);

    CInstance* backwards = Make(10, 20);  // absolute, negative speed: starts at the end
    backwards->StartPath(path, -4, 1, 0, false, PATH_END_STOP);
    EXPECT_EQ(backwards->m_pathAndTimeline->pathPosition, 1.0f);
    EXPECT_EQ(backwards->m_x, 100.0f);
    EXPECT_EQ(backwards->m_y, 0.0f);
    EXPECT_EQ(backwards->m_pathAndTimeline->pathOriginX, 0.0f);

    CInstance* mirrored = Make(0, 0);
    mirrored->StartPath(path, 4, -1, 0, true, PATH_END_STOP);
    EXPECT_EQ(mirrored->m_pathAndTimeline->pathIndex, -1);

    CInstance* missing = Make(0, 0);
    missing->StartPath(path + 1, 4, 1, 0, true, PATH_END_STOP);
    EXPECT_EQ(missing->m_pathAndTimeline->pathIndex, -1);
    EXPECT_FALSE(missing->FollowPath());
    EXPECT_FALSE(Make(0, 0)->FollowPath());  // no record at all
}

TEST_F(InstanceMotion, AStepMovesAlongThePathAndLeavesNoSpeed) {
    const int32_t path = StraightPath();
    CInstance* instance = Make(10, 20);
    instance->StartPath(path, 5, 1, 90, true, PATH_END_STOP);  // turned to run upwards
    EXPECT_FALSE(instance->FollowPath());
    EXPECT_NEAR(instance->m_x, 10.0f, 1e-5);
    EXPECT_NEAR(instance->m_y, 15.0f, 1e-5);
    EXPECT_EQ(instance->m_pathAndTimeline->pathPosition, 0.05f);
    EXPECT_EQ(instance->m_speed, 0.0f);
    EXPECT_EQ(instance->m_hspeed, 0.0f);
    EXPECT_EQ(instance->m_vspeed, 0.0f);
    EXPECT_EQ(instance->m_direction, 90.0f);
}

TEST_F(InstanceMotion, EndActions) {
    const int32_t path = StraightPath();
    struct Case {
        int32_t action;
        float speed;
        bool reached;
        float position, pathSpeed, originX;
        int32_t index;
    };
    const Case cases[] = {
        {PATH_END_STOP, 10, true, 1, 10, 0, -1},
        {PATH_END_RESTART, 10, true, 0, 10, 0, 0},    // the rest of the step is not carried over
        {PATH_END_CONTINUE, 10, true, 0, 10, 100, 0},  // the origin moves on by the path's length
        {PATH_END_REVERSE, 10, true, 1, -10, 0, 0},
        {PATH_END_REVERSE, -10, true, 0, 10, 0, 0},
        {7, 10, true, 1, 10, 0, -1},
    };
    for (const Case& c : cases) {
        CInstance* instance = Make(0, 0);
        instance->StartPath(path, c.speed, 1, 0, true, c.action);
        PathRec_SetPosition(instance, c.speed > 0 ? 0.95f : 0.05f);
        EXPECT_EQ(instance->FollowPath(), c.reached) << c.action;
        const CPathAndTimeline* record = instance->m_pathAndTimeline;
        EXPECT_EQ(record->pathPosition, c.position) << c.action;
        EXPECT_EQ(record->pathSpeed, c.pathSpeed) << c.action;
        EXPECT_EQ(record->pathOriginX, c.originX) << c.action;
        EXPECT_EQ(record->pathIndex, c.index < 0 ? -1 : path) << c.action;
    }
}

TEST_F(InstanceMotion, ContinueCarriesTheInstanceOn) {
    const int32_t path = StraightPath();
    CInstance* instance = Make(0, 0);
    instance->StartPath(path, 50, 1, 0, true, PATH_END_CONTINUE);
    EXPECT_FALSE(instance->FollowPath());
    EXPECT_EQ(instance->m_x, 50.0f);
    EXPECT_TRUE(instance->FollowPath());  // the end: the path starts again from its end point
    EXPECT_EQ(instance->m_x, 100.0f);
    EXPECT_FALSE(instance->FollowPath());
    EXPECT_EQ(instance->m_x, 150.0f);
}

TEST_F(InstanceMotion, PathRecordSettersClampPositions) {
    CInstance* instance = Make(0, 0);
    PathRec_SetPosition(instance, 1.5f);
    PathRec_SetPositionPrevious(instance, -0.5f);
    EXPECT_EQ(instance->m_pathAndTimeline->pathPosition, 1.0f);
    EXPECT_EQ(instance->m_pathAndTimeline->pathPositionPrevious, 0.0f);
    EXPECT_EQ(instance->m_pathAndTimeline->timelineIndex, -1);
    EXPECT_EQ(instance->m_pathAndTimeline->timelineSpeed, 1.0f);
}

TEST_F(InstanceMotion, PathGeometry) {
    const int32_t square = Path_Add();
    CPath* path = Path_Get(square);
    for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}}) path->AddPoint(x, y, 100);
    EXPECT_EQ(path->ComputedCount(), 5);  // closed: back to the first point
    EXPECT_EQ(path->GetLength(), 400.0f);
    EXPECT_EQ(path->GetX(0.5f), 100.0f);
    EXPECT_EQ(path->GetY(0.5f), 100.0f);

    const int32_t smooth = Path_Add();
    CPath* curve = Path_Get(smooth);
    curve->SetClosed(false);
    curve->SetKind(1);
    curve->AddPoint(0, 0, 100);
    curve->AddPoint(50, 0, 100);
    EXPECT_EQ(curve->ComputedCount(), 2);
    curve->AddPoint(50, 50, 100);
    EXPECT_GT(curve->ComputedCount(), 3);
    curve->SetPrecision(0);
    EXPECT_EQ(curve->ComputedCount(), 2);
    EXPECT_EQ(Path_Get(-1), nullptr);
    EXPECT_EQ(Path_GetName(smooth), std::string("__newpath1"));
}
