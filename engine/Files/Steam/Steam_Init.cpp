#include "Files/Steam/Steam_Init.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Files/IO/IO_GameData.h"
#include "Files/Run/Run_Step.h"
#include "Files/Steam/Steam_Callbacks.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_Platform.h"
#include "layers/store/Store_Library.h"

namespace {

constexpr const char* kSteamErrorLoading = "Error loading steam_api.dll";
constexpr const char* kSteamErrorExports = "Failed to find steam api functions";
constexpr const char* kSteamErrorInitSafe =
    "Steam must be running to play this game (SteamAPI_InitSafe() failed)";

// The flat exports, looked up in this order.
struct SteamEntryPoints {
    void* init = nullptr;  // looked up only
    StoreExport_InitSafe initSafe = nullptr;
    StoreExport_Client client = nullptr;
    StoreExport_Void runCallbacks = nullptr;
    StoreExport_Void shutdown = nullptr;
    StoreExport_Handle getUser = nullptr;
    StoreExport_Handle getPipe = nullptr;
    StoreExport_RegisterCallback registerCallback = nullptr;
    StoreExport_UnregisterCallback unregisterCallback = nullptr;
    StoreExport_CallResult registerCallResult = nullptr;
    StoreExport_CallResult unregisterCallResult = nullptr;
};

constexpr const char* kSteamInterfaceVersions[kSteamInterfaceCount] = {
    "SteamUser018",
    "SteamFriends015",
    "SteamUtils007",
    "SteamMatchMaking009",
    "SteamMatchMakingServers002",
    "STEAMUSERSTATS_INTERFACE_VERSION011",
    "STEAMAPPS_INTERFACE_VERSION007",
    "SteamNetworking005",
    "STEAMREMOTESTORAGE_INTERFACE_VERSION013",
    "STEAMSCREENSHOTS_INTERFACE_VERSION002",
    "STEAMHTTP_INTERFACE_VERSION002",
    "STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001",
    "SteamController003",
    "STEAMUGC_INTERFACE_VERSION007",
    "STEAMAPPLIST_INTERFACE_VERSION001",
    "STEAMMUSIC_INTERFACE_VERSION001",
    "STEAMMUSICREMOTE_INTERFACE_VERSION001",
    "STEAMHTMLSURFACE_INTERFACE_VERSION_003",
    "STEAMINVENTORY_INTERFACE_V001",
    "STEAMVIDEO_INTERFACE_V001",
};

struct SteamState {
    bool initialised = false;
    bool initFailed = false;
    const char* lastError = nullptr;
    std::unique_ptr<StoreLibrary> library;
    SteamEntryPoints exports;
    void* interfaces[kSteamInterfaceCount] = {};
};

SteamState g_steam;

// One-shot call results waiting for their result, and those whose result arrived.
std::vector<std::unique_ptr<CCallbackBase>> g_steamCallResults;
std::vector<CCallbackBase*> g_steamFinishedCallResults;

tagIConsole& SteamLog() {
    return Console_Debug();
}

// Looks one export up; a miss is logged and remembered, and the lookups go on.
template <typename Pointer>
void Steam_FindExport(const char* name, Pointer& slot, bool& missed) {
    int32_t errorNumber = 0;
    void* address = g_steam.library->FindExport(name, errorNumber);
    if (address == nullptr) {
        SteamLog().Output("ERROR: Failed to find function %s error %d\n", name, errorNumber);
        missed = true;
    }
    slot = reinterpret_cast<Pointer>(address);
}

bool Steam_ResolveEntryPoints() {
    SteamEntryPoints& e = g_steam.exports;
    bool missed = false;
    Steam_FindExport("SteamAPI_Init", e.init, missed);
    Steam_FindExport("SteamAPI_InitSafe", e.initSafe, missed);
    Steam_FindExport("SteamClient", e.client, missed);
    Steam_FindExport("SteamAPI_RunCallbacks", e.runCallbacks, missed);
    Steam_FindExport("SteamAPI_Shutdown", e.shutdown, missed);
    Steam_FindExport("SteamAPI_GetHSteamUser", e.getUser, missed);
    Steam_FindExport("SteamAPI_GetHSteamPipe", e.getPipe, missed);
    Steam_FindExport("SteamAPI_RegisterCallback", e.registerCallback, missed);
    Steam_FindExport("SteamAPI_UnregisterCallback", e.unregisterCallback, missed);
    Steam_FindExport("SteamAPI_RegisterCallResult", e.registerCallResult, missed);
    Steam_FindExport("SteamAPI_UnregisterCallResult", e.unregisterCallResult, missed);
    return !missed;
}

bool LoadSteamLib() {
    int32_t errorNumber = 0;
    g_steam.library = StoreLib_Load("steam_api.dll", errorNumber);
    if (g_steam.library == nullptr) {
        SteamLog().Output("ERROR: Failed to load steam_api.dll error %d\n", errorNumber);
        g_steam.lastError = kSteamErrorLoading;
        return false;
    }
    if (Steam_ResolveEntryPoints()) return true;
    g_steam.lastError = kSteamErrorExports;
    return false;
}

void Steam_FreeLibrary() {
    g_steam.exports = SteamEntryPoints{};
    g_steam.library.reset();
}

// The library's warnings go to the debug console as plain text, never as a format.
void Steam_WarningHook(int32_t, const char* text) {
    SteamLog().Output("%s", text != nullptr ? text : "");
}

// Fills the interfaces in order, stopping at the first the library does not give.
void Steam_ObtainInterfaces(StoreClient* client) {
    for (void*& slot : g_steam.interfaces) slot = nullptr;
    if (client == nullptr) return;
    const int32_t user = g_steam.exports.getUser();
    const int32_t pipe = g_steam.exports.getPipe();
    for (int32_t i = 0; i < kSteamInterfaceCount; ++i) {
        const int32_t userHandle = i == kSteamUtils ? 0 : user;
        g_steam.interfaces[i] = client->GetInterface(userHandle, pipe, kSteamInterfaceVersions[i]);
        if (g_steam.interfaces[i] == nullptr) return;
    }
}

bool _steamInit() {
    SteamLog().Output("Steam - SteamAPI_InitSafe\n");
    if (!g_steam.exports.initSafe()) {
        SteamLog().Output("SteamAPI_InitSafe() failed\n");
        g_steam.lastError = kSteamErrorInitSafe;
        return false;
    }
    StoreClient* client = g_steam.exports.client();
    Steam_ObtainInterfaces(client);
    SteamLog().Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (client != nullptr) client->SetWarningMessageHook(Steam_WarningHook);
    // The area start-ups, in their order; each area registers its callbacks as it is built.
    SteamLog().Output("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    SteamLog().Output("Steam - Steam_RemoteStorage_Init()\n");
    SteamLog().Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    SteamLog().Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    SteamLog().Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    g_steam.initialised = true;
    SteamLog().Output("g_bSteamInitialised being set to true");
    return true;
}

// Writes the app id for the client library beside the executable (positive ids only).
void Steam_WriteAppIdFile(int32_t appId, const std::string& programFolder) {
    char path[1024];
    std::snprintf(path, sizeof(path), "%s/steam_appid.txt", programFolder.c_str());
    SteamLog().Output("steamfile:%s\n", path);
    if (appId < 0) {
        // The absolute value, computed wide so that the smallest id does not overflow.
        SteamLog().Output("Steam being initialised with appId %lld\n",
                          std::llabs(static_cast<long long>(appId)));
        return;
    }
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        SteamLog().Output("Failed to open %s\n", path);
        return;
    }
    std::fprintf(file, "%d", appId);
    std::fclose(file);
}

}  // namespace

