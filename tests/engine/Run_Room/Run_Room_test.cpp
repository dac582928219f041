// Starting the game, switching rooms, carrying persistent instances, kept rooms, restart and the
// room variables.
#include "engine/Run_Room/Run_RoomTestSupport.h"

#include <algorithm>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Run/Run_FrameRoomChange.h"
#include "Files/Variable/Variable_GlobalRoom.h"
#include "Files/Variable/Variable_GlobalRoomSlots.h"

namespace roomtest {
namespace {

using Entries = std::vector<std::string>;

std::string Id(int32_t id) {
    return std::to_string(id);
}

TEST_F(RoomSwitching, TheFirstRoomStartsWithItsEventsAndCodesInOrder) {
    const int32_t room = AddRoom();
    const int32_t first = Place(room, kObjectPlain, kCreationCode, kPreCreationCode);
    const int32_t second = Place(room, kObjectPlain);
    auto* roomCode = new CCode(kRoomCreationCode, 0);
    Room_KeepCode(roomCode);
    Room_Get(room)->m_creationCode = roomCode;
    Prepare();

    Run_StartGame();

    // The room's creation code runs as a blank instance (id 0) of the older runtime.
    EXPECT_EQ(
        Log(),
        (Entries{"pre-create " + Id(first), "pre-creation code " + Id(first), "create " + Id(first),
                 "creation code " + Id(first), "pre-create " + Id(second), "create " + Id(second),
                 "game start " + Id(first), "game start " + Id(second), "room creation code 0",
                 "room start " + Id(first), "room start " + Id(second)}));
    EXPECT_EQ(objtest::Calls()[8].event.type, kErrorKindRoomCreationCode);
    EXPECT_EQ(Run_CurrentRoomIndex(), room);
    EXPECT_EQ(g_RunRoom, Room_RunningCopies().Get(room));
    EXPECT_NE(g_RunRoom, Room_Get(room));
    EXPECT_TRUE(Run_RoomEntered());
    EXPECT_TRUE(Find(first)->m_instanceFlags & INSTANCE_FLAG_CREATED);
    EXPECT_TRUE(g_RunRoom->m_createdInstanceIds.empty());
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);
}

TEST_F(RoomSwitching, ARoomAskedForByACreateEventAtGameStartIsEnteredBeforeTheFirstFrame) {
    const int32_t start = AddRoom();
    const int32_t next = AddRoom();
    const int32_t asking = Place(start, kObjectPlain);
    const int32_t waiting = Place(start, kObjectPlain);
    const int32_t arriving = Place(next, kObjectPlain);
    Prepare();
    objtest::Behaviours()[kCreate] = [start, next](CInstance*, CInstance*) {
        if (Run_CurrentRoomIndex() == start) Run_SetPendingRoom(next);
    };

    Run_StartGame();

    // Once the change is pending the first room runs only its end: Room End and, as it is
    // destroyed, the clean-up events.
    EXPECT_EQ(Log(),
              (Entries{"pre-create " + Id(asking), "create " + Id(asking), "room end " + Id(asking),
                       "room end " + Id(waiting), "clean-up " + Id(asking),
                       "clean-up " + Id(waiting), "pre-create " + Id(arriving),
                       "create " + Id(arriving), "room start " + Id(arriving)}));
    EXPECT_EQ(Run_CurrentRoomIndex(), next);
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);
    EXPECT_EQ(Room_RunningCopies().Get(start), nullptr);  // not persistent: destroyed
    EXPECT_EQ(Find(asking), nullptr);
    ASSERT_NE(Find(arriving), nullptr);
}

