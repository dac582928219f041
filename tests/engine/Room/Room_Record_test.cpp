// The room record: its instance lists, removals, activation changes, destruction, tiles,
// sequence element ids and the instance definitions added at run time.
#include "engine/Room/Room_TestSupport.h"

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_FrameRate.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_SpatialIndex.h"

namespace {

// A spatial tree that counts what the index asks of it.
struct TreeCounts {
    int made = 0;
    int inserted = 0;   // into the tree made last
    int removed = 0;    // from the tree made last
};
TreeCounts g_tree;

class CountingTree : public ISpatialTree {
public:
    void Insert(const SpatialRect&, CInstance*) override { ++g_tree.inserted; }
    bool Remove(const SpatialRect&, CInstance*) override {
        ++g_tree.removed;
        return false;
    }
    SpatialRect RootCover() const override { return {}; }
    int32_t RootLevel() const override { return 0; }
    int32_t Search(const SpatialRect&, SpatialSearchCallback, void*) const override { return 0; }
    int32_t SearchSegment(double, double, double, double, SpatialSearchCallback,
                          void*) const override {
        return 0;
    }
};

ISpatialTree* MakeCountingTree() {
    ++g_tree.made;
    g_tree.inserted = g_tree.removed = 0;
    return new CountingTree();
}

struct CleanUpCall {
    CInstance* instance;
    CRoom* currentRoom;
};
std::vector<CleanUpCall> g_cleanUps;

RValue* RecordCleanUp(CInstance* self, CInstance*, RValue* result, int32_t, RValue**) {
    EXPECT_EQ(Event_GetCurrent().type, EVENT_CLEAN_UP);
    g_cleanUps.push_back({self, g_RunRoom});
    return result;
}

CompiledScriptEntry g_cleanUpCode[] = {{"tsl_Object_thing_CleanUp_0", RecordCleanUp, nullptr}};

// Object 0 has a clean-up handler that records each call.
class CleanUpTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        g_cleanUps.clear();
        Code_SetCompiledTable(g_cleanUpCode, 1);
        Object_InitTable();
        auto* object = new CObjectTS(0, "oThing");
        Object_AddToTable(object);
        Object_SetLoadedCount(1);
        auto* event = new CEvent();
        event->SetCodeIndex(0);
        object->AddOwnEvent(EVENT_CLEAN_UP, 0, event);
    }
    void TearDown() override {
        RoomTest::TearDown();
        Object_FreeTable();
        Code_SetCompiledTable(nullptr, 0);
    }
    CInstance* Thing() { return room->CreateInstance(0.0f, 0.0f, 1.0f, 0); }
};

class RemovalCount : public RoomTest, public testing::WithParamInterface<int> {};

// Above 250 removals in one pass the index is thrown away first and rebuilt once after, instead
// of being updated instance by instance.
TEST_P(RemovalCount, SpatialIndexIsRebuiltOnlyForLargePasses) {
    const int destroyed = GetParam();
    SpatialIndex_SetTreeFactory(MakeCountingTree);
    SpatialIndex_Reset();
    Object_CreateTable();
    auto* object = new CObjectTS(0, "oWall");
    object->m_flags |= OBJECT_COLLISION_TARGET;
    Object_AddToTable(object);
    for (int i = 0; i < destroyed + 3; ++i) {
        CInstance* instance = room->CreateInstance(0.0f, 0.0f, static_cast<float>(i % 4), 0);
        SpatialIndex_UpdateEntry(instance, SpatialRect{});
        if (i < destroyed) instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    }
    ASSERT_EQ(g_tree.inserted, destroyed + 3);
    const int made = g_tree.made;
    g_RoomPendingDeletions = destroyed;
    room->RemoveDestroyedInstances();
    EXPECT_EQ(room->m_active.count, 3);
    EXPECT_EQ(g_RoomPendingDeletions, 0);
    if (destroyed > 250) {
        EXPECT_EQ(g_tree.made, made + 1);
        EXPECT_EQ(g_tree.removed, 0);
        EXPECT_EQ(g_tree.inserted, 3);  // the survivors, once
    } else {
        EXPECT_EQ(g_tree.made, made);
        EXPECT_EQ(g_tree.removed, destroyed);
    }
    delete room;
    room = nullptr;
    Object_FreeTable();
    SpatialIndex_SetTreeFactory(nullptr);
}
INSTANTIATE_TEST_SUITE_P(RoomRecord, RemovalCount, testing::Values(250, 251));

