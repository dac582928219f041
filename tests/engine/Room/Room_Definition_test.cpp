// Rooms written by the game-data writer and read back by the ROOM chunk's loader, their copies,
// and damaged room records.
#include <limits>

#include "engine/Files/IO/IO_TestSupport.h"
#include "engine/Room/Room_TestSupport.h"

#include "Files/Code/Code_Entry.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_Table.h"

namespace {

using namespace datafile;

GameDataDescription GameWithRooms(std::vector<RoomDesc> rooms) {
    GameDataDescription game;
    game.writeCode = false;
    game.writeTextures = false;
    game.header.roomOrder = {0};
    game.header.lastInstanceId = 100200;
    game.header.lastTileId = 10000300;
    game.rooms = std::move(rooms);
    return game;
}

LoadResult LoadRooms(const GameDataDescription& game) {
    Room_RegisterLoader();
    return LoadGame(game);
}

LoadResult LoadRooms(const std::vector<uint8_t>& bytes) {
    Room_RegisterLoader();
    return LoadGame(bytes);
}

RoomLayerDesc AssetsLayer() {
    RoomLayerDesc layer;
    layer.name = "Assets";
    layer.id = 4000;
    layer.type = kRoomLayerAssets;
    layer.depth = 100;
    RoomTileDesc t1, t2;
    t1.x = 1;
    t2.x = 2;
    layer.tiles = {t1, t2};
    RoomPlacementDesc sprite;
    sprite.name = "S";
    sprite.asset = 3;
    sprite.frame = 2.0f;
    layer.sprites = {sprite};
    return layer;
}

RoomLayerDesc TilemapLayer() {
    RoomLayerDesc layer;
    layer.name = "Tiles";
    layer.id = 11;
    layer.type = kRoomLayerTilemap;
    layer.depth = 200;
    layer.tileset = 2;
    layer.width = 3;
    layer.height = 2;
    layer.cells = {1, 2, 3, 4 | 0x10000000, 5, 6};
    return layer;
}

// Tile elements by their x (T1, T2) and other elements by name.
std::vector<std::string> AssetOrder(const CLayer* layer) {
    std::vector<std::string> order;
    for (const CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        if (element->m_type == LAYER_ELEMENT_TILE) {
            order.push_back("T" + std::to_string(static_cast<int>(static_cast<const CLayerTileElement*>(element)->m_x)));
        } else {
            order.push_back(element->m_name != nullptr ? element->m_name : "?");
        }
    }
    return order;
}

TEST(RoomDefinition, RecordFieldsReadBack) {
    RoomDesc room;
    room.name = "rmStart";
    room.caption = "Start";
    room.width = 800;
    room.height = 600;
    room.speed = 60;
    room.persistent = 1;
    room.colour = 0x102030;
    room.showColour = 0;
    room.enableViews = true;
    room.keepDisplayBuffer = true;
    RoomBackgroundDesc background;
    background.visible = 1;
    background.background = 4;
    background.x = 16;
    background.hspeed = 2;
    background.htiled = 0;
    room.backgrounds = {background};
    RoomViewDesc view;
    view.visible = 1;
    view.viewX = 32;
    view.viewWidth = 320;
    view.viewHeight = 240;
    view.object = 7;
    view.hspeed = 4;
    room.views = {view};
    RoomDesc empty;
    empty.empty = true;
    const LoadResult result = LoadRooms(GameWithRooms({room, empty}));
    ASSERT_TRUE(result.loaded) << GameData_FailureText();

    ASSERT_EQ(Room_Count(), 2);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_STREQ(Room_GetName(1), "<undefined>");
    EXPECT_STREQ(Room_GetName(0), "rmStart");
    EXPECT_EQ(Room_Find("rmStart"), 0);
    const CRoom* loaded = Room_Get(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->m_caption, "Start");
    EXPECT_EQ(loaded->m_width, 800);
    EXPECT_EQ(loaded->m_height, 600);
    EXPECT_EQ(loaded->GetSpeed(), 60);
    EXPECT_TRUE(loaded->m_persistent);
    EXPECT_EQ(loaded->GetColour(), 0x102030u);
    EXPECT_FALSE(loaded->GetShowColour());
    EXPECT_TRUE(loaded->m_enableViews);
    EXPECT_FALSE(loaded->m_clearViewBackground);
    EXPECT_FALSE(loaded->m_clearDisplayBuffer);  // the display buffer is kept
    EXPECT_STREQ(loaded->m_creationText, "");
    EXPECT_EQ(loaded->m_creationCode, nullptr);
    const RoomBackground& slot = *loaded->m_backgrounds[0];
    EXPECT_TRUE(slot.visible);
    EXPECT_EQ(slot.background, 4);
    EXPECT_EQ(slot.x, 16.0f);
    EXPECT_EQ(slot.hspeed, 2.0f);
    EXPECT_FALSE(slot.htiled);
    EXPECT_EQ(slot.blend, 0xFFFFFF);
    EXPECT_FALSE(loaded->m_backgrounds[1]->visible);
    const RoomView& viewSlot = *loaded->m_views[0];
    EXPECT_EQ(viewSlot.viewX, 32.0f);
    EXPECT_EQ(viewSlot.viewWidth, 320.0f);
    EXPECT_EQ(viewSlot.object, 7);
    // Layer-format games: every view slot read gets a camera from its record.
    CCamera* camera = Camera_Manager().GetCamera(viewSlot.camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetViewX(), 32.0f);
    EXPECT_EQ(camera->GetViewWidth(), 320.0f);
    EXPECT_EQ(camera->m_speedX, 4.0f);
    EXPECT_EQ(camera->m_target, 7);
    EXPECT_EQ(loaded->m_views[1]->camera, -1);
    EXPECT_EQ(Camera_Manager().SearchStart(), viewSlot.camera);
    EXPECT_EQ(Room_First(), 0);
    EXPECT_EQ(Room_LastInstanceId(), 100200);
    EXPECT_EQ(Room_NextTileId(), 10000301);
}

TEST(RoomDefinition, AVersionOneRecordHasNoLayersEvenInALayerFormatGame) {
    RoomDesc room;
    room.version = 1;
    ASSERT_TRUE(LoadRooms(GameWithRooms({room})).loaded) << GameData_FailureText();
    EXPECT_EQ(Room_Get(0)->m_layers.count, 0);
}

TEST(RoomDefinition, StretchedBackgroundsScaleToTheRoom) {
    RoomServices services;
    services.backgroundSize = [](int32_t index, int32_t* width, int32_t* height) {
        *width = 256;
        *height = 128;
        return index == 1;
    };
    Room_SetServices(services);
    RoomDesc room;
    room.width = 1024;
    room.height = 768;
    RoomBackgroundDesc stretched;
    stretched.background = 1;
    stretched.stretch = 1;
    RoomBackgroundDesc missing = stretched;
    missing.background = 2;
    room.backgrounds = {stretched, missing};
    ASSERT_TRUE(LoadRooms(GameWithRooms({room})).loaded) << GameData_FailureText();
    EXPECT_EQ(Room_Get(0)->m_backgrounds[0]->xscale, 4.0f);
    EXPECT_EQ(Room_Get(0)->m_backgrounds[0]->yscale, 6.0f);
    EXPECT_EQ(Room_Get(0)->m_backgrounds[1]->xscale, 1.0f);
    Room_SetServices({});
}

TEST(RoomDefinition, ElementOrderAfterLoadingAndAfterCopying) {
    RoomDesc room;
    RoomLayerDesc instances;
    instances.name = "Instances";
    instances.id = 12;
    instances.depth = 0;
    instances.instances = {100001, 100002};
    room.layers = {AssetsLayer(), instances};
    ASSERT_TRUE(LoadRooms(GameWithRooms({room})).loaded) << GameData_FailureText();
    CRoom* table = Room_Get(0);
    ASSERT_EQ(LayerDepths(table), (std::vector<int32_t>{0, 100}));
    CLayer* assets = Layer_GetByName(table, "assets");
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(assets->m_id, 4000);
    EXPECT_STREQ(assets->m_name, "Assets");
    EXPECT_TRUE(GameData_Contains(assets->m_name));
    EXPECT_EQ(AssetOrder(assets), (std::vector<std::string>{"S", "T2", "T1"}));
    const auto* sprite = static_cast<const CLayerSpriteElement*>(assets->m_elements.first);
    EXPECT_EQ(sprite->m_sprite, 3);
    EXPECT_EQ(sprite->m_imageIndex, 2.0f);
    EXPECT_EQ(sprite->m_headPosition, 2.0f);
    EXPECT_EQ(InstanceOrder(Layer_GetById(table, 12)), (std::vector<int32_t>{100002, 100001}));
    EXPECT_EQ(Layer_Create(table, 0, nullptr)->m_id, 4001);  // run-time ids above the game data's

    CRoom running;
    running.Assign(table, true, false);
    CLayer* copied = Layer_GetById(&running, 4000);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(AssetOrder(copied), (std::vector<std::string>{"T1", "T2", "S"}));
    EXPECT_EQ(copied->m_elements.first->m_id, assets->m_elements.last->m_id);  // ids are kept
    EXPECT_FALSE(copied->m_elements.first->m_bound);
    EXPECT_EQ(InstanceOrder(Layer_GetById(&running, 12)), (std::vector<int32_t>{100001, 100002}));
}

TEST(RoomDefinition, ACopiedTilemapOwnsItsCells) {
    RoomDesc room;
    room.layers = {TilemapLayer()};
    ASSERT_TRUE(LoadRooms(GameWithRooms({room})).loaded) << GameData_FailureText();
    const CLayer* layer = Room_Get(0)->m_layers.first;
    const auto* tilemap = static_cast<const CLayerTilemapElement*>(layer->m_elements.first);
    ASSERT_EQ(tilemap->m_type, LAYER_ELEMENT_TILEMAP);
    EXPECT_STREQ(tilemap->m_name, "Tiles");
    EXPECT_TRUE(GameData_Contains(tilemap->m_cells));
    EXPECT_EQ(tilemap->m_width, 3);
    EXPECT_TRUE(TileWord_Mirrored(tilemap->m_cells[3]));
    auto* running = new CRoom();
    running->Assign(Room_Get(0), true, false);
    auto* copy = static_cast<CLayerTilemapElement*>(running->m_layers.first->m_elements.first);
    EXPECT_FALSE(GameData_Contains(copy->m_cells));
    EXPECT_EQ(std::vector<uint32_t>(copy->m_cells, copy->m_cells + 6),
              std::vector<uint32_t>(tilemap->m_cells, tilemap->m_cells + 6));
    EXPECT_EQ(copy->m_mask, TILE_DEFAULT_MASK);
    delete running;  // frees the copy's cells; the table room's stay in the file
    EXPECT_EQ(tilemap->m_cells[0], 1u);
}

TEST(RoomDefinition, EnteringARoomMakesItsInstancesFromTheDefinitions) {
    g_GameData.header.version2 = true;
    RoomDesc room;
    RoomInstanceDesc plain;
    plain.id = 100001;
    plain.x = 10;
    plain.y = 20;
    RoomInstanceDesc none = plain;
    none.id = 100002;
    none.objectIndex = -1;
    RoomInstanceDesc carried = plain;
    carried.id = 100003;
    RoomInstanceDesc tinted = plain;
    tinted.id = 100004;
    tinted.colour = 0x80FF0000;
    tinted.creationCode = 0;
    room.instances = {plain, none, carried, tinted};
    RoomLayerDesc layer;
    layer.name = "Instances";
    layer.id = 20;
    layer.depth = -50;
    layer.instances = {100001, 100004};
    room.layers = {layer};
    ASSERT_TRUE(LoadRooms(GameWithRooms({room})).loaded) << GameData_FailureText();
    CRoom* table = Room_Get(0);
    ASSERT_EQ(table->m_instanceDefinitions.count, 4);
    // Code ids became code-table slots, one per code field.
    const RoomInstanceDefinition& first = *table->m_instanceDefinitions.entries[0];
    const RoomInstanceDefinition& last = *table->m_instanceDefinitions.entries[3];
    EXPECT_EQ(last.preCreationCode, first.creationCode + 7);

    CInstance* persistent = new CInstance(100003);
    g_RoomCarriedInstances = {persistent};
    CRoom running;
    g_RunRoom = &running;
    running.Assign(table, true, true);
    g_RoomCarriedInstances.clear();
    EXPECT_EQ(running.m_createdInstanceIds, (std::vector<int32_t>{100001, 100004}));
    CInstance* made = Instance_FindByID(100001);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_x, 10.0f);
    EXPECT_EQ(made->m_layer, 20);
    EXPECT_EQ(made->m_depth, -50.0f);
    EXPECT_TRUE(made->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM);
    CInstance* tintedInstance = Instance_FindByID(100004);
    ASSERT_NE(tintedInstance, nullptr);
    EXPECT_EQ(tintedInstance->m_imageBlend, 0xFF0000u);
    EXPECT_FLOAT_EQ(tintedInstance->m_imageAlpha, 128.0f / 255.0f);
    EXPECT_FALSE(tintedInstance->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM);
    EXPECT_EQ(Instance_FindByID(100002), nullptr);
    g_RunRoom = nullptr;
    delete persistent;
}

