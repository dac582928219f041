// Layer instance builtins: membership, adding into running and other rooms, destroying and
// changing the activation of a layer's instances.
#include "engine/Room_Builtins/Room_BuiltinsTestSupport.h"

#include <algorithm>

#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

namespace {

std::vector<CInstance*> g_LayerInstanceTestDestroyed;

void LayerInstanceTest_RecordDestroy(CInstance* instance) {
    g_LayerInstanceTestDestroyed.push_back(instance);
    instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
}

class LayerInstanceBuiltins : public LayerBuiltinTest {
protected:
    void SetUp() override {
        LayerBuiltinTest::SetUp();
        RoomServices services;
        services.destroyInstance = LayerInstanceTest_RecordDestroy;
        Room_SetServices(services);
        g_LayerInstanceTestDestroyed.clear();
        Room_SetLastInstanceId(100000);  // instance ids as the game data starts them
        first = Real("layer_create", {0, "first"});
        second = Real("layer_create", {1, "second"});
    }
    void TearDown() override {
        g_PendingInstanceLists.activationChanges.Clear();
        Instance_ClearTable();
        Room_SetServices({});
        LayerBuiltinTest::TearDown();
    }
    CLayer* LayerOf(double id) { return Layer_GetById(room, static_cast<int32_t>(id)); }
    CInstance* On(double layerId) {
        CInstance* instance = room->CreateInstanceOnLayer(0, 0, LayerOf(layerId), -1);
        if (Instance_FindByID(instance->m_id) == nullptr) Instance_AddToTable(instance);
        return instance;
    }

    double first = -1;
    double second = -1;
};

TEST_F(LayerInstanceBuiltins, MembershipNeverAnswersZero) {
    CInstance* a = On(first);
    EXPECT_EQ(Real("layer_has_instance", {first, a->m_id}), 1);
    EXPECT_EQ(Real("layer_has_instance", {second, a->m_id}), -1);
    EXPECT_EQ(Printed([&] { EXPECT_EQ(Real("layer_has_instance", {first, 999999}), -1); }),
              "layer_has_instance() - could not find specified instance\n");
    EXPECT_EQ(Printed([&] { Call("layer_has_instance", {"nowhere", a->m_id}); }),
              "layer_has_instance() - could not find specified layer in current room\n");
    const double sprite = Real("layer_sprite_create", {first, 0, 0, 0});
    EXPECT_EQ(Real("layer_instance_get_instance", {sprite}), -4);
    CLayerInstanceElement* element = nullptr;
    ASSERT_TRUE(room->m_instanceElementMap.Find(a->m_id, &element));
    EXPECT_EQ(Real("layer_instance_get_instance", {element->m_id}), a->m_id);
}

TEST_F(LayerInstanceBuiltins, AddingMovesTheInstanceOrRaises) {
    CInstance* a = On(first);
    Call("layer_add_instance", {first, a->m_id});  // taken off and put back
    EXPECT_EQ(a->m_layer, LayerOf(first)->m_id);
    Call("layer_add_instance", {"second", a->m_id});
    EXPECT_EQ(Real("layer_has_instance", {second, a->m_id}), 1);
    EXPECT_EQ(LayerOf(first)->m_elements.count, 0);
    EXPECT_EQ(Error("layer_add_instance", {first, 999999}), "layer_add_instance() - could not find specified instance");
    EXPECT_EQ(Error("layer_add_instance", {"nowhere", a->m_id}),
              "layer_add_instance() - could not find specified layer in current room");
}

TEST_F(LayerInstanceBuiltins, AddingIntoARoomThatIsNotRunningMakesUnboundElements) {
    Room_Init();
    const int32_t index = Room_Add();
    Call("layer_set_target_room", {index});
    CRoom* table = Room_Get(index);
    ASSERT_NE(table, room);
    const double near = Real("layer_create", {0, "near"});
    const double far = Real("layer_create", {5, "far"});
    Call("layer_add_instance", {near, 123456});  // no live instance has the id
    EXPECT_EQ(Layer_GetInstanceLayerId(table, 123456), near);
    Call("layer_add_instance", {far, 123456});
    EXPECT_EQ(Layer_GetInstanceLayerId(table, 123456), far);
    EXPECT_EQ(Numbers(Call("layer_get_all_elements", {near})), (std::vector<double>{}));
    const std::vector<double> moved = Numbers(Call("layer_get_all_elements", {far}));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(Real("layer_instance_get_instance", {moved[0]}), 123456);
    Call("layer_reset_target_room", {});
    Room_Free();
}

TEST_F(LayerInstanceBuiltins, DestroyingInstancesKeepsOtherElementsAndDeactivatedInstances) {
    CInstance* a = On(first);
    CInstance* b = On(first);
    CInstance* asleep = On(first);
    const double sprite = Real("layer_sprite_create", {first, 0, 0, 0});
    asleep->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    room->ProcessActivation();
    Call("layer_destroy_instances", {first});
    EXPECT_EQ(g_LayerInstanceTestDestroyed.size(), 2u);
    EXPECT_NE(std::find(g_LayerInstanceTestDestroyed.begin(), g_LayerInstanceTestDestroyed.end(), a), g_LayerInstanceTestDestroyed.end());
    EXPECT_NE(std::find(g_LayerInstanceTestDestroyed.begin(), g_LayerInstanceTestDestroyed.end(), b), g_LayerInstanceTestDestroyed.end());
    EXPECT_EQ(Numbers(Call("layer_get_all_elements", {first})), (std::vector<double>{sprite}));
    EXPECT_FALSE(asleep->m_instanceFlags & INSTANCE_FLAG_DESTROYED);
    EXPECT_EQ(Printed([&] { Call("layer_destroy_instances", {"nowhere"}); }), "layer_destroy_instances() - can't find specified layer\n");
    EXPECT_EQ(Error("layer_destroy_instances", {}), "layer_destroy_instances() - takes one argument");
}

TEST_F(LayerInstanceBuiltins, DeactivatingAndActivatingALayer) {
    CInstance* a = On(first);
    CInstance* b = On(first);
    Real("layer_sprite_create", {first, 0, 0, 0});
    EXPECT_EQ(Real("instance_deactivate_layer", {first}), 0);
    EXPECT_TRUE(Instance_IsDeactivated(a));
    EXPECT_TRUE(Instance_IsDeactivated(b));
    EXPECT_EQ(g_PendingInstanceLists.activationChanges.count, 2);
    room->ProcessActivation();
    g_PendingInstanceLists.activationChanges.Clear();
    EXPECT_EQ(room->m_active.count, 0);
    Call("instance_activate_layer", {first});
    EXPECT_FALSE(Instance_IsDeactivated(a));
    EXPECT_FALSE(Instance_IsDeactivated(b));
    room->ProcessActivation();
    EXPECT_EQ(room->m_active.count, 2);
}

}  // namespace
