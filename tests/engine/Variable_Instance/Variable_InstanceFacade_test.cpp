// Game code written with the facade reaches the instance builtin variables of self through
// their getters and setters, array index included.
#include "engine/Code_Variables/Facade_TestSupport.h"
#include "engine/Variable_Instance/Variable_Instance_TestSupport.h"

TSL_VAR(hspeed);
TSL_VAR(vspeed);
TSL_VAR(speed);
TSL_VAR(direction);
TSL_VAR(alarm);
TSL_VAR(depth);
TSL_VAR(moved);

constexpr int oIvMover = 0;

TSL_EVENT(oIvMover, Create, 0) {
    self[v::hspeed] = 3;
    self[v::vspeed] = -4;
    self[v::alarm][3] = 2.9;
    self[v::alarm][12] = 5;
    self[v::depth] = 7;
    self[v::depth] = 7;
    self[v::moved] = self[v::speed] + self[v::direction] / 1000;
}

namespace {

class InstanceVariablesFacade : public InstanceVariables {
  protected:
    void SetUp() override {
        InstanceVariables::SetUp();
        Function_FreeTable();
        mover = AddObject(oIvMover, "oIvMover");
        ASSERT_TRUE(FacadeTest_LoadCode());
    }

    void TearDown() override {
        FacadeTest_UnloadCode();
        InstanceVariables::TearDown();
    }

    CObjectTS* mover = nullptr;
};

}  // namespace

TEST_F(InstanceVariablesFacade, EventCodeWritesMotionAlarmsAndDepthThroughTheBuiltins) {
    EXPECT_EQ(v::hspeed.Id(), BuiltinVar_Find("hspeed"));
    EXPECT_GE(v::moved.Id(), 100000);
    CInstance* instance = AddInstance(100002, mover);
    CCode* create =
        Code_GetByIndex(Code_Add(CodeRegistry_IndexOf("tsl_Object_oIvMover_Create_0"), 1));
    ScopedRValue result;
    ASSERT_TRUE(Code_Execute(instance, instance, create, &result.value, 0));

    EXPECT_FLOAT_EQ(instance->m_speed, 5.0f);
    EXPECT_NEAR(instance->m_direction, 53.1301, 1e-4);
    EXPECT_EQ(instance->m_alarms[3], 2);
    EXPECT_EQ(instance->m_alarms[0], 5);
    EXPECT_EQ(instance->m_depth, 7.0f);
    EXPECT_EQ(g_PendingInstanceLists.depthChanges.count, 1);
    const RValue* moved = instance->FindVar(v::moved.Id());
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->real, 5.0531301, 1e-6);
}
