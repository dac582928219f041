#include <memory>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam_Callbacks.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "layers/store/Store_Interfaces.h"

namespace {

constexpr int32_t kSteamOverlayCallbackId = 331;
constexpr int32_t kSteamScreenshotCallbackId = 2302;
constexpr int32_t kSteamWebEvent = 69;  // ev_web_steam

constexpr const char* kSteamOverlayDialogs[] = {"Friends",  "Community",         "Players",
                                                "Settings", "OfficialGameGroup", "Achievements"};

// Raised by the platform's screenshot key, cleared by reading it.
bool g_steamScreenshotRequested = false;
// Follows the platform's overlay notifications.
bool g_steamOverlayActive = false;
std::unique_ptr<CCallback<ScreenshotRequested_t>> g_steamScreenshotCallback;
std::unique_ptr<CCallback<GameOverlayActivated_t>> g_steamOverlayCallback;

StoreUser* SteamFriends_User() {
    return static_cast<StoreUser*>(Steam_Interface(kSteamUser));
}
StoreFriends* SteamFriends_Friends() {
    return static_cast<StoreFriends*>(Steam_Interface(kSteamFriends));
}
StoreUtils* SteamFriends_Utils() {
    return static_cast<StoreUtils*>(Steam_Interface(kSteamUtils));
}
StoreApps* SteamFriends_Apps() {
    return static_cast<StoreApps*>(Steam_Interface(kSteamApps));
}

void SteamFriends_ReturnText(RValue* result, const char* text) {
    RValue_SetString(result, text != nullptr ? text : "");
}

}  // namespace

void Steam_Screenshots_Init() {
    g_steamScreenshotRequested = false;
    g_steamScreenshotCallback = std::make_unique<CCallback<ScreenshotRequested_t>>(
        kSteamScreenshotCallbackId,
        [](const ScreenshotRequested_t&) { g_steamScreenshotRequested = true; });
    // The platform's screenshot key then only raises the flag.
    auto* screenshots = static_cast<StoreScreenshots*>(Steam_Interface(kSteamScreenshots));
    if (screenshots != nullptr) screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Release() {
    g_steamScreenshotCallback.reset();
    g_steamScreenshotRequested = false;
}

void Steam_Friends_Init() {
    g_steamOverlayActive = false;
    g_steamOverlayCallback = std::make_unique<CCallback<GameOverlayActivated_t>>(
        kSteamOverlayCallbackId, [](const GameOverlayActivated_t& data) {
            g_steamOverlayActive = data.active != 0;
            Console_Debug().Output(g_steamOverlayActive ? "Steam overlay now active\n"
                                                        : "Steam overlay now inactive\n");
        });
}

void Steam_Friends_Release() {
    g_steamOverlayCallback.reset();
    g_steamOverlayActive = false;
}

bool SteamFriends_PersonaName(RValue* result, const RValue*) {
    StoreFriends* friends = SteamFriends_Friends();
    SteamFriends_ReturnText(result, friends != nullptr ? friends->GetPersonaName() : "Unknown");
    return true;
}

bool SteamUser_SteamId(RValue* result, const RValue*) {
    StoreUser* user = SteamFriends_User();
    if (user == nullptr) return false;
    Variable_SetInt64(result, static_cast<int64_t>(user->GetSteamID()));
    return true;
}

bool SteamUser_AccountId(RValue* result, const RValue*) {
    StoreUser* user = SteamFriends_User();
    if (user == nullptr) return false;
    Builtin_ReturnReal(result, static_cast<uint32_t>(user->GetSteamID() & 0xFFFFFFFFu));
    return true;
}

bool SteamUser_IsLoggedOn(RValue* result, const RValue*) {
    StoreUser* user = SteamFriends_User();
    if (user == nullptr) return false;
    Builtin_ReturnReal(result, user->BLoggedOn() ? 1 : 0);
    return true;
}

bool SteamUtils_AppId(RValue* result, const RValue*) {
    StoreUtils* utils = SteamFriends_Utils();
    if (utils == nullptr) return false;
    Builtin_ReturnReal(result, utils->GetAppID());
    return true;
}

bool SteamOverlay_IsEnabled(RValue* result, const RValue*) {
    StoreUtils* utils = SteamFriends_Utils();
    Builtin_ReturnReal(result, utils != nullptr && utils->IsOverlayEnabled() ? 1 : 0);
    return true;
}

bool SteamOverlay_IsActivated(RValue* result, const RValue*) {
    Builtin_ReturnReal(result, g_steamOverlayActive ? 1 : 0);
    return true;
}

bool SteamOverlay_Activate(RValue* result, const RValue* args) {
    StoreFriends* friends = SteamFriends_Friends();
    const int32_t index = QKGetInt32(args, 0);
    const bool known = index >= 0 && index < static_cast<int32_t>(std::size(kSteamOverlayDialogs));
    if (friends != nullptr && known) friends->ActivateGameOverlay(kSteamOverlayDialogs[index]);
    Builtin_ReturnReal(result, friends != nullptr && known ? 1 : 0);
    return true;
}

bool SteamOverlay_ActivateBrowser(RValue* result, const RValue* args) {
    StoreFriends* friends = SteamFriends_Friends();
    if (friends == nullptr) return false;
    friends->ActivateGameOverlayToWebPage(QKGetString(args, 0));
    Builtin_ReturnReal(result, 1);
    return true;
}

bool SteamOverlay_ActivateStore(RValue* result, const RValue* args) {
    StoreFriends* friends = SteamFriends_Friends();
    if (friends == nullptr) return false;
    friends->ActivateGameOverlayToStore(static_cast<uint32_t>(QKGetInt32(args, 0)), 0);
    Builtin_ReturnReal(result, 1);
    return true;
}

bool SteamOverlay_ActivateUser(RValue* result, const RValue* args) {
    StoreFriends* friends = SteamFriends_Friends();
    if (friends == nullptr) return false;
    friends->ActivateGameOverlayToUser(QKGetString(args, 0),
                                       static_cast<uint64_t>(QKGetInt64(args, 1)));
    Builtin_ReturnReal(result, 1);
    return true;
}

bool SteamScreenshot_IsRequested(RValue* result, const RValue*) {
    Builtin_ReturnReal(result, g_steamScreenshotRequested ? 1 : 0);
    g_steamScreenshotRequested = false;
    return true;
}

bool SteamScreenshot_Send(RValue* result, const RValue* args) {
    auto* screenshots = static_cast<StoreScreenshots*>(Steam_Interface(kSteamScreenshots));
    if (screenshots == nullptr) return false;
    const char* name = QKGetString(args, 0);
    const int32_t width = QKGetInt32(args, 1);
    const int32_t height = QKGetInt32(args, 2);
    const std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) {
        Console_Debug().Output("steam_send_screenshot: failed to find file %s\n", name);
        Builtin_ReturnReal(result, -1);
        return true;
    }
    Builtin_ReturnReal(result,
                       screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height));
    return true;
}

