// Event dispatch: the recursion limit, the current-event values, inherited handlers, the guards
// of a pending room change, timeline moments and the display names of events.
#include <gtest/gtest.h>

#include <string>

#include "Files/Object/Object_Prepare.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Object_TestSupport.h"

namespace {

using objtest::Behaviours;
using objtest::CalledCodes;
using objtest::Calls;
using objtest::World;

constexpr const char* kRecursionMessage =
    "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting";

bool Same(const CurrentEvent& a, const CurrentEvent& b) {
    return a.type == b.type && a.number == b.number && a.objectIndex == b.objectIndex;
}

TEST_F(World, NestedRunBeyondTheLimitIsRefusedAndTheOuterRunsComplete) {
    AddHandler(AddObject(0, "oRecursive"), EVENT_STEP, 0, 1);
    CInstance* self = AddInstance(0);
    int completed = 0;
    std::string refused;
    Behaviours()[1] = [&](CInstance* me, CInstance*) {
        try {
            Perform_Event_Guarded(me, me, 0, EVENT_STEP, 0);
        } catch (const QKTSLException& exception) {
            refused = exception.Message();
        }
        ++completed;
    };
    Perform_Event(self, self, EVENT_STEP, 0);
    EXPECT_EQ(Calls().size(), 32u);
    EXPECT_EQ(completed, 32);
    EXPECT_EQ(Calls().back().depth, 32);
    EXPECT_EQ(refused, kRecursionMessage);
    EXPECT_EQ(Event_DispatchDepth(), 0);
    EXPECT_TRUE(Same(Event_GetCurrent(), {0, 0, -1}));
}

TEST_F(World, CurrentEventValuesAreSetForEachRunAndRestoredAfterIt) {
    CObjectTS* object = AddObject(3, "oCaller");
    AddHandler(object, EVENT_STEP, EVENT_STEP_END, 1);
    AddHandler(object, EVENT_OTHER, EVENT_OTHER_USER0 + 2, 2);
    CInstance* self = AddInstance(3);
    CInstance* other = AddInstance(3);
    CurrentEvent afterNested{};
    Behaviours()[1] = [&](CInstance* me, CInstance* them) {
        Perform_Event(me, them, EVENT_OTHER, EVENT_OTHER_USER0 + 2);
        afterNested = Event_GetCurrent();
    };
    Perform_Event(self, other, EVENT_STEP, EVENT_STEP_END);
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Same(Calls()[0].event, {EVENT_STEP, EVENT_STEP_END, 3}));
    EXPECT_EQ(Calls()[0].other, other->m_id);
    EXPECT_TRUE(Same(Calls()[1].event, {EVENT_OTHER, 12, 3}));
    EXPECT_EQ(Calls()[1].depth, 2);
    EXPECT_TRUE(Same(afterNested, {EVENT_STEP, EVENT_STEP_END, 3}));
    EXPECT_TRUE(Same(Event_GetCurrent(), {0, 0, -1}));
    // No handler, no object, or self not an instance: nothing runs.
    Perform_Event(self, other, EVENT_DRAW, 0);
    Perform_EventObject(self, other, 9, EVENT_STEP, EVENT_STEP_END);
    Perform_Event(nullptr, other, EVENT_STEP, EVENT_STEP_END);
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(World, InheritedHandlerNamesItsDefinerAndEventInheritedClimbsFromThere) {
    AddHandler(AddObject(0, "G"), EVENT_STEP, 0, 2);
    AddHandler(AddObject(1, "A", 0), EVENT_STEP, 0, 1);
    AddObject(2, "B", 1);
    Object_PrepareAll();
    CInstance* b = AddInstance(2);
    Behaviours()[1] = [](CInstance* me, CInstance* them) { Perform_EventInherited(me, them); };
    Perform_Event(b, b, EVENT_STEP, 0);
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Calls()[0].event.objectIndex, 1);
    EXPECT_EQ(Calls()[1].event.objectIndex, 0);
    EXPECT_EQ(Calls()[1].self, b->m_id);
}

struct ExitRequested {};

