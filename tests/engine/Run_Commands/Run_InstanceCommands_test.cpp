// Creating, changing, destroying, counting and picking instances: which events run, and which
// lists an instance is found in meanwhile.
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_PendingLists.h"
#include "engine/Run_Commands/Commands_TestSupport.h"

namespace {

using cmdtest::Commands;
using cmdtest::IsDestroyed;
using cmdtest::kCleanUp;
using cmdtest::kCreate;
using cmdtest::kDestroy;
using cmdtest::kPreCreate;
using objtest::Behaviours;
using objtest::CalledCodes;
using objtest::Calls;

using InstanceCommands = Commands;

TEST_F(InstanceCommands, CreateRunsPreCreateThenCreateOnlyWhenAsked) {
    AddRecordingObject(0, "oThing");
    struct Case {
        bool runEvents;
        std::vector<int32_t> codes;
    };
    for (const Case& c : {Case{false, {}}, Case{true, {kPreCreate, kCreate}}}) {
        Calls().clear();
        CInstance* instance = Instance_CreateDepth(0, 5, 6, -3, nullptr, c.runEvents);
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(CalledCodes(), c.codes) << c.runEvents;
        EXPECT_EQ(instance->m_createEventsRun, c.runEvents);
        EXPECT_TRUE(instance->m_instanceFlags & INSTANCE_FLAG_CREATED);
        EXPECT_EQ(instance->m_depth, -3.0f);
        EXPECT_EQ(Instance_FindByID(instance->m_id), instance);
    }
}

TEST_F(InstanceCommands, CreateOfMissingObjectRaisesAndBuiltinAnswersMinusOne) {
    EXPECT_EQ(ErrorOf([&] { Instance_CreateDepth(7, 0, 0, 0, nullptr, true); }),
              "Creating instance for non-existing object: 7");
    ErrorSuppressScope suppressed;
    EXPECT_EQ(Real(nullptr, "instance_create_depth", {0, 0, 0, 7}), -1);
    EXPECT_TRUE(suppressed.Pending());
    EXPECT_EQ(m_running->m_active.count, 0);
}

TEST_F(InstanceCommands, CreateOnLayerFindsNamesWithoutCaseAndReportsMissingLayers) {
    g_GameData.header.version2 = true;
    AddObject(0, "oThing");
    CLayer* layer = Layer_Create(m_running, 50, "Actors");
    CInstance* named = Instance_CreateOnNamedLayer(0, 1, 2, "aCTORS", nullptr, false);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->m_layer, layer->m_id);
    EXPECT_EQ(Instance_CreateOnLayerId(0, 0, 0, layer->m_id + 99, nullptr, false), nullptr);
    EXPECT_EQ(ErrorOf([&] { Instance_CreateOnNamedLayer(0, 0, 0, "Nowhere", nullptr, false); }),
              "instance_create_layer :: specified layer \"Nowhere\" does not exist");
}

TEST_F(InstanceCommands, DestroyFromOwnDestroyEventRunsEachEventOnce) {
    AddRecordingObject(0, "oThing");
    CInstance* instance = Create(0);
    Behaviours()[kDestroy] = [](CInstance* self, CInstance*) { Instance_Destroy(self); };
    Instance_Destroy(instance);
    Instance_Destroy(instance);
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{kDestroy, kCleanUp}));
    EXPECT_TRUE(IsDestroyed(instance));
    EXPECT_EQ(g_RoomPendingDeletions, 1);
}

TEST_F(InstanceCommands, DestroyWithoutDestroyEventRunsOnlyCleanUp) {
    AddRecordingObject(0, "oThing");
    CInstance* instance = Create(0);
    Call(instance, "instance_destroy", {static_cast<double>(instance->m_id), 0});
    EXPECT_EQ(CalledCodes(), std::vector<int32_t>{kCleanUp});
    EXPECT_TRUE(IsDestroyed(instance));
    EXPECT_EQ(Instance_Number(0), 0);
}

// A destroy event that changes its instance's object takes the instance out of the object list
// the destroy walk comes from; every instance of the object is still destroyed.
TEST_F(InstanceCommands, DestroyOfObjectSurvivesDestroyEventsThatChangeObject) {
    AddRecordingObject(0, "oThing");
    AddObject(1, "oDebris");
    CInstance* first = Create(0);
    CInstance* second = Create(0);
    Behaviours()[kDestroy] = [](CInstance* self, CInstance*) {
        Instance_ChangeObject(self, 1, false);
    };
    Instance_DestroyTarget(first, first, 0, true);
    EXPECT_TRUE(IsDestroyed(first));
    EXPECT_TRUE(IsDestroyed(second));
    // The clean-up events are the new object's, which has none.
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{kDestroy, kDestroy}));
}

TEST_F(InstanceCommands, ChangeIntoOwnObjectDoesNothing) {
    AddRecordingObject(0, "oThing");
    CInstance* instance = Create(0);
    Instance_ChangeObject(instance, 0, true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(g_PendingInstanceLists.objectChanges.count, 0);
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_FLAG_OBJECT_CHANGED, 0u);
}

