// Layer records, ids, pools and lookups.
#include "engine/Room/Room_TestSupport.h"

namespace {

TEST(TileWord, IndexAndTransformBits) {
    const uint32_t word = 5 | TILE_MIRROR | TILE_FLIP;
    EXPECT_EQ(TileWord_Index(word), 5u);
    EXPECT_TRUE(TileWord_Mirrored(word));
    EXPECT_TRUE(TileWord_Flipped(word));
    EXPECT_FALSE(TileWord_Rotated(word));
    // Only the mirror bit: an empty cell that is mirrored.
    EXPECT_TRUE(TileWord_IsEmpty(TILE_MIRROR));
    EXPECT_TRUE(TileWord_Mirrored(TILE_MIRROR));
}

TEST_F(RoomTest, LayersStayInDepthOrderAndAreFoundByNameWithoutCase) {
    CLayer* first = Layer_Create(room, 100, "Background");
    CLayer* second = Layer_Create(room, 100, nullptr);
    CLayer* front = Layer_Create(room, 50, "Front");
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{front->m_id, first->m_id, second->m_id}));
    EXPECT_EQ(Layer_GetByName(room, "BACKGROUND"), first);
    EXPECT_EQ(Layer_GetByName(room, "front"), front);
    EXPECT_EQ(Layer_GetByName(room, "missing"), nullptr);
    EXPECT_EQ(Layer_GetById(room, second->m_id), second);
    EXPECT_EQ(Layer_FindAtDepth(room, 100, false), first);
    EXPECT_EQ(Layer_FindAtDepth(room, 100, true), nullptr);
    EXPECT_EQ(Layer_FindAtDepth(room, 75, false), nullptr);
}

TEST_F(RoomTest, RuntimeLayerIdsFollowTheHighestGameDataId) {
    // Ids are engine-wide: start above every id earlier tests of this program handed out.
    const int32_t highest = Layer_NextId() + 1000;
    Layer_NoteGameDataId(highest);
    EXPECT_EQ(Layer_Create(room, 0, nullptr)->m_id, highest + 1);
    Layer_NoteGameDataId(highest - 500);  // lower: the highest stays, the last run-time id is higher
    EXPECT_EQ(Layer_Create(room, 0, nullptr)->m_id, highest + 2);
    Layer_NoteGameDataId(highest + 1000);
    EXPECT_EQ(Layer_Create(room, 0, nullptr)->m_id, highest + 1001);
}

TEST(LayerPools, RefillInDoublingBatches) {
    Layer_InitPools();
    std::vector<CLayer*> taken;
    for (int i = 0; i < 33; ++i) taken.push_back(Layer_NewLayerRecord());
    EXPECT_EQ(Layer_FreeLayerRecords(), 31);  // 32 initial, then a batch of 32
    for (int i = 0; i < 32; ++i) taken.push_back(Layer_NewLayerRecord());
    EXPECT_EQ(Layer_FreeLayerRecords(), 63);  // the next batch holds 64
    EXPECT_EQ(Layer_FreeElementRecords(LAYER_ELEMENT_TILE), 1024);
    EXPECT_EQ(Layer_FreeElementRecords(LAYER_ELEMENT_INSTANCE), 256);
}

TEST(LayerPools, AReleasedRecordGetsItsInitialValuesBack) {
    auto* sprite = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    sprite->m_sprite = 7;
    sprite->m_xscale = 3.0f;
    sprite->m_bound = true;
    Layer_FreeElementRecord(sprite);
    auto* again = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    EXPECT_EQ(again, sprite);
    EXPECT_EQ(again->m_sprite, -1);
    EXPECT_EQ(again->m_xscale, 1.0f);
    EXPECT_FALSE(again->m_bound);
    EXPECT_EQ(again->m_type, LAYER_ELEMENT_SPRITE);
    EXPECT_EQ(Layer_NewElement(9), nullptr);
}

TEST_F(RoomTest, ElementLookupCacheForgetsARemovedElement) {
    CLayer* layer = Layer_Create(room, 0, nullptr);
    const int32_t id = Layer_AddElement(room, layer, NamedSprite("tree"), true);
    CLayer* found = nullptr;
    ASSERT_NE(Layer_GetElement(room, id, &found), nullptr);
    EXPECT_EQ(found, layer);
    EXPECT_EQ(room->m_lastElementFound->m_id, id);
    EXPECT_EQ(Layer_FindElementByName(layer, "TREE")->m_id, id);
    EXPECT_EQ(Layer_FindElementInLayer(layer, id)->m_id, id);
    Layer_RemoveElement(room, id, false, false);
    EXPECT_EQ(room->m_lastElementFound, nullptr);
    EXPECT_EQ(Layer_GetElement(room, id, &found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(Layer_AddElement(nullptr, layer, NamedSprite("x"), false), -1);
}

TEST_F(RoomTest, TargetRoomFallsBackToTheCurrentRoom) {
    EXPECT_EQ(Layer_GetTargetRoom(), room);
    Layer_SetTargetRoomIndex(12);  // no such room
    EXPECT_EQ(Layer_GetTargetRoom(), room);
    Layer_ForceDrawDepth(true, 20000);
    EXPECT_TRUE(Layer_IsDrawDepthForced());
    EXPECT_EQ(Layer_ForcedDrawDepth(), 16000);
}

}  // namespace
