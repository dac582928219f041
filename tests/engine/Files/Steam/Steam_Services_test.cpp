#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Files/Steam/Steam_Builtins.h"
#include "Files/Steam/Steam_Init.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "layers/store/Store_Interfaces.h"
#include "layers/store/Store_Library.h"
#include "support/Test_AsyncMaps.h"

namespace {

// A started client library with every interface the services use, scripted by the test.
class ScriptedStoreServices : public StoreClient,
                              public StoreUser,
                              public StoreFriends,
                              public StoreUtils,
                              public StoreApps,
                              public StoreRemoteStorage,
                              public StoreScreenshots,
                              public StoreUserStats {
  public:
    // StoreClient
    void* GetInterface(int32_t, int32_t, const char* version) override {
        const std::string v(version);
        if (v == "SteamUser018") return static_cast<StoreUser*>(this);
        if (v == "SteamFriends015") return static_cast<StoreFriends*>(this);
        if (v == "SteamUtils007") return static_cast<StoreUtils*>(this);
        if (v == "STEAMAPPS_INTERFACE_VERSION007") return static_cast<StoreApps*>(this);
        if (v == "STEAMREMOTESTORAGE_INTERFACE_VERSION013")
            return static_cast<StoreRemoteStorage*>(this);
        if (v == "STEAMSCREENSHOTS_INTERFACE_VERSION002")
            return static_cast<StoreScreenshots*>(this);
        if (v == "STEAMUSERSTATS_INTERFACE_VERSION011") return static_cast<StoreUserStats*>(this);
        return this;  // the interfaces the services do not use
    }
    void SetWarningMessageHook(StoreWarningHook) override {}
    // StoreUser
    bool BLoggedOn() override { return loggedOn; }
    uint64_t GetSteamID() override { return steamId; }
    // StoreFriends
    const char* GetPersonaName() override { return "Ada"; }
    void ActivateGameOverlay(const char* dialog) override {
        calls.push_back(std::string("overlay ") + dialog);
    }
    void ActivateGameOverlayToWebPage(const char*) override {}
    void ActivateGameOverlayToStore(uint32_t, int32_t) override {}
    void ActivateGameOverlayToUser(const char*, uint64_t) override {}
    bool RequestUserInformation(uint64_t userId, bool) override { return userId != 5; }
    const char* GetFriendPersonaName(uint64_t) override { return "Bob"; }
    // StoreUtils
    uint32_t GetAppID() override { return 480; }
    bool IsOverlayEnabled() override { return true; }
    // StoreApps
    const char* GetCurrentGameLanguage() override { return "english"; }
    const char* GetAvailableGameLanguages() override { return "english,german"; }
    // StoreRemoteStorage
    bool FileWrite(const char* name, const void* data, int32_t length) override {
        calls.push_back("write " + std::string(name) + " " + std::to_string(length));
        files[name] = std::string(static_cast<const char*>(data), static_cast<size_t>(length));
        return true;
    }
    int32_t FileRead(const char* name, void* data, int32_t capacity) override {
        const std::string& bytes = files[name];
        const int32_t count =
            std::min<int32_t>(capacity, static_cast<int32_t>(bytes.size()) - readShortBy);
        std::memcpy(data, bytes.data(), static_cast<size_t>(count));
        return count;
    }
    bool FileForget(const char* name) override {
        calls.push_back(std::string("forget ") + name);
        return true;
    }
    bool FileDelete(const char* name) override { return files.erase(name) != 0; }
    uint64_t FileShare(const char*) override { return 0; }
    bool SetSyncPlatforms(const char* name, int32_t platforms) override {
        calls.push_back("sync " + std::string(name) + " " + std::to_string(platforms));
        return true;
    }
    bool FileExists(const char* name) override { return files.count(name) != 0; }
    bool FilePersisted(const char* name) override { return FileExists(name); }
    int32_t GetFileSize(const char* name) override {
        return FileExists(name) ? static_cast<int32_t>(files[name].size()) : 0;
    }
    bool GetQuota(int32_t& total, int32_t& available) override {
        total = 1000;
        available = 250;
        return true;
    }
    bool IsCloudEnabledForAccount() override { return true; }
    bool IsCloudEnabledForApp() override { return false; }
    // StoreScreenshots
    uint32_t AddScreenshotToLibrary(const char*, const char*, int32_t, int32_t) override {
        return 77;
    }
    void HookScreenshots(bool) override {}

    // StoreUserStats
    bool RequestCurrentStats() override { return true; }
    bool SetAchievement(const char* name) override {
        calls.push_back(std::string("achieve ") + name);
        return true;
    }
    bool ClearAchievement(const char*) override { return true; }
    bool GetAchievement(const char*, bool& achieved) override {
        achieved = true;
        return true;
    }
    bool SetStat(const char*, int32_t) override { return true; }
    bool SetStat(const char*, float) override { return true; }
    bool UpdateAvgRateStat(const char*, float, double) override { return true; }
    bool GetStat(const char*, int32_t& value) override {
        value = 12;
        return true;
    }
    bool GetStat(const char*, float& value) override {
        value = 2.5f;
        return true;
    }
    bool ResetAllStats(bool) override { return true; }
    bool StoreStats() override {
        calls.push_back("store");
        return storeAccepts;
    }

    bool storeAccepts = false;
    bool loggedOn = true;
    uint64_t steamId = 0x0110000100000000ull | 0xFFFFFFFFull;
    int32_t readShortBy = 0;
    std::map<std::string, std::string> files;
    std::vector<std::string> calls;
    std::map<int32_t, CCallbackBase*> callbacks;
};

ScriptedStoreServices* g_storeServices = nullptr;

bool StoreServices_True() {
    return true;
}
StoreClient* StoreServices_Client() {
    return g_storeServices;
}
void StoreServices_Nothing() {}
int32_t StoreServices_Handle() {
    return 1;
}
void StoreServices_Register(CCallbackBase* callback, int32_t id) {
    g_storeServices->callbacks[id] = callback;
}
void StoreServices_Unregister(CCallbackBase* callback) {
    std::erase_if(g_storeServices->callbacks,
                  [&](const auto& entry) { return entry.second == callback; });
}
void StoreServices_CallResult(CCallbackBase*, uint64_t) {}

class ScriptedStoreServicesLibrary : public StoreLibrary {
  public:
    void* FindExport(const char* name, int32_t&) override {
        const std::string n(name);
        if (n == "SteamAPI_Init" || n == "SteamAPI_InitSafe")
            return reinterpret_cast<void*>(StoreServices_True);
        if (n == "SteamClient") return reinterpret_cast<void*>(StoreServices_Client);
        if (n == "SteamAPI_RunCallbacks" || n == "SteamAPI_Shutdown")
            return reinterpret_cast<void*>(StoreServices_Nothing);
        if (n == "SteamAPI_GetHSteamUser" || n == "SteamAPI_GetHSteamPipe")
            return reinterpret_cast<void*>(StoreServices_Handle);
        if (n == "SteamAPI_RegisterCallback")
            return reinterpret_cast<void*>(StoreServices_Register);
        if (n == "SteamAPI_UnregisterCallback")
            return reinterpret_cast<void*>(StoreServices_Unregister);
        return reinterpret_cast<void*>(StoreServices_CallResult);
    }
};

std::unique_ptr<StoreLibrary> StoreServices_Load(const char*, int32_t&) {
    return std::make_unique<ScriptedStoreServicesLibrary>();
}

class SteamServicesTest : public BuiltinTest {
  protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        g_storeServices = &m_client;
        Steam_ResetForTests();
        StoreLib_SetLoader(StoreServices_Load);
        testing::internal::CaptureStdout();
        Steam_InitFor(480, m_folder.Path());
        Steam_RegisterBuiltins();  // the header's app id is 0: registers without a second start-up
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(Steam_IsInitialised());
    }
    void TearDown() override {
        Async_FreeAll();
        Steam_ResetForTests();
        StoreLib_SetLoader(nullptr);
        BuiltinTest::TearDown();
    }