TEST(RoomTable, OrderNeighbours) {
    Room_LoadOrder({3, 5, 7});
    EXPECT_EQ(Room_First(), 3);
    EXPECT_EQ(Room_Last(), 7);
    EXPECT_EQ(Room_Next(3), 5);
    EXPECT_EQ(Room_Next(7), -1);
    EXPECT_EQ(Room_Previous(3), -1);
    EXPECT_EQ(Room_Previous(7), 5);
    const int32_t added = Room_Add();
    EXPECT_EQ(Room_Next(added), -1);
    EXPECT_EQ(Room_Previous(added), -1);
    Room_LoadOrder({});
    EXPECT_EQ(Room_First(), -1);
    EXPECT_EQ(Room_Next(3), -1);
    Room_Free();
}

TEST(RoomTable, AddedAndDuplicatedRoomsAreNamedByTheirIndex) {
    std::vector<RoomDesc> rooms(40);
    for (size_t i = 0; i < rooms.size(); ++i) rooms[i].name = i == 5 || i == 9 ? "twin" : "r" + std::to_string(i);
    rooms[3].speed = 45;
    rooms[3].creationCode = 2;
    ASSERT_TRUE(LoadRooms(GameWithRooms(rooms)).loaded) << GameData_FailureText();
    ASSERT_NE(Room_Get(3)->m_creationCode, nullptr);
    EXPECT_EQ(Room_Get(3)->m_creationCode->m_index, 2);
    EXPECT_EQ(Room_Find("twin"), 5);
    EXPECT_EQ(Room_Add(), 40);
    EXPECT_STREQ(Room_GetName(40), "__newroom40");
    EXPECT_EQ(Room_Get(40)->m_definition->speed, 30);
    EXPECT_EQ(Room_Duplicate(3), 41);
    EXPECT_STREQ(Room_GetName(41), "__newroom41");
    EXPECT_EQ(Room_Get(41)->GetSpeed(), 45);
    EXPECT_TRUE(Room_Get(41)->m_ownsDefinitions);
    EXPECT_EQ(Room_Duplicate(99), -1);
    EXPECT_TRUE(Room_Assign(40, 3));
    EXPECT_EQ(Room_Get(40)->GetSpeed(), 45);
    EXPECT_TRUE(Room_Assign(3, 0));  // the creation code the copy shares stays alive
    EXPECT_EQ(Room_Get(40)->m_creationCode->m_index, 2);
    EXPECT_FALSE(Room_Assign(40, 99));
    EXPECT_FALSE(Room_Assign(99, 3));
    Room_Free();
    EXPECT_EQ(Room_Count(), 0);
}

