#include "Files/Run/Run_GameSave.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Serialize.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_SaveStream.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kGameSaveFileBufferSize = 0x20000;

// ---- The load queue ----

struct GameLoadQueue {
    std::optional<int32_t> queued;  // buffer index
    int32_t freeAfterLoad = -1;     // a file's buffer, freed once its load ran
    std::optional<std::string> lastFileName;  // the file game_load named last
};

GameLoadQueue g_GameLoadQueue;

// ---- Header ----

struct GameSaveHeader {
    int32_t gameId = 0;
    int32_t room = -1;
    int32_t pendingRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    bool showScore = false;
    bool scoreShownSet = false;
    std::string captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::string captionLives;
    double health = 0;
    bool showHealth = false;
    std::string captionHealth;
    int32_t cursorSprite = -1;
    int32_t cursorFrame = 0;
    bool drawEvents = true;
};

const char* GameSave_CaptionText(const RValue& caption) {
    return RValue_KindOf(&caption) == KIND_STRING ? RValue_GetCStringOrEmpty(&caption) : "";
}

void GameSave_WriteHeader(SaveStreamWriter& out) {
    const GlobalGameValues& values = Variable_GlobalValues();
    out.S32(GAME_SAVE_VERSION);
    out.S32(g_GameData.header.gameId);
    out.S32(Run_CurrentRoomIndex());
    out.S32(Run_GetPendingRoom());
    out.S32(values.transitionKind);
    out.S32(values.score);
    out.Bool(values.showScore);
    out.Bool(values.scoreShownSet);
    out.String(GameSave_CaptionText(values.captionScore));
    out.S32(values.lives);
    out.Bool(values.showLives);
    out.String(GameSave_CaptionText(values.captionLives));
    out.F64(values.health);
    out.Bool(values.showHealth);
    out.String(GameSave_CaptionText(values.captionHealth));
    out.S32(values.cursorSprite);
    out.S32(Real_TruncateToInt32(Draw_GetState().cursorImageIndex));
    out.Bool(Run_IsDrawEnabled());
}

bool GameLoad_ReadHeader(SaveStreamReader& in, GameSaveHeader* header) {
    if (in.S32() != GAME_SAVE_VERSION || !in.ok()) return false;
    header->gameId = in.S32();
    header->room = in.S32();
    header->pendingRoom = in.S32();
    header->transitionKind = in.S32();
    header->score = in.S32();
    header->showScore = in.Bool();
    header->scoreShownSet = in.Bool();
    header->captionScore = in.String();
    header->lives = in.S32();
    header->showLives = in.Bool();
    header->captionLives = in.String();
    header->health = in.F64();
    header->showHealth = in.Bool();
    header->captionHealth = in.String();
    header->cursorSprite = in.S32();
    header->cursorFrame = in.S32();
    header->drawEvents = in.Bool();
    return in.ok();
}

void GameLoad_SetCaption(RValue& caption, const std::string& text) {
    RValue_SetString(&caption, text.c_str());
}

void GameLoad_ApplyHeader(const GameSaveHeader& header) {
    GlobalGameValues& values = Variable_GlobalValues();
    values.transitionKind = header.transitionKind;
    values.score = header.score;
    values.showScore = header.showScore;
    values.scoreShownSet = header.scoreShownSet;
    GameLoad_SetCaption(values.captionScore, header.captionScore);
    values.lives = header.lives;
    values.showLives = header.showLives;
    GameLoad_SetCaption(values.captionLives, header.captionLives);
    values.health = header.health;
    values.showHealth = header.showHealth;
    GameLoad_SetCaption(values.captionHealth, header.captionHealth);
    values.cursorSprite = header.cursorSprite;
    Draw_GetState().cursorImageIndex = static_cast<float>(header.cursorFrame);
    Run_SetDrawEnabled(header.drawEvents);
    Run_SetPendingRoom(header.pendingRoom);
}

// ---- Global variables and cameras: checked on copies, applied from the stream afterwards ----

bool GameLoad_CheckGlobals(SaveStreamReader& in) {
    const int32_t count = in.Count(1);
    if (!in.ok()) return false;
    if (count != Variable_GlobalVariableCount()) {
        Console_Debug().Output("Save game format has changed\n");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        ScopedRValue value;
        if (!RValue_Deserialize(&value.value, in.Buffer())) return false;
    }
    const int32_t flags = in.Count(1);
    for (int32_t i = 0; i < flags && in.ok(); ++i) {
        ScopedRValue value;
        if (!RValue_Deserialize(&value.value, in.Buffer())) return false;
    }
    return in.ok();
}

