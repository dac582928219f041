// The alarm, event, game-speed and call-stack builtins, called through the builtin table with a
// room instance as self.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Event.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Platform/QKObjectBase.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace {

using objtest::Behaviours;
using objtest::CalledCodes;
using objtest::Calls;

bool Same(const CurrentEvent& a, const CurrentEvent& b) {
    return a.type == b.type && a.number == b.number && a.objectIndex == b.objectIndex;
}

class MiscBuiltins : public objtest::World {
  protected:
    void SetUp() override {
        World::SetUp();
        Function_Misc_Init();
    }
    void TearDown() override {
        FrameTimer_Game().SetFPS(0);
        Function_FreeTable();
        World::TearDown();
    }

    // Builtin name run with self and other; out receives the result.
    static void CallAs(CInstance* self, CInstance* other, const char* name,
                       std::initializer_list<double> numbers, RValue* out) {
        std::vector<RValue> values;
        for (double number : numbers) values.push_back(Number(number));
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        const int32_t index = Function_FindBuiltin(name);
        ASSERT_GE(index, 0) << name;
        Builtin_Call(self, other, out, static_cast<int32_t>(pointers.size()), index,
                     pointers.data());
    }

    static void Run(CInstance* self, const char* name, std::initializer_list<double> numbers) {
        ScopedRValue out;
        CallAs(self, self, name, numbers, &out.value);
        EXPECT_EQ(RValue_KindOf(&out.value), KIND_UNDEFINED) << name << " returns nothing";
    }

    static double Real(CInstance* self, const char* name, std::initializer_list<double> numbers) {
        ScopedRValue out;
        CallAs(self, self, name, numbers, &out.value);
        EXPECT_EQ(RValue_KindOf(&out.value), KIND_NUMBER) << name;
        return RValue_KindOf(&out.value) == KIND_NUMBER ? out.value.real : std::nan("");
    }
};

// ---------------------------------------------------------------------------------------------
// Alarms

struct AlarmCase {
    int32_t alarm;
    int32_t value;
    double read;  // alarm_get(alarm) after alarm_set(alarm, value)
};

TEST_F(MiscBuiltins, AlarmsOutsideZeroToElevenReadMinusOneAndIgnoreWrites) {
    AddObject(0, "oTimer");
    CInstance* self = AddInstance(0);
    const AlarmCase cases[] = {{0, 5, 5}, {11, 7, 7}, {3, -1, -1}, {12, 5, -1}, {-1, 9, -1}};
    for (const AlarmCase& c : cases) {
        Run(self, "alarm_set", {double(c.alarm), double(c.value)});
        EXPECT_EQ(Real(self, "alarm_get", {double(c.alarm)}), c.read) << c.alarm;
    }
    // The writes out of range touched no alarm.
    const int32_t expected[INSTANCE_ALARM_COUNT] = {5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 7};
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i) EXPECT_EQ(self->m_alarms[i], expected[i]);
}

TEST_F(MiscBuiltins, AlarmsOfAStructOrNoSelfReadMinusOne) {
    auto* record = reinterpret_cast<CInstance*>(
        QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false));
    for (CInstance* self : {record, static_cast<CInstance*>(nullptr)}) {
        Run(self, "alarm_set", {0, 10});
        EXPECT_EQ(Real(self, "alarm_get", {0}), -1);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

TEST_F(MiscBuiltins, EventPerformRunsSelfsHandlerAndRestoresTheRunningEvent) {
    CObjectTS* object = AddObject(2, "oCaller");
    AddHandler(object, EVENT_STEP, EVENT_STEP_BEGIN, 1);
    AddHandler(object, EVENT_DRAW, 0, 2);
    CInstance* self = AddInstance(2);
    CInstance* other = AddInstance(2);
    CurrentEvent insideAfterPerform{};
    Behaviours()[1] = [&](CInstance* me, CInstance* them) {
        ScopedRValue out;
        CallAs(me, them, "event_perform", {EVENT_DRAW, 0}, &out.value);
        insideAfterPerform = Event_GetCurrent();
    };
    Event_SetCurrent({EVENT_ALARM, 4, 7});
    ScopedRValue out;
    CallAs(self, other, "event_perform", {EVENT_STEP, EVENT_STEP_BEGIN}, &out.value);

    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Same(Calls()[0].event, {EVENT_STEP, EVENT_STEP_BEGIN, 2}));
    EXPECT_TRUE(Same(Calls()[1].event, {EVENT_DRAW, 0, 2}));
    EXPECT_EQ(Calls()[1].self, self->m_id);
    EXPECT_EQ(Calls()[1].other, other->m_id);
    EXPECT_TRUE(Same(insideAfterPerform, {EVENT_STEP, EVENT_STEP_BEGIN, 2}));
    EXPECT_TRUE(Same(Event_GetCurrent(), {EVENT_ALARM, 4, 7}));
    Event_SetCurrent({0, 0, -1});
}

