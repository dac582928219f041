// The room table, its names and the room order.
#include "Files/Room/Room_Table.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_FileRecords.h"
#include "Files/Room/Room_Main.h"

namespace {

cARRAY_CLASS<CRoom> g_rooms;
cARRAY_MEMORY<char> g_names;  // one per slot, null for an empty slot
cARRAY_CLASS<CRoom> g_runningCopies;
std::vector<int32_t> g_order;

// Appends a room under the name "__newroom<index>"; returns its index.
int32_t AppendRoom(CRoom* room) {
    const int32_t index = g_names.Length();
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", index);
    g_names.SetLength(index + 1);
    g_names.Set(index, QKStrDup(name));
    g_rooms.SetLength(index + 1);
    g_rooms.Set(index, room);
    return index;
}

// The last camera made while the rooms were read: the views' cameras in reading order.
int32_t LastViewCamera(const CRoom* room, int32_t last) {
    for (const RoomView* view : room->m_views) {
        if (view->camera != -1) last = view->camera;
    }
    return last;
}

}  // namespace

CRoom* Room_Get(int32_t index) { return g_rooms.Get(index); }
bool Room_Exists(int32_t index) { return Room_Get(index) != nullptr; }

const char* Room_GetName(int32_t index) {
    const char* name = Room_Exists(index) ? g_names.Get(index) : nullptr;
    return name != nullptr ? name : "<undefined>";
}

int32_t Room_Find(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t index = 0; index < g_rooms.Length(); ++index) {
        const char* slotName = g_names.Get(index);
        if (g_rooms.Get(index) != nullptr && slotName != nullptr && std::strcmp(slotName, name) == 0) return index;
    }
    return -1;
}

int32_t Room_Count() { return g_rooms.Length(); }

int32_t Room_First() { return g_order.empty() ? -1 : g_order.front(); }
int32_t Room_Last() { return g_order.empty() ? -1 : g_order.back(); }

int32_t Room_Next(int32_t room) {
    for (int64_t position = static_cast<int64_t>(g_order.size()) - 2; position >= 0; --position) {
        if (g_order[static_cast<size_t>(position)] == room) return g_order[static_cast<size_t>(position) + 1];
    }
    return -1;
}

int32_t Room_Previous(int32_t room) {
    for (size_t position = 1; position < g_order.size(); ++position) {
        if (g_order[position] == room) return g_order[position - 1];
    }
    return -1;
}

void Room_LoadOrder(const std::vector<int32_t>& order) { g_order = order; }

int32_t Room_Add() {
    auto* room = new CRoom();
    room->InitEmptyDefinition();
    return AppendRoom(room);
}

int32_t Room_Duplicate(int32_t source) {
    CRoom* original = Room_Get(source);
    if (original == nullptr) return -1;
    auto* room = new CRoom();
    const int32_t index = AppendRoom(room);
    room->OwnDefinitions();
    room->Assign(original, false, false);
    return index;
}

bool Room_Assign(int32_t destination, int32_t source) {
    CRoom* original = Room_Get(source);
    if (original == nullptr || !Room_Exists(destination)) return false;
    // The copy takes the source's definitions; its instances are made when the room is entered,
    // as for every table room, so no instance id is made twice.
    auto* room = new CRoom();
    room->Assign(original, false, false);
    delete g_rooms.Get(destination);
    g_rooms.Set(destination, room);
    return true;
}

bool Room_Load(const GameFileImage& file, const GameChunk& chunk) {
    const ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the room table runs past the end of the chunk");
        return false;
    }
    g_rooms.SetLength(0);
    g_names.SetLength(0);
    g_rooms.SetLength(static_cast<int32_t>(count));
    g_names.SetLength(static_cast<int32_t>(count));
    int32_t lastCamera = -1;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        reader.U32(4 + uint64_t{i} * 4, offset);
        if (offset == 0) continue;
        auto* room = new CRoom();
        RoomFileRecords records(file);
        if (!room->LoadFromDefinition(records, offset)) {
            GameData_ReportDamage(chunk, "room %u: %s", i, records.Problem());
            delete room;
            return false;
        }
        g_rooms.Set(static_cast<int32_t>(i), room);
        g_names.Set(static_cast<int32_t>(i), room->m_name != nullptr ? QKStrDup(room->m_name) : nullptr);
        lastCamera = LastViewCamera(room, lastCamera);
    }
    if (lastCamera != -1) Camera_Manager().SetSearchStart(lastCamera);
    const GameHeader& header = g_GameData.header;
    Room_LoadOrder(header.roomOrder);
    Room_SetLastInstanceId(static_cast<int32_t>(header.lastInstanceId));
    Room_SetLastTileId(static_cast<int32_t>(header.lastTileId));
    return true;
}

void Room_Init() {
    g_order.clear();
    g_names.SetLength(0);
    g_rooms.SetLength(0);
    Room_FreeCodes();
}

void Room_Free() {
    g_RunRoom = nullptr;
    g_runningCopies.SetLength(0);
    g_rooms.SetLength(0);
    g_order.clear();
    g_order.shrink_to_fit();
    g_names.SetLength(0);
    Room_FreeCodes();
}

bool Room_Prepare() { return true; }

cARRAY_CLASS<CRoom>& Room_RunningCopies() { return g_runningCopies; }

void Camera_ResetForGameData() {
    CameraManager& manager = Camera_Manager();
    manager.Clear();
    Camera_SetDefaultId(manager.NewCamera()->GetId());
}

void Room_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("ROOM"), Room_Load);
    Chunks_SetReset(GameFile_Tag("ROOM"), Room_Init);
    Asset_SetNameFinder(ASSET_ROOM, Room_Find);
    Asset_SetNameSource(ASSET_ROOM, Room_Exists, Room_GetName);
    GameDataHooks hooks = GameData_Hooks();
    hooks.resetCameras = Camera_ResetForGameData;
    GameData_SetHooks(hooks);
}
