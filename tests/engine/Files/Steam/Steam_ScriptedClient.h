// A started store client library scripted by the tests: every interface the engine uses, the
// exports that register callbacks and call results, and a fixture that starts the store
// platform on it and reads the events it posts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Steam/Steam_Builtins.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "layers/store/Store_Interfaces.h"
#include "layers/store/Store_Library.h"

namespace storetest {

// One scripted leaderboard entry of a download.
struct ScriptedEntry {
    uint64_t user;
    int32_t score;
    int32_t rank;
    std::vector<int32_t> details;
};

class ScriptedStore : public StoreClient,
                      public StoreUser,
                      public StoreFriends,
                      public StoreUtils,
                      public StoreApps,
                      public StoreRemoteStorage,
                      public StoreScreenshots,
                      public StoreUserStats,
                      public StoreUGC {
  public:
    // StoreClient: each version text gets the interface that serves it.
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
        if (v == "STEAMUGC_INTERFACE_VERSION007") return static_cast<StoreUGC*>(this);
        return this;  // the interfaces the engine never calls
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
    const char* GetFriendPersonaName(uint64_t userId) override {
        const auto name = personaNames.find(userId);
        return name != personaNames.end() ? name->second.c_str() : "Bob";
    }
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
    uint64_t UGCDownloadToLocation(uint64_t content, const char* path, uint32_t) override {
        return Call("ugc download " + std::to_string(content) + " " + path);
    }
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
    uint64_t FindLeaderboard(const char* name) override {
        return Call(std::string("find ") + name);
    }
    uint64_t FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) override {
        return Call("create " + std::string(name) + " " + std::to_string(sort) + " " +
                    std::to_string(display));
    }
    const char* GetLeaderboardName(uint64_t leaderboard) override {
        return boardNames[leaderboard].c_str();
    }
    uint64_t DownloadLeaderboardEntries(uint64_t leaderboard, int32_t type, int32_t start,
                                        int32_t end) override {
        return Call("download " + boardNames[leaderboard] + " " + std::to_string(type) + " " +
                    std::to_string(start) + " " + std::to_string(end));
    }
    bool GetDownloadedLeaderboardEntry(uint64_t, int32_t index, LeaderboardEntry_t& entry,
                                       int32_t* details, int32_t detailsMax) override {
        const ScriptedEntry& scripted = entries.at(static_cast<size_t>(index));
        entry = LeaderboardEntry_t{scripted.user, scripted.rank, scripted.score,
                                   static_cast<int32_t>(scripted.details.size()), 0};
        const size_t copied = std::min(scripted.details.size(), static_cast<size_t>(detailsMax));
        std::copy_n(scripted.details.begin(), copied, details);
        return true;
    }
    uint64_t UploadLeaderboardScore(uint64_t leaderboard, int32_t method, int32_t score,
                                    const int32_t* details, int32_t count) override {
        uploadedDetails.assign(details, details + count);
        return Call("upload " + boardNames[leaderboard] + " " + std::to_string(method) + " " +
                    std::to_string(score) + " " + std::to_string(count));
    }