bool GameLoad_CheckCameras(SaveStreamReader& in) {
    // The table's size must fit the bytes left before a scratch table reads it.
    const int64_t start = in.Buffer()->Tell();
    in.Count(4);
    if (!in.ok()) return false;
    in.Buffer()->Seek(BUFFER_SEEK_START, static_cast<int32_t>(start));
    CameraManager scratch;
    return scratch.ReadFromBuffer(in.Buffer());
}

// ---- Rooms ----

// Rooms read from a stream that was refused: their instances never joined the game, so they go
// without clean-up events, and the running room's index is left as it was.
void GameLoad_DiscardRoom(CRoom* room) {
    if (room == nullptr) return;
    for (InstanceList* list : {&room->m_active, &room->m_deactivated}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
        }
    }
    const bool indexAll = g_SpatialIndexAllInstances;
    delete room;
    g_SpatialIndexAllInstances = indexAll;
}

struct GameLoadRooms {
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    std::vector<CRoom*> slots;

    GameLoadRooms() = default;
    GameLoadRooms(const GameLoadRooms&) = delete;
    GameLoadRooms& operator=(const GameLoadRooms&) = delete;
    ~GameLoadRooms() {
        for (CRoom* room : slots) GameLoad_DiscardRoom(room);
    }
};

bool GameLoad_ReadRooms(SaveStreamReader& in, int32_t currentRoom, GameLoadRooms* rooms) {
    const int32_t count = in.Count(4);
    rooms->lastInstanceId = in.S32();
    rooms->lastTileId = in.S32();
    if (!in.ok()) return false;
    rooms->slots.assign(static_cast<size_t>(count), nullptr);
    CRoom* const running = g_RunRoom;
    std::vector<int32_t> ids;
    for (int32_t slot = 0; slot < count && in.ok(); ++slot) {
        if (in.S32() == 0) continue;
        auto* room = new CRoom();
        rooms->slots[static_cast<size_t>(slot)] = room;
        const bool read = room->LoadState(in);
        g_RunRoom = running;
        if (!read) return false;
        ids.reserve(ids.size() + static_cast<size_t>(room->m_active.count + room->m_deactivated.count));
        for (const InstanceList* list : {&room->m_active, &room->m_deactivated}) {
            for (const CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
                ids.push_back(instance->m_id);
            }
        }
    }
    if (!in.ok()) return false;
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return false;  // an id twice
    return currentRoom >= 0 && currentRoom < count && rooms->slots[static_cast<size_t>(currentRoom)] != nullptr;
}

// The running rooms give way to the loaded ones. Their instances leave without events.
void GameLoad_ReplaceRooms(GameLoadRooms* rooms, int32_t currentRoom) {
    cARRAY_CLASS<CRoom>& slots = Room_RunningCopies();
    CRoom* current = g_RunRoom;
    bool currentInSlots = false;
    for (int32_t slot = 0; slot < slots.Length(); ++slot) {
        CRoom* room = slots.Get(slot);
        if (room == nullptr) continue;
        currentInSlots = currentInSlots || room == current;
        if (g_GameData.header.version2) {
            for (RoomView* view : room->m_views) {
                if (view != nullptr) view->camera = -1;  // the restored cameras stay
            }
        }
        for (InstanceList* list : {&room->m_active, &room->m_deactivated}) {
            for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
                instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
            }
        }
    }
    Object_ClearInstanceLists();
    Instance_ClearTable();
    if (current != nullptr && !currentInSlots) {
        for (RoomView* view : current->m_views) {
            if (view != nullptr && g_GameData.header.version2) view->camera = -1;
        }
        GameLoad_DiscardRoom(current);
    }
    Room_SetCurrent(nullptr);
    slots.SetLength(0);
    slots.SetLength(static_cast<int32_t>(rooms->slots.size()));
    for (size_t slot = 0; slot < rooms->slots.size(); ++slot) slots.Set(static_cast<int32_t>(slot), rooms->slots[slot]);
    rooms->slots.clear();
    Room_SetLastInstanceId(rooms->lastInstanceId);
    Room_SetLastTileId(rooms->lastTileId);

    CRoom* room = slots.Get(currentRoom);
    Run_SetCurrentRoomIndex(currentRoom);
    Room_SetCurrent(room);
    for (InstanceList* list : {&room->m_active, &room->m_deactivated}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            if (list == &room->m_active && instance->m_object != nullptr) instance->m_object->AddInstance(instance);
            if (Instance_FindByID(instance->m_id) == nullptr) Instance_AddToTable(instance);
            instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
        }
    }
    Layer_BindRoomWithItsInstances(room);
    if (g_GameData.header.version2) Camera_Manager().PrepareRoom();
    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (services.resizeWindowForRoom != nullptr) services.resizeWindowForRoom();
    Room_RebuildSpatialIndex(room);
}

