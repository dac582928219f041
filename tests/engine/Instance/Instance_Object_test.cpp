#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Instance_TestSupport.h"

using InstanceObjects = InstanceTest;

namespace {

bool ListHas(const ObjectInstanceList& list, const CInstance* instance) {
    for (ObjectInstanceNode* node = list.first; node != nullptr; node = node->next) {
        if (node->instance == instance) return true;
    }
    return false;
}

}  // namespace

TEST_F(InstanceObjects, TakesSpriteMaskDepthAndFlagsFromTheObject) {
    MakeSprite(16, 16, 8, 8, 4);
    MakeSprite(4, 4, 0, 0);
    CObjectTS* wall = MakeObject(0, "oWall", 0, OBJECT_SOLID | OBJECT_PERSISTENT | OBJECT_INDEXABLE);
    wall->m_maskIndex = 1;
    wall->m_depth = -20;

    CInstance* instance = Make(5, 6, 0, true);
    EXPECT_EQ(instance->m_object, wall);
    EXPECT_EQ(instance->m_objectIndex, 0);
    EXPECT_EQ(instance->m_spriteIndex, 0);
    EXPECT_EQ(instance->m_maskIndex, 1);
    EXPECT_EQ(instance->m_depth, -20.0f);
    const uint32_t flags = instance->m_instanceFlags;
    EXPECT_NE(flags & INSTANCE_FLAG_SOLID, 0u);
    EXPECT_NE(flags & INSTANCE_FLAG_PERSISTENT, 0u);
    EXPECT_EQ(flags & INSTANCE_FLAG_VISIBLE, 0u);
    EXPECT_NE(flags & INSTANCE_FLAG_BBOX_DIRTY, 0u);
    EXPECT_TRUE(g_SpatialStaleList.Holds(instance));  // solid instances belong in the index
    EXPECT_TRUE(ListHas(wall->m_instances, instance));
    EXPECT_EQ(instance->m_xStart, 5.0f);
    EXPECT_EQ(instance->m_yPrevious, 6.0f);
    EXPECT_EQ(instance->m_prototype, Instance_Prototype());
    EXPECT_EQ(instance->m_kind, OBJECT_KIND_INSTANCE);
}

TEST_F(InstanceObjects, AnUnknownObjectLeavesTheInstanceWithoutObjectSettings) {
    CInstance* none = Make(0, 0, -1);
    EXPECT_EQ(none->m_object, nullptr);
    EXPECT_EQ(none->m_objectIndex, 0);  // -1 becomes 0
    CInstance* missing = Make(0, 0, 42);
    EXPECT_EQ(missing->m_object, nullptr);
    EXPECT_EQ(missing->m_objectIndex, 42);
    EXPECT_EQ(missing->m_spriteIndex, -1);
}

TEST_F(InstanceObjects, ChildInstancesJoinTheirAncestorsAllInstancesList) {
    CObjectTS* parent = MakeObject(0, "oParent");
    CObjectTS* child = MakeObject(1, "oChild");
    child->m_parentIndex = 0;
    CInstance* instance = Make(0, 0, 1, true);
    EXPECT_TRUE(ListHas(child->m_instances, instance));
    EXPECT_TRUE(ListHas(parent->m_allInstances, instance));
    EXPECT_FALSE(ListHas(parent->m_instances, instance));
    delete instance;  // leaves every list
    m_instances.clear();
    EXPECT_EQ(child->m_instances.count, 0);
    EXPECT_EQ(parent->m_allInstances.count, 0);
}

TEST_F(InstanceObjects, ObjectChangeCompletesAtTheEndOfTheFrame) {
    UseRoom();
    CObjectTS* before = MakeObject(0, "oBefore");
    CObjectTS* after = MakeObject(1, "oAfter");
    after->m_depth = -5;
    CInstance* first = Make(0, 0, 0, true);
    CInstance* changed = Make(0, 0, 0, true);
    InstanceList_InsertSorted(&m_room.m_active, first);
    InstanceList_InsertSorted(&m_room.m_active, changed);

    changed->ChangeObject(1);
    changed->ChangeObject(1);  // listed once
    EXPECT_EQ(changed->m_object, after);
    EXPECT_EQ(changed->m_previousObject, before);
    EXPECT_NE(changed->m_instanceFlags & INSTANCE_FLAG_OBJECT_CHANGED, 0u);
    EXPECT_EQ(g_PendingInstanceLists.objectChanges.count, 1);
    EXPECT_FALSE(ListHas(before->m_instances, changed));
    EXPECT_FALSE(ListHas(after->m_instances, changed));  // joins only when the change completes
    EXPECT_EQ(changed->m_depth, -5.0f);                   // legacy games take the new depth
    EXPECT_EQ(g_PendingInstanceLists.eventRebuilds.count, 1);

    Pending_ProcessObjectChanges();
    EXPECT_EQ(g_PendingInstanceLists.objectChanges.count, 0);
    EXPECT_EQ(changed->m_previousObject, nullptr);
    EXPECT_EQ(changed->m_instanceFlags & INSTANCE_FLAG_OBJECT_CHANGED, 0u);
    EXPECT_TRUE(ListHas(after->m_instances, changed));
    EXPECT_EQ(ListOrder(m_room.m_active), (std::vector<CInstance*>{changed, first}));
    for (CInstance* instance : {first, changed}) InstanceList_Remove(&m_room.m_active, instance);
}