    // StoreUGC
    uint64_t CreateItem(uint32_t app, int32_t type) override {
        return Call("create item " + std::to_string(app) + " " + std::to_string(type));
    }
    uint64_t StartItemUpdate(uint32_t, uint64_t publishedFileId) override {
        return publishedFileId + 1000;
    }
    bool SetItemTitle(uint64_t, const char*) override { return true; }
    bool SetItemDescription(uint64_t, const char*) override { return true; }
    bool SetItemVisibility(uint64_t, int32_t) override { return true; }
    bool SetItemTags(uint64_t, const char* const* tags, int32_t count) override {
        std::string text = "tags";
        for (int32_t i = 0; i < count; ++i) text += std::string(" ") + tags[i];
        calls.push_back(text);
        return true;
    }
    bool SetItemContent(uint64_t, const char*) override { return true; }
    bool SetItemPreview(uint64_t, const char*) override { return true; }
    uint64_t SubmitItemUpdate(uint64_t, const char*) override { return Call("submit"); }
    int32_t GetItemUpdateProgress(uint64_t, uint64_t& processed, uint64_t& total) override {
        processed = 10;
        total = 40;
        return updateStatus;
    }
    uint64_t CreateQueryUserUGCRequest(uint32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t,
                                       uint32_t) override {
        return 0x100000001ull;
    }
    uint64_t CreateQueryAllUGCRequest(int32_t, int32_t, uint32_t, uint32_t consumer,
                                      uint32_t page) override {
        calls.push_back("query all " + std::to_string(consumer) + " " + std::to_string(page));
        return 0x200000002ull;
    }
    bool AddRequiredTag(uint64_t, const char*) override { return true; }
    bool AddExcludedTag(uint64_t, const char*) override { return true; }
    bool SetReturnLongDescription(uint64_t, bool) override { return true; }
    bool SetReturnTotalOnly(uint64_t, bool) override { return true; }
    bool SetAllowCachedResponse(uint64_t, uint32_t) override { return true; }
    bool SetCloudFileNameFilter(uint64_t, const char*) override { return true; }
    bool SetMatchAnyTag(uint64_t, bool) override { return true; }
    bool SetSearchText(uint64_t, const char*) override { return true; }
    bool SetRankedByTrendDays(uint64_t, uint32_t) override { return true; }
    uint64_t SendQueryUGCRequest(uint64_t query) override {
        return Call("send query " + std::to_string(query));
    }
    bool GetQueryUGCResult(uint64_t, uint32_t index, SteamUGCDetails_t& details) override {
        if (index >= queryResults.size()) return false;
        details = queryResults[index];
        return true;
    }
    bool ReleaseQueryUGCRequest(uint64_t query) override {
        calls.push_back("release " + std::to_string(query));
        return true;
    }
    uint64_t RequestUGCDetails(uint64_t, uint32_t) override { return Call("details"); }
    uint64_t SubscribeItem(uint64_t) override { return Call("subscribe"); }
    uint64_t UnsubscribeItem(uint64_t) override { return Call("unsubscribe"); }
    uint32_t GetNumSubscribedItems() override { return static_cast<uint32_t>(subscribed.size()); }
    uint32_t GetSubscribedItems(uint64_t* ids, uint32_t max) override {
        const uint32_t count = std::min(max, GetNumSubscribedItems());
        std::copy_n(subscribed.begin(), count, ids);
        return count;
    }
    uint32_t GetItemState(uint64_t id) override { return itemStates[id]; }
    bool GetItemInstallInfo(uint64_t id, uint64_t& size, char* folder, uint32_t folderSize,
                            uint32_t& timeStamp) override {
        const auto installed = itemFolders.find(id);
        if (installed == itemFolders.end()) return false;
        size = 4096;
        timeStamp = 1;
        std::snprintf(folder, folderSize, "%s", installed->second.c_str());
        return true;
    }
    bool GetItemDownloadInfo(uint64_t, uint64_t& downloaded, uint64_t& total) override {
        downloaded = 5;
        total = 9;
        return true;
    }

    // Records an asynchronous call and gives it the next call handle.
    uint64_t Call(const std::string& call) {
        calls.push_back(call);
        callHandles.push_back(nextCallHandle);
        return nextCallHandle++;
    }

    bool storeAccepts = false;
    bool loggedOn = true;
    uint64_t steamId = 0x0110000100000000ull | 0xFFFFFFFFull;
    int32_t readShortBy = 0;
    int32_t updateStatus = 3;
    std::map<std::string, std::string> files;
    std::vector<std::string> calls;
    std::vector<uint64_t> callHandles;  // one per recorded asynchronous call, in order
    uint64_t nextCallHandle = 100;
    std::map<int32_t, CCallbackBase*> callbacks;
    std::map<uint64_t, CCallbackBase*> callResults;
    std::map<uint64_t, std::string> boardNames;
    std::map<uint64_t, std::string> personaNames;
    std::vector<ScriptedEntry> entries;
    std::vector<int32_t> uploadedDetails;
    std::vector<SteamUGCDetails_t> queryResults;
    std::vector<uint64_t> subscribed;
    std::map<uint64_t, uint32_t> itemStates;
    std::map<uint64_t, std::string> itemFolders;
};

inline ScriptedStore*& CurrentStore() {
    static ScriptedStore* store = nullptr;
    return store;
}