TEST_F(MiscBuiltins, EventUserRunsOtherEventTenPlusN) {
    CObjectTS* object = AddObject(0, "oUser");
    AddHandler(object, EVENT_OTHER, EVENT_OTHER_USER0 + 3, 1);
    AddHandler(object, EVENT_OTHER, 3, 2);
    CInstance* self = AddInstance(0);
    Run(self, "event_user", {3});
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(Same(Calls()[0].event, {EVENT_OTHER, 13, 0}));
    // A number without a handler runs nothing.
    Run(self, "event_user", {4});
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(MiscBuiltins, EventPerformObjectRunsAnotherObjectsHandlerForSelf) {
    AddObject(0, "oSelf");
    AddHandler(AddObject(1, "oTemplate"), EVENT_ALARM, 2, 3);
    CInstance* self = AddInstance(0);
    Run(self, "event_perform_object", {1, EVENT_ALARM, 2});
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{3}));
    EXPECT_EQ(Calls()[0].self, self->m_id);
    EXPECT_TRUE(Same(Calls()[0].event, {EVENT_ALARM, 2, 1}));
    // An index that names no object runs nothing.
    Run(self, "event_perform_object", {9, EVENT_ALARM, 2});
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(MiscBuiltins, EventPerformObjectLetsAScriptErrorPassToItsCaller) {
    AddObject(0, "oSelf");
    AddHandler(AddObject(1, "oFails"), EVENT_CREATE, 0, 1);
    CInstance* self = AddInstance(0);
    Behaviours()[1] = [](CInstance*, CInstance*) { Code_Error("failing on purpose"); };
    EXPECT_EQ(ErrorOf([&] { Run(self, "event_perform_object", {1, EVENT_CREATE, 0}); }),
              "failing on purpose");
    EXPECT_EQ(Event_DispatchDepth(), 0);
}

struct ExitRequested {};

TEST_F(MiscBuiltins, EventPerformReportsAnEscapingScriptErrorAsUnhandled) {
    AddHandler(AddObject(0, "oFails"), EVENT_CREATE, 0, 1);
    CInstance* self = AddInstance(0);
    Behaviours()[1] = [](CInstance*, CInstance*) { Code_Error("failing on purpose"); };
    Exception_SetExitRoutine([](int32_t) { throw ExitRequested{}; });
    testing::internal::CaptureStdout();
    EXPECT_THROW(Run(self, "event_perform", {EVENT_CREATE, 0}), ExitRequested);
    const std::string shown = testing::internal::GetCapturedStdout();
    Exception_SetExitRoutine(nullptr);
    EXPECT_NE(shown.find("failing on purpose"), std::string::npos);
}

TEST_F(MiscBuiltins, DirectEntriesOfCompiledCodeRunTheSameEvents) {
    AddHandler(AddObject(0, "oBase"), EVENT_STEP, 0, 3);
    CObjectTS* child = AddObject(1, "oChild", 0);
    AddHandler(child, EVENT_STEP, 0, 1);
    AddHandler(child, EVENT_OTHER, EVENT_OTHER_USER0 + 15, 2);
    CInstance* self = AddInstance(1);
    CInstance* other = AddInstance(0);
    Behaviours()[1] = [](CInstance* me, CInstance* them) { Event_InheritedDirect(me, them); };
    Event_PerformDirect(self, other, EVENT_STEP, 0);
    Event_UserDirect(self, other, 15);
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_EQ(Calls()[1].other, other->m_id);
    EXPECT_TRUE(Same(Calls()[2].event, {EVENT_OTHER, 25, 1}));
}

TEST_F(MiscBuiltins, EventInheritedRunsTheParentsHandlerOfTheRunningEvent) {
    AddHandler(AddObject(0, "oBase"), EVENT_OTHER, EVENT_OTHER_USER0, 2);
    CObjectTS* child = AddObject(1, "oChild", 0);
    AddHandler(child, EVENT_OTHER, EVENT_OTHER_USER0, 1);
    AddHandler(AddObject(2, "oOrphan"), EVENT_OTHER, EVENT_OTHER_USER0, 3);
    CInstance* childInstance = AddInstance(1);
    CInstance* orphan = AddInstance(2);
    const auto inherit = [](CInstance* me, CInstance*) { Run(me, "event_inherited", {}); };
    Behaviours()[1] = inherit;
    Behaviours()[3] = inherit;

    Run(childInstance, "event_user", {0});
    ASSERT_EQ(CalledCodes(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Calls()[1].self, childInstance->m_id);
    EXPECT_TRUE(Same(Calls()[1].event, {EVENT_OTHER, EVENT_OTHER_USER0, 0}));

    // Without a parent, and outside any event, it does nothing.
    Calls().clear();
    Run(orphan, "event_user", {0});
    Run(orphan, "event_inherited", {});
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{3}));
}

