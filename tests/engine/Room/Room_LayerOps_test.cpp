// Layer and element operations: automatic layers, depth moves and merges, element order,
// binding, removal.
#include "engine/Room/Room_TestSupport.h"

#include <cstring>

#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Run/Run_PendingLists.h"

namespace {

std::vector<CInstance*> g_destroyed;

void RecordDestroy(CInstance* instance) {
    g_destroyed.push_back(instance);
    instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
}

CLayer* LayerOf(CRoom* room, const CInstance* instance) { return Layer_GetById(room, instance->m_layer); }

TEST_F(RoomTest, InstancesJoinTheAutomaticLayerOfTheirTruncatedDepth) {
    CInstance* a = Create(-3.7f);
    CInstance* b = Create(-3.0f);
    CInstance* c = Create(10.0f);
    ASSERT_NE(LayerOf(room, a), nullptr);
    EXPECT_EQ(LayerOf(room, a), LayerOf(room, b));
    EXPECT_TRUE(LayerOf(room, a)->m_automatic);
    EXPECT_EQ(LayerOf(room, a)->m_depth, -3);
    EXPECT_EQ(a->m_depth, -3.0f);  // an instance on a layer has the layer's depth
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{-3, 10}));
    EXPECT_TRUE(a->m_instanceFlags & INSTANCE_FLAG_ON_LAYER);
    EXPECT_EQ(Layer_GetInstanceLayerId(room, c->m_id), LayerOf(room, c)->m_id);
    // Most recently linked first.
    EXPECT_EQ(InstanceOrder(LayerOf(room, a)), (std::vector<int32_t>{b->m_id, a->m_id}));
}

TEST_F(RoomTest, SmallDepthChangeMovesTheInstancesOwnAutomaticLayer) {
    CInstance* a = Create(100.0f);
    CLayer* layer = LayerOf(room, a);
    Create(200.0f);
    a->m_depth = 110.0f;
    Layer_OnInstanceDepthChanged(room, a);
    EXPECT_EQ(LayerOf(room, a), layer);
    EXPECT_EQ(layer->m_depth, 110);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{110, 200}));
}

TEST_F(RoomTest, SmallDepthChangeOntoAnAutomaticLayerMergesTheTwo) {
    CInstance* a = Create(100.0f);
    CInstance* b = Create(110.0f);
    CLayer* moving = LayerOf(room, a);
    const int32_t movingId = moving->m_id;
    CLayer* target = LayerOf(room, b);
    const int32_t freeBefore = Layer_FreeLayerRecords();
    a->m_depth = 110.0f;
    Layer_UpdateInstanceDepth(room, a);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{110}));
    EXPECT_EQ(LayerOf(room, a), target);
    EXPECT_EQ(Layer_GetById(room, movingId), nullptr);
    EXPECT_EQ(Layer_FreeLayerRecords(), freeBefore + 1);  // the moved layer's record is released
    EXPECT_EQ(InstanceOrder(target), (std::vector<int32_t>{b->m_id, a->m_id}));
    CLayer* found = nullptr;
    CLayerInstanceElement* element = nullptr;
    ASSERT_TRUE(room->m_instanceElementMap.Find(a->m_id, &element));
    EXPECT_EQ(Layer_GetElement(room, element->m_id, &found), element);
    EXPECT_EQ(found, target);
}

TEST_F(RoomTest, LargeDepthChangeMovesTheInstanceAndDropsTheEmptyLayer) {
    CInstance* a = Create(100.0f);
    const int32_t oldLayer = a->m_layer;
    a->m_depth = 130.0f;
    Layer_OnInstanceDepthChanged(room, a);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{130}));
    EXPECT_NE(a->m_layer, oldLayer);
    EXPECT_EQ(Layer_GetById(room, oldLayer), nullptr);
    EXPECT_TRUE(LayerOf(room, a)->m_automatic);
}

TEST_F(RoomTest, PendingDepthChangesMoveInstancesToTheLayerOfTheirDepth) {
    CInstance* a = Create(100.0f);
    Create(100.0f);
    a->m_depth = 300.0f;
    g_PendingInstanceLists.depthChanges.Add(a);
    Pending_ProcessDepthChanges();
    EXPECT_EQ(LayerOf(room, a)->m_depth, 300);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{100, 300}));
    EXPECT_EQ(g_PendingInstanceLists.depthChanges.count, 0);
}