TEST_F(InstanceCommands, ChangeRunsOldEndEventsAndNewStartEvents) {
    AddRecordingObject(0, "oThing");
    CObjectTS* other = AddObject(1, "oOther");
    AddHandler(other, EVENT_CREATE, 0, 9);
    CInstance* instance = Create(0);
    Instance_ChangeObject(instance, 1, true);
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{kDestroy, kCleanUp, 9}));
    EXPECT_EQ(ErrorOf([&] { Instance_ChangeObject(instance, 42, true); }),
              "Asking to change into non-existing object: 42");
}

TEST_F(InstanceCommands, NumberCountsChangedInstanceOnceUnderItsNewObject) {
    AddObject(0, "oOld");
    AddObject(1, "oNew");
    CInstance* changing = Create(0);
    Create(0);
    Create(1);
    Instance_ChangeObject(changing, 1, false);
    EXPECT_EQ(Instance_Number(0), 1);
    EXPECT_EQ(Instance_Number(1), 2);
    Run_ApplyPendingChanges();
    EXPECT_EQ(Instance_Number(0), 1);
    EXPECT_EQ(Instance_Number(1), 2);
}

TEST_F(InstanceCommands, NumberOfTargets) {
    AddObject(0, "oParent");
    AddObject(1, "oChild", 0);
    Object_PrepareAll();
    CInstance* parent = Create(0);
    Create(1);
    Instance_Destroy(Create(1));
    EXPECT_EQ(Instance_Number(TARGET_ALL), 2);
    EXPECT_EQ(Instance_Number(0), 2);  // descendants count
    EXPECT_EQ(Instance_Number(1), 1);
    EXPECT_EQ(Instance_Number(parent->m_id), 1);
    EXPECT_EQ(Instance_Number(parent->m_id + 99), 0);
    EXPECT_EQ(Real(parent, "instance_number", {-1}), 1);
    g_RunRoom = nullptr;
    EXPECT_EQ(Instance_Number(0), 0);
    g_RunRoom = m_running;
}

TEST_F(InstanceCommands, NearestAndFurthestKeepTheEarlierOfEqualDistances) {
    AddObject(0, "oThing");
    CInstance* left = Create(0, -10, 0);
    CInstance* right = Create(0, 10, 0);
    EXPECT_EQ(Instance_Nearest(0, 0, 0), left);
    EXPECT_EQ(Instance_Furthest(0, 0, TARGET_ALL), left);
    CInstance* near = Create(0, 3, 4);
    EXPECT_EQ(Instance_Nearest(0, 0, 0), near);
    EXPECT_EQ(Instance_Furthest(0, 0, 0), left);
    Instance_Destroy(left);
    EXPECT_EQ(Instance_Nearest(-10, 0, 0), near);
    EXPECT_EQ(Instance_Furthest(0, 0, 0), right);
    EXPECT_EQ(Instance_Nearest(0, 0, right->m_id), nullptr);
    EXPECT_EQ(Real(nullptr, "instance_nearest", {0, 0, 5}), -4);
}

TEST_F(InstanceCommands, FindAndExistsSkipDestroyedInstances) {
    AddObject(0, "oThing");
    AddObject(1, "oEmpty");
    CInstance* gone = Create(0);
    CInstance* kept = Create(0);
    Instance_Destroy(gone);
    EXPECT_EQ(Real(nullptr, "instance_find", {0, 0}), kept->m_id);
    EXPECT_EQ(Real(nullptr, "instance_find", {0, 1}), -4);
    EXPECT_EQ(Real(nullptr, "instance_find", {1, 0}), -4);
    EXPECT_EQ(Real(nullptr, "instance_exists", {0}), 1);
    EXPECT_EQ(Real(nullptr, "instance_exists", {1}), 0);
    EXPECT_EQ(Real(nullptr, "instance_exists", {static_cast<double>(gone->m_id)}), 0);
}

TEST_F(InstanceCommands, NewerRuntimeReturnsInstancesAsObjectValues) {
    g_GameData.header.newerRuntime = true;
    AddObject(0, "oThing");
    const RValue& created = Call(nullptr, "instance_create_depth", {0, 0, 0, 0});
    ASSERT_EQ(RValue_KindOf(&created), KIND_OBJECT);
    const auto* instance = reinterpret_cast<const CInstance*>(created.object);
    const RValue& found = Call(nullptr, "instance_find", {0, 0});
    ASSERT_EQ(RValue_KindOf(&found), KIND_OBJECT);
    EXPECT_EQ(found.object, created.object);
    EXPECT_EQ(instance->m_objectIndex, 0);
    EXPECT_EQ(RValue_KindOf(&Call(nullptr, "instance_find", {0, 1})), KIND_UNDEFINED);
}

TEST_F(InstanceCommands, CopyIsANewInstanceWithSelfsStateAndItsOwnId) {
    AddRecordingObject(0, "oThing");
    CInstance* original = Create(0, 12, 34);
    original->m_hspeed = 3;
    Instance_Destroy(original);  // a copy made in a destroy event is not destroyed itself
    Calls().clear();
    const double id = Real(original, "instance_copy", {1});
    CInstance* copy = Instance_FindByID(static_cast<int32_t>(id));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->m_id, original->m_id + 1);
    EXPECT_EQ(copy->m_x, 12.0f);
    EXPECT_EQ(copy->m_hspeed, 3.0f);
    EXPECT_FALSE(IsDestroyed(copy));
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{kPreCreate, kCreate}));
    EXPECT_EQ(Instance_Number(0), 1);
}

}  // namespace