inline bool ScriptedStore_True() {
    return true;
}
inline StoreClient* ScriptedStore_Client() {
    return CurrentStore();
}
inline void ScriptedStore_Nothing() {}
inline int32_t ScriptedStore_Handle() {
    return 1;
}
inline void ScriptedStore_Register(CCallbackBase* callback, int32_t id) {
    CurrentStore()->callbacks[id] = callback;
}
inline void ScriptedStore_Unregister(CCallbackBase* callback) {
    std::erase_if(CurrentStore()->callbacks,
                  [&](const auto& entry) { return entry.second == callback; });
}
inline void ScriptedStore_RegisterResult(CCallbackBase* callback, uint64_t handle) {
    CurrentStore()->callResults[handle] = callback;
}
inline void ScriptedStore_UnregisterResult(CCallbackBase*, uint64_t handle) {
    CurrentStore()->callResults.erase(handle);
}

class ScriptedStoreLibrary : public StoreLibrary {
  public:
    void* FindExport(const char* name, int32_t&) override {
        const std::string n(name);
        if (n == "SteamAPI_Init" || n == "SteamAPI_InitSafe")
            return reinterpret_cast<void*>(ScriptedStore_True);
        if (n == "SteamClient") return reinterpret_cast<void*>(ScriptedStore_Client);
        if (n == "SteamAPI_RunCallbacks" || n == "SteamAPI_Shutdown")
            return reinterpret_cast<void*>(ScriptedStore_Nothing);
        if (n == "SteamAPI_GetHSteamUser" || n == "SteamAPI_GetHSteamPipe")
            return reinterpret_cast<void*>(ScriptedStore_Handle);
        if (n == "SteamAPI_RegisterCallback")
            return reinterpret_cast<void*>(ScriptedStore_Register);
        if (n == "SteamAPI_UnregisterCallback")
            return reinterpret_cast<void*>(ScriptedStore_Unregister);
        if (n == "SteamAPI_RegisterCallResult")
            return reinterpret_cast<void*>(ScriptedStore_RegisterResult);
        return reinterpret_cast<void*>(ScriptedStore_UnregisterResult);
    }
};

inline std::unique_ptr<StoreLibrary> ScriptedStore_Load(const char*, int32_t&) {
    return std::make_unique<ScriptedStoreLibrary>();
}

// The store platform started on the scripted client, with its builtins registered.
class StoreTest : public BuiltinTest {
  protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        CurrentStore() = &m_client;
        Steam_ResetForTests();
        StoreLib_SetLoader(ScriptedStore_Load);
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
        CurrentStore() = nullptr;
        BuiltinTest::TearDown();
    }

    // Runs a persistent callback the way the library does from inside its pump.
    template <typename Data>
    void Fire(int32_t callbackId, Data data) {
        ASSERT_EQ(m_client.callbacks.count(callbackId), 1u) << callbackId;
        m_client.callbacks[callbackId]->Run(&data);
    }

    // Delivers the result of the asynchronous call with that handle, then ends the pump.
    template <typename Data>
    void FireResult(uint64_t callHandle, Data data, bool ioFailure = false) {
        ASSERT_EQ(m_client.callResults.count(callHandle), 1u) << callHandle;
        m_client.callResults[callHandle]->Run(&data, ioFailure, callHandle);
        Steam_Tick();
    }

    std::string Logged(const std::function<void()>& action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    // Every finished request's event map, as the next walk of the request list would deliver
    // it; the records stay in the list.
    void ForEachReadyEvent(const std::function<void(int32_t event, int32_t map)>& visit) {
        std::vector<HTTP_REQ_CONTEXT*> ready;
        Async_Lock();
        for (HTTP_REQ_CONTEXT* request = Async_ListHead(); request != nullptr;
             request = request->m_next)
            if (request->m_state == ASYNC_STATE_COMPLETE && request->m_process != nullptr)
                ready.push_back(request);
        Async_Unlock();
        for (HTTP_REQ_CONTEXT* request : ready) {
            int32_t map = -1;
            const int32_t event = request->m_process(request, request->m_userData, &map);
            visit(event, map);
            // A posted map belongs to its record; a map built from the request is new.
            if (request->m_userData == nullptr) DS_MapDestroyById(map);
        }
    }

    ScriptedStore m_client;
    TempFolder m_folder;
};

}  // namespace storetest