TEST_F(RoomTest, DepthChangeOfAnInstanceSharingItsLayerMovesOnlyTheInstance) {
    CInstance* a = Create(100.0f);
    CInstance* b = Create(100.0f);
    a->m_depth = 105.0f;
    Layer_OnInstanceDepthChanged(room, a);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{100, 105}));
    EXPECT_EQ(LayerOf(room, b)->m_depth, 100);
}

TEST_F(RoomTest, SettingALayersDepthPlacesItAmongLayersOfEqualDepth) {
    CLayer* a = Layer_Create(room, 10, "a");
    CLayer* b = Layer_Create(room, 20, "b");
    CLayer* c = Layer_Create(room, 30, "c");
    Layer_SetDepth(room, c, 20, false);  // lower: before the layers of equal depth
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{a->m_id, c->m_id, b->m_id}));
    Layer_SetDepth(room, a, 20, true);  // greater: after them (no merge: not automatic)
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{c->m_id, b->m_id, a->m_id}));
    Layer_SetDepth(room, a, -5, false);
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{a->m_id, c->m_id, b->m_id}));
    Layer_SetDepth(room, a, 99, false);
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{c->m_id, b->m_id, a->m_id}));
    EXPECT_EQ(room->m_layers.count, 3);
    EXPECT_EQ(room->m_layers.last, a);
}

TEST_F(RoomTest, NewElementsGoAfterTheActiveInstancesAndNewInstancesFirst) {
    CLayer* layer = Layer_Create(room, 0, "l");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, layer, -1);
    CInstance* b = room->CreateInstanceOnLayer(0, 0, layer, -1);
    Layer_AddElement(room, layer, NamedSprite("sprite"), true);
    EXPECT_EQ(ElementNames(layer)[2], "sprite");
    Layer_AddElement(room, layer, NamedSprite("later"), true);
    CInstance* c = room->CreateInstanceOnLayer(0, 0, layer, -1);
    const std::vector<std::string> names = ElementNames(layer);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[3], "later");  // the most recent non-instance element first among them
    EXPECT_EQ(names[4], "sprite");
    EXPECT_EQ(InstanceOrder(layer), (std::vector<int32_t>{c->m_id, b->m_id, a->m_id}));
    EXPECT_EQ(room->CreateInstanceOnLayer(0, 0, nullptr, -1), nullptr);
}

TEST_F(RoomTest, DeactivatedInstancesElementsGoToTheEndOfTheirLayer) {
    CLayer* layer = Layer_Create(room, 0, "l");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, layer, -1);
    CInstance* b = room->CreateInstanceOnLayer(0, 0, layer, -1);
    Layer_AddElement(room, layer, NamedSprite("sprite"), true);
    b->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    room->ProcessActivation();
    EXPECT_EQ(InstanceOrder(layer), (std::vector<int32_t>{a->m_id, b->m_id}));
    EXPECT_EQ(layer->m_elements.last->m_type, LAYER_ELEMENT_INSTANCE);
    EXPECT_EQ(room->m_active.count, 1);
    EXPECT_EQ(room->m_deactivated.first, b);
    EXPECT_TRUE(b->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
    // A new sprite still goes right after the active instance, before the deactivated one.
    Layer_AddElement(room, layer, NamedSprite("new"), true);
    EXPECT_EQ(ElementNames(layer)[1], "new");
    b->m_instanceFlags &= ~INSTANCE_FLAG_DEACTIVATED;
    room->ProcessActivation();
    EXPECT_EQ(InstanceElement_Instance(layer->m_elements.first), b);
    EXPECT_EQ(room->m_active.count, 2);
    EXPECT_FALSE(b->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
}

TEST_F(RoomTest, AnInstanceDeactivatedAndReactivatedBeforeTheChangesRunKeepsItsPlace) {
    CLayer* layer = Layer_Create(room, 0, "l");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, layer, -1);
    CInstance* b = room->CreateInstanceOnLayer(0, 0, layer, -1);
    a->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    a->m_instanceFlags &= ~INSTANCE_FLAG_DEACTIVATED;
    room->ProcessActivation();
    EXPECT_EQ(room->m_active.count, 2);
    EXPECT_EQ(InstanceOrder(layer), (std::vector<int32_t>{b->m_id, a->m_id}));
}