    // Runs a persistent callback the way the library does from inside its pump.
    template <typename Data>
    void Fire(int32_t callbackId, Data data) {
        ASSERT_EQ(m_client.callbacks.count(callbackId), 1u) << callbackId;
        m_client.callbacks[callbackId]->Run(&data);
    }

    std::string Logged(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    ScriptedStoreServices m_client;
    TempFolder m_folder;
};

TEST_F(SteamServicesTest, CloudFileReadsEndAtTheFirstZeroAndRefuseShortOrMissingFiles) {
    m_client.files["save"] = std::string("abc\0def", 7);
    m_client.files["empty"] = "";
    EXPECT_EQ(Text("steam_file_read", {"save"}), "abc");
    EXPECT_EQ(Logged([&] { EXPECT_EQ(Text("steam_file_read", {"missing"}), ""); }),
              "File read failed: file does not exist\n");
    EXPECT_EQ(Logged([&] { EXPECT_EQ(Text("steam_file_read", {"empty"}), ""); }), "");
    m_client.readShortBy = 1;
    EXPECT_EQ(Text("steam_file_read", {"save"}), "");
}

TEST_F(SteamServicesTest, CloudFileWritesClampTheLengthToTheText) {
    const struct {
        double length;
        const char* stored;
    } cases[] = {{3, "hel"}, {1000, "hello"}, {-5, ""}};
    for (const auto& c : cases) {
        m_client.calls.clear();
        EXPECT_EQ(Real("steam_file_write", {"f", "hello", c.length}), 1.0);
        EXPECT_EQ(m_client.files["f"], c.stored) << c.length;
        EXPECT_EQ(
            m_client.calls,
            (std::vector<std::string>{
                "forget f", "write f " + std::to_string(std::strlen(c.stored)), "sync f -1"}));
    }
    EXPECT_EQ(Real("steam_get_quota_total", {}), 1000.0);
    EXPECT_EQ(Real("steam_get_quota_free", {}), 250.0);
    EXPECT_EQ(Real("steam_is_cloud_enabled_for_app", {}), 0.0);
}

TEST_F(SteamServicesTest, OverlayTableAndScreenshotAndOverlayFlags) {
    const struct {
        double index;
        double result;
        const char* opened;  // null: nothing opened
    } cases[] = {{0, 1, "overlay Friends"},
                 {5, 1, "overlay Achievements"},
                 {6, 0, nullptr},
                 {-1, 0, nullptr}};
    for (const auto& c : cases) {
        m_client.calls.clear();
        EXPECT_EQ(Real("steam_activate_overlay", {c.index}), c.result) << c.index;
        const std::vector<std::string> opened =
            c.opened != nullptr ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(m_client.calls, opened) << c.index;
    }

    Fire(2302, ScreenshotRequested_t{});
    Fire(2302, ScreenshotRequested_t{});
    EXPECT_EQ(Real("steam_is_screenshot_requested", {}), 1.0);
    EXPECT_EQ(Real("steam_is_screenshot_requested", {}), 0.0);

    EXPECT_EQ(Logged([&] { Fire(331, GameOverlayActivated_t{1}); }), "Steam overlay now active\n");
    EXPECT_EQ(Real("steam_is_overlay_activated", {}), 1.0);
    EXPECT_EQ(Logged([&] { Fire(331, GameOverlayActivated_t{0}); }),
              "Steam overlay now inactive\n");
    EXPECT_EQ(Real("steam_is_overlay_activated", {}), 0.0);
}

TEST_F(SteamServicesTest, IdentityAndLanguages) {
    EXPECT_EQ(Real("steam_get_user_account_id", {}), 4294967295.0);
    const RValue& id = Call("steam_get_user_steam_id", {});
    ASSERT_EQ(RValue_KindOf(&id), KIND_INT64);
    EXPECT_EQ(static_cast<uint64_t>(id.i64), m_client.steamId);
    EXPECT_EQ(Text("steam_get_persona_name", {}), "Ada");
    EXPECT_EQ(Real("steam_get_app_id", {}), 480.0);
    EXPECT_EQ(Text("steam_current_game_language", {}), "english");
    EXPECT_EQ(Text("steam_current_game_language", {"ignored"}), "english");
    EXPECT_EQ(Real("steam_send_screenshot", {"nowhere.png", 4, 4}), -1.0);
}

TEST_F(SteamServicesTest, StatisticsWaitForTheirDeliveryAndAPendingStoreIsRetriedEachFrame) {
    EXPECT_EQ(Real("steam_set_achievement", {"WIN"}), 0.0);
    EXPECT_EQ(Real("steam_get_stat_int", {"runs"}), 0.0);
    EXPECT_EQ(Real("steam_stats_ready", {}), 0.0);
    // Another game's statistics (high word set) are not this game's.
    EXPECT_EQ(Logged([&] { Fire(1101, UserStatsReceived_t{(1ull << 32) | 480u, 1}); }), "");
    EXPECT_EQ(Real("steam_stats_ready", {}), 0.0);
    EXPECT_EQ(Logged([&] {
                  Fire(1101, UserStatsReceived_t{480u, 1});
              }),
              "Received stats and achievements from Steam\n");
    EXPECT_EQ(Real("steam_stats_ready", {}), 1.0);
    EXPECT_EQ(Real("steam_get_stat_int", {"runs"}), 12.0);
    EXPECT_EQ(Real("steam_get_stat_avg_rate", {"rate"}), 2.5);

    EXPECT_EQ(m_client.calls, std::vector<std::string>{});  // nothing reached the platform before
    EXPECT_EQ(Real("steam_set_achievement", {"WIN"}), 1.0);
    EXPECT_EQ(Logged([] { Steam_Tick(); }), "StoreStats called\n");
    EXPECT_EQ(Logged([] { Steam_Tick(); }), "StoreStats called\n");
    m_client.storeAccepts = true;
    Steam_Tick();
    EXPECT_EQ(Logged([] { Steam_Tick(); }), "");
    EXPECT_EQ(m_client.calls, (std::vector<std::string>{"achieve WIN", "store", "store", "store"}));
    EXPECT_EQ(Logged([&] {
                  Fire(1102, UserStatsStored_t{480u, 8});
              }),
              "StoreStats - some failed to validate\n");
}

TEST_F(SteamServicesTest, APersonaNameRequestPostsItsMapOnlyWhenTheNameIsKnown) {
    const double fetching = Real("steam_get_user_persona_name", {7});
    const double known = Real("steam_get_user_persona_name", {5});
    EXPECT_EQ(known, fetching + 1);
    EXPECT_GT(Async_PeekNextId(), known);
    std::vector<std::string> posted;
    for (int32_t map = 0; map < 64; ++map) {
        if (asynctest::MapText(map, "event_type") != "user_persona_name") continue;
        const RValue* steamId = asynctest::MapEntry(map, "steamid");
        ASSERT_NE(steamId, nullptr);
        EXPECT_EQ(RValue_KindOf(steamId), KIND_INT64);
        posted.push_back(std::to_string(int(asynctest::MapReal(map, "id"))) + " " +
                         asynctest::MapText(map, "persona_name") + " " +
                         std::to_string(steamId->i64));
    }
    EXPECT_EQ(posted, std::vector<std::string>{std::to_string(int(known)) + " Bob 5"});
}

}  // namespace