TEST_F(World, ExceptionEscapingAHandlerIsReportedWithTheStateRestored) {
    AddHandler(AddObject(0, "oFails"), EVENT_CREATE, 0, 1);
    CInstance* self = AddInstance(0);
    Behaviours()[1] = [](CInstance*, CInstance*) { Code_Error("failing on purpose"); };
    Exception_SetExitRoutine([](int32_t) { throw ExitRequested{}; });
    Event_SetCurrent({EVENT_ALARM, 4, 7});
    testing::internal::CaptureStdout();
    EXPECT_THROW(Perform_Event(self, self, EVENT_CREATE, 0), ExitRequested);
    const std::string shown = testing::internal::GetCapturedStdout();
    Exception_SetExitRoutine(nullptr);
    EXPECT_NE(shown.find("failing on purpose"), std::string::npos);
    EXPECT_EQ(Event_DispatchDepth(), 0);
    EXPECT_TRUE(Same(Event_GetCurrent(), {EVENT_ALARM, 4, 7}));
}

TEST_F(World, ArgumentRelativeReadsZeroInsideEveryEvent) {
    AddHandler(AddObject(0, "oRelative"), EVENT_CREATE, 0, 1);
    CInstance* self = AddInstance(0);
    Event_SetArgumentRelative(true);
    Perform_Event(self, self, EVENT_CREATE, 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_FALSE(Calls()[0].argumentRelative);
    EXPECT_TRUE(Event_GetArgumentRelative());
    Event_SetArgumentRelative(false);
}

struct GuardCase {
    const char* name;
    bool persistentInstance;
    bool persistentRoom;
    int32_t pendingRoom;
    int32_t type;
    bool runs;
};

class RoomChangeGuards : public World, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(RoomChangeGuards, OnlyKeptInstancesRunTheirLifecycleEvents) {
    const GuardCase& c = GetParam();
    AddHandler(AddObject(0, "oGuarded"), c.type, 0, 1);
    CInstance* self = AddInstance(0);
    if (c.persistentInstance) self->m_instanceFlags |= INSTANCE_FLAG_PERSISTENT;
    m_room.m_persistent = c.persistentRoom;
    Run_SetPendingRoom(c.pendingRoom);
    Perform_Event(self, self, c.type, 0);
    EXPECT_EQ(Calls().size(), c.runs ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, RoomChangeGuards,
    ::testing::Values(GuardCase{"StepNoChange", false, false, kRoomNone, EVENT_STEP, true},
                      GuardCase{"CleanUpDuringChange", false, false, 3, EVENT_CLEAN_UP, true},
                      GuardCase{"StepDuringChange", false, false, 3, EVENT_STEP, false},
                      GuardCase{"DrawDuringChange", false, false, kRoomEndGame, EVENT_DRAW, false},
                      GuardCase{"PersistentAlarm", true, false, 3, EVENT_ALARM, true},
                      GuardCase{"PersistentOther", true, false, 3, EVENT_OTHER, true},
                      GuardCase{"PersistentStep", true, false, 3, EVENT_STEP, false},
                      GuardCase{"PersistentRoomCreate", false, true, 3, EVENT_CREATE, true},
                      GuardCase{"PersistentRoomPreCreate", false, true, 3, EVENT_PRE_CREATE, true},
                      GuardCase{"PersistentRoomDestroy", false, true, 3, EVENT_DESTROY, true},
                      GuardCase{"PersistentRoomKeyPress", false, true, 3, EVENT_KEY_PRESS, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, NoRoomRunsNothingAndCleanUpStopsAfterAReportedError) {
    AddHandler(AddObject(0, "oCleaner"), EVENT_CLEAN_UP, 0, 1);
    CInstance* self = AddInstance(0);
    g_RunRoom = nullptr;
    Perform_Event(self, self, EVENT_CLEAN_UP, 0);
    EXPECT_TRUE(Calls().empty());
    g_RunRoom = &m_room;
    Options_Get().noErrors = true;
    testing::internal::CaptureStdout();
    ErrorReport_Show("an earlier error", false);
    testing::internal::GetCapturedStdout();
    Options_Get() = CommandLineOptions{};
    Perform_Event(self, self, EVENT_CLEAN_UP, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(World, EventAllSkipsDestroyedAndDeactivatedInstancesAndPendingRoomChanges) {
    AddHandler(AddObject(0, "oAll"), EVENT_OTHER, 4, 1);
    CInstance* kept = AddInstance(0);
    AddInstance(0)->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    AddInstance(0)->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    Perform_EventAll(EVENT_OTHER, 4);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].self, kept->m_id);
    Run_SetPendingRoom(2);
    Perform_EventAll(EVENT_OTHER, 4);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(World, TimelineMomentRunsItsEventOrScriptAsTheTimeline) {
    CInstance* self = AddInstance(0);
    const int32_t script = Script_Add("tsl_Script_moment", 4);
    ASSERT_TRUE(Script_GetByIndex(script)->Prepare());
    TimeLine_Init();
    TimeLine_Add();
    const int32_t index = TimeLine_Add();
    CTimeLine* line = TimeLine_Get(index);
    line->AddMoment(5, script);
    line->AddMoment(9, script);
    Perform_TimelineMoment(self, self, index, 1);
    ASSERT_EQ(CalledCodes(), std::vector<int32_t>{4});
    EXPECT_TRUE(Same(Calls()[0].event, {EVENT_TIMELINE, 9, 1}));
    EXPECT_EQ(Calls()[0].depth, 0);
    EXPECT_TRUE(Same(Event_GetCurrent(), {0, 0, -1}));
    Perform_TimelineMoment(self, self, index, 2);  // no such moment
    Perform_TimelineMoment(self, self, 5, 0);      // no such timeline
    Run_SetPendingRoom(1);
    Perform_TimelineMoment(self, self, index, 0);
    EXPECT_EQ(Calls().size(), 1u);
}

struct NameCase {
    int32_t type;
    int32_t number;
    const char* name;
};

TEST_F(World, EventNames) {
    AddObject(3, "oWall");
    const NameCase cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 1, " Step Event1"},
        {4, 3, "Collision Event with oWall"},
        {4, 8, "Collision Event with <undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {6, 17, "Mouse Event for Joystick 1 Right"},
        {6, 12, "Mouse Event for <unknown>"},
        {6, 38, "Mouse Event for Joystick 2 Button 3"},
        {6, 35, "Mouse Event for <unknown>"},
        {7, 62, "Async Event: HTTP"},
        {7, 59, "Other Event: <unknown>"},
        {7, 25, "Other Event: User Defined 15"},
        {7, 47, "Other Event: Outside View 7"},
        {7, 50, "Other Event: Boundary View 0"},
        {7, 65, "Async Event: <unknown>"},
        {8, 64, "Draw Event"},
        {9, 32, "Key Press Event for <Space> Key"},
        {10, 112, "Key Release Event for F1 Key"},
        {11, 0, "<Unknown Event>"},
        {12, 0, "<Unknown Event>"},
        {14, 0, "PreCreate Event"},
        {15, 0, "<Unknown Event>"},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(Event_GetName(c.type, c.number), c.name) << c.type << "," << c.number;
}

TEST(EventKeyNames, FormattedAndFixedNames) {
    const std::pair<int32_t, const char*> cases[] = {
        {120, "F9"},        {100, "Keypad-4"}, {200, "<unknown>"}, {0, "<no key>"},
        {48, "0-key"},      {90, "Z-key"},     {91, "<unknown>"},  {107, "Keypad +"},
        {108, "<unknown>"}, {123, "F12"},      {124, "<unknown>"}, {13, "<Enter>"},
        {46, "<Delete>"},
    };
    for (const auto& [key, name] : cases) EXPECT_STREQ(Event_GetKeyName(key), name) << key;
    EXPECT_STREQ(Event_GetOtherName(30), "Close Button");
    EXPECT_STREQ(Event_GetOtherName(58), "Animation Update");
    EXPECT_STREQ(Event_GetAsyncName(72), "Save-Load");
    EXPECT_STREQ(Event_GetAsyncName(76), "<unknown>");
    EXPECT_STREQ(Event_GetMouseName(61), "Mouse Wheel Down");
    EXPECT_STREQ(Event_GetMouseName(28), "Joystick 1 Button 8");
}

}  // namespace
