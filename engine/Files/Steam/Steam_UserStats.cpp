#include <memory>

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/Steam/Steam_Callbacks.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Support/Support_Console.h"
#include "layers/store/Store_Interfaces.h"

namespace {

constexpr int32_t kUserStatsReceivedId = 1101;
constexpr int32_t kUserStatsStoredId = 1102;
constexpr int32_t kUserAchievementStoredId = 1103;
constexpr int32_t kUserStatsResultOk = 1;
constexpr int32_t kUserStatsResultInvalidParam = 8;

// Set once the platform delivered this user's statistics; nothing reaches the platform before.
bool g_steamStatsReceived = false;
// Set by every accepted change; cleared once a store request was accepted.
bool g_steamStorePending = false;

StoreUserStats* SteamStats_Interface() {
    return static_cast<StoreUserStats*>(Steam_Interface(kSteamUserStats));
}

// Statistics callbacks act only for the running app: the game id's low 32 bits are the app id
// and its high 32 bits are 0.
bool SteamStats_IsForThisGame(uint64_t gameId) {
    auto* utils = static_cast<StoreUtils*>(Steam_Interface(kSteamUtils));
    return utils != nullptr && gameId == static_cast<uint64_t>(utils->GetAppID());
}

class UserStatCallbacks {
  public:
    CCallback<UserStatsStored_t> stored{
        kUserStatsStoredId, [](const UserStatsStored_t& data) {
            if (!SteamStats_IsForThisGame(data.gameId)) return;
            if (data.result == kUserStatsResultOk) {
                Console_Debug().Output("StoreStats - success\n");
            } else if (data.result == kUserStatsResultInvalidParam) {
                Console_Debug().Output("StoreStats - some failed to validate\n");
            } else {
                Console_Debug().Output("Error storing stats\n");
            }
        }};
    CCallback<UserAchievementStored_t> achievementStored{
        kUserAchievementStoredId, [](const UserAchievementStored_t& data) {
            if (SteamStats_IsForThisGame(data.gameId))
                Console_Debug().Output("achievement store SUCCESS\n");
        }};
    CCallback<UserStatsReceived_t> received{
        kUserStatsReceivedId, [](const UserStatsReceived_t& data) {
            if (!SteamStats_IsForThisGame(data.gameId)) return;
            if (data.result == kUserStatsResultOk) {
                Console_Debug().Output("Received stats and achievements from Steam\n");
                g_steamStatsReceived = true;
            } else {
                Console_Debug().Output("RequestStats - failed: %d\n", data.result);
            }
        }};
};

std::unique_ptr<UserStatCallbacks> g_steamUserStatCallbacks;

// A change: refused before the statistics arrived; an accepted one is stored later.
template <typename Change>
bool SteamStats_Change(RValue* result, Change change) {
    StoreUserStats* stats = SteamStats_Interface();
    if (stats == nullptr) return false;
    const bool accepted = g_steamStatsReceived && change(*stats);
    if (accepted) g_steamStorePending = true;
    Builtin_ReturnReal(result, accepted ? 1 : 0);
    return true;
}

// A read: 0 before the statistics arrived or when the platform refuses it.
template <typename Read>
bool SteamStats_Read(RValue* result, Read read) {
    StoreUserStats* stats = SteamStats_Interface();
    if (stats == nullptr) return false;
    double value = 0;
    if (!g_steamStatsReceived || !read(*stats, value)) value = 0;
    Builtin_ReturnReal(result, value);
    return true;
}

bool SteamStats_Reset(bool achievementsToo) {
    StoreUserStats* stats = SteamStats_Interface();
    if (!g_steamStatsReceived || stats == nullptr) return false;
    stats->ResetAllStats(achievementsToo);
    g_steamStorePending = true;
    return true;
}

}  // namespace

void Steam_UserStats_Init() {
    g_steamUserStatCallbacks = std::make_unique<UserStatCallbacks>();
    g_steamStatsReceived = false;
    g_steamStorePending = false;
    Steam_Leaderboards_Init();
    if (StoreUserStats* stats = SteamStats_Interface()) stats->RequestCurrentStats();
}

void Steam_UserStats_Tick() {
    StoreUserStats* stats = SteamStats_Interface();
    if (!g_steamStatsReceived || !g_steamStorePending || stats == nullptr) return;
    Console_Debug().Output("StoreStats called\n");
    if (stats->StoreStats()) g_steamStorePending = false;
}

void Steam_UserStats_Shutdown() {
    g_steamUserStatCallbacks.reset();
    Steam_Leaderboards_Release();
}

bool SteamStats_SetAchievement(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    return SteamStats_Change(result, [&](StoreUserStats& s) { return s.SetAchievement(name); });
}

bool SteamStats_ClearAchievement(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    return SteamStats_Change(result, [&](StoreUserStats& s) { return s.ClearAchievement(name); });
}

bool SteamStats_SetStatInt(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    const int32_t value = QKGetInt32(args, 1);
    return SteamStats_Change(result, [&](StoreUserStats& s) { return s.SetStat(name, value); });
}

bool SteamStats_SetStatFloat(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    const float value = static_cast<float>(QKGetReal(args, 1));
    return SteamStats_Change(result, [&](StoreUserStats& s) { return s.SetStat(name, value); });
}

bool SteamStats_SetStatAvgRate(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    const float count = static_cast<float>(QKGetReal(args, 1));
    const double length = QKGetReal(args, 2);
    return SteamStats_Change(
        result, [&](StoreUserStats& s) { return s.UpdateAvgRateStat(name, count, length); });
}

bool SteamStats_GetAchievement(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    return SteamStats_Read(result, [&](StoreUserStats& s, double& value) {
        bool achieved = false;
        if (!s.GetAchievement(name, achieved)) return false;
        value = achieved ? 1 : 0;
        return true;
    });
}

bool SteamStats_GetStatInt(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    return SteamStats_Read(result, [&](StoreUserStats& s, double& value) {
        int32_t stat = 0;
        if (!s.GetStat(name, stat)) return false;
        value = stat;
        return true;
    });
}

bool SteamStats_GetStatFloat(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 0);
    return SteamStats_Read(result, [&](StoreUserStats& s, double& value) {
        float stat = 0;
        if (!s.GetStat(name, stat)) return false;
        value = stat;
        return true;
    });
}

// The resets give no value either way.
bool SteamStats_ResetAll(RValue*, const RValue*) {
    SteamStats_Reset(false);
    return true;
}

bool SteamStats_ResetAllWithAchievements(RValue*, const RValue*) {
    SteamStats_Reset(true);
    return true;
}

bool SteamStats_Ready(RValue* result, const RValue*) {
    Builtin_ReturnReal(result, g_steamStatsReceived ? 1 : 0);
    return true;
}
