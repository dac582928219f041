// Alarms, image state, path and timeline state, flags, depth, layer and the engine-wide values
// of the instance block.
#include "Files/Object/Object_Class.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Variable_Instance/Variable_Instance_TestSupport.h"

TEST_F(InstanceVariables, AlarmTruncatesAndTakesAnIndexOutsideItsTwelveSlotsAs0) {
    Set("alarm", 2.9, 3);
    EXPECT_EQ(self->m_alarms[3], 2);
    Set("alarm", -1.7, 4);
    EXPECT_EQ(self->m_alarms[4], -1);
    Set("alarm", 5, 12);
    EXPECT_EQ(self->m_alarms[0], 5);
    Set("alarm", 6);  // no index
    EXPECT_EQ(self->m_alarms[0], 6);
    EXPECT_EQ(Get("alarm", -1), 6);
    EXPECT_EQ(Get("alarm", 3), 2);
    EXPECT_EQ(Get("alarm", 11), -1);
}

TEST_F(InstanceVariables, ImageSingleSwitchesBetweenAnimatingAndOneFrame) {
    Set("image_index", 2.5);
    Set("image_single", -1);
    EXPECT_EQ(Get("image_speed"), 1);
    EXPECT_EQ(Get("image_index"), 2.5);
    EXPECT_EQ(Get("image_single"), -1);  // animating

    Set("image_single", 4);
    EXPECT_EQ(Get("image_speed"), 0);
    EXPECT_EQ(Get("image_index"), 4);
    EXPECT_EQ(Get("image_single"), 4);
}