// A room being made (a saved game's rooms are made while another runs) has nothing in the
// spatial index: the running room's index and the all-instances switch stay as they were.
TEST_F(RoomTest, ANewRoomLeavesTheRunningRoomsIndexAlone) {
    SpatialIndex_SetTreeFactory(MakeCountingTree);
    SpatialIndex_Reset();
    g_RunRoom = room;
    g_SpatialIndexAllInstances = true;
    const int made = g_tree.made;
    auto* fresh = new CRoom();
    EXPECT_EQ(g_tree.made, made);
    EXPECT_TRUE(g_SpatialIndexAllInstances);
    delete fresh;
    g_SpatialIndexAllInstances = false;
    g_RunRoom = nullptr;
    SpatialIndex_SetTreeFactory(nullptr);
}

TEST_F(RoomTest, RemovingAnInstanceTakesItOutOfEveryTable) {
    CInstance* a = Create(1.0f);
    CInstance* b = Create(1.0f);
    g_PendingInstanceLists.depthChanges.Add(b);
    b->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;  // not yet carried out: still in the active list
    EXPECT_EQ(Instance_FindByID(b->m_id), b);
    room->RemoveInstance(b, true);
    EXPECT_EQ(Instance_FindByID(b->m_id), nullptr);
    EXPECT_FALSE(g_PendingInstanceLists.depthChanges.Contains(b));
    EXPECT_EQ(room->m_active.count, 1);
    EXPECT_EQ(room->m_active.first, a);
    EXPECT_EQ(room->m_deactivated.count, 0);
    EXPECT_EQ(b->m_layer, -1);
    EXPECT_EQ(InstanceOrder(Layer_GetById(room, a->m_layer)), (std::vector<int32_t>{a->m_id}));
    room->UnlinkInstance(a);
    EXPECT_EQ(room->m_active.count, 0);
    room->UnlinkInstance(a);  // not held any more: nothing
    EXPECT_EQ(room->m_active.count, 0);
}

TEST_F(CleanUpTest, DestroyingTheRunningRoomCleansUpItsInstancesWithinIt) {
    CInstance* plain = Thing();
    CInstance* persistent = Thing();
    persistent->m_instanceFlags |= INSTANCE_FLAG_PERSISTENT;
    Thing()->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    Thing()->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    CRoom* other = new CRoom();
    g_RunRoom = other;
    const CRoom* destroyed = room;
    delete room;
    room = nullptr;
    ASSERT_EQ(g_cleanUps.size(), 1u);
    EXPECT_EQ(g_cleanUps[0].instance, plain);
    EXPECT_EQ(g_cleanUps[0].currentRoom, destroyed);
    EXPECT_EQ(g_RunRoom, other);                  // restored afterwards
    delete other;
    EXPECT_EQ(g_RunRoom, nullptr);  // a destroyed current room leaves none behind
}

TEST_F(RoomTest, PersistentInstancesCarriedOnAreDetachedNotDeleted) {
    CInstance* carried = Create(1.0f);
    carried->m_instanceFlags |= INSTANCE_FLAG_PERSISTENT;
    g_RoomCarriedInstances = {carried};
    delete room;
    room = nullptr;
    g_RoomCarriedInstances.clear();
    EXPECT_EQ(carried->m_next, nullptr);
    EXPECT_EQ(Instance_FindByID(carried->m_id), nullptr);
    GC_RemoveRootObject(carried);  // detaching kept it alive for the next room
    delete carried;
}

TEST_F(CleanUpTest, CleanUpOfPersistentInstancesOnly) {
    Thing();
    CInstance* persistent = Thing();
    persistent->m_instanceFlags |= INSTANCE_FLAG_PERSISTENT;
    room->CleanUpPersistentInstances();
    ASSERT_EQ(g_cleanUps.size(), 1u);
    EXPECT_EQ(g_cleanUps[0].instance, persistent);
}

TEST_F(RoomTest, SequenceElementIdsLoseTheirOrderOnRemoval) {
    room->AddSequenceElementId(1);
    room->AddSequenceElementId(2);
    room->AddSequenceElementId(3);
    room->RemoveSequenceElementId(1);
    EXPECT_EQ(std::vector<int32_t>(room->m_sequenceElementIds, room->m_sequenceElementIds + room->m_sequenceElementCount),
              (std::vector<int32_t>{3, 2}));
    room->RemoveSequenceElementId(9);
    EXPECT_EQ(room->m_sequenceElementCount, 2);
}

