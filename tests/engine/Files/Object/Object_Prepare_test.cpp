// Preparing the object table: inherited handlers, collision spreading, parent cycles, object
// deletion and the instance lists of a hierarchy.
#include <gtest/gtest.h>

#include "Files/Object/Object_Iterator.h"
#include "Files/Object/Object_Prepare.h"
#include "Object_TestSupport.h"

namespace {

using objtest::World;

// The code index of the handler an object runs for an event, -1 for none.
int32_t PreparedCodeOf(int32_t object, int32_t type, int32_t number) {
    const CEvent* event = Object_FindByIndex(object)->GetEvent(type, number);
    if (!event) return -1;
    return event->m_code ? event->m_code->m_index : -2;
}

struct InheritanceCase {
    int32_t aStep;  // code of each object's own Step handler, -1 for none
    int32_t bStep;
    int32_t cStep;
    int32_t expectB;
    int32_t expectC;
};

class Inheritance : public World, public ::testing::WithParamInterface<InheritanceCase> {};

// A <- B <- C: an object without its own handler runs its nearest ancestor's.
TEST_P(Inheritance, NearestHandlerWins) {
    const InheritanceCase& c = GetParam();
    CObjectTS* records[] = {AddObject(0, "A"), AddObject(1, "B", 0), AddObject(2, "C", 1)};
    const int32_t own[] = {c.aStep, c.bStep, c.cStep};
    for (int i = 0; i < 3; ++i) {
        if (own[i] >= 0) AddHandler(records[i], EVENT_STEP, 0, own[i]);
    }
    Object_PrepareAll();
    EXPECT_EQ(PreparedCodeOf(1, EVENT_STEP, 0), c.expectB);
    EXPECT_EQ(PreparedCodeOf(2, EVENT_STEP, 0), c.expectC);
    // The inherited handler is the ancestor's record itself: it names its defining object.
    const CEvent* inherited = Object_FindByIndex(2)->GetEvent(EVENT_STEP, 0);
    if (inherited && c.cStep < 0) {
        EXPECT_EQ(Object_FindByIndex(2)->GetOwnEvent(EVENT_STEP, 0), nullptr);
        EXPECT_EQ(inherited->m_objectIndex, c.bStep >= 0 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, Inheritance,
                         ::testing::Values(InheritanceCase{1, -1, -1, 1, 1},
                                           InheritanceCase{1, 2, -1, 2, 2},
                                           InheritanceCase{-1, 2, -1, 2, 2},
                                           InheritanceCase{1, -1, 3, 1, 3},
                                           InheritanceCase{-1, -1, -1, -1, -1}));

TEST_F(World, ParentIndexOutsideTheObjectRangeIsNoParent) {
    AddObject(0, "A");
    AddHandler(Object_FindByIndex(0), EVENT_STEP, 0, 1);
    CObjectTS* b = AddObject(1, "B", 100000);
    Object_PrepareAll();
    EXPECT_EQ(b->m_parent, nullptr);
    EXPECT_EQ(PreparedCodeOf(1, EVENT_STEP, 0), -1);
    EXPECT_EQ(Object_FindByIndex(0)->m_children->m_count, 0);
}

// A collides with X; X's descendants are Y, Z (children) and W (Y's child). D is A's child.
class CollisionSpreading : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        a = AddObject(0, "A");
        AddObject(1, "X");
        AddObject(2, "Y", 1);
        AddObject(3, "Z", 1);
        AddObject(4, "W", 2);
        d = AddObject(5, "D", 0);
        AddHandler(a, EVENT_COLLISION, 1, 7);
    }
    CObjectTS* a = nullptr;
    CObjectTS* d = nullptr;
};

TEST_F(CollisionSpreading, HandlerReachesEveryDescendantOfTheOtherObject) {
    Object_PrepareAll();
    for (int32_t other : {1, 2, 3, 4}) EXPECT_EQ(PreparedCodeOf(0, EVENT_COLLISION, other), 7) << other;
    EXPECT_EQ(PreparedCodeOf(0, EVENT_COLLISION, 5), -1);
    // The child takes over what its parent got by spreading.
    for (int32_t other : {1, 2, 3, 4}) EXPECT_EQ(PreparedCodeOf(5, EVENT_COLLISION, other), 7) << other;
    EXPECT_TRUE(a->m_flags & OBJECT_COLLISIONS_PREPARED);
}

TEST_F(CollisionSpreading, OwnHandlerForAChildStopsTheSpreadBelowIt) {
    AddHandler(a, EVENT_COLLISION, 2, 8);
    Object_PrepareAll();
    EXPECT_EQ(PreparedCodeOf(0, EVENT_COLLISION, 3), 7);
    EXPECT_EQ(PreparedCodeOf(0, EVENT_COLLISION, 2), 8);
    // W is Y's child: it gets A's handler for Y (spread from Y), not A's handler for X.
    EXPECT_EQ(PreparedCodeOf(0, EVENT_COLLISION, 4), 8);
}

TEST_F(CollisionSpreading, ChildsOwnHandlerSpreadsBeforeTheParentsIsTakenOver) {
    AddHandler(d, EVENT_COLLISION, 1, 9);
    Object_PrepareAll();
    for (int32_t other : {1, 2, 3, 4}) EXPECT_EQ(PreparedCodeOf(5, EVENT_COLLISION, other), 9) << other;
}

TEST_F(CollisionSpreading, RemovingInheritedHandlersKeepsOwnAndSpreadOnes) {
    AddHandler(d, EVENT_STEP, 0, 3);
    AddHandler(a, EVENT_STEP, 1, 4);
    Object_PrepareAll();
    d->RemoveInheritedEvents();
    EXPECT_EQ(PreparedCodeOf(5, EVENT_STEP, 0), 3);
    EXPECT_EQ(PreparedCodeOf(5, EVENT_STEP, 1), -1);
    EXPECT_EQ(PreparedCodeOf(5, EVENT_COLLISION, 1), -1);
    d->InheritEvents();
    EXPECT_EQ(PreparedCodeOf(5, EVENT_STEP, 1), 4);
    EXPECT_EQ(PreparedCodeOf(5, EVENT_COLLISION, 1), 7);
}

TEST_F(CollisionSpreading, CollisionTargetsAreMarkedDownTheHierarchy) {
    Object_PrepareAll();
    Object_FindByIndex(2)->m_flags |= OBJECT_COLLISIONS;
    Object_FindByIndex(1)->MarkCollisionTarget();
    EXPECT_TRUE(Object_FindByIndex(1)->m_flags & OBJECT_COLLISION_TARGET);
    EXPECT_FALSE(Object_FindByIndex(2)->m_flags & OBJECT_COLLISION_TARGET);
    EXPECT_TRUE(Object_FindByIndex(3)->m_flags & OBJECT_COLLISION_TARGET);
    EXPECT_TRUE(Object_FindByIndex(4)->m_flags & OBJECT_COLLISION_TARGET);
}

TEST_F(CollisionSpreading, DeletingAnObjectTakesItsHandlersOutOfItsHeirs) {
    AddHandler(a, EVENT_STEP, 0, 2);
    Object_PrepareAll();
    ASSERT_EQ(PreparedCodeOf(5, EVENT_STEP, 0), 2);
    Object_Delete(0);
    EXPECT_FALSE(Object_Exists(0));
    EXPECT_EQ(d->m_parent, nullptr);
    EXPECT_EQ(PreparedCodeOf(5, EVENT_STEP, 0), -1);
    EXPECT_EQ(PreparedCodeOf(5, EVENT_COLLISION, 1), -1);
    Object_Delete(2);
    EXPECT_EQ(Object_FindByIndex(1)->m_children->m_count, 1);
}

TEST_F(World, ParentCyclesAreFoundAndRefusedAtRunTime) {
    AddObject(0, "A");
    AddObject(1, "B", 0);
    AddObject(2, "C", 1);
    EXPECT_EQ(Object_FindParentCycle(), -1);
    EXPECT_TRUE(Object_CheckNewParent(0, -1));
    EXPECT_TRUE(Object_CheckNewParent(2, 0));
    {
        ErrorSuppressScope suppressed;
        EXPECT_FALSE(Object_CheckNewParent(0, 2));
        EXPECT_TRUE(suppressed.Pending());
    }
    try {
        Object_CheckNewParent(1, 1);
        FAIL() << "no error raised";
    } catch (const QKTSLException& exception) {
        EXPECT_EQ(exception.Message(),
                  "object_set_parent() - B cannot take B as its parent: it would become its own "
                  "ancestor");
    }
    Object_FindByIndex(0)->m_parentIndex = 2;
    EXPECT_EQ(Object_FindParentCycle(), 0);
    // Walks over a looping chain still end.
    EXPECT_FALSE(Object_FindByIndex(2)->HasAncestor(7));
}

TEST_F(World, AddNamesTheRecordAfterTheLastIndex) {
    AddObject(49, "last");
    EXPECT_EQ(Object_Add(), 50);
    EXPECT_EQ(Object_Add(), 51);
    EXPECT_STREQ(Object_GetName(51), "__QKInternalObject__51");
    EXPECT_EQ(Object_LoadedCount(), 52);
    EXPECT_EQ(Object_FindByName("__QKInternalObject__50"), 50);
    EXPECT_EQ(Object_FindByName("last"), 49);
    EXPECT_EQ(Object_FindByName("Last"), -1);
}

TEST_F(World, ChildInstancesJoinTheParentsAllInstancesListOnly) {
    CObjectTS* parent = AddObject(0, "P");
    CObjectTS* child = AddObject(1, "C", 0);
    Object_PrepareAll();
    CInstance* ofParent = AddInstance(0);
    CInstance* ofChild = AddInstance(1);
    ASSERT_EQ(parent->m_instances.count, 1);
    EXPECT_EQ(parent->m_instances.first->instance, ofParent);
    ASSERT_EQ(parent->m_allInstances.count, 2);
    EXPECT_EQ(parent->m_allInstances.first->instance, ofParent);
    EXPECT_EQ(parent->m_allInstances.last->instance, ofChild);
    EXPECT_EQ(child->m_instances.count, 1);
    EXPECT_EQ(child->m_allInstances.count, 1);
    child->RemoveInstance(ofChild);
    ofChild->m_object = nullptr;
    EXPECT_EQ(parent->m_allInstances.count, 1);
    Object_ClearInstanceLists();
    EXPECT_EQ(parent->m_instances.count, 0);
    ofParent->m_object = nullptr;
}

std::vector<int32_t> Walk(int32_t target, CInstance* self, CInstance* other) {
    std::vector<int32_t> ids;
    InstanceIterator iterator;
    iterator.Init(target, self, other);
    for (CInstance* instance = iterator.Current(); instance; instance = iterator.Current()) {
        ids.push_back(instance->m_id);
        iterator.Advance();
    }
    return ids;
}

TEST_F(World, IteratorWalksEachKindOfTarget) {
    AddObject(0, "P");
    AddObject(1, "C", 0);
    AddObject(2, "Q");
    Object_PrepareAll();
    CInstance* first = AddInstance(0);   // 100001
    CInstance* second = AddInstance(1);  // 100002
    AddInstance(2);                      // 100003
    // An instance whose object was just changed to P and one waiting for activation as P.
    CInstance* changed = AddInstance(2);  // 100004
    changed->m_objectIndex = 0;
    g_PendingInstanceLists.objectChanges.Add(changed);
    CInstance* activating = AddInstance(1);  // 100005, still C: not P exactly
    g_PendingInstanceLists.activationChanges.Add(activating);

    EXPECT_EQ(Walk(0, first, second), (std::vector<int32_t>{100001, 100002, 100005, 100004}));
    activating->m_objectIndex = 0;
    EXPECT_EQ(Walk(0, first, second),
              (std::vector<int32_t>{100001, 100002, 100005, 100004, 100005}));
    EXPECT_EQ(Walk(TARGET_SELF, first, second), std::vector<int32_t>{100001});
    EXPECT_EQ(Walk(TARGET_OTHER, first, second), std::vector<int32_t>{100002});
    EXPECT_EQ(Walk(TARGET_ALL, first, second).size(), 5u);
    EXPECT_EQ(Walk(100003, first, second), std::vector<int32_t>{100003});
    EXPECT_TRUE(Walk(100009, first, second).empty());
    EXPECT_TRUE(Walk(TARGET_NOONE, first, second).empty());
    EXPECT_TRUE(Walk(-6, first, second).empty());
    EXPECT_TRUE(Walk(7, first, second).empty());
    g_RunRoom = nullptr;
    EXPECT_TRUE(Walk(TARGET_ALL, first, second).empty());
}

}  // namespace
