// The object builtins of the resource group that change the parent relation and handlers.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Prepare.h"
#include "Object_TestSupport.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

using objtest::World;

struct ObjectParentBuiltin : World {
    void SetParent(int32_t object, int32_t parent) {
        RValue arguments[2] = {Number(object), Number(parent)};
        RValue result;
        RValue_InitUndefined(&result);
        F_object_set_parent(&result, nullptr, nullptr, 2, arguments);
    }
    // The object that defined the handler the object runs for step 0, or -1.
    static int32_t StepCode(int32_t object) {
        const CEvent* event = Object_FindByIndex(object)->GetEvent(EVENT_STEP, 0);
        return event != nullptr ? event->m_objectIndex : -1;
    }
    // Objects: 0 "G" and 1 "P" (child of G) with step handlers, 2 "A" (child of P) without,
    // 3 "Q" with one and no parent.
    void Build() {
        AddHandler(AddObject(0, "G"), EVENT_STEP, 0, 1);
        AddHandler(AddObject(1, "P", 0), EVENT_STEP, 0, 2);
        AddObject(2, "A", 1);
        AddHandler(AddObject(3, "Q"), EVENT_STEP, 0, 3);
        Object_PrepareAll();
        Object_BuildEventLists();
    }
};

}  // namespace

TEST_F(ObjectParentBuiltin, ANewParentReplacesTheInheritedHandlersNearestFirst) {
    Build();
    ASSERT_EQ(StepCode(2), 1);
    SetParent(2, 3);
    EXPECT_EQ(StepCode(2), 3) << "the old parent's handler left with it";
    EXPECT_EQ(Object_FindByIndex(2)->m_parentIndex, 3);
    SetParent(2, -1);
    EXPECT_EQ(StepCode(2), -1);
    EXPECT_EQ(Object_FindByIndex(2)->m_parentIndex, -1);
    SetParent(3, 1);  // Q keeps its own handler under P
    EXPECT_EQ(StepCode(3), 3);
    SetParent(2, 1);
    EXPECT_EQ(StepCode(2), 1) << "the parent's handler wins over the grandparent's";
    const int32_t* list = Object_EventList(EVENT_STEP, 0);
    std::vector<int32_t> stepObjects(list, list + Object_EventListCount(EVENT_STEP, 0));
    EXPECT_EQ(stepObjects, (std::vector<int32_t>{0, 1, 2, 3})) << "the event lists were rebuilt";
}

TEST_F(ObjectParentBuiltin, RefusedChangesRaiseTheirTextAndKeepTheHandlers) {
    Build();
    SetParent(2, 2);  // itself: nothing, no error
    EXPECT_EQ(StepCode(2), 1);
    struct RefusedCase {
        int32_t object, parent;
        const char* message;
    };
    const RefusedCase cases[] = {
        {0, 1, "Creating a cycle in the parent relation."},  // 0 is P's parent
        {0, 2, "Creating a cycle in the parent relation."},  // and A's grandparent
        {2, 40, "Setting a non-existing parent."},
    };
    for (const RefusedCase& test : cases) {
        EXPECT_EQ(ErrorOf([&] { SetParent(test.object, test.parent); }), test.message);
    }
    EXPECT_EQ(StepCode(2), 1);
    EXPECT_EQ(Object_FindByIndex(0)->m_parentIndex, -1);
    EXPECT_EQ(ErrorOf([&] { SetParent(77, 0); }), "") << "a missing object changes nothing";
}
