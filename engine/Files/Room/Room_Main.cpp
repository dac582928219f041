// The room area's engine-wide state.
#include "Files/Room/Room_Main.h"

#include "Files/Code/Code_Entry.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Run/Run_Frame.h"

CRoom* g_RunRoom = nullptr;
CInstance* g_LayerScriptSelf = nullptr;
CInstance* g_CameraScriptSelf = nullptr;
int32_t g_RoomPendingDeletions = 0;
std::vector<CInstance*> g_RoomCarriedInstances;

namespace {

int32_t g_lastInstanceId = 0;
int32_t g_lastTileId = 0;
RoomServices g_services;
std::vector<CCode*> g_codes;

}  // namespace

bool Room_UsesLayers() { return g_GameData.header.version2; }

void Room_SetLastInstanceId(int32_t id) { g_lastInstanceId = id; }
void Room_SetLastTileId(int32_t id) { g_lastTileId = id; }
int32_t Room_LastInstanceId() { return g_lastInstanceId; }
int32_t Room_LastTileId() { return g_lastTileId; }
int32_t Room_NextInstanceId() { return ++g_lastInstanceId; }
int32_t Room_NextTileId() { return ++g_lastTileId; }

void Room_KeepCode(CCode* code) { g_codes.push_back(code); }

void Room_FreeCodes() {
    for (CCode* code : g_codes) delete code;
    g_codes.clear();
}

void Room_InstallFrameHooks() {
    RunFrameHooks hooks = Run_FrameHooks();
    hooks.currentRoomSpeed = []() -> int32_t* { return g_RunRoom != nullptr ? &g_RunRoom->m_speed : nullptr; };
    Run_SetFrameHooks(hooks);
}

void Room_SetServices(const RoomServices& services) { g_services = services; }
const RoomServices& Room_Services() { return g_services; }
