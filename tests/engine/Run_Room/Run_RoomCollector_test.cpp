// The collector and the rooms: every instance the running game holds stays alive through every
// kind of collection without being listed as a root at each step, and an instance the game has
// let go of is freed with what it held.
#include "engine/Run_Room/Run_RoomTestSupport.h"

#include "Files/Code/Code_GC.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CWeakRef.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"

namespace roomtest {
namespace {

// Sets up a game and returns the instance the case is about.
using RoomCollectorSetUp = CInstance* (*)();
// Makes the game let go of the instance.
using RoomCollectorLeave = void (*)(CInstance*);

struct RoomCollectorCase {
    const char* name;
    RoomCollectorSetUp setUp;
    RoomCollectorLeave leave;  // null: the game keeps the instance
};

void PrintTo(const RoomCollectorCase& roomCase, std::ostream* out) { *out << roomCase.name; }

class RoomCollector : public RoomSwitching, public ::testing::WithParamInterface<RoomCollectorCase> {
public:
    using RoomSwitching::Find;
    using RoomSwitching::kObjectPersistent;
    using RoomSwitching::kObjectPlain;
    static constexpr int32_t kOtherRoom = 1;

    // A game whose first room holds one instance of the object, with a second room to go to;
    // returns the instance's id.
    static int32_t StartWith(int32_t object, bool persistentRoom = false) {
        const int32_t room = AddRoom(persistentRoom);
        const int32_t id = Place(room, object);
        AddRoom();  // somewhere else to go
        Prepare();
        Run_StartGame();
        return id;
    }

    static void Deactivate(CInstance* instance) {
        instance->SetDeactivated(true);
        g_PendingInstanceLists.activationChanges.Add(instance);
        Run_ApplyActivationChanges();
    }

protected:
    // Collections run as in a game with a window, whatever an earlier test left switched.
    void SetUp() override {
        RoomSwitching::SetUp();
        GC_SetEnabled(true);
        Options_Get().headless = false;
    }

    void TearDown() override {
        for (CWeakRef* watcher : m_watchers) GC_RemoveRootObject(watcher);
        RoomSwitching::TearDown();
    }

    // A weak reference that tells whether its target is still alive.
    CWeakRef* Watch(QKObjectBase* target) {
        CWeakRef* watcher = WeakRef_Create(target);
        GC_AddRootObject(watcher);
        m_watchers.push_back(watcher);
        return watcher;
    }

private:
    std::vector<CWeakRef*> m_watchers;
};

// Young and old collections, an incremental one, a complete one, and young ones after the
// promotions.
void CollectEveryWay() {
    GC_Collect(0);
    GC_Collect(1);
    GC_SetTargetFrameTime(-1);  // one step traces a little and leaves the collection in progress
    GC_Collect(-1);
    FinishCollection();
    GC_SetTargetFrameTime(100);
    GC_Collect(2);
    GC_Collect(3);
    GC_CollectNow();
    GC_Collect(0);
    GC_Collect(1);
}

TEST_P(RoomCollector, AnInstanceLivesWhileTheGameHoldsItAndIsFreedWhenItLetsGo) {
    CInstance* instance = GetParam().setUp();
    ASSERT_NE(instance, nullptr);
    QKObjectBase* held = NewStruct();
    SetMember(instance, "held", held);
    CWeakRef* instanceWatch = Watch(instance);
    CWeakRef* heldWatch = Watch(held);

    CollectEveryWay();
    EXPECT_NE(instanceWatch->m_target, nullptr);
    EXPECT_NE(heldWatch->m_target, nullptr);
    EXPECT_EQ(Member(instance, "held")->object, held);

    if (GetParam().leave == nullptr) return;
    GetParam().leave(instance);
    GC_CollectNow();
    EXPECT_EQ(instanceWatch->m_target, nullptr);
    EXPECT_EQ(heldWatch->m_target, nullptr);
}

const RoomCollectorCase kRoomCollectorCases[] = {
    {"ActiveInstanceDestroyed",
     [] { return RoomCollector::Find(RoomCollector::StartWith(RoomCollector::kObjectPlain)); },
     [](CInstance* instance) {
         Instance_Destroy(instance);
         Run_ApplyChangesAndRemoveDestroyed(g_RunRoom);
     }},
    {"ActiveInstanceOfARoomLeft",
     [] { return RoomCollector::Find(RoomCollector::StartWith(RoomCollector::kObjectPlain)); },
     [](CInstance*) { SwitchRoom(RoomCollector::kOtherRoom); }},
    {"InstanceCreatedWhileTheRoomRuns",
     [] {
         RoomCollector::StartWith(RoomCollector::kObjectPlain);
         return g_RunRoom->CreateInstance(1.0f, 2.0f, 0.0f, RoomCollector::kObjectPlain);
     },
     [](CInstance* instance) {
         Instance_Destroy(instance);
         Run_ApplyChangesAndRemoveDestroyed(g_RunRoom);
     }},
    {"DeactivatedInstanceOfARoomLeft",
     [] {
         CInstance* instance = RoomCollector::Find(RoomCollector::StartWith(RoomCollector::kObjectPlain));
         RoomCollector::Deactivate(instance);
         EXPECT_EQ(g_RunRoom->m_deactivated.first, instance);
         return instance;
     },
     [](CInstance*) { SwitchRoom(RoomCollector::kOtherRoom); }},
    {"PersistentInstanceCarriedIntoTheNextRoom",
     [] {
         CInstance* keeper = RoomCollector::Find(RoomCollector::StartWith(RoomCollector::kObjectPersistent));
         SwitchRoom(RoomCollector::kOtherRoom);
         return keeper;
     },
     [](CInstance* instance) {
         Instance_Destroy(instance);
         Run_ApplyChangesAndRemoveDestroyed(g_RunRoom);
     }},
    {"InstanceOfAKeptRoomWhileAnotherRuns",
     [] {
         CInstance* stayer = RoomCollector::Find(RoomCollector::StartWith(RoomCollector::kObjectPlain, true));
         SwitchRoom(RoomCollector::kOtherRoom);
         return stayer;
     },
     nullptr},
    {"DeactivatedInstanceOfAKeptRoomWhileAnotherRuns",
     [] {
         CInstance* sleeper = RoomCollector::Find(RoomCollector::StartWith(RoomCollector::kObjectPlain, true));
         RoomCollector::Deactivate(sleeper);
         SwitchRoom(RoomCollector::kOtherRoom);
         return sleeper;
     },
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, RoomCollector, ::testing::ValuesIn(kRoomCollectorCases),
                         [](const ::testing::TestParamInfo<RoomCollectorCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace roomtest