void Steam_InitFor(int32_t appId, const std::string& programFolder) {
    if (g_steam.initialised || g_steam.initFailed) {
        SteamLog().Output("Steam already initialised\n");
        return;
    }
    if (appId == 0) return;
    Steam_WriteAppIdFile(appId, programFolder);
    RunStepHooks hooks;
    hooks.storeCallbacks = Steam_Tick;
    Run_SetStepHooks(hooks);
    SteamLog().Output("Steam_Init\n");
    const bool loaded = LoadSteamLib();
    if (loaded) {
        const bool started = _steamInit();
        SteamLog().Output("Steam_Init\n");
        if (started) {
            SteamLog().Output("LoadSteamLib and _steamInit both ok\n");
            return;
        }
    } else {
        SteamLog().Output("Failed LoadSteamLib() call: %s\n", g_steam.lastError);
    }
    g_steam.initFailed = true;
    if (g_steam.lastError != nullptr) {
        SteamLog().Output("SteamInit failed: %s\n", g_steam.lastError);
    } else {
        SteamLog().Output("SteamInit failed with no msg\n");
    }
    Steam_FreeLibrary();
}

void Steam_Init() {
    Steam_InitFor(static_cast<int32_t>(g_GameData.header.storeAppId), Platform_GetExeFolder());
}