TEST_F(RoomSwitching, APersistentInstanceIsCarriedOntoALayerOfItsLayersName) {
    const int32_t start = AddRoom();
    const int32_t next = AddRoom();
    Layer_Create(Room_Get(start), 50, "Actors");
    Prepare();
    Run_StartGame();
    CInstance* hero = g_RunRoom->CreateInstanceOnLayer(
        8.0f, 9.0f, Layer_GetByName(g_RunRoom, "Actors"), kObjectPersistent);
    CInstance* extra = g_RunRoom->CreateInstance(0.0f, 0.0f, 0.0f, kObjectPlain);
    const int32_t heroId = hero->m_id;
    objtest::Calls().clear();

    SwitchRoom(next);

    // The instances run by depth; the room left cleans up all but the carried one.
    EXPECT_EQ(Log(), (Entries{"room end " + Id(extra->m_id), "room end " + Id(heroId),
                              "clean-up " + Id(extra->m_id), "room start " + Id(heroId)}));
    EXPECT_EQ(Find(heroId), hero);  // the same instance, not a new one
    EXPECT_EQ(InstancesOf(g_RunRoom), std::vector<CInstance*>{hero});
    const CLayer* layer = Layer_GetById(g_RunRoom, hero->m_layer);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->m_name, "Actors");
    EXPECT_FALSE(layer->m_automatic);
    EXPECT_EQ(layer->m_depth, 50);
    EXPECT_TRUE(hero->m_instanceFlags & INSTANCE_FLAG_ON_LAYER);
    EXPECT_FALSE(hero->m_instanceFlags & INSTANCE_FLAG_CARRIED_IN);
    EXPECT_EQ(Object_FindByIndex(kObjectPersistent)->m_instances.count, 1);
    EXPECT_TRUE(g_RoomCarriedInstances.empty());
    EXPECT_TRUE(Run_CarriedLayerNames().empty());
}

// In older games the room left is destroyed without the layer-format clean-up: the carried
// instance must still survive it.
TEST_F(RoomSwitching, APersistentInstanceSurvivesLeavingARoomOfAnOlderGame) {
    g_GameData.header.version2 = false;
    const int32_t start = AddRoom();
    const int32_t next = AddRoom();
    const int32_t keeperId = Place(start, kObjectPersistent);
    Prepare();
    Run_StartGame();
    CInstance* keeper = Find(keeperId);
    // A full collection while the next room is entered, before the carried instances are placed.
    RoomSwitchServices services;
    services.particlesClearEffects = [] {
        const int64_t budget = GC_GetTargetFrameTime();
        GC_SetTargetFrameTime(1000000);
        GC_CollectNow();
        for (int i = 0; i < 1000 && GC_InProgress(); ++i) GC_Collect(-1);
        GC_SetTargetFrameTime(budget);
    };
    Run_SetRoomSwitchServices(services);

    SwitchRoom(next);

    EXPECT_EQ(Find(keeperId), keeper);
    EXPECT_EQ(InstancesOf(g_RunRoom), std::vector<CInstance*>{keeper});
    EXPECT_EQ(CountOf("room start " + Id(keeperId)), 2);
}

TEST_F(RoomSwitching, APersistentRoomVisitedAgainRunsRoomStartButNoCreate) {
    const int32_t kept = AddRoom(true);
    const int32_t other = AddRoom();
    const int32_t stay = Place(kept, kObjectPlain);
    const int32_t keeperId = Place(kept, kObjectPersistent);
    Prepare();
    Run_StartGame();
    CInstance* stayer = Find(stay);
    stayer->SetPosition(40.0f, 0.0f);
    CInstance* keeper = Find(keeperId);

    SwitchRoom(other);
    // The kept room's own instances leave the running game meanwhile.
    EXPECT_EQ(Find(stay), nullptr);
    EXPECT_EQ(Object_FindByIndex(kObjectPlain)->m_instances.count, 0);
    EXPECT_EQ(Find(keeperId), keeper);
    objtest::Calls().clear();

    SwitchRoom(kept);

    EXPECT_EQ(CountOf("create " + Id(stay)), 0);
    EXPECT_EQ(CountOf("create " + Id(keeperId)), 0);
    EXPECT_EQ(CountOf("room start " + Id(stay)), 1);
    EXPECT_EQ(CountOf("room start " + Id(keeperId)), 1);
    EXPECT_EQ(Find(stay), stayer);
    EXPECT_EQ(stayer->m_x, 40.0f);
    EXPECT_EQ(Find(keeperId), keeper);
    EXPECT_EQ(InstancesOf(g_RunRoom).size(), 2u);
    EXPECT_EQ(Object_FindByIndex(kObjectPlain)->m_instances.count, 1);
    EXPECT_TRUE(stayer->m_instanceFlags & INSTANCE_FLAG_ON_LAYER);
}