TEST_F(InstanceObjects, LayerFormatGamesKeepTheDepthOnObjectChange) {
    g_GameData.header.version2 = true;
    MakeObject(0, "oBefore");
    MakeObject(1, "oAfter")->m_depth = 100;
    CInstance* instance = Make(0, 0, 0, true);
    instance->m_depth = 7;
    instance->ChangeObject(1);
    EXPECT_EQ(instance->m_depth, 7.0f);
    EXPECT_EQ(g_PendingInstanceLists.eventRebuilds.count, 0);
    g_GameData.header.version2 = false;
}

TEST_F(InstanceObjects, DepthChangesResortActiveInstancesOnly) {
    UseRoom();
    CInstance* a = Make(0, 0);
    CInstance* b = Make(0, 0);
    CInstance* c = Make(0, 0);
    for (CInstance* instance : {a, b, c}) InstanceList_InsertSorted(&m_room.m_active, instance);
    CInstance* asleep = Make(0, 0);
    asleep->SetDeactivated(true);
    asleep->m_instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    // Reactivated this frame: the flag is clear, the move back to the active list still pending.
    CInstance* waking = Make(0, 0);
    waking->m_instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    InstanceList_InsertSorted(&m_room.m_deactivated, asleep);
    InstanceList_InsertSorted(&m_room.m_deactivated, waking);

    c->m_depth = -1;
    a->m_depth = 1;
    asleep->m_depth = -50;
    waking->m_depth = -60;
    for (CInstance* instance : {c, a, asleep, waking}) {
        g_PendingInstanceLists.depthChanges.Add(instance);
    }
    Pending_ProcessDepthChanges();
    EXPECT_EQ(g_PendingInstanceLists.depthChanges.count, 0);
    EXPECT_EQ(ListOrder(m_room.m_active), (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(m_room.m_active.count, 3);
    EXPECT_EQ(ListOrder(m_room.m_deactivated), (std::vector<CInstance*>{asleep, waking}));
    EXPECT_EQ(asleep->m_sortDepth, 0.0f);  // not re-sorted

    for (CInstance* instance : {a, b, c}) InstanceList_Remove(&m_room.m_active, instance);
    for (CInstance* instance : {asleep, waking}) InstanceList_Remove(&m_room.m_deactivated, instance);
}

TEST_F(InstanceObjects, PendingListsEmptyAfterEachStepEvenWithoutARoom) {
    CInstance* instance = Make(0, 0);
    g_PendingInstanceLists.depthChanges.Add(instance);
    g_PendingInstanceLists.particleDepthChanges.Add(instance);
    Pending_ProcessDepthChanges();
    Pending_ProcessParticleDepthChanges();
    EXPECT_EQ(g_PendingInstanceLists.depthChanges.count, 0);
    EXPECT_EQ(g_PendingInstanceLists.particleDepthChanges.count, 0);
}

TEST_F(InstanceObjects, DestroyedInstancesLeaveThePendingLists) {
    MakeObject(0, "oBefore");
    MakeObject(1, "oAfter");
    CInstance* instance = Make(0, 0, 0, true);
    instance->ChangeObject(1);
    g_PendingInstanceLists.depthChanges.Add(instance);
    instance->UnlinkFromRoom();
    EXPECT_EQ(g_PendingInstanceLists.objectChanges.count, 0);
    EXPECT_EQ(g_PendingInstanceLists.depthChanges.count, 0);
    EXPECT_EQ(instance->m_object, nullptr);
}

TEST_F(InstanceObjects, DeleteAllEmptiesTheInstanceTable) {
    MakeObject(0, "oThing");
    for (int32_t id : {100001, 100002, 108193}) {
        Instance_AddToTable(new CInstance(0, 0, id, 0, true));
    }
    Instance_DeleteAll();
    EXPECT_EQ(Instance_FindByID(100001), nullptr);
    EXPECT_EQ(Instance_FindByID(108193), nullptr);
    EXPECT_EQ(Object_FindByIndex(0)->m_instances.count, 0);
}

TEST_F(InstanceObjects, InstancesMadeDuringAPassAreSkippedByIt) {
    CInstance* before = Make(0, 0);
    const int64_t pass = Event_BeginPass();
    CInstance* during = Make(0, 0);
    EXPECT_FALSE(Event_CreatedDuringPass(before, pass));
    EXPECT_TRUE(Event_CreatedDuringPass(during, pass));
}

TEST_F(InstanceObjects, ScriptObjectModeGivesInstancesAccessorsForTheirOwnBuiltinVariables) {
    const BuiltinVarGetter getter = [](CInstance*, int32_t, RValue*) { return true; };
    const BuiltinVarSetter setter = [](CInstance*, int32_t, RValue*) { return true; };
    BuiltinVar_InitTable();
    BuiltinVar_Register("image_speed", getter, setter);
    BuiltinVar_Register("room_speed", getter, setter);  // a global builtin variable
    CInstance* plain = Make(0, 0);
    g_GameData.header.newerRuntime = true;
    CInstance* scripted = Make(0, 0);
    g_GameData.header.newerRuntime = false;

    // Builtin variables are stored under their builtin index.
    const int32_t imageSpeed = BuiltinVar_Find("image_speed");
    const int32_t roomSpeed = BuiltinVar_Find("room_speed");
    EXPECT_EQ(plain->FindVar(imageSpeed), nullptr);
    const RValue* accessor = scripted->FindVar(imageSpeed);
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(RValue_KindOf(accessor), static_cast<uint32_t>(KIND_OBJECT));
    EXPECT_NE(accessor->object, nullptr);
    EXPECT_EQ(accessor->flags, RVALUE_FLAG_ENUMERABLE);
    EXPECT_EQ(scripted->FindVar(roomSpeed), nullptr);
    BuiltinVar_InitTable();
}
