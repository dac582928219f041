// The with instructions over the instances of an object: the order in which they are visited.
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"
#include "VM_TestSupport.h"

namespace {

// Each instance has a digit in "tag"; the body appends the digits of the instances it visits.
const char* const kVMWithOrder = R"(
  push.d 0
  pop.v.d local.order
  pushim 0
  pushenv done
body:
  push.d 10
  pushloc.v local.order
  mul.v.d
  push.v self.tag
  add.v.v
  pop.v.v local.order
done:
  popenv body
  pushloc.v local.order
  ret.v
)";

// Leaving the block early restores self: the tag read after it is the caller's.
const char* const kVMWithLeave = R"(
  pushim 0
  pushenv done
  popenv exit
  push.v self.tag
  ret.v
done:
  popenv done
  push.d -1
  conv.d.v
  ret.v
)";

struct VMWithOrder : ::testing::TestWithParam<int> {};

TEST_P(VMWithOrder, VisitsAsTheGatheringOrderSays) {
    const int count = GetParam();
    VMGame game;
    const int32_t entry = game.Code("with_order", kVMWithOrder);
    const int32_t leave = game.Code("with_leave", kVMWithLeave);
    game.Load();
    Object_CreateTable();
    auto* object = new CObjectTS(0, "oThing");
    Object_AddToTable(object);
    const int32_t tag = Variable_FindInstanceName("tag");
    ASSERT_GE(tag, 0);
    std::vector<CInstance*> instances;
    for (int i = 0; i < count; ++i) {
        auto* instance = new CInstance(100001 + i);
        GC_AddRootObject(instance);
        instance->m_objectIndex = 0;
        instance->m_object = object;
        object->AddInstance(instance);
        RValue* cell = instance->GetOrCreateVar(tag);
        cell->real = i + 1;
        cell->flags = 0;
        cell->kind = KIND_NUMBER;
        instances.push_back(instance);
    }
    // The object's list in its own order, as the gathering walks it.
    std::vector<int> listed;
    for (ObjectInstanceNode* node = object->m_allInstances.first; node && node->instance; node = node->next) {
        listed.push_back(static_cast<int>(node->instance->FindVar(tag)->real));
    }
    // Three or more: the last first, then back from the second-to-last to the first. Two: in
    // gathering order. One: once.
    std::vector<int> order;
    if (count >= 3) {
        order.push_back(listed.back());
        for (int i = count - 2; i >= 0; --i) order.push_back(listed[static_cast<size_t>(i)]);
    } else {
        order = listed;
    }
    double expected = 0;
    for (int digit : order) expected = expected * 10 + digit;

    RValue result = game.Run(entry);
    EXPECT_EQ(VMText(result), "real " + std::to_string(static_cast<int>(expected)));

    QKObjectBase* caller = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    RValue callerTag;
    callerTag.real = 9;
    callerTag.flags = 0;
    callerTag.kind = KIND_NUMBER;
    *caller->GetOrCreateVar(tag) = callerTag;
    RValue left = game.Run(leave, Object_AsSelf(caller));
    EXPECT_EQ(VMText(left), "real 9");

    for (CInstance* instance : instances) {
        object->RemoveInstance(instance);
        instance->m_object = nullptr;
        GC_RemoveRootObject(instance);
    }
    Object_FreeTable();
}

INSTANTIATE_TEST_SUITE_P(Counts, VMWithOrder, ::testing::Values(1, 2, 3, 4));

}  // namespace
