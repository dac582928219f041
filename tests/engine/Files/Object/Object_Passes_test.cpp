// The per-event object lists, the collision pairs and the alarm, step, timeline and
// asynchronous passes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Object_TestSupport.h"

namespace {

using objtest::Behaviours;
using objtest::CalledCodes;
using objtest::Calls;
using objtest::World;

std::vector<int32_t> ListOf(int32_t type, int32_t number) {
    const int32_t* list = Object_EventList(type, number);
    return list ? std::vector<int32_t>(list, list + Object_EventListCount(type, number))
                : std::vector<int32_t>{};
}

TEST_F(World, EventListsHoldObjectsWithOwnOrInheritedHandlersInIndexOrder) {
    for (int32_t i = 0; i < 12; ++i) AddObject(i, "o", i == 11 ? 2 : -1);
    for (int32_t i : {9, 2, 5, 7, 0, 4})
        AddHandler(Object_FindByIndex(i), EVENT_STEP, EVENT_STEP_BEGIN, 1);
    AddHandler(Object_FindByIndex(3), EVENT_DRAW, 77, 1);
    AddHandler(Object_FindByIndex(3), EVENT_DRAW, 78, 1);
    AddHandler(Object_FindByIndex(3), EVENT_OTHER, 75, 1);
    AddHandler(Object_FindByIndex(3), EVENT_CLEAN_UP, 0, 1);
    Object_PrepareAll();
    Object_BuildEventLists();
    EXPECT_EQ(ListOf(EVENT_STEP, EVENT_STEP_BEGIN), (std::vector<int32_t>{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ(ListOf(EVENT_DRAW, 77), std::vector<int32_t>{3});
    EXPECT_TRUE(ListOf(EVENT_DRAW, 78).empty());  // beyond the draw lists
    EXPECT_EQ(ListOf(EVENT_OTHER, 75), std::vector<int32_t>{3});
    EXPECT_TRUE(ListOf(EVENT_CLEAN_UP, 0).empty());
    EXPECT_TRUE(ListOf(EVENT_STEP, -1).empty());
    // Rebuilding one type follows changed handlers.
    Object_FindByIndex(9)->m_events->Remove(ObjectEvent_Key(EVENT_STEP, EVENT_STEP_BEGIN));
    Object_BuildEventList(EVENT_STEP, 2);
    EXPECT_EQ(ListOf(EVENT_STEP, EVENT_STEP_BEGIN), (std::vector<int32_t>{0, 2, 4, 5, 7, 11}));
}

TEST_F(World, CollisionPairsAreStoredOnceInTheOrderFirstFound) {
    for (int32_t i = 0; i < 4; ++i) AddObject(i, "o");
    AddHandler(Object_FindByIndex(1), EVENT_COLLISION, 3, 1);
    AddHandler(Object_FindByIndex(3), EVENT_COLLISION, 1, 1);
    AddHandler(Object_FindByIndex(2), EVENT_COLLISION, 0, 1);
    AddHandler(Object_FindByIndex(2), EVENT_COLLISION, 9, 1);  // no such object
    Object_PrepareAll();
    // Without the physics category and physics objects: flags only.
    g_GameData.header.functionCategories = 0;
    Object_BuildEventLists();
    EXPECT_EQ(Object_CollisionPairCount(), 0);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Object_FindByIndex(i)->m_flags & OBJECT_COLLISIONS) << i;

    g_GameData.header.functionCategories = 1ull << 57;
    Object_BuildCollisionPairs();
    ASSERT_EQ(Object_CollisionPairCount(), 2);
    EXPECT_EQ(Object_GetCollisionPair(0)->objectA, 1);
    EXPECT_EQ(Object_GetCollisionPair(0)->objectB, 3);
    EXPECT_EQ(Object_GetCollisionPair(1)->objectA, 2);
    EXPECT_EQ(Object_GetCollisionPair(1)->objectB, 0);
    EXPECT_EQ(Object_GetCollisionPair(1)->recordB, Object_FindByIndex(0));
    EXPECT_EQ(Object_GetCollisionPair(1)->active, 1);
    Object_Delete(3);
    EXPECT_EQ(Object_CollisionPairCount(), 1);

    g_GameData.header.functionCategories = 0;
    Object_FindByIndex(0)->m_usesPhysics = true;
    Object_BuildCollisionPairs();
    EXPECT_EQ(Object_CollisionPairCount(), 1);
    g_GameData.header.functionCategories = ~0ull;
}

TEST_F(World, AlarmsCountDownOnlyForObjectsWithTheHandler) {
    AddHandler(AddObject(0, "oTimed"), EVENT_ALARM, 0, 1);
    AddHandler(Object_FindByIndex(0), EVENT_ALARM, 11, 2);
    AddObject(1, "oPlain");
    Object_BuildEventLists();
    CInstance* timed = AddInstance(0);
    CInstance* plain = AddInstance(1);
    CInstance* zero = AddInstance(0);
    timed->m_alarms[0] = 3;
    timed->m_alarms[11] = 1;
    plain->m_alarms[0] = 3;
    zero->m_alarms[0] = 0;
    Event_AlarmPass();
    EXPECT_EQ(CalledCodes(), std::vector<int32_t>{2});
    EXPECT_EQ(timed->m_alarms[11], 0);
    EXPECT_EQ(zero->m_alarms[0], -1);
    Event_AlarmPass();
    EXPECT_EQ(Calls().size(), 1u);
    Event_AlarmPass();
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(Calls()[1].event.type == EVENT_ALARM && Calls()[1].self == timed->m_id);
    EXPECT_EQ(plain->m_alarms[0], 3);
    EXPECT_EQ(timed->m_alarms[0], 0);
    Event_AlarmPass();
    EXPECT_EQ(timed->m_alarms[0], -1);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(World, InstanceCreatedByBeginStepJoinsFromTheNextPass) {
    CObjectTS* object = AddObject(0, "oSpawner");
    AddHandler(object, EVENT_STEP, EVENT_STEP_BEGIN, 1);
    AddHandler(object, EVENT_STEP, EVENT_STEP_NORMAL, 2);
    AddHandler(object, EVENT_STEP, EVENT_STEP_END, 3);
    Object_BuildEventLists();
    CInstance* first = AddInstance(0);
    CInstance* created = nullptr;
    Behaviours()[1] = [&](CInstance*, CInstance*) {
        if (!created) created = AddInstance(0);
    };
    Event_StepPass(EVENT_STEP_BEGIN);
    Event_StepPass(EVENT_STEP_NORMAL);
    Event_StepPass(EVENT_STEP_END);
    ASSERT_NE(created, nullptr);
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (const auto& call : Calls()) runs.emplace_back(call.code, call.self);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, first->m_id},
                                                               {2, first->m_id},
                                                               {2, created->m_id},
                                                               {3, first->m_id},
                                                               {3, created->m_id}};
    EXPECT_EQ(runs, expected);
}

TEST_F(World, PassesSkipDestroyedAndDeactivatedInstances) {
    AddHandler(AddObject(0, "oStep"), EVENT_STEP, 0, 1);
    Object_BuildEventLists();
    AddInstance(0)->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    AddInstance(0)->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    CInstance* live = AddInstance(0);
    Event_StepPass(EVENT_STEP_NORMAL);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].self, live->m_id);
}

