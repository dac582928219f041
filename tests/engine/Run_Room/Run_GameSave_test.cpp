// Whole-game saves: a running room with every saved element kind, instances (one deactivated),
// a camera and the legacy values saved, changed and loaded back; damaged streams refused with
// the running game unchanged.
#include "engine/Run_Room/Run_RoomTestSupport.h"

#include <algorithm>
#include <cstring>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_String.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_FrameRoomChange.h"
#include "Files/Run/Run_GameSave.h"
#include "Files/Run/Run_Step.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Test_Files.h"

namespace roomtest {
namespace {

using Bytes = std::vector<uint8_t>;

class GameSave : public RoomSwitching {
protected:
    void SetUp() override {
        RoomSwitching::SetUp();
        Camera_Manager().Clear();
        const int32_t room = AddRoom();
        for (int i = 0; i < 3; ++i) Place(room, kObjectPlain);
        Prepare();
        Run_StartGame();
        BuildRoom();
    }
    void TearDown() override {
        Game_ClearQueuedLoad();
        Run_ClearStepHooks();
        Debug_ClearMessages();
        Draw_GetState().cursorImageIndex = 0.0f;
        for (int32_t handle : m_buffers) Buffer_Free(handle);
        Camera_Manager().Clear();
        RoomSwitching::TearDown();
    }

    // A layer with a background, a sprite, a tile and a 7 x 5 tilemap; a legacy tile; a view at
    // a fractional x; the second instance deactivated; a camera; a score and its caption.
    void BuildRoom() {
        CRoom* room = g_RunRoom;
        CLayer* layer = Layer_Create(room, 50, "things");
        auto* background = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
        background->m_background = new CLayerBackground();
        background->m_background->sprite = 3;
        Layer_AddElement(room, layer, background, true);
        auto* sprite = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
        sprite->m_x = 12.5f;
        sprite->m_blend = -1;
        Layer_AddElement(room, layer, sprite, true);
        auto* tile = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        tile->m_sourceX = 16;
        Layer_AddElement(room, layer, tile, true);
        auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        Layer_AddElement(room, layer, tilemap, true);
        Tilemap_Resize(tilemap, 7, 5);
        for (int32_t i = 0; i < 35; ++i) tilemap->m_cells[i] = static_cast<uint32_t>(i * 3) | 0x10000000u;
        RoomTile legacy{};
        legacy.width = 8;
        room->AddTile(legacy);
        room->m_views[0]->viewX = 10.75f;
        CInstance* second = room->m_active.first->m_next;
        second->SetDeactivated(true);
        room->ProcessActivation();
        CCamera* camera = Camera_Manager().NewCamera();
        camera->m_viewWidth = 320;
        Variable_GlobalValues().score = 42;
        RValue_SetString(&Variable_GlobalValues().captionScore, "Points: ");
        Draw_GetState().cursorImageIndex = 6.0f;
        Run_SetDrawEnabled(false);
    }

    int32_t NewBuffer() {
        const int32_t handle = Buffer_Create(256, BUFFER_GROW, 1);
        m_buffers.push_back(handle);
        return handle;
    }

    // The game as a save writes it: equal bytes mean an equal game.
    Bytes Digest() {
        const int32_t handle = NewBuffer();
        EXPECT_TRUE(Game_SaveToBuffer(handle));
        IBuffer* buffer = Buffer_Get(handle);
        return Bytes(buffer->m_data, buffer->m_data + buffer->Tell());
    }

    int32_t BufferOf(const Bytes& bytes) {
        const int32_t handle = NewBuffer();
        IBuffer* buffer = Buffer_Get(handle);
        buffer->Resize(static_cast<int32_t>(bytes.size()) + 1);
        if (!bytes.empty()) std::memcpy(buffer->m_data, bytes.data(), bytes.size());  // an empty cut has no data
        buffer->m_size = static_cast<int32_t>(bytes.size());
        buffer->m_used = buffer->m_size;
        return handle;
    }