TEST_F(InstanceVariables, AlphaAndBlendKeepThePlainTransformBit) {
    self->UpdateTransformFlag();
    ASSERT_NE(self->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    Set("image_alpha", 0.5);
    EXPECT_EQ(self->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    Set("image_alpha", 1);
    EXPECT_NE(self->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    Set("image_blend", 255);
    EXPECT_EQ(self->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    EXPECT_EQ(Get("image_blend"), 255);
    Set("image_blend", 0xFFFFFF);
    EXPECT_NE(self->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    Set("image_xscale", 2);
    EXPECT_EQ(self->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM, 0u);
    // Without a sprite the sprite's measures read 0.
    EXPECT_EQ(Get("sprite_width"), 0);
    EXPECT_EQ(Get("sprite_yoffset"), 0);
}

TEST_F(InstanceVariables, SpriteMeasuresAreScaledAndTheBoxIsRecomputedBeforeItIsRead) {
    const int32_t index = Sprite_AddEmpty();
    CSprite* sprite = Sprite_Get(index);
    sprite->m_width = 16;
    sprite->m_height = 8;
    sprite->m_xOrigin = 4;
    sprite->m_yOrigin = 2;
    sprite->m_bboxRight = 15;
    sprite->m_bboxBottom = 7;
    sprite->m_frameCount = 3;

    Set("sprite_index", index + 0.7);  // truncated
    Set("image_xscale", 2);
    Set("x", 10);
    EXPECT_EQ(Get("sprite_index"), index);
    EXPECT_EQ(Get("image_number"), 3);
    EXPECT_EQ(Get("sprite_width"), 32);
    EXPECT_EQ(Get("sprite_height"), 8);
    EXPECT_EQ(Get("sprite_xoffset"), 8);
    EXPECT_EQ(Get("sprite_yoffset"), 2);
    EXPECT_EQ(Get("bbox_left"), 2);  // (0 - 4) * 2 + 10
    EXPECT_EQ(Get("bbox_right"), 33);
    EXPECT_EQ(Get("bbox_top"), -2);
    Sprite_Free();
}

TEST_F(InstanceVariables, PathAndTimelineReadTheirNoneValuesUntilAWriteMakesTheRecord) {
    EXPECT_EQ(Get("path_index"), -1);
    EXPECT_EQ(Get("path_position"), 0);
    EXPECT_EQ(Get("path_endaction"), 0);
    EXPECT_EQ(Get("timeline_index"), -1);
    EXPECT_EQ(Get("timeline_position"), -1);
    EXPECT_EQ(Get("timeline_speed"), -1);
    ASSERT_EQ(self->m_pathAndTimeline, nullptr);

    Set("path_position", 1.5);
    ASSERT_NE(self->m_pathAndTimeline, nullptr);
    EXPECT_EQ(Get("path_position"), 1);
    EXPECT_EQ(Get("path_index"), -1);
    Set("path_positionprevious", -0.5);
    EXPECT_EQ(Get("path_positionprevious"), 0);
    Set("path_endaction", 2.5);  // ties to even
    EXPECT_EQ(Get("path_endaction"), 2);

    Set("timeline_position", 0);
    EXPECT_EQ(Get("timeline_speed"), 1);
    EXPECT_EQ(Get("timeline_position"), 0);
    Set("timeline_index", 3.5);
    EXPECT_EQ(Get("timeline_index"), 4);
    Set("timeline_running", 0.6);  // rounds to 1
    Set("timeline_loop", 0.4);     // rounds to 0
    EXPECT_EQ(Get("timeline_running"), 1);
    EXPECT_EQ(Get("timeline_loop"), 0);
}

TEST_F(InstanceVariables, DepthQueuesTheInstanceOnceAndOnlyWhenItChanges) {
    PendingList& depthChanges = g_PendingInstanceLists.depthChanges;
    Set("depth", 0);  // unchanged
    EXPECT_EQ(depthChanges.count, 0);
    Set("depth", -10);
    Set("depth", -10);
    Set("depth", 20);
    EXPECT_EQ(depthChanges.count, 1);
    EXPECT_TRUE(depthChanges.Contains(self));
    EXPECT_EQ(Get("depth"), 20);
}

TEST_F(InstanceVariables, VisibleAndPersistentAreSetByAnyNonZeroRoundedNumber) {
    Set("visible", 0);
    EXPECT_EQ(Get("visible"), 0);
    Set("visible", -3);
    EXPECT_EQ(Get("visible"), 1);
    Set("persistent", 0.4);  // rounds to 0
    EXPECT_EQ(Get("persistent"), 0);
    Set("persistent", 0.6);
    EXPECT_EQ(Get("persistent"), 1);
}

TEST_F(InstanceVariables, ClearingSolidLeavesTheSpatialIndexUnlessTheObjectCollides) {
    CObjectTS* plain = AddObject(0, "oPlain");
    CObjectTS* colliding = AddObject(1, "oColliding");
    colliding->m_flags |= OBJECT_COLLISIONS;
    self = AddInstance(100002, plain);
    CInstance* other = AddInstance(100003, colliding);

    Set("solid", 1);
    EXPECT_EQ(Get("solid"), 1);
    EXPECT_NE(self->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    EXPECT_TRUE(g_SpatialStaleList.Holds(self));
    Set("solid", 0);
    EXPECT_EQ(Get("solid"), 0);
    EXPECT_FALSE(g_SpatialStaleList.Holds(self));

    self = other;
    Set("solid", 1);
    Set("solid", 0);
    EXPECT_TRUE(g_SpatialStaleList.Holds(other));
    Instance_RemoveFromSpatialIndex(other);
}

TEST_F(InstanceVariables, LayerReadsMinus1OnAnAutomaticLayerAndWritesMoveTheInstance) {
    g_GameData.header.version2 = true;
    self->m_depth = 50;
    Layer_AddInstance(&room, self);
    ASSERT_NE(self->m_instanceFlags & INSTANCE_FLAG_ON_LAYER, 0u);
    ASSERT_TRUE(Layer_GetById(&room, self->m_layer)->m_automatic);
    EXPECT_EQ(Get("layer"), -1);

    CLayer* named = Layer_Create(&room, 10, "Units");
    Set("layer", named->m_id + 0.9);  // truncated
    EXPECT_EQ(Get("layer"), named->m_id);
    EXPECT_EQ(self->m_depth, 10);

    // A layer id the room does not have leaves the instance on no layer.
    Set("layer", 9999);
    EXPECT_EQ(self->m_instanceFlags & INSTANCE_FLAG_ON_LAYER, 0u);
    EXPECT_EQ(Get("layer"), -1);
}

TEST_F(InstanceVariables, EngineWideValuesReadTheirSources) {
    EXPECT_EQ(Get("async_load"), -1);
    EXPECT_EQ(Get("event_data"), -1);
    EXPECT_EQ(Get("iap_data"), -1);
    EventMapSources maps;
    maps.asyncLoad = [] { return 7; };
    Variable_SetEventMapSources(maps);
    EXPECT_EQ(Get("async_load"), 7);
    EXPECT_EQ(Get("event_data"), -1);

    Run_FrameLoopState().stepDeltaTime = 16667;
    ScopedRValue delta;
    Object_GetVariable(self, Id("delta_time"), ARRAY_NO_INDEX, &delta.value, false, false);
    ASSERT_EQ(RValue_KindOf(&delta.value), KIND_INT64);
    EXPECT_EQ(delta.value.i64, 16667);

    EXPECT_EQ(Get("webgl_enabled"), 1);
    EXPECT_EQ(Get("display_aa"), 0);  // no device
    EXPECT_EQ(Get("in_sequence"), 0);
    ScopedRValue sequence;
    Object_GetVariable(self, Id("sequence_instance"), ARRAY_NO_INDEX, &sequence.value, false,
                       false);
    EXPECT_EQ(RValue_KindOf(&sequence.value), KIND_UNDEFINED);
}