// The step pass finds an object's handler once for all its instances: handlers that run during
// the pass and change handlers, destroy a later instance or hold an instance whose object
// changed must still be followed.
TEST_F(World, StepPassFollowsWhatItsHandlersChange) {
    AddHandler(AddObject(0, "oParent"), EVENT_STEP, EVENT_STEP_NORMAL, 1);
    CObjectTS* child = AddObject(1, "oChild", 0);
    AddHandler(AddObject(2, "oOther"), EVENT_STEP, EVENT_STEP_NORMAL, 3);
    Object_PrepareAll();
    Object_BuildEventLists();
    CInstance* first = AddInstance(1);
    CInstance* second = AddInstance(1);
    CInstance* moved = AddInstance(1);
    moved->m_objectIndex = 2;  // its object changed; the lists do not show it yet
    CInstance* destroyed = AddInstance(1);
    // The first run gives oChild a handler of its own in place of the inherited one and
    // destroys the last instance.
    Behaviours()[1] = [&](CInstance*, CInstance*) {
        child->RemoveInheritedEvents();
        AddHandler(child, EVENT_STEP, EVENT_STEP_NORMAL, 2);
        destroyed->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    };
    Event_StepPass(EVENT_STEP_NORMAL);
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (const auto& call : Calls()) runs.emplace_back(call.code, call.self);
    EXPECT_EQ(runs, (std::vector<std::pair<int32_t, int32_t>>{
                        {1, first->m_id}, {2, second->m_id}, {3, moved->m_id}}));
    ASSERT_EQ(Calls().size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Calls()[i].event.type, EVENT_STEP);
        EXPECT_EQ(Calls()[i].event.objectIndex, i) << "the object that defined the handler";
        EXPECT_EQ(Calls()[i].depth, 1);
    }
    EXPECT_EQ(Event_GetCurrent().objectIndex, -1);
    EXPECT_EQ(Event_DispatchDepth(), 0);

    // A handler that takes its object's handler away (rebuilding the lists, as the builtins
    // do): the instances after it in that pass run nothing.
    Calls().clear();
    Behaviours()[2] = [&](CInstance*, CInstance*) {
        child->m_events->Remove(ObjectEvent_Key(EVENT_STEP, EVENT_STEP_NORMAL));
        Object_BuildEventLists();
    };
    Event_StepPass(EVENT_STEP_NORMAL);
    runs.clear();
    for (const auto& call : Calls()) runs.emplace_back(call.code, call.self);
    EXPECT_EQ(runs, (std::vector<std::pair<int32_t, int32_t>>{{2, first->m_id}, {3, moved->m_id}}));
}