// A kept room's deactivated instances stay with it: the next room neither finds them by id nor
// puts them on its layers.
TEST_F(RoomSwitching, AKeptRoomsDeactivatedInstancesStayOutOfTheNextRoom) {
    const int32_t kept = AddRoom(true);
    const int32_t other = AddRoom();
    const int32_t sleeperId = Place(kept, kObjectPlain);
    Prepare();
    Run_StartGame();
    CInstance* sleeper = Find(sleeperId);
    sleeper->SetDeactivated(true);
    g_PendingInstanceLists.activationChanges.Add(sleeper);
    Run_ApplyActivationChanges();

    SwitchRoom(other);

    EXPECT_EQ(Find(sleeperId), nullptr);
    CLayerInstanceElement* element = nullptr;
    EXPECT_FALSE(g_RunRoom->m_instanceElementMap.Find(sleeperId, &element));

    SwitchRoom(kept);

    EXPECT_EQ(Find(sleeperId), sleeper);
    EXPECT_EQ(g_RunRoom->m_deactivated.first, sleeper);
    EXPECT_EQ(CountOf("room start " + Id(sleeperId)), 1);  // only the first visit: asleep since
}

// A kept room that still holds a copy of a carried instance (as one restored from a saved
// game does): the copy takes the carried state, and only one instance with the id remains.
TEST_F(RoomSwitching, ACarriedInstanceReplacesTheStoredCopyWithoutADuplicate) {
    const int32_t kept = AddRoom(true);
    const int32_t other = AddRoom();
    const int32_t keeperId = Place(kept, kObjectPersistent);
    Prepare();
    Run_StartGame();
    SwitchRoom(other);
    CInstance* carried = Find(keeperId);
    CRoom* keptRoom = Room_RunningCopies().Get(kept);
    auto* stored = new CInstance(keeperId);
    stored->CopyFrom(carried, false);
    InstanceList_InsertSorted(&keptRoom->m_active, stored);
    GC_AddRootObject(stored);
    carried->SetPosition(77.0f, 5.0f);

    SwitchRoom(kept);

    EXPECT_EQ(InstancesOf(g_RunRoom), std::vector<CInstance*>{stored});
    EXPECT_EQ(Find(keeperId), stored);
    EXPECT_EQ(stored->m_x, 77.0f);
    EXPECT_EQ(Object_FindByIndex(kObjectPersistent)->m_instances.count, 1);
    EXPECT_EQ(CountOf("room start " + Id(keeperId)), 3);  // each room entered
    EXPECT_TRUE(g_RoomCarriedInstances.empty());
}

TEST_F(RoomSwitching, ARestartRunsRoomEndGameEndGameStartAndRoomStartInOneFrame) {
    const int32_t room = AddRoom();
    const int32_t plain = Place(room, kObjectPlain);
    const int32_t keeperId = Place(room, kObjectPersistent);
    Prepare();
    Run_StartGame();
    objtest::Calls().clear();
    Run_SetPendingRoom(kRoomRestart);

    EXPECT_TRUE(FrameRoomChange_Apply());

    const std::vector<std::string> log = Log();
    const auto at = [&log](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    EXPECT_LT(at("room end " + Id(plain)), at("clean-up " + Id(keeperId)));
    EXPECT_LT(at("clean-up " + Id(keeperId)), at("game end " + Id(plain)));
    EXPECT_LT(at("game end " + Id(plain)), at("create " + Id(plain)));
    EXPECT_LT(at("create " + Id(plain)), at("game start " + Id(plain)));
    EXPECT_LT(at("game start " + Id(plain)), at("room start " + Id(plain)));
    EXPECT_EQ(at("room start " + Id(keeperId)) + 1, static_cast<long>(log.size()));
    // The game starts afresh: the old persistent instance is gone, a new one was made.
    EXPECT_EQ(InstancesOf(g_RunRoom).size(), 2u);
    EXPECT_EQ(Object_FindByIndex(kObjectPersistent)->m_instances.count, 1);
    EXPECT_TRUE(g_RoomCarriedInstances.empty());
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);
    EXPECT_TRUE(Runner_IsRunning());
}

