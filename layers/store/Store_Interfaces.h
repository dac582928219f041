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
    // Downloads a workshop content file to a local path; the call handle of the request.
    virtual uint64_t UGCDownloadToLocation(uint64_t contentHandle, const char* path,
                                           uint32_t priority) = 0;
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

// One downloaded leaderboard entry.
struct LeaderboardEntry_t {
    uint64_t steamIdUser;
    int32_t globalRank;
    int32_t score;
    int32_t details;  // the number of detail words the entry holds
    uint64_t ugcHandle;
};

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

    // Leaderboards. The asynchronous ones return a call handle (0: no request was made).
    virtual uint64_t FindLeaderboard(const char* name) = 0;
    virtual uint64_t FindOrCreateLeaderboard(const char* name, int32_t sortMethod,
                                             int32_t displayType) = 0;
    virtual const char* GetLeaderboardName(uint64_t leaderboard) = 0;
    virtual uint64_t DownloadLeaderboardEntries(uint64_t leaderboard, int32_t requestType,
                                                int32_t rangeStart, int32_t rangeEnd) = 0;
    virtual bool GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index,
                                               LeaderboardEntry_t& entry, int32_t* details,
                                               int32_t detailsMax) = 0;
    virtual uint64_t UploadLeaderboardScore(uint64_t leaderboard, int32_t method, int32_t score,
                                            const int32_t* details, int32_t detailsCount) = 0;
};

struct LeaderboardFindResult_t {
    uint64_t leaderboard;
    uint8_t leaderboardFound;
};
struct LeaderboardScoresDownloaded_t {
    uint64_t leaderboard;
    uint64_t entries;  // the handle GetDownloadedLeaderboardEntry reads
    int32_t entryCount;
};
struct LeaderboardScoreUploaded_t {
    uint8_t success;
    uint64_t leaderboard;
    int32_t score;
    uint8_t scoreChanged;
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

// The details of one workshop item. Texts are terminated within their fields when the client
// is well behaved; the engine reads them bounded by the field all the same.
struct SteamUGCDetails_t {
    uint64_t publishedFileId;
    int32_t result;
    int32_t fileType;
    uint32_t creatorAppId;
    uint32_t consumerAppId;
    char title[129];
    char description[8000];
    uint64_t steamIdOwner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    bool banned;
    bool acceptedForUse;
    bool tagsTruncated;
    char tags[1025];
    uint64_t file;
    uint64_t previewFile;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};

// Workshop items. The asynchronous methods return a call handle (0: no request was made);
// enumerations pass through with the platform's own numbering.
class StoreUGC {
  public:
    virtual ~StoreUGC() = default;
    virtual uint64_t CreateItem(uint32_t consumerAppId, int32_t fileType) = 0;
    virtual uint64_t StartItemUpdate(uint32_t consumerAppId, uint64_t publishedFileId) = 0;
    virtual bool SetItemTitle(uint64_t update, const char* title) = 0;
    virtual bool SetItemDescription(uint64_t update, const char* description) = 0;
    virtual bool SetItemVisibility(uint64_t update, int32_t visibility) = 0;
    virtual bool SetItemTags(uint64_t update, const char* const* tags, int32_t count) = 0;
    virtual bool SetItemContent(uint64_t update, const char* folder) = 0;
    virtual bool SetItemPreview(uint64_t update, const char* file) = 0;
    virtual uint64_t SubmitItemUpdate(uint64_t update, const char* changeNote) = 0;
    virtual int32_t GetItemUpdateProgress(uint64_t update, uint64_t& bytesProcessed,
                                          uint64_t& bytesTotal) = 0;

    virtual uint64_t CreateQueryUserUGCRequest(uint32_t accountId, int32_t listType,
                                               int32_t matchType, int32_t sortOrder,
                                               uint32_t creatorAppId, uint32_t consumerAppId,
                                               uint32_t page) = 0;
    virtual uint64_t CreateQueryAllUGCRequest(int32_t queryType, int32_t matchType,
                                              uint32_t creatorAppId, uint32_t consumerAppId,
                                              uint32_t page) = 0;
    virtual bool AddRequiredTag(uint64_t query, const char* tag) = 0;
    virtual bool AddExcludedTag(uint64_t query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(uint64_t query, bool flag) = 0;
    virtual bool SetReturnTotalOnly(uint64_t query, bool flag) = 0;
    virtual bool SetAllowCachedResponse(uint64_t query, uint32_t maxAgeSeconds) = 0;
    virtual bool SetCloudFileNameFilter(uint64_t query, const char* fileName) = 0;
    virtual bool SetMatchAnyTag(uint64_t query, bool flag) = 0;
    virtual bool SetSearchText(uint64_t query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(uint64_t query, uint32_t days) = 0;
    virtual uint64_t SendQueryUGCRequest(uint64_t query) = 0;
    virtual bool GetQueryUGCResult(uint64_t query, uint32_t index, SteamUGCDetails_t& details) = 0;
    virtual bool ReleaseQueryUGCRequest(uint64_t query) = 0;
    virtual uint64_t RequestUGCDetails(uint64_t publishedFileId, uint32_t maxAgeSeconds) = 0;

    virtual uint64_t SubscribeItem(uint64_t publishedFileId) = 0;
    virtual uint64_t UnsubscribeItem(uint64_t publishedFileId) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    virtual uint32_t GetSubscribedItems(uint64_t* publishedFileIds, uint32_t maxEntries) = 0;
    virtual uint32_t GetItemState(uint64_t publishedFileId) = 0;
    virtual bool GetItemInstallInfo(uint64_t publishedFileId, uint64_t& sizeOnDisk, char* folder,
                                    uint32_t folderSize, uint32_t& timeStamp) = 0;
    virtual bool GetItemDownloadInfo(uint64_t publishedFileId, uint64_t& bytesDownloaded,
                                     uint64_t& bytesTotal) = 0;
};

// Workshop notifications and call results.
struct RemoteStoragePublishedFileSubscribed_t {
    uint64_t publishedFileId;
    uint32_t appId;
};
struct RemoteStoragePublishedFileUnsubscribed_t {
    uint64_t publishedFileId;
    uint32_t appId;
};
struct ItemInstalled_t {
    uint32_t appId;
    uint64_t publishedFileId;
};
struct SteamUGCQueryCompleted_t {
    uint64_t handle;
    int32_t result;
    uint32_t numResultsReturned;
    uint32_t totalMatchingResults;
    bool cachedData;
};
struct SteamUGCRequestUGCDetailsResult_t {
    SteamUGCDetails_t details;
    bool cachedData;
};
struct CreateItemResult_t {
    int32_t result;
    uint64_t publishedFileId;
    bool userNeedsToAcceptWorkshopLegalAgreement;
};
struct SubmitItemUpdateResult_t {
    int32_t result;
    bool userNeedsToAcceptWorkshopLegalAgreement;
};
struct RemoteStorageSubscribePublishedFileResult_t {
    int32_t result;
    uint64_t publishedFileId;
};
struct RemoteStorageUnsubscribePublishedFileResult_t {
    int32_t result;
    uint64_t publishedFileId;
};
struct RemoteStorageDownloadUGCResult_t {
    int32_t result;
    uint64_t file;
    char fileName[260];
};
