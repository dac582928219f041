// The interfaces of the store platform's client library the engine calls, by the methods it
// uses. StoreClient::GetInterface returns, for each version text, a pointer to the class
// below that serves it (or null).
#pragma once

#include <cstdint>

class StoreUser {
  public:
    virtual ~StoreUser() = default;
    virtual bool BLoggedOn() = 0;
    virtual uint64_t GetSteamID() = 0;
};

class StoreFriends {
  public:
    virtual ~StoreFriends() = default;
    virtual const char* GetPersonaName() = 0;
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* address) = 0;
    virtual void ActivateGameOverlayToStore(uint32_t appId, int32_t flag) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, uint64_t userId) = 0;
    // True when the name must be fetched first (it is not known yet).
    virtual bool RequestUserInformation(uint64_t userId, bool nameOnly) = 0;
    virtual const char* GetFriendPersonaName(uint64_t userId) = 0;
};

class StoreUtils {
  public:
    virtual ~StoreUtils() = default;
    virtual uint32_t GetAppID() = 0;
    virtual bool IsOverlayEnabled() = 0;
};

class StoreApps {
  public:
    virtual ~StoreApps() = default;
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;
};

class StoreRemoteStorage {
  public:
    virtual ~StoreRemoteStorage() = default;
    virtual bool FileWrite(const char* name, const void* data, int32_t length) = 0;
    virtual int32_t FileRead(const char* name, void* data, int32_t capacity) = 0;
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    // The call handle of the share request (0: none was issued).
    virtual uint64_t FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, int32_t platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(int32_t& totalBytes, int32_t& availableBytes) = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
};

class StoreScreenshots {
  public:
    virtual ~StoreScreenshots() = default;
    virtual uint32_t AddScreenshotToLibrary(const char* path, const char* thumbnail, int32_t width,
                                            int32_t height) = 0;
    virtual void HookScreenshots(bool hook) = 0;
};

// Callback data the engine reads.
struct GameOverlayActivated_t {
    uint8_t active;
};
struct ScreenshotRequested_t {};

class StoreUserStats {
  public:
    virtual ~StoreUserStats() = default;
    virtual bool RequestCurrentStats() = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    virtual bool GetAchievement(const char* name, bool& achieved) = 0;
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float countThisSession,
                                   double sessionLength) = 0;
    virtual bool GetStat(const char* name, int32_t& value) = 0;
    virtual bool GetStat(const char* name, float& value) = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual bool StoreStats() = 0;
};

// The statistics callbacks carry the 64-bit game id they are for.
struct UserStatsReceived_t {
    uint64_t gameId;
    int32_t result;
};
struct UserStatsStored_t {
    uint64_t gameId;
    int32_t result;
};
struct UserAchievementStored_t {
    uint64_t gameId;
};