// A handler that changes the next instance's object takes that instance out of the list the
// pass stands in: the pass goes on with the instances after it, and the changed one runs
// nothing of its old object in that pass.
TEST_F(World, StepPassGoesOnWhenAHandlerChangesTheNextInstancesObject) {
    AddHandler(AddObject(0, "oWalker"), EVENT_STEP, EVENT_STEP_NORMAL, 1);
    AddObject(1, "oTarget");
    Object_PrepareAll();
    Object_BuildEventLists();
    CInstance* first = AddInstance(0);
    CInstance* second = AddInstance(0);
    CInstance* third = AddInstance(0);
    Behaviours()[1] = [&](CInstance* self, CInstance*) {
        if (self == first) second->ChangeObject(1);
    };
    Event_StepPass(EVENT_STEP_NORMAL);
    std::vector<int32_t> selves;
    for (const auto& call : Calls()) selves.push_back(call.self);
    EXPECT_EQ(selves, (std::vector<int32_t>{first->m_id, third->m_id}));

    // Once the change is complete the instance belongs to its new object alone.
    Pending_ProcessObjectChanges();
    Calls().clear();
    Event_StepPass(EVENT_STEP_NORMAL);
    selves.clear();
    for (const auto& call : Calls()) selves.push_back(call.self);
    EXPECT_EQ(selves, (std::vector<int32_t>{first->m_id, third->m_id}));
}

TEST_F(World, AsyncPassRunsOnlyAsynchronousEventsAndIgnoresARoomChange) {
    CObjectTS* object = AddObject(0, "oAsync");
    for (int32_t number : {62, 65, 76}) AddHandler(object, EVENT_OTHER, number, 1);
    Object_BuildEventLists();
    AddInstance(0);
    Event_AsyncPass(65);
    Event_AsyncPass(76);
    EXPECT_TRUE(Calls().empty());
    Run_SetPendingRoom(4);
    Event_AsyncPass(62);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].event.number, 62);
}

