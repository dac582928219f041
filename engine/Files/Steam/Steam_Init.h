// The store platform's start-up, per-frame callbacks and shut-down. The platform's client
// library is loaded at run time; without it the store platform is off and the game goes on.
#pragma once

#include <cstdint>
#include <string>

// The whole start-up for the game-data header's app id and the executable's folder.
void Steam_Init();
// The start-up for an app id, with "steam_appid.txt" written into programFolder.
void Steam_InitFor(int32_t appId, const std::string& programFolder);
bool Steam_IsInitialised();
// Once per frame: the library's callbacks, then pending statistics stored.
void Steam_Tick();
void Steam_Shutdown();

// The interfaces obtained at start-up, in the order they are requested; each stays null when
// the library did not give it (and so do all after it).
enum SteamInterfaceIndex : int32_t {
    kSteamUser,
    kSteamFriends,
    kSteamUtils,
    kSteamMatchmaking,
    kSteamMatchmakingServers,
    kSteamUserStats,
    kSteamApps,
    kSteamNetworking,
    kSteamRemoteStorage,
    kSteamScreenshots,
    kSteamHttp,
    kSteamUnifiedMessages,
    kSteamController,
    kSteamUgc,
    kSteamAppList,
    kSteamMusic,
    kSteamMusicRemote,
    kSteamHtmlSurface,
    kSteamInventory,
    kSteamVideo,
    kSteamInterfaceCount
};
void* Steam_Interface(SteamInterfaceIndex index);

// The fixed texts of a failed start-up, or null when none failed.
const char* Steam_LastError();
// Back to the state before any start-up (tests): not initialised, no failure remembered.
void Steam_ResetForTests();