// ---------------------------------------------------------------------------------------------
// Game speed

struct SpeedCase {
    double value;
    int32_t kind;
    double fps;           // game_get_speed(0) afterwards
    double microseconds;  // game_get_speed(1) afterwards
};

TEST_F(MiscBuiltins, GameSpeedInFramesPerSecondAndMicrosecondsPerFrame) {
    const SpeedCase cases[] = {
        {60, 0, 60, 1000000.0 / 60},
        {20000, 1, 50, 20000},
        {0, 0, 0, 0},
        {0, 7, 0, 0},            // 0 clears the setting whatever the kind
        {30, 2, 0, 0},           // an unknown kind changes nothing (still cleared)
    };
    for (const SpeedCase& c : cases) {
        Run(nullptr, "game_set_speed", {c.value, double(c.kind)});
        EXPECT_DOUBLE_EQ(Real(nullptr, "game_get_speed", {0}), c.fps) << c.value << "/" << c.kind;
        EXPECT_DOUBLE_EQ(Real(nullptr, "game_get_speed", {1}), c.microseconds)
            << c.value << "/" << c.kind;
    }
    Run(nullptr, "game_set_speed", {25, 0});
    Run(nullptr, "game_set_speed", {30, 2});
    EXPECT_EQ(Real(nullptr, "game_get_speed", {0}), 25);
    EXPECT_EQ(Real(nullptr, "game_get_speed", {5}), 40000);
}

TEST_F(MiscBuiltins, GameSpeedRestartsTheFrameTimer) {
    FrameTimer& timer = FrameTimer_Game();
    timer.SetFPS(10);
    timer.Update();
    timer.Update();
    ASSERT_EQ(timer.GetElapsed(), 200000);
    Run(nullptr, "game_set_speed", {100, 0});
    EXPECT_EQ(timer.GetElapsed(), 0);
    EXPECT_EQ(timer.GetFPSSetting(), 100);
    timer.Update();
    EXPECT_EQ(timer.GetLastFrame(), 10000);
}

TEST_F(MiscBuiltins, NegativeGameSpeedIsAnErrorAndChangesNothing) {
    Run(nullptr, "game_set_speed", {40, 0});
    for (int32_t kind : {0, 1, 2}) {
        EXPECT_EQ(ErrorOf([&] { Run(nullptr, "game_set_speed", {-1, double(kind)}); }),
                  "game_set_speed() - game time can't run backwards");
    }
    EXPECT_EQ(Real(nullptr, "game_get_speed", {0}), 40);
}

// ---------------------------------------------------------------------------------------------
// Call stack

std::vector<std::string> Texts(const RValue& stack) {
    std::vector<std::string> texts;
    EXPECT_EQ(RValue_KindOf(&stack), KIND_ARRAY);
    if (RValue_KindOf(&stack) != KIND_ARRAY) return texts;
    for (int32_t i = 0; i < stack.array->length; ++i) {
        const RValue& element = stack.array->items[i];
        if (RValue_KindOf(&element) == KIND_STRING) {
            texts.emplace_back(RValue_GetCString(&element));
        } else {
            EXPECT_EQ(RValue_KindOf(&element), KIND_NUMBER);
            texts.push_back(element.real == 0 ? "0" : "<number>");
        }
    }
    return texts;
}

struct CallStackCase {
    const char* name;
    std::vector<double> depth;  // empty: no argument
    std::vector<std::string> texts;
};

TEST_F(MiscBuiltins, CallStackListsTheInnermostFramesAndEndsWithZero) {
    const CallStackCase cases[] = {
        {"NoArgument", {}, {"inner:5", "middle", "outer:1", "0"}},
        {"DepthOne", {1}, {"inner:5", "0"}},
        {"DepthBeyondTheChain", {50}, {"inner:5", "middle", "outer:1", "0"}},
        {"DepthZero", {0}, {"0"}},
        {"NegativeDepth", {-3}, {"0"}},
    };
    ScriptFrameGuard outer("outer", 0);
    ScriptFrameGuard middle("middle", -1);
    ScriptFrameGuard inner("inner", 4);
    for (const CallStackCase& c : cases) {
        ScopedRValue stack;
        if (c.depth.empty()) {
            CallAs(nullptr, nullptr, "debug_get_callstack", {}, &stack.value);
        } else {
            CallAs(nullptr, nullptr, "debug_get_callstack", {c.depth[0]}, &stack.value);
        }
        EXPECT_EQ(Texts(stack.value), c.texts) << c.name;
    }
}

TEST_F(MiscBuiltins, CallStackOfAnEmptyChainIsOneZero) {
    ASSERT_EQ(ScriptFrame_Current(), nullptr);
    ScopedRValue stack;
    CallAs(nullptr, nullptr, "debug_get_callstack", {}, &stack.value);
    EXPECT_EQ(Texts(stack.value), (std::vector<std::string>{"0"}));
}

}  // namespace
