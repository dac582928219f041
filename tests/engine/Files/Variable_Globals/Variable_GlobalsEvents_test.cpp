// lives and health run their events through event dispatch on the instances of the room.
#include "Files/Code/Code_Array.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Files/Variable/Variable_Register.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace {

class GlobalVariableEvents : public objtest::World {
  protected:
    void SetUp() override {
        World::SetUp();
        Variable_ClearGlobalSources();
        Variable_BuiltIn_Init();
        Variable_InitGlobalValues();
    }
    void TearDown() override {
        Variable_InitGlobalValues();
        BuiltinVar_InitTable();
        World::TearDown();
    }

    void Set(const char* name, double number) {
        RValue value;
        value.real = number;
        value.flags = 0;
        value.kind = KIND_NUMBER;
        ASSERT_TRUE(BuiltinVar_Set(nullptr, BuiltinVar_Find(name), ARRAY_NO_INDEX, &value)) << name;
    }
    double Get(const char* name) {
        ScopedRValue out;
        BuiltinVar_Get(nullptr, BuiltinVar_Find(name), ARRAY_NO_INDEX, &out.value);
        return out.value.real;
    }
};

constexpr int32_t kNoMoreLivesCode = 1;
constexpr int32_t kNoMoreHealthCode = 2;

}  // namespace

TEST_F(GlobalVariableEvents, LosingTheLastLifeOrHealthRunsItsEventOnceOnEveryActiveInstance) {
    CObjectTS* record = AddObject(0, "oPlayer");
    AddHandler(record, EVENT_OTHER, kEventNoMoreLives, kNoMoreLivesCode);
    AddHandler(record, EVENT_OTHER, kEventNoMoreHealth, kNoMoreHealthCode);
    AddInstance(0);
    AddInstance(0);
    AddInstance(0)->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;

    Set("lives", 3);
    Set("lives", 0);
    Set("lives", -1);  // already out of lives: nothing more
    EXPECT_EQ(objtest::CalledCodes(), (std::vector<int32_t>{kNoMoreLivesCode, kNoMoreLivesCode}));
    ASSERT_FALSE(objtest::Calls().empty());
    EXPECT_EQ(objtest::Calls()[0].event.type, EVENT_OTHER);
    EXPECT_EQ(objtest::Calls()[0].event.number, kEventNoMoreLives);

    objtest::Calls().clear();
    Set("health", 10);
    Set("health", 0);
    Set("health", -5);
    EXPECT_EQ(objtest::CalledCodes(), (std::vector<int32_t>{kNoMoreHealthCode, kNoMoreHealthCode}));

    // 0.4 lives rounds to none; a pending room change runs no event, the value is still stored.
    objtest::Calls().clear();
    Set("lives", 2);
    Set("health", 100);
    Run_SetPendingRoom(2);
    Set("lives", 0.4);
    Set("health", -1);
    EXPECT_TRUE(objtest::Calls().empty());
    EXPECT_EQ(Get("lives"), 0);
    EXPECT_EQ(Get("health"), -1);
}

TEST_F(GlobalVariableEvents, TheEventVariablesReadTheRunningEvent) {
    CObjectTS* record = AddObject(3, "oReader");
    AddHandler(record, EVENT_STEP, EVENT_STEP_END, 4);
    CInstance* self = AddInstance(3);
    std::vector<double> seen;
    objtest::Behaviours()[4] = [&](CInstance*, CInstance*) {
        for (const char* name :
             {"event_type", "event_number", "event_object", "argument_relative"}) {
            seen.push_back(Get(name));
        }
    };
    Perform_Event(self, self, EVENT_STEP, EVENT_STEP_END);
    EXPECT_EQ(seen, (std::vector<double>{EVENT_STEP, EVENT_STEP_END, 3, 0}));
}