TEST_F(RoomTest, ElementsAtADepthUseAnExistingLayerOrAnAutomaticOne) {
    Create(40.0f);  // makes the automatic layer at 40
    EXPECT_NE(Layer_AddElementAtDepth(room, 40, NamedSprite("s"), true, false), -1);
    EXPECT_EQ(Layer_AddElementAtDepth(room, 41, NamedSprite("t"), true, false), -1);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{40}));
    EXPECT_NE(Layer_AddElementAtDepth(room, 41, NamedSprite("u"), true, true), -1);
    EXPECT_EQ(LayerDepths(room), (std::vector<int32_t>{40, 41}));
}

TEST_F(RoomTest, BindingAnInstanceElementTakesTheInstanceOffItsOldLayer) {
    CLayer* oldLayer = Layer_Create(room, 0, "old");
    CLayer* newLayer = Layer_Create(room, 5, "new");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, oldLayer, -1);
    CLayerInstanceElement* old = nullptr;
    ASSERT_TRUE(room->m_instanceElementMap.Find(a->m_id, &old));
    const int32_t oldId = old->m_id;
    CLayer* cached = nullptr;
    Layer_GetElement(room, oldId, &cached);  // the cache names the old element
    auto* element = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
    element->m_instanceId = a->m_id;
    Layer_AddElement(room, newLayer, element, true);
    EXPECT_TRUE(element->m_bound);
    EXPECT_EQ(element->m_instance, a);
    EXPECT_EQ(a->m_layer, newLayer->m_id);
    EXPECT_EQ(oldLayer->m_elements.count, 0);
    EXPECT_EQ(Layer_GetElement(room, oldId, nullptr), nullptr);
    CLayerInstanceElement* registered = nullptr;
    ASSERT_TRUE(room->m_instanceElementMap.Find(a->m_id, &registered));
    EXPECT_EQ(registered, element);
}

TEST_F(RoomTest, AddingAnInstanceTwiceIsRefused) {
    CLayer* layer = Layer_Create(room, 0, "l");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, layer, -1);
    a->m_instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;  // as if it had left without its element
    testing::internal::CaptureStdout();
    Layer_AddInstanceToLayer(room, layer, a);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("Attempting to add instance " + std::to_string(a->m_id) + " multiple times to a layer"),
              std::string::npos);
    EXPECT_EQ(layer->m_elements.count, 1);
}

TEST_F(RoomTest, RemovingFromTheWrongLayerReportsAndChangesNothing) {
    CLayer* layer = Layer_Create(room, 0, "l");
    CLayer* other = Layer_Create(room, 1, "o");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, layer, -1);
    testing::internal::CaptureStdout();
    Layer_RemoveInstanceElement(room, other, a);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("Layer system integrity compromised, instance " + std::to_string(a->m_id) + " not on layer " +
                        std::to_string(other->m_id)),
              std::string::npos);
    EXPECT_EQ(a->m_layer, layer->m_id);
    EXPECT_EQ(layer->m_elements.count, 1);
}

TEST_F(RoomTest, DestroyingALayerDestroysItsActiveInstancesOnly) {
    RoomServices services;
    services.destroyInstance = RecordDestroy;
    Room_SetServices(services);
    g_destroyed.clear();
    CLayer* layer = Layer_Create(room, 0, "l");
    CInstance* active = room->CreateInstanceOnLayer(0, 0, layer, -1);
    CInstance* deactivated = room->CreateInstanceOnLayer(0, 0, layer, -1);
    deactivated->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    room->ProcessActivation();
    Layer_Destroy(room, layer->m_id);
    EXPECT_EQ(g_destroyed, (std::vector<CInstance*>{active}));
    EXPECT_FALSE(deactivated->m_instanceFlags & INSTANCE_FLAG_ON_LAYER);
    EXPECT_EQ(deactivated->m_layer, -1);
    EXPECT_EQ(room->m_layers.count, 0);
    EXPECT_EQ(room->m_instanceElementMap.m_count, 0);
}