bool Steam_IsInitialised() {
    return g_steam.initialised;
}

void Steam_Tick() {
    if (!g_steam.initialised) return;
    g_steam.exports.runCallbacks();
    Steam_FreeCallResults(false);
    Steam_UserStats_Tick();
}

void Steam_Shutdown() {
    if (!g_steam.initialised) {
        SteamLog().Output("Not shutting down steam as it is not initialised\n");
        return;
    }
    SteamLog().Output("Steam_Shutdown1\n");
    Steam_UserStats_Shutdown();
    SteamLog().Output("Steam_Shutdown2\n");
    Steam_RemoteStorage_Release();
    SteamLog().Output("Steam_Shutdown3\n");
    Steam_Screenshots_Release();
    SteamLog().Output("Steam_Shutdown4\n");
    Steam_Friends_Release();
    SteamLog().Output("Steam_Shutdown5\n");
    Steam_UGC_Release();
    Steam_FreeCallResults(true);
    SteamLog().Output("Steam_Shutdown6\n");
    g_steam.exports.shutdown();
    SteamLog().Output("Steam_Shutdown7\n");
    g_steam.initialised = false;
    for (void*& slot : g_steam.interfaces) slot = nullptr;
    SteamLog().Output("Steam_Shutdown8\n");
    Steam_FreeLibrary();
    SteamLog().Output("Steam_Shutdown9\n");
    Timing_SleepPrecise(1000000, false);
}

void* Steam_Interface(SteamInterfaceIndex index) {
    return index >= 0 && index < kSteamInterfaceCount ? g_steam.interfaces[index] : nullptr;
}

void Steam_RegisterCallback(CCallbackBase* callback, int32_t callbackId) {
    if (g_steam.exports.registerCallback != nullptr)
        g_steam.exports.registerCallback(callback, callbackId);
}

void Steam_UnregisterCallback(CCallbackBase* callback) {
    if (g_steam.exports.unregisterCallback != nullptr) g_steam.exports.unregisterCallback(callback);
}

void Steam_RegisterCallResult(CCallbackBase* callback, uint64_t callHandle) {
    if (g_steam.exports.registerCallResult != nullptr)
        g_steam.exports.registerCallResult(callback, callHandle);
}

void Steam_UnregisterCallResult(CCallbackBase* callback, uint64_t callHandle) {
    if (g_steam.exports.unregisterCallResult != nullptr)
        g_steam.exports.unregisterCallResult(callback, callHandle);
}

void Steam_KeepCallResult(std::unique_ptr<CCallbackBase> callResult) {
    g_steamCallResults.push_back(std::move(callResult));
}

void Steam_FinishCallResult(CCallbackBase* callResult) {
    g_steamFinishedCallResults.push_back(callResult);
}

void Steam_FreeCallResults(bool all) {
    if (all) {
        g_steamCallResults.clear();
    } else {
        std::erase_if(g_steamCallResults, [](const std::unique_ptr<CCallbackBase>& kept) {
            return std::find(g_steamFinishedCallResults.begin(), g_steamFinishedCallResults.end(),
                             kept.get()) != g_steamFinishedCallResults.end();
        });
    }
    g_steamFinishedCallResults.clear();
}

const char* Steam_LastError() {
    return g_steam.lastError;
}

void Steam_ResetForTests() {
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Release();
    Steam_Screenshots_Release();
    Steam_Friends_Release();
    Steam_UGC_Release();
    Steam_FreeCallResults(true);
    Steam_FreeLibrary();
    g_steam = SteamState{};
}