TEST_F(RoomTest, TilesTakeNewIdsAndSortDeepestFirst) {
    Room_SetLastTileId(500);
    RoomTile tile{};
    for (float depth : {1.0f, 5.0f, 1.0f, 3.0f}) {
        tile.depth = depth;
        tile.x = static_cast<float>(room->m_tileCount);
        room->AddTile(tile);
    }
    EXPECT_EQ(room->m_lastTile, 3);
    EXPECT_EQ(room->m_tiles[0].id, 501);
    room->SortTiles();
    std::vector<float> order;
    for (int32_t i = 0; i < room->m_tileCount; ++i) order.push_back(room->m_tiles[i].x);
    EXPECT_EQ(order, (std::vector<float>{1, 3, 0, 2}));  // equal depths keep their order
}

TEST_F(RoomTest, BackgroundsScrollByTheirSpeeds) {
    room->m_backgrounds[2]->hspeed = 1.5f;
    room->m_backgrounds[2]->vspeed = -2.0f;
    room->ScrollBackgrounds();
    room->ScrollBackgrounds();
    EXPECT_EQ(room->m_backgrounds[2]->x, 3.0f);
    EXPECT_EQ(room->m_backgrounds[2]->y, -4.0f);
}

// Run-time instance definitions carry no creation code: slot 0 of the code table is another
// definition's.
TEST_F(RoomTest, AnInstanceDefinitionAddedAtRunTimeRunsNoCreationCode) {
    Code_FreeTable();  // an empty code table, whatever earlier tests left in it
    Code_Switches().codeObjectsInUse = true;
    ASSERT_EQ(Code_Add(0, 0), 0);
    ASSERT_NE(Code_GetByIndex(0), nullptr);
    CRoom table;
    table.InitEmptyDefinition();
    Room_SetLastInstanceId(100000);
    EXPECT_EQ(table.AddInstanceDefinition(10.7f, -3.2f, 0), 100001);
    ASSERT_EQ(table.m_instanceDefinitions.count, 1);
    const RoomInstanceDefinition& definition = *table.m_instanceDefinitions.entries[0];
    EXPECT_EQ(definition.x, 10);
    EXPECT_EQ(definition.y, -3);
    EXPECT_EQ(definition.colour, 0xFFFFFFFFu);
    room->Assign(&table, true, true);
    ASSERT_EQ(room->m_active.count, 1);
    CInstance* made = room->m_active.first;
    EXPECT_EQ(made->m_id, 100001);
    EXPECT_EQ(made->m_creationCode, nullptr);
    EXPECT_EQ(made->m_preCreationCode, nullptr);
    EXPECT_EQ(room->m_createdInstanceIds, (std::vector<int32_t>{100001}));
    Code_FreeTable();
    Code_Switches().codeObjectsInUse = false;
}

TEST_F(RoomTest, AddingADefinitionToAGameDataRoomGivesItDefinitionsOfItsOwn) {
    CRoom table;
    table.InitEmptyDefinition();
    table.AddInstanceDefinition(0, 0, 1);
    CRoom copy;
    copy.Assign(&table, false, false);  // copies a room that owns its definitions: deep copies
    EXPECT_TRUE(copy.m_ownsDefinitions);
    ASSERT_EQ(copy.m_instanceDefinitions.count, 1);
    EXPECT_NE(copy.m_instanceDefinitions.entries[0], table.m_instanceDefinitions.entries[0]);
    copy.AddInstanceDefinition(5, 5, 2);
    EXPECT_EQ(copy.m_instanceDefinitions.count, 2);
    EXPECT_EQ(table.m_instanceDefinitions.count, 1);
}

TEST_F(RoomTest, TheFrameLoopPacesByTheCurrentRoomsSpeed) {
    Room_InstallFrameHooks();
    room->m_speed = 45;
    EXPECT_EQ(Run_CurrentRoomSpeed(), 45);
    g_RunRoom = nullptr;
    EXPECT_EQ(Run_FrameHooks().currentRoomSpeed(), nullptr);
    Run_SetFrameHooks({});
}

TEST_F(RoomTest, ClearGivesTheStartValues) {
    room->m_speed = 60;
    room->m_colour = 0x123456;
    room->m_views[3]->camera = 7;
    room->SetName("kept");
    Create(0.0f);
    room->Clear();
    EXPECT_EQ(room->GetSpeed(), 30);
    EXPECT_EQ(room->GetColour(), 0xC0C0C0u);
    EXPECT_TRUE(room->GetShowColour());
    EXPECT_EQ(room->m_width, 640);
    EXPECT_EQ(room->m_views[3]->camera, -1);
    EXPECT_EQ(room->m_views[3]->viewWidth, 640.0f);
    EXPECT_EQ(room->m_active.count, 0);
    EXPECT_EQ(room->m_layers.count, 0);
    EXPECT_STREQ(room->m_name, "kept");
    Room_InitLayerMaps(room);
}

}  // namespace