    std::vector<int32_t> m_buffers;
};

// The offset of the first run of little-endian words, or -1.
int64_t GameSaveTest_Find(const Bytes& bytes, std::initializer_list<int32_t> words) {
    Bytes pattern;
    for (int32_t word : words) {
        for (int i = 0; i < 4; ++i) pattern.push_back(static_cast<uint8_t>((static_cast<uint32_t>(word) >> (8 * i)) & 0xFF));
    }
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return at == bytes.end() ? -1 : at - bytes.begin();
}

void GameSaveTest_Put(Bytes& bytes, int64_t offset, int32_t word) {
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(offset) + i] = static_cast<uint8_t>((static_cast<uint32_t>(word) >> (8 * i)) & 0xFF);
}

TEST_F(GameSave, ALoadAtTheNextStepRestoresWhatWasSaved) {
    const Bytes saved = Digest();
    const int32_t tileId = g_RunRoom->m_tiles[0].id;
    const int32_t lastTile = Room_LastTileId();
    const int32_t savedInstance = g_RunRoom->m_active.first->m_id;

    // Changes after the save.
    g_RunRoom->m_active.first->m_x = 999.0f;
    g_RunRoom->CreateInstance(5, 5, 0, kObjectPlain);
    Layer_Destroy(g_RunRoom, Layer_GetByName(g_RunRoom, "things")->m_id);
    Variable_GlobalValues().score = 7;
    Camera_Manager().Slot(0)->m_viewWidth = 1;
    Draw_GetState().cursorImageIndex = 1.0f;
    Run_SetDrawEnabled(true);

    ASSERT_TRUE(Game_QueueLoad(m_buffers.front()));
    EXPECT_TRUE(Game_RunQueuedLoad());
    EXPECT_EQ(Digest(), saved);
    EXPECT_EQ(g_RunRoom->m_active.count, 2);  // instance_count
    EXPECT_EQ(g_RunRoom->m_deactivated.count, 1);
    EXPECT_EQ(g_RunRoom->m_views[0]->viewX, 10.0f);  // truncated when saved
    EXPECT_EQ(g_RunRoom->m_tiles[0].id, tileId);
    EXPECT_EQ(Room_LastTileId(), lastTile);
    ASSERT_NE(Instance_FindByID(savedInstance), nullptr);
    EXPECT_EQ(Instance_FindByID(savedInstance), g_RunRoom->m_active.first);
    for (const InstanceList* list : {&g_RunRoom->m_active, &g_RunRoom->m_deactivated}) {
        for (const CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            EXPECT_NE(Layer_GetInstanceLayerId(g_RunRoom, instance->m_id), -1) << instance->m_id;
        }
    }
    EXPECT_EQ(Variable_GlobalValues().score, 42);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&Variable_GlobalValues().captionScore), "Points: ");
    EXPECT_EQ(Draw_GetState().cursorImageIndex, 6.0f);
    EXPECT_FALSE(Run_IsDrawEnabled());
    CLayer* layer = Layer_GetByName(g_RunRoom, "things");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_elements.count, 4);
    EXPECT_FALSE(Game_RunQueuedLoad()) << "nothing queued any more";
}

TEST_F(GameSave, DamagedStreamsAreRefusedAndChangeNothing) {
    const Bytes saved = Digest();
    g_RunRoom->m_active.first->m_x = 321.0f;  // the running game differs from the save
    const Bytes running = Digest();

    struct Damage {
        std::string what;
        Bytes bytes;
    };
    std::vector<Damage> cases;
    for (size_t cut = 0; cut < saved.size(); cut += (cut < 64 ? 1 : 5)) {
        cases.push_back({"cut at " + std::to_string(cut), Bytes(saved.begin(), saved.begin() + static_cast<int64_t>(cut))});
    }
    Bytes version = saved;
    GameSaveTest_Put(version, 0, 851);
    cases.push_back({"version 851", version});
    Bytes absent = saved;
    GameSaveTest_Put(absent, 8, 5);
    cases.push_back({"current room absent", absent});
    const int64_t rooms = GameSaveTest_Find(saved, {Room_RunningCopies().Length(), Room_LastInstanceId(), Room_LastTileId()});
    ASSERT_GE(rooms, 0);
    for (int32_t forged : {-1, 0x7FFFFFFF}) {
        Bytes count = saved;
        GameSaveTest_Put(count, rooms, forged);
        cases.push_back({"room count " + std::to_string(forged), count});
    }
    const int64_t size = GameSaveTest_Find(saved, {7, 5});
    ASSERT_GE(size, 0);
    Bytes cells = saved;
    GameSaveTest_Put(cells, size, 0x10000);
    GameSaveTest_Put(cells, size + 4, 0x10000);
    cases.push_back({"tilemap of more cells than an int32 holds", cells});
    Bytes twice = saved;
    const int32_t first = Room_RunningCopies().Get(Run_CurrentRoomIndex())->m_active.first->m_id;
    const int32_t other = Room_RunningCopies().Get(Run_CurrentRoomIndex())->m_deactivated.first->m_id;
    const int64_t otherAt = GameSaveTest_Find(saved, {other, static_cast<int32_t>(Room_RunningCopies().Get(Run_CurrentRoomIndex())->m_deactivated.first->m_instanceFlags)});
    ASSERT_GE(otherAt, 0);
    GameSaveTest_Put(twice, otherAt, first);
    cases.push_back({"an instance id twice", twice});

    for (const Damage& c : cases) {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Game_QueueLoad(BufferOf(c.bytes)));
        EXPECT_FALSE(Game_RunQueuedLoad()) << c.what;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("WARNING: Game load refused"), std::string::npos) << c.what;
        ASSERT_EQ(Digest(), running) << c.what;
    }
}