// ---- Input ----

void GameSave_WriteInput(SaveStreamWriter& out) {
    out.S32(GAME_SAVE_VERSION);
    out.S32(0);  // no virtual keys in this build
}

bool GameLoad_CheckInput(SaveStreamReader& in) {
    if (in.S32() != GAME_SAVE_VERSION) return false;
    const int32_t keys = in.Count(4);
    for (int32_t i = 0; i < keys && in.ok(); ++i) in.S32();
    return in.ok();
}

// ---- The checked load ----

bool GameLoad_FromBuffer(IBuffer* buffer) {
    buffer->Seek(BUFFER_SEEK_START, 0);
    SaveStreamReader in(buffer);
    GameSaveHeader header;
    if (!GameLoad_ReadHeader(in, &header)) return false;
    const int32_t globalsAt = static_cast<int32_t>(buffer->Tell());
    if (!GameLoad_CheckGlobals(in)) return false;
    const int32_t camerasAt = static_cast<int32_t>(buffer->Tell());
    if (!GameLoad_CheckCameras(in)) return false;
    GameLoadRooms rooms;
    if (!GameLoad_ReadRooms(in, header.room, &rooms)) return false;
    if (!GameLoad_CheckInput(in)) return false;

    // Everything was read and checked: the game takes it over.
    GameLoad_ApplyHeader(header);
    buffer->Seek(BUFFER_SEEK_START, globalsAt);
    SaveGame_ReadGlobals(buffer);
    buffer->Seek(BUFFER_SEEK_START, camerasAt);
    if (g_GameData.header.version2) {
        for (int32_t slot = 0; slot < Room_RunningCopies().Length(); ++slot) {
            if (CRoom* room = Room_RunningCopies().Get(slot)) {
                for (RoomView* view : room->m_views) {
                    if (view != nullptr) view->camera = -1;
                }
            }
        }
    }
    Camera_Manager().ReadFromBuffer(buffer);
    GameLoad_ReplaceRooms(&rooms, header.room);
    return true;
}

void GameLoad_FreeFileBuffer() {
    if (g_GameLoadQueue.freeAfterLoad < 0) return;
    Buffer_Free(g_GameLoadQueue.freeAfterLoad);
    g_GameLoadQueue.freeAfterLoad = -1;
}

void GameLoad_RunQueuedHook() { Game_RunQueuedLoad(); }

// The pending room -300: the file game_load named last is read again and queued.
bool GameLoad_ReadNamedFileHook() {
    const std::optional<std::string>& name = g_GameLoadQueue.lastFileName;
    return Game_LoadFromFile(name.has_value() ? name->c_str() : nullptr);
}

}  // namespace

bool Game_SaveToBuffer(int32_t bufferIndex) {
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr) return false;
    // A room with a physics world cannot be saved: refuse before writing anything.
    cARRAY_CLASS<CRoom>& slots = Room_RunningCopies();
    for (int32_t slot = 0; slot < slots.Length(); ++slot) {
        const CRoom* room = slots.Get(slot);
        if (room != nullptr && room->m_physicsWorldEnabled) {
            Code_Error("ERROR: game_save unavailable for rooms using physics");
            return false;
        }
    }
    SaveStreamWriter out(buffer);
    GameSave_WriteHeader(out);
    SaveGame_WriteGlobals(buffer);
    Camera_Manager().WriteToBuffer(buffer);
    out.S32(slots.Length());
    out.S32(Room_LastInstanceId());
    out.S32(Room_LastTileId());
    for (int32_t slot = 0; slot < slots.Length(); ++slot) {
        CRoom* room = slots.Get(slot);
        out.Bool(room != nullptr);
        if (room != nullptr) room->SaveState(buffer);
    }
    GameSave_WriteInput(out);
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(DEBUG_MESSAGE_GAME, "Save game");
    return true;
}

