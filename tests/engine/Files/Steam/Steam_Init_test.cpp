#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Files/Steam/Steam_Init.h"
#include "engine/Files/Steam/Steam_ScriptedClient.h"
#include "layers/store/Store_Library.h"
#include "support/Test_Files.h"

namespace {

// A client library scripted by the test: which exports it lacks, whether it starts, and how
// many interfaces it gives before the first null.
struct ScriptedStoreScript {
    std::set<std::string> missingExports;
    bool initSafeResult = true;
    int32_t interfacesGiven = 20;
    std::vector<std::string> versionsAsked;
    std::vector<int32_t> usersAsked;
    int32_t runCallbacksCalls = 0;
    int32_t shutdownCalls = 0;
    StoreWarningHook warningHook = nullptr;
};

ScriptedStoreScript g_storeScript;
// The interfaces the client gives, each of the class that serves its version.
storetest::ScriptedStore g_storeInitInterfaces;

class ScriptedStoreClient : public StoreClient {
  public:
    void* GetInterface(int32_t user, int32_t pipe, const char* version) override {
        g_storeScript.versionsAsked.push_back(version);
        g_storeScript.usersAsked.push_back(user);
        const bool given = static_cast<int32_t>(g_storeScript.versionsAsked.size()) <=
                           g_storeScript.interfacesGiven;
        return given ? g_storeInitInterfaces.GetInterface(user, pipe, version) : nullptr;
    }
    void SetWarningMessageHook(StoreWarningHook hook) override { g_storeScript.warningHook = hook; }
};

ScriptedStoreClient g_scriptedStoreClient;

bool ScriptedStore_InitSafe() {
    return g_storeScript.initSafeResult;
}
StoreClient* ScriptedStore_Client() {
    return &g_scriptedStoreClient;
}
void ScriptedStore_RunCallbacks() {
    ++g_storeScript.runCallbacksCalls;
}
void ScriptedStore_Shutdown() {
    ++g_storeScript.shutdownCalls;
}
int32_t ScriptedStore_User() {
    return 7;
}
int32_t ScriptedStore_Pipe() {
    return 9;
}
void ScriptedStore_RegisterCallback(CCallbackBase*, int32_t) {}
void ScriptedStore_UnregisterCallback(CCallbackBase*) {}
void ScriptedStore_CallResult(CCallbackBase*, uint64_t) {}

class ScriptedStoreLibrary : public StoreLibrary {
  public:
    void* FindExport(const char* name, int32_t& errorNumber) override {
        if (g_storeScript.missingExports.count(name) != 0) {
            errorNumber = 127;
            return nullptr;
        }
        const std::string export_(name);
        if (export_ == "SteamAPI_Init" || export_ == "SteamAPI_InitSafe")
            return reinterpret_cast<void*>(ScriptedStore_InitSafe);
        if (export_ == "SteamClient") return reinterpret_cast<void*>(ScriptedStore_Client);
        if (export_ == "SteamAPI_RunCallbacks")
            return reinterpret_cast<void*>(ScriptedStore_RunCallbacks);
        if (export_ == "SteamAPI_Shutdown") return reinterpret_cast<void*>(ScriptedStore_Shutdown);
        if (export_ == "SteamAPI_GetHSteamUser") return reinterpret_cast<void*>(ScriptedStore_User);
        if (export_ == "SteamAPI_GetHSteamPipe") return reinterpret_cast<void*>(ScriptedStore_Pipe);
        if (export_ == "SteamAPI_RegisterCallback")
            return reinterpret_cast<void*>(ScriptedStore_RegisterCallback);
        if (export_ == "SteamAPI_UnregisterCallback")
            return reinterpret_cast<void*>(ScriptedStore_UnregisterCallback);
        return reinterpret_cast<void*>(ScriptedStore_CallResult);
    }
};

std::unique_ptr<StoreLibrary> ScriptedStore_Load(const char*, int32_t&) {
    return std::make_unique<ScriptedStoreLibrary>();
}

class SteamInitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Steam_ResetForTests();
        g_storeScript = ScriptedStoreScript{};
        char pattern[] = "/tmp/steam_init_XXXXXX";
        m_folder = mkdtemp(pattern);
    }
    void TearDown() override {
        StoreLib_SetLoader(nullptr);
        Steam_ResetForTests();
        std::filesystem::remove_all(m_folder);
    }

    std::string InitLog(int32_t appId) {
        testing::internal::CaptureStdout();
        Steam_InitFor(appId, m_folder);
        return testing::internal::GetCapturedStdout();
    }
    std::string AppIdFile() const { return m_folder + "/steam_appid.txt"; }

    std::string m_folder;
};