TEST_F(GameSave, QueueingFollowsTheBuffersByIndex) {
    const Bytes saved = Digest();
    const int32_t deleted = BufferOf(saved);
    ASSERT_TRUE(Game_QueueLoad(deleted));
    Buffer_Free(deleted);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Game_RunQueuedLoad());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: No buffer available for " + std::to_string(deleted) + "\n");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(Game_QueueLoad(12345));
    EXPECT_FALSE(Game_LoadFromFile(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: No buffer available for 12345\nWARNING: Game load failed, null filename passed\n");

    // A second queued buffer replaces the first; neither is freed by the load.
    const int32_t a = BufferOf(saved);
    const int32_t b = BufferOf(saved);
    ASSERT_TRUE(Game_QueueLoad(a));
    ASSERT_TRUE(Game_QueueLoad(b));
    EXPECT_TRUE(Game_RunQueuedLoad());
    EXPECT_FALSE(Game_RunQueuedLoad());
    EXPECT_NE(Buffer_Get(a), nullptr);
    EXPECT_NE(Buffer_Get(b), nullptr);
}

// Save files live in the save folder; a file's load runs at the next step and frees the buffer
// it was read into; a second file load in the same step is ignored.
TEST_F(GameSave, FilesAreSavedInTheSaveFolderAndTheirLoadsQueuedOnce) {
    TempFolder temp;
    setenv("XDG_DATA_HOME", temp.File("data").c_str(), 1);
    g_GameData.header.gameName = "SaveGame";
    Platform_ResetGamePaths();
    const Bytes saved = Digest();
    ASSERT_TRUE(Game_SaveToFile("slot.sav"));
    const std::string file = Test_ReadFile(temp.File("data/SaveGame/slot.sav"));
    EXPECT_EQ(Bytes(file.begin(), file.end()), saved);
    EXPECT_FALSE(Game_SaveToFile("../outside.sav"));  // names leaving the save folder are refused

    g_RunRoom->m_active.first->m_y = 55.0f;
    const int32_t buffersBefore = Buffer_CountUsed();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Game_LoadFromFile("slot.sav"));
    EXPECT_FALSE(Game_LoadFromFile("slot.sav"));
    EXPECT_FALSE(Game_LoadFromFile("missing.sav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: Load game being ignored due to load game already queued\n"
              "WARNING: Game load failed,  not found\n");
    EXPECT_TRUE(Game_RunQueuedLoad());
    EXPECT_EQ(Buffer_CountUsed(), buffersBefore);
    EXPECT_EQ(Digest(), saved);

    g_GameData.header.gameName.clear();
    Platform_ResetGamePaths();
    unsetenv("XDG_DATA_HOME");
}

TEST_F(GameSave, ARoomWithPhysicsIsRefusedBeforeAnythingIsWritten) {
    g_RunRoom->m_physicsWorldEnabled = true;
    const int32_t handle = NewBuffer();
    EXPECT_EQ(ErrorOf([&] { Game_SaveToBuffer(handle); }), "ERROR: game_save unavailable for rooms using physics");
    EXPECT_EQ(Buffer_Get(handle)->Tell(), 0);
    g_RunRoom->m_physicsWorldEnabled = false;
}

// A buffer with its own alignment pads the fields; the load reads them back the same way, the
// tilemap's cells included.
TEST_F(GameSave, AnAlignedBufferSavesAndLoadsTheGame) {
    const Bytes saved = Digest();
    const int32_t aligned = Buffer_Create(256, BUFFER_GROW, 8);
    m_buffers.push_back(aligned);
    ASSERT_TRUE(Game_SaveToBuffer(aligned));
    EXPECT_GT(Buffer_Get(aligned)->Tell(), static_cast<int64_t>(saved.size()));
    g_RunRoom->m_active.first->m_x = 999.0f;
    for (CLayerElement* e = Layer_GetByName(g_RunRoom, "things")->m_elements.first; e != nullptr; e = e->m_next) {
        if (e->m_type == LAYER_ELEMENT_TILEMAP) static_cast<CLayerTilemapElement*>(e)->m_cells[3] = 1;
    }
    ASSERT_TRUE(Game_QueueLoad(aligned));
    EXPECT_TRUE(Game_RunQueuedLoad());
    EXPECT_EQ(Digest(), saved);
}

// The header's last two fields are the cursor's frame counter and the draw-event switch, after
// the cursor sprite.
TEST_F(GameSave, TheHeaderCarriesTheCursorFrameAndTheDrawSwitch) {
    Variable_GlobalValues().cursorSprite = 77;
    const Bytes saved = Digest();
    EXPECT_GE(GameSaveTest_Find(saved, {77, 6, 0}), 0);
    Draw_GetState().cursorImageIndex = 9.75f;
    Run_SetDrawEnabled(true);
    EXPECT_GE(GameSaveTest_Find(Digest(), {77, 9, 1}), 0);
    Variable_GlobalValues().cursorSprite = -1;
}

// A version-2 game whose header leaves the debugger on tells it of each save and queued load.
TEST_F(GameSave, SavesAndQueuedLoadsAreToldToTheDebugger) {
    struct DebuggerCase {
        bool version2;
        uint8_t debuggerDisabled;
        bool told;
    };
    for (const DebuggerCase c : {DebuggerCase{true, 0, true}, DebuggerCase{true, 1, false}, DebuggerCase{false, 0, false}}) {
        g_GameData.header.version2 = c.version2;
        g_GameData.header.debuggerDisabled = c.debuggerDisabled;
        Debug_ClearMessages();
        const int32_t handle = NewBuffer();
        ASSERT_TRUE(Game_SaveToBuffer(handle));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Game_QueueLoad(12345));  // refused: nothing told
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(Game_QueueLoad(handle));
        ASSERT_EQ(Debug_MessageCount(), c.told ? 2 : 0) << c.version2 << int{c.debuggerDisabled};
        if (!c.told) continue;
        EXPECT_EQ(Debug_MessageAt(0)->kind, DEBUG_MESSAGE_GAME);
        EXPECT_STREQ(Debug_MessageAt(0)->text, "Save game");
        EXPECT_EQ(Debug_MessageAt(1)->kind, DEBUG_MESSAGE_GAME);
        EXPECT_STREQ(Debug_MessageAt(1)->text, "Load game");
    }
    g_GameData.header.version2 = true;
    g_GameData.header.debuggerDisabled = 0;
}