TEST_F(RoomTest, RemovingAllLayersDestroysNoInstance) {
    RoomServices services;
    services.destroyInstance = RecordDestroy;
    Room_SetServices(services);
    g_destroyed.clear();
    CInstance* a = Create(5.0f);
    Layer_Create(room, 7, "named");
    Layer_RemoveAll(room);
    EXPECT_TRUE(g_destroyed.empty());
    EXPECT_EQ(room->m_layers.count, 0);
    EXPECT_EQ(a->m_layer, -1);
    EXPECT_FALSE(a->m_instanceFlags & INSTANCE_FLAG_ON_LAYER);
    Room_InitLayerMaps(room);
}

TEST_F(RoomTest, MovingAnElementToAnotherLayer) {
    CLayer* from = Layer_Create(room, 0, "from");
    CLayer* to = Layer_Create(room, 3, "to");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, from, -1);
    Layer_AddElement(room, to, NamedSprite("s"), true);
    CLayerInstanceElement* element = nullptr;
    ASSERT_TRUE(room->m_instanceElementMap.Find(a->m_id, &element));
    Layer_MoveElement(room, element, to);
    EXPECT_EQ(a->m_layer, to->m_id);
    EXPECT_EQ(to->m_elements.first, element);
    EXPECT_EQ(from->m_elements.count, 0);
    EXPECT_EQ(room->m_layers.count, 2);  // a named layer stays
}

TEST(Tilemap, ResizeKeepsTheCellsBothSizesHold) {
    CLayerTilemapElement tilemap;
    uint32_t cells[6] = {1, 2, 3, 4, 5, 6};  // 3 x 2
    tilemap.m_width = 3;
    tilemap.m_height = 2;
    tilemap.m_cells = static_cast<uint32_t*>(MemoryManager_Alloc(sizeof cells, __FILE__, __LINE__, false));
    tilemap.m_cellsOwned = true;
    std::memcpy(tilemap.m_cells, cells, sizeof cells);
    Tilemap_Resize(&tilemap, 0, 5);
    EXPECT_EQ(tilemap.m_width, 1);
    EXPECT_EQ(tilemap.m_height, 5);
    EXPECT_EQ(std::vector<uint32_t>(tilemap.m_cells, tilemap.m_cells + 5), (std::vector<uint32_t>{1, 4, 0, 0, 0}));
    Tilemap_Resize(&tilemap, 2, 2);
    EXPECT_EQ(std::vector<uint32_t>(tilemap.m_cells, tilemap.m_cells + 4), (std::vector<uint32_t>{1, 0, 4, 0}));
    MemoryManager_Free(tilemap.m_cells);
}

TEST_F(RoomTest, BindingTheRoomPutsEveryInstanceOnALayer) {
    CInstance* loose = new CInstance(100500);
    loose->m_depth = 12.0f;
    Instance_AddToTable(loose);
    CLayer* named = Layer_Create(room, 3, "instances");
    auto* element = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
    CInstance* listed = new CInstance(100501);
    listed->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    Instance_AddToTable(listed);
    element->m_instanceId = listed->m_id;
    Layer_AddElement(room, named, element, false);
    Layer_AddElement(room, named, NamedSprite("s"), false);
    Layer_BindAllInRoom(room);
    EXPECT_EQ(listed->m_layer, named->m_id);
    EXPECT_EQ(named->m_elements.last, element);  // deactivated: at the end
    EXPECT_TRUE(named->m_elements.first->m_bound);
    ASSERT_NE(LayerOf(room, loose), nullptr);
    EXPECT_EQ(LayerOf(room, loose)->m_depth, 12);
    Layer_UnbindAllInRoom(room);
    EXPECT_EQ(listed->m_layer, -1);
    EXPECT_FALSE(element->m_bound);
    Instance_ClearTable();
    delete loose;
    delete listed;
}

}  // namespace