// A duplicate of a room added at run time, and a room assigned from it, keep their definitions
// when the original is replaced.
TEST(RoomTable, CopiesOfAddedRoomsOwnTheirDefinitions) {
    const int32_t added = Room_Add();
    Room_Get(added)->AddInstanceDefinition(1, 2, 3);
    const int32_t other = Room_Add();
    ASSERT_TRUE(Room_Assign(other, added));
    ASSERT_TRUE(Room_Assign(added, Room_Add()));  // the original's definitions are freed
    ASSERT_EQ(Room_Get(other)->m_instanceDefinitions.count, 1);
    EXPECT_EQ(Room_Get(other)->m_instanceDefinitions.entries[0]->objectIndex, 3);
    EXPECT_EQ(Room_Get(other)->m_active.count, 0);  // instances are made when the room is entered
    Room_Free();
}

struct OrderCase {
    uint8_t bytecodeVersion;
    uint32_t countWord;
};

class RoomOrderPosition : public testing::TestWithParam<OrderCase> {};

TEST_P(RoomOrderPosition, IsReadWhereTheBytecodeVersionPutsIt) {
    GameDataDescription game = GameWithRooms({RoomDesc{}, RoomDesc{}, RoomDesc{}});
    game.header.bytecodeVersion = GetParam().bytecodeVersion;
    game.header.roomOrder = {2, 0, 1};
    const std::vector<uint8_t> bytes = DataFile_Build(game);
    const auto header = DataFile_FindChunk(bytes, "GEN8");
    ASSERT_EQ(DataFile_ReadU32(bytes, header->offset + GetParam().countWord), 3u);
    ASSERT_TRUE(LoadRooms(bytes).loaded) << GameData_FailureText();
    EXPECT_EQ(Room_First(), 2);
    EXPECT_EQ(Room_Next(2), 0);
    EXPECT_EQ(Room_Last(), 1);
}