bool Game_SaveToFile(const char* name) {
    const int32_t handle = Buffer_Create(kGameSaveFileBufferSize, BUFFER_GROW, 1);
    if (handle < 0) return false;
    bool written = false;
    try {
        if (Game_SaveToBuffer(handle)) {
            IBuffer* buffer = Buffer_Get(handle);
            written = buffer->Save(name, 0, static_cast<int32_t>(buffer->Tell()));
            if (!written) Console_Debug().Output("WARNING: Game save failed, %s could not be written\n", name != nullptr ? name : "");
        }
    } catch (...) {
        Buffer_Free(handle);
        throw;
    }
    Buffer_Free(handle);
    return written;
}

bool Game_QueueLoad(int32_t bufferIndex) {
    if (g_GameLoadQueue.freeAfterLoad >= 0) {
        Console_Debug().Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (Buffer_Get(bufferIndex) == nullptr) {
        Console_Debug().Output("WARNING: No buffer available for %d\n", bufferIndex);
        return false;
    }
    g_GameLoadQueue.queued = bufferIndex;
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(DEBUG_MESSAGE_GAME, "Load game");
    return true;
}

bool Game_LoadFromFile(const char* name) {
    if (name == nullptr) {
        Console_Debug().Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    const std::string path = File_FindSaveThenBundle(name);
    std::string bytes;
    if (path.empty() || !File_ReadAll(path.c_str(), bytes)) {
        Console_Debug().Output("WARNING: Game load failed, %s not found\n", path.c_str());
        return false;
    }
    auto* block = static_cast<uint8_t*>(QK_ALLOC(bytes.size() > 0 ? bytes.size() : 1));
    std::memcpy(block, bytes.data(), bytes.size());
    const int32_t handle = Buffer_CreateFromMemory(block, static_cast<int32_t>(bytes.size()), true, BUFFER_GROW, 1);
    if (handle < 0) return false;
    if (!Game_QueueLoad(handle)) {
        Buffer_Free(handle);
        return false;
    }
    g_GameLoadQueue.freeAfterLoad = handle;
    return true;
}

bool Game_RunQueuedLoad() {
    if (!g_GameLoadQueue.queued.has_value()) return false;
    const int32_t index = *g_GameLoadQueue.queued;
    g_GameLoadQueue.queued.reset();
    // The buffer is found again by its index: one deleted meanwhile refuses the load.
    IBuffer* buffer = Buffer_Get(index);
    bool loaded = false;
    if (buffer == nullptr) {
        Console_Debug().Output("WARNING: No buffer available for %d\n", index);
    } else {
        loaded = GameLoad_FromBuffer(buffer);
        if (!loaded) Console_Debug().Output("WARNING: Game load refused, the saved game is damaged or from another game\n");
    }
    GameLoad_FreeFileBuffer();
    return loaded;
}

void Game_ClearQueuedLoad() {
    g_GameLoadQueue.queued.reset();
    g_GameLoadQueue.lastFileName.reset();
    GameLoad_FreeFileBuffer();
}

void Game_InstallSaveLoad() {
    RunStepHooks hooks;
    hooks.runQueuedLoad = GameLoad_RunQueuedHook;
    Run_SetStepHooks(hooks);
    RoomSwitchServices services;
    services.loadGameFromFile = GameLoad_ReadNamedFileHook;
    Run_SetRoomSwitchServices(services);
}

QK_BUILTIN(F_game_save) {
    if (argc < 1) {
        Code_Error("game_save() - wrong number of arguments");
        return;
    }
    Game_SaveToFile(QKGetString(args, 0));
}

QK_BUILTIN(F_game_load) {
    if (argc < 1) {
        Code_Error("game_load() - wrong number of arguments");
        return;
    }
    const char* name = QKGetString(args, 0);
    g_GameLoadQueue.lastFileName = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
    Game_LoadFromFile(name);
}

QK_BUILTIN(F_game_save_buffer) {
    if (argc < 1) {
        Code_Error("game_save_buffer() - wrong number of arguments");
        return;
    }
    Game_SaveToBuffer(QKGetInt32(args, 0));
}

QK_BUILTIN(F_game_load_buffer) {
    if (argc < 1) {
        Code_Error("game_load_buffer() - wrong number of arguments");
        return;
    }
    Game_QueueLoad(QKGetInt32(args, 0));
}