// Timelines: moments at 0, 10 and 20; each moment runs its own code (1, 2, 3).
struct TimelineCase {
    const char* name;
    float position;
    float speed;
    bool loops;
    std::vector<int32_t> codes;
    float finalPosition;
    float previousPosition = 0.0f;
};

class TimelinePass : public World, public ::testing::WithParamInterface<TimelineCase> {
  protected:
    CInstance* StartTimeline(float position, float speed, bool loops, float previous = 0.0f) {
        TimeLine_Init();
        const int32_t index = TimeLine_Add();
        CTimeLine* line = TimeLine_Get(index);
        for (int32_t code : {1, 2, 3}) {
            const int32_t script = Script_Add("tsl_Script_moment", code);
            Script_GetByIndex(script)->Prepare();
            line->AddMoment((code - 1) * 10, script);
        }
        CInstance* instance = AddInstance(0);
        Instance_SetTimelinePosition(instance, position);
        Instance_SetTimelinePreviousPosition(instance, previous);
        instance->m_pathAndTimeline->timelineIndex = index;
        instance->m_pathAndTimeline->timelineSpeed = speed;
        instance->m_instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
        if (loops) instance->m_instanceFlags |= INSTANCE_FLAG_TIMELINE_LOOPS;
        return instance;
    }
};

TEST_P(TimelinePass, RunsTheMomentsPassedOver) {
    const TimelineCase& c = GetParam();
    CInstance* instance = StartTimeline(c.position, c.speed, c.loops, c.previousPosition);
    Event_TimelinePass();
    EXPECT_EQ(CalledCodes(), c.codes);
    if (std::isnan(c.finalPosition)) {
        EXPECT_TRUE(std::isnan(Instance_GetTimelinePosition(instance)));
    } else {
        EXPECT_EQ(Instance_GetTimelinePosition(instance), c.finalPosition);
    }
    EXPECT_EQ(instance->m_pathAndTimeline->timelinePositionPrevious, c.position);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Moments, TimelinePass,
    ::testing::Values(TimelineCase{"Forward", 5, 10, false, {2}, 15},
                      TimelineCase{"ForwardFromAMoment", 0, 10, false, {1}, 10},
                      TimelineCase{"Backward", 20, -10, false, {3}, 10},
                      TimelineCase{"LoopsBackToZero", 15, 10, true, {3}, 0},
                      TimelineCase{"PastTheEndWithoutLoop", 15, 10, false, {3}, 25},
                      TimelineCase{"BackwardLoopsToTheLastTime", 5, -10, true, {}, 20},
                      TimelineCase{
                          "StoppedRunsWhatThePositionJumpedOver", 12, 0, false, {1, 2}, 12, 0},
                      TimelineCase{"NotANumberSpeedRunsBackward", 10, kNaN, false, {}, kNaN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimelinePass, HandlerThatMovesThePositionKeepsIt) {
    CInstance* instance = StartTimeline(5, 10, false);
    Behaviours()[2] = [](CInstance* self, CInstance*) { Instance_SetTimelinePosition(self, 3); };
    Event_TimelinePass();
    EXPECT_EQ(Instance_GetTimelinePosition(instance), 3.0f);
}

TEST_F(TimelinePass, StoppedMissingOrNewTimelinesDoNotMove) {
    CInstance* stopped = StartTimeline(5, 10, false);
    stopped->m_instanceFlags &= ~INSTANCE_FLAG_TIMELINE_RUNNING;
    CInstance* missing = AddInstance(0);
    missing->m_instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
    EXPECT_EQ(Instance_GetTimelinePosition(missing), -1.0f);
    EXPECT_EQ(Instance_GetTimelineSpeed(missing), -1.0f);
    Event_TimelinePass();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Instance_GetTimelinePosition(stopped), 5.0f);
    stopped->m_instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
    stopped->m_creationPass = Event_PassCounter() + 1;  // as if made during the coming pass
    Event_TimelinePass();
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