INSTANTIATE_TEST_SUITE_P(RoomTable, RoomOrderPosition,
                         testing::Values(OrderCase{9, 100}, OrderCase{13, 124}, OrderCase{17, 128}));

// Damaged room records end the load with a message naming the room and the fault.
struct DamageCase {
    const char* name;
    uint32_t (*at)(const std::vector<uint8_t>& file);  // the word to overwrite
    uint32_t value;
    const char* message;
};

uint32_t RecordTableEntry(const std::vector<uint8_t>& file) { return DataFile_FindChunk(file, "ROOM")->offset + 4; }
uint32_t RoomCount(const std::vector<uint8_t>& file) { return DataFile_FindChunk(file, "ROOM")->offset; }
uint32_t BackgroundList(const std::vector<uint8_t>& file) { return DataFile_RoomRecordOffset(file, 0) + 40; }
uint32_t FirstInstance(const std::vector<uint8_t>& file) {
    return DataFile_ReadU32(file, DataFile_RoomRecordOffset(file, 0) + 48) + 4;
}
uint32_t RoomName(const std::vector<uint8_t>& file) { return DataFile_RoomRecordOffset(file, 0); }
uint32_t TilemapWidth(const std::vector<uint8_t>& file) {
    const uint32_t layers = DataFile_ReadU32(file, DataFile_RoomRecordOffset(file, 0) + 88);
    return DataFile_ReadU32(file, layers + 4) + 36 + 4;
}
uint32_t LayerListOffset(const std::vector<uint8_t>& file) { return DataFile_RoomRecordOffset(file, 0) + 88; }