TEST_F(RoomSwitching, APendingCodeSetDuringRoomEndKeepsTheCodeThatCausedTheChange) {
    const int32_t room = AddRoom();
    const int32_t next = AddRoom();
    Place(room, kObjectPlain);
    Prepare();
    Run_StartGame();
    int32_t seen = 0;
    objtest::Behaviours()[kRoomEnd] = [&seen](CInstance*, CInstance*) {
        seen = Run_GetPendingRoom();
        Run_SetPendingRoom(kRoomEndGame);
    };
    Run_SetPendingRoom(next);

    EndRoom(false);

    EXPECT_EQ(seen, kRoomNone);  // the end events run as if no change were pending
    EXPECT_EQ(Run_GetPendingRoom(), next);
    EXPECT_EQ(g_RunRoom, nullptr);  // the room was destroyed: no current room dangles
}

TEST_F(RoomSwitching, EndingTheGameLeavesNoRoomsAndNoCurrentRoom) {
    const int32_t kept = AddRoom(true);
    const int32_t other = AddRoom();
    Place(kept, kObjectPlain);
    Prepare();
    Run_StartGame();
    SwitchRoom(other);
    ASSERT_NE(Room_RunningCopies().Get(kept), nullptr);

    Run_EndGame();

    EXPECT_EQ(g_RunRoom, nullptr);
    EXPECT_EQ(Room_RunningCopies().Length(), 0);
    EXPECT_EQ(Run_CurrentRoomIndex(), -1);
}

TEST_F(RoomSwitching, AnIndexOutsideTheRoomTableEntersNoRoomAndLeavesNoneCurrent) {
    const int32_t kept = AddRoom(true);
    Place(kept, kObjectPlain);
    Prepare();
    Run_StartGame();

    SwitchRoom(1 << 30);

    EXPECT_EQ(g_RunRoom, nullptr);
    EXPECT_EQ(Run_CurrentRoomIndex(), -1);
    EXPECT_EQ(Room_RunningCopies().Length(), 1);  // not grown to the index
    EXPECT_NE(Room_RunningCopies().Get(kept), nullptr);
}

TEST_F(RoomSwitching, LoadingASavedGameHandsTheFileToTheSavedGameReaderAndStaysInTheRoom) {
    AddRoom();
    Prepare();
    Run_StartGame();
    CRoom* room = g_RunRoom;
    static int reads = 0;
    reads = 0;
    RoomSwitchServices services;
    services.loadGameFromFile = [] { return ++reads > 0; };
    Run_SetRoomSwitchServices(services);
    Run_SetPendingRoom(kRoomLoadGame);

    EXPECT_TRUE(FrameRoomChange_Apply());

    EXPECT_EQ(reads, 1);
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);
    EXPECT_EQ(g_RunRoom, room);  // the queued load is carried out by the next step
}

TEST_F(RoomSwitching, RoomVariablesReadTheCurrentRoom) {
    const int32_t start = AddRoom();
    const int32_t next = AddRoom();
    Room_Get(next)->m_width = 1024;
    Prepare();
    Run_StartGame();
    SwitchRoom(next);

    ScopedRValue value;
    GV_Room(nullptr, ARRAY_NO_INDEX, &value.value);
    EXPECT_EQ(value.value.real, next);
    GV_RoomFirst(nullptr, ARRAY_NO_INDEX, &value.value);
    EXPECT_EQ(value.value.real, start);
    GV_RoomLast(nullptr, ARRAY_NO_INDEX, &value.value);
    EXPECT_EQ(value.value.real, next);
    GV_RoomWidth(nullptr, ARRAY_NO_INDEX, &value.value);
    EXPECT_EQ(value.value.real, 1024);
    // room := an index makes that room the pending one.
    RValue number;
    RValue_InitUndefined(&number);
    number.kind = KIND_NUMBER;
    number.real = start;
    EXPECT_TRUE(SV_Room(nullptr, ARRAY_NO_INDEX, &number));
    EXPECT_EQ(Run_GetPendingRoom(), start);
}

}  // namespace
}  // namespace roomtest
