#include <cmath>

#include "Files/Run/Run_SpatialIndex.h"
#include "Instance_TestSupport.h"

using InstanceSetters = InstanceTest;

TEST_F(InstanceSetters, MotionFieldsStayConsistent) {
    CInstance* instance = Make(0, 0);
    instance->SetSpeed(2);
    instance->SetDirection(-90);  // wraps into [0, 360); values near integers snap
    EXPECT_EQ(instance->m_direction, 270.0f);
    EXPECT_EQ(instance->m_hspeed, 0.0f);
    EXPECT_EQ(instance->m_vspeed, 2.0f);

    instance->SetDirection(720 + 45);
    EXPECT_EQ(instance->m_direction, 45.0f);
    EXPECT_NEAR(instance->m_hspeed, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(instance->m_vspeed, -std::sqrt(2.0f), 1e-5);

    instance->SetHSpeed(0);
    instance->SetVSpeed(0);
    EXPECT_EQ(instance->m_direction, 0.0f);
    EXPECT_EQ(instance->m_speed, 0.0f);
}

TEST_F(InstanceSetters, DirectionFromHSpeedAndVSpeed) {
    struct Case {
        float hspeed, vspeed, direction, speed;
    };
    const Case cases[] = {
        {0, 3, 270, 3}, {0, -3, 90, 3}, {3, 0, 0, 3}, {-3, 0, 180, 3}, {3, -4, 53.130102f, 5},
        {3, 4, 306.869898f, 5},
    };
    for (const Case& c : cases) {
        CInstance* instance = Make(0, 0);
        instance->m_hspeed = c.hspeed;
        instance->m_vspeed = c.vspeed;
        instance->UpdateSpeedFromHV();
        EXPECT_NEAR(instance->m_direction, c.direction, 1e-4) << c.hspeed << "," << c.vspeed;
        EXPECT_EQ(instance->m_speed, c.speed);
    }
}

TEST_F(InstanceSetters, TransformSettersActOnlyOnChange) {
    MakeSprite(8, 8, 0, 0);
    MakeObject(0, "oMover", 0, OBJECT_DEFAULT_FLAGS | OBJECT_COLLISIONS);
    CInstance* instance = Make(10, 10, 0, true);
    SpatialIndex_Flush();
    ASSERT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    ASSERT_EQ(g_SpatialStaleList.count, 0);
    g_CollisionCandidateList.Unlink(instance);

    instance->SetImageXScale(1.0f);
    instance->SetPosition(10, 10);
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    EXPECT_EQ(g_SpatialStaleList.count, 0);
    EXPECT_FALSE(g_CollisionCandidateList.Holds(instance));

    instance->UpdateTransformFlag();
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    instance->SetImageXScale(2.0f);
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    EXPECT_TRUE(g_SpatialStaleList.Holds(instance));
    EXPECT_TRUE(g_CollisionCandidateList.Holds(instance));
    instance->SetImageXScale(1.0f);
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    instance->m_imageAlpha = 0.5f;
    instance->UpdateTransformFlag();
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);

    SpatialIndex_Flush();
    instance->SetPosition(11, 10);
    EXPECT_EQ(instance->m_x, 11.0f);
    EXPECT_TRUE(g_SpatialStaleList.Holds(instance));
}

TEST_F(InstanceSetters, AlarmsOutsideTheTwelveReadMinusOneAndIgnoreWrites) {
    CInstance* instance = Make(0, 0);
    instance->SetAlarm(11, 30);
    instance->SetAlarm(12, 5);
    instance->SetAlarm(-1, 5);
    EXPECT_EQ(instance->GetAlarm(11), 30);
    EXPECT_EQ(instance->GetAlarm(0), -1);
    EXPECT_EQ(instance->GetAlarm(12), -1);
    EXPECT_EQ(instance->GetAlarm(-1), -1);
}

TEST_F(InstanceSetters, SpriteChangeResetsAnIndexPastTheFramesAndDirtiesTheBox) {
    MakeSprite(4, 4, 0, 0, 3);
    MakeSprite(4, 4, 0, 0, 8);
    CInstance* instance = Make(0, 0);
    instance->SetSpriteIndex(1);
    instance->SetImageIndex(5.5f);
    instance->m_instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
    instance->SetSpriteIndex(1);  // unchanged: nothing
    EXPECT_EQ(instance->m_imageIndex, 5.5f);
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    instance->SetSpriteIndex(0);  // frame 5 does not exist in 3 frames
    EXPECT_EQ(instance->m_imageIndex, 0.0f);
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    EXPECT_EQ(instance->GetImageNumber(), 3);
    instance->SetSpriteIndex(7);  // no such sprite: no frames
    EXPECT_EQ(instance->GetImageNumber(), 0);
}

TEST_F(InstanceSetters, DeactivationRaisesTheCachedListFlagsOnlyOnChange) {
    CInstance* instance = Make(0, 0);
    g_CachedInstanceListFlags = {false, false};
    instance->SetDeactivated(false);
    EXPECT_FALSE(g_CachedInstanceListFlags.liveDirty);
    instance->SetDeactivated(true);
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED, 0u);
    EXPECT_TRUE(g_CachedInstanceListFlags.liveDirty);
    EXPECT_TRUE(g_CachedInstanceListFlags.deactivatedDirty);
}

TEST_F(InstanceSetters, DepthOrderKeepsInsertionOrderAmongEqualDepths) {
    InstanceList list = {};
    CInstance* a = Make(0, 0);
    CInstance* b = Make(0, 0);
    CInstance* c = Make(0, 0);
    CInstance* front = Make(0, 0);
    front->m_depth = -10;
    for (CInstance* instance : {a, b, c, front}) InstanceList_InsertSorted(&list, instance);
    EXPECT_EQ(ListOrder(list), (std::vector<CInstance*>{front, a, b, c}));
    EXPECT_EQ(list.count, 4);
    for (CInstance* instance : {a, b, c, front}) InstanceList_Remove(&list, instance);
}