bool SteamApps_CurrentLanguage(RValue* result, const RValue*) {
    StoreApps* apps = SteamFriends_Apps();
    if (apps == nullptr) return false;
    SteamFriends_ReturnText(result, apps->GetCurrentGameLanguage());
    return true;
}

bool SteamApps_AvailableLanguages(RValue* result, const RValue*) {
    StoreApps* apps = SteamFriends_Apps();
    if (apps == nullptr) return false;
    SteamFriends_ReturnText(result, apps->GetAvailableGameLanguages());
    return true;
}

bool SteamFriends_UserPersonaName(RValue* result, const RValue* args) {
    StoreFriends* friends = SteamFriends_Friends();
    if (friends == nullptr) return false;
    const uint64_t userId = static_cast<uint64_t>(QKGetInt64(args, 0));
    // A name the platform still has to fetch gets an id and no event.
    if (friends->RequestUserInformation(userId, true)) {
        Builtin_ReturnReal(result, Async_TakeId());
        return true;
    }
    const char* name = friends->GetFriendPersonaName(userId);
    const int32_t id = Async_TakeId();
    const DSMapPair pairs[] = {
        {"id", static_cast<double>(id), nullptr},
        {"event_type", 0, "user_persona_name"},
        {"persona_name", 0, name != nullptr ? name : ""},
    };
    const int32_t map = DS_MapCreateFromPairs(3, pairs);
    DS_MapAddInt64ByBuiltin(map, "steamid", static_cast<int64_t>(userId));
    Async_PostMapEvent(map, kSteamWebEvent);
    Builtin_ReturnReal(result, id);
    return true;
}