TEST_F(SteamInitTest, AppIdDecidesTheFileAndTheAbsentLibraryIsLoggedInOrder) {
    EXPECT_EQ(InitLog(0), "");
    EXPECT_FALSE(std::filesystem::exists(AppIdFile()));

    const std::string absent =
        "Steam_Init\n"
        "ERROR: Failed to load steam_api.dll error 2\n"
        "Failed LoadSteamLib() call: Error loading steam_api.dll\n"
        "SteamInit failed: Error loading steam_api.dll\n";
    EXPECT_EQ(InitLog(-480),
              "steamfile:" + AppIdFile() + "\nSteam being initialised with appId 480\n" + absent);
    EXPECT_FALSE(std::filesystem::exists(AppIdFile()));
    EXPECT_EQ(InitLog(480), "Steam already initialised\n");

    Steam_ResetForTests();
    std::ofstream(AppIdFile()) << "123456789";
    EXPECT_EQ(InitLog(480), "steamfile:" + AppIdFile() + "\n" + absent);
    EXPECT_EQ(Test_ReadFile(AppIdFile()), "480");
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_STREQ(Steam_LastError(), "Error loading steam_api.dll");

    testing::internal::CaptureStdout();
    Steam_Shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Not shutting down steam as it is not initialised\n");
}

TEST_F(SteamInitTest, AnUnwritableAppIdFileIsLoggedAndStartUpGoesOn) {
    const std::string missingFolder = m_folder + "/absent";
    testing::internal::CaptureStdout();
    Steam_InitFor(480, missingFolder);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to open " + missingFolder + "/steam_appid.txt\nSteam_Init\n"),
              std::string::npos)
        << log;
}

TEST_F(SteamInitTest, EveryMissingExportIsLoggedAndTheLoadFails) {
    StoreLib_SetLoader(ScriptedStore_Load);
    g_storeScript.missingExports = {"SteamAPI_Init", "SteamAPI_UnregisterCallResult"};
    EXPECT_EQ(InitLog(480),
              "steamfile:" + AppIdFile() +
                  "\nSteam_Init\n"
                  "ERROR: Failed to find function SteamAPI_Init error 127\n"
                  "ERROR: Failed to find function SteamAPI_UnregisterCallResult error 127\n"
                  "Failed LoadSteamLib() call: Failed to find steam api functions\n"
                  "SteamInit failed: Failed to find steam api functions\n");
    EXPECT_FALSE(Steam_IsInitialised());
}

TEST_F(SteamInitTest, AFailedInitSafeTurnsTheStoreOff) {
    StoreLib_SetLoader(ScriptedStore_Load);
    g_storeScript.initSafeResult = false;
    const std::string log = InitLog(480);
    EXPECT_NE(log.find("Steam - SteamAPI_InitSafe\nSteamAPI_InitSafe() failed\nSteam_Init\n"
                       "SteamInit failed: Steam must be running to play this game "
                       "(SteamAPI_InitSafe() failed)\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(Steam_IsInitialised());
}

TEST_F(SteamInitTest, AStartedClientGivesInterfacesUntilTheFirstNullAndShutsDownOnce) {
    StoreLib_SetLoader(ScriptedStore_Load);
    g_storeScript.interfacesGiven = 3;
    const std::string log = InitLog(480);
    EXPECT_NE(log.find("Steam - SteamAPI_InitSafe\n"
                       "Steam - SteamClient()->SetWarningMessageHook()\n"
                       "Steam - Steam_UserStats_Init()\n"
                       "Steam - Steam_RemoteStorage_Init()\n"
                       "Steam - Steam_Screenshots_Init()\n"
                       "Steam - Steam_Friends_Init()\n"
                       "Steam - Steam_UGC_Init()\n"
                       "Logged in steam user id -1\n"
                       "SteamUGC is NULL, stopping init\n"
                       "g_bSteamInitialised being set to trueSteam_Init\n"
                       "LoadSteamLib and _steamInit both ok\n"),
              std::string::npos)
        << log;
    ASSERT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(g_storeScript.versionsAsked,
              (std::vector<std::string>{"SteamUser018", "SteamFriends015", "SteamUtils007",
                                        "SteamMatchMaking009"}));
    EXPECT_EQ(g_storeScript.usersAsked, (std::vector<int32_t>{7, 7, 0, 7}));
    EXPECT_NE(Steam_Interface(kSteamUtils), nullptr);
    EXPECT_EQ(Steam_Interface(kSteamMatchmaking), nullptr);
    EXPECT_EQ(Steam_Interface(kSteamUgc), nullptr);

    // The warning text is written as it is, never used as a format.
    ASSERT_NE(g_storeScript.warningHook, nullptr);
    testing::internal::CaptureStdout();
    g_storeScript.warningHook(1, "100%s done\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%s done\n");

    Steam_Tick();
    EXPECT_EQ(g_storeScript.runCallbacksCalls, 1);
    EXPECT_EQ(InitLog(480), "Steam already initialised\n");

    testing::internal::CaptureStdout();
    Steam_Shutdown();
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "Steam_Shutdown1\nSteam_Shutdown2\nSteam_Shutdown3\nSteam_Shutdown4\nSteam_Shutdown5\n"
        "Steam_Shutdown6\nSteam_Shutdown7\nSteam_Shutdown8\nSteam_Shutdown9\n");
    EXPECT_EQ(g_storeScript.shutdownCalls, 1);
    EXPECT_FALSE(Steam_IsInitialised());
    Steam_Tick();
    EXPECT_EQ(g_storeScript.runCallbacksCalls, 1);
}

}  // namespace