// The pending room -300 clears the request and reads again the file game_load named, whose
// load then runs at the next step; without such a name it warns and queues nothing.
TEST_F(GameSave, ThePendingLoadReadsTheFileGameLoadNamed) {
    Game_InstallSaveLoad();
    TempFolder temp;
    setenv("XDG_DATA_HOME", temp.File("data").c_str(), 1);
    g_GameData.header.gameName = "SaveGame";
    Platform_ResetGamePaths();

    Run_SetPendingRoom(kRoomLoadGame);
    testing::internal::CaptureStdout();
    Run_LoadGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: Game load failed, null filename passed\n");
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);
    EXPECT_FALSE(Game_RunQueuedLoad());

    const Bytes saved = Digest();
    ASSERT_TRUE(Game_SaveToFile("slot.sav"));
    RValue name{};
    RValue_SetString(&name, "slot.sav");
    RValue result{};
    F_game_load(&result, nullptr, nullptr, 1, &name);
    EXPECT_TRUE(Game_RunQueuedLoad());
    RValue_Free(&name);

    g_RunRoom->m_active.first->m_y = 55.0f;
    Run_SetPendingRoom(kRoomLoadGame);
    ASSERT_TRUE(FrameRoomChange_Apply());
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);
    EXPECT_TRUE(Game_RunQueuedLoad());
    EXPECT_EQ(Digest(), saved);

    g_GameData.header.gameName.clear();
    Platform_ResetGamePaths();
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace roomtest