class DamagedRoom : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRoom, GivesAClearErrorAndNoCrash) {
    RoomDesc room;
    room.backgrounds = {RoomBackgroundDesc{}};
    room.instances = {RoomInstanceDesc{}};
    room.layers = {TilemapLayer()};
    std::vector<uint8_t> bytes = DataFile_Build(GameWithRooms({room}));
    const DamageCase& damage = GetParam();
    const uint32_t at = damage.at(bytes);
    DataFile_WriteU32(bytes, at, damage.value == 1 ? DataFile_ReadU32(bytes, at) + 2 : damage.value);
    const LoadResult result = LoadRooms(bytes);
    EXPECT_FALSE(result.loaded);
    EXPECT_NE(GameData_FailureText().find(damage.message), std::string::npos) << GameData_FailureText();
    EXPECT_NE(GameData_FailureText().find("ROOM"), std::string::npos) << GameData_FailureText();
}

INSTANTIATE_TEST_SUITE_P(
    RoomDefinition, DamagedRoom,
    testing::Values(DamageCase{"RecordOutside", RecordTableEntry, 0x7FFFFFF0, "room 0: a room record lies outside the file"},
                    DamageCase{"RecordMisaligned", RecordTableEntry, 1, "room 0: a room record lies outside the file"},
                    DamageCase{"TooManyRooms", RoomCount, 100000, "the room table runs past the end of the chunk"},
                    DamageCase{"BackgroundList", BackgroundList, 0xFFFFFFF0, "background list lies outside the file"},
                    DamageCase{"InstanceRecord", FirstInstance, 0x7FFFFFF0, "an instance definition lies outside"},
                    DamageCase{"Name", RoomName, 0xFFFFFFFF, "a room's name lies outside the file"},
                    DamageCase{"TilemapCells", TilemapWidth, 0x10000000, "cells run past the end of the file"},
                    DamageCase{"TilemapNegative", TilemapWidth, 0xFFFFFFFF, "a tilemap layer has a negative size"},
                    DamageCase{"LayerListOffset", LayerListOffset, 3, "the room's layer list lies outside the file"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Every physics step divides by the room's scale: a physics room whose scale is not a positive
// finite number is a load error; a room without physics never reads it.
TEST(RoomPhysics, AScaleThatIsNotAPositiveNumberIsALoadError) {
    for (float scale : {0.0f, -0.1f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
        RoomDesc room;
        room.physicsWorld = 1;
        room.pixelsToMetres = scale;
        EXPECT_FALSE(LoadRooms(DataFile_Build(GameWithRooms({room}))).loaded) << scale;
        EXPECT_NE(GameData_FailureText().find("pixels-to-metres scale is not a positive number"),
                  std::string::npos)
            << GameData_FailureText();
        room.physicsWorld = 0;
        EXPECT_TRUE(LoadRooms(DataFile_Build(GameWithRooms({room}))).loaded) << scale;
    }
}

}  // namespace
