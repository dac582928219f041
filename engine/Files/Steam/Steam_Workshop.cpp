// Workshop items of the store platform: creating and updating items, queries, item details,
// subscriptions, install and download state, and content downloads. Asynchronous results and
// the platform's notifications reach game code as posted maps; the folders of installed items
// join the read whitelist so that game code may read files there.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam_Callbacks.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "layers/store/Store_Interfaces.h"

namespace {

constexpr int32_t kWorkshopWebEvent = 69;  // ev_web_steam
constexpr int32_t kWorkshopSubscribedId = 1321;
constexpr int32_t kWorkshopUnsubscribedId = 1322;
constexpr int32_t kWorkshopInstalledId = 3405;
constexpr int32_t kWorkshopResultOk = 1;
// Item state bits.
constexpr uint32_t kWorkshopStateLegacy = 2;
constexpr uint32_t kWorkshopStateInstalled = 4;
constexpr uint32_t kWorkshopStateNeedsUpdate = 8;
constexpr uint32_t kWorkshopStateDownloading = 16;
constexpr uint32_t kWorkshopStateDownloadPending = 32;
constexpr size_t kWorkshopDownloadNameMax = 1023;

StoreUGC* SteamUGC_Interface() {
    return static_cast<StoreUGC*>(Steam_Interface(kSteamUgc));
}

uint32_t SteamUGC_AppId() {
    auto* utils = static_cast<StoreUtils*>(Steam_Interface(kSteamUtils));
    return utils != nullptr ? utils->GetAppID() : 0;
}

// A text field of the client's records, bounded by the field even without a terminator.
template <size_t N>
std::string SteamUGC_Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The low 32 bits of a 64-bit id as the signed number the log lines show.
long SteamUGC_Low32(uint64_t id) {
    return static_cast<int32_t>(static_cast<uint32_t>(id));
}

double SteamUGC_Flag(bool flag) {
    return flag ? 1.0 : 0.0;
}

void SteamUGC_AddFlag(int32_t map, const char* key, bool flag) {
    DS_MapAddRealByBuiltin(map, key, SteamUGC_Flag(flag));
}

// Adds the folder of an installed item to the read whitelist (a legacy item's folder is its
// directory part) unless a folder entry already covers it.
void SteamUGC_WhitelistFolder(std::string folder, uint32_t state) {
    if ((state & kWorkshopStateLegacy) != 0) {
        size_t cut = folder.size();
        while (cut > 0 && !Path_IsSeparator(folder[cut - 1])) --cut;
        folder.resize(cut > 0 ? cut - 1 : 0);
    }
    if (folder.empty() || FileWhitelist_HasFolderOf(FileWhitelistSide::Read, folder.c_str()))
        return;
    Console_Debug().Output("Adding Workshop Item to whitelist: %s\n", folder.c_str());
    FileWhitelist_Add(FileWhitelistSide::Read, folder.c_str(), true);
}

void SteamUGC_WhitelistItem(StoreUGC* ugc, uint64_t publishedFileId) {
    const uint32_t state = ugc->GetItemState(publishedFileId);
    uint64_t size = 0;
    uint32_t timeStamp = 0;
    char folder[1024] = {};
    if (!ugc->GetItemInstallInfo(publishedFileId, size, folder, sizeof(folder), timeStamp)) return;
    SteamUGC_WhitelistFolder(SteamUGC_Text(folder), state);
}

void SteamUGC_PostNotification(const char* eventType, uint64_t publishedFileId) {
    const DSMapPair pairs[] = {{"event_type", 0, eventType}};
    const int32_t map = DS_MapCreateFromPairs(1, pairs);
    DS_MapAddInt64ByBuiltin(map, "published_file_id", static_cast<int64_t>(publishedFileId));
    Async_PostMapEvent(map, kWorkshopWebEvent);
}

// The persistent workshop notifications, each only for the running app.
class CUGCCallbacks {
  public:
    CCallback<RemoteStoragePublishedFileSubscribed_t> subscribed{
        kWorkshopSubscribedId, [](const RemoteStoragePublishedFileSubscribed_t& data) {
            if (data.appId != SteamUGC_AppId()) return;
            Console_Debug().Output("Steam UGC - an item was subscribed (%ld)\n",
                                   SteamUGC_Low32(data.publishedFileId));
            SteamUGC_PostNotification("ugc_item_subscribed", data.publishedFileId);
        }};
    CCallback<RemoteStoragePublishedFileUnsubscribed_t> unsubscribed{
        kWorkshopUnsubscribedId, [](const RemoteStoragePublishedFileUnsubscribed_t& data) {
            if (data.appId != SteamUGC_AppId()) return;
            Console_Debug().Output("Steam UGC - an item was unsubscribed (%ld)\n",
                                   SteamUGC_Low32(data.publishedFileId));
            SteamUGC_PostNotification("ugc_item_unsubscribed", data.publishedFileId);
        }};
    CCallback<ItemInstalled_t> installed{
        kWorkshopInstalledId, [](const ItemInstalled_t& data) {
            if (data.appId != SteamUGC_AppId()) return;
            Console_Debug().Output("SteamUGC - an item was installed (%x)\n",
                                   static_cast<uint32_t>(data.publishedFileId & 0xFFFFFFFFu));
            if (StoreUGC* ugc = SteamUGC_Interface())
                SteamUGC_WhitelistItem(ugc, data.publishedFileId);
            SteamUGC_PostNotification("ugc_item_installed", data.publishedFileId);
        }};
};

std::unique_ptr<CUGCCallbacks> g_steamUGCCallbacks;

// The item details keys, in their order.
void SteamUGC_AddDetails(int32_t map, const SteamUGCDetails_t& d) {
    DS_MapAddInt64ByBuiltin(map, "published_file_id", static_cast<int64_t>(d.publishedFileId));
    DS_MapAddIntByBuiltin(map, "result", d.result);
    DS_MapAddIntByBuiltin(map, "file_type", d.fileType);
    DS_MapAddRealByBuiltin(map, "creator_app_id", d.creatorAppId);
    DS_MapAddRealByBuiltin(map, "consumer_app_id", d.consumerAppId);
    DS_MapAddStringByBuiltin(map, "title", SteamUGC_Text(d.title).c_str());
    DS_MapAddStringByBuiltin(map, "description", SteamUGC_Text(d.description).c_str());
    DS_MapAddInt64ByBuiltin(map, "steam_id_owner", static_cast<int64_t>(d.steamIdOwner));
    DS_MapAddRealByBuiltin(map, "time_created", d.timeCreated);
    DS_MapAddRealByBuiltin(map, "time_updated", d.timeUpdated);
    DS_MapAddRealByBuiltin(map, "time_added_to_user_list", d.timeAddedToUserList);
    DS_MapAddIntByBuiltin(map, "visibility", d.visibility);
    SteamUGC_AddFlag(map, "banned", d.banned);
    SteamUGC_AddFlag(map, "accepted_for_use", d.acceptedForUse);
    SteamUGC_AddFlag(map, "tags_truncated", d.tagsTruncated);
    DS_MapAddStringByBuiltin(map, "tags", SteamUGC_Text(d.tags).c_str());
    DS_MapAddInt64ByBuiltin(map, "handle_file", static_cast<int64_t>(d.file));
    DS_MapAddInt64ByBuiltin(map, "handle_preview_file", static_cast<int64_t>(d.previewFile));
    DS_MapAddStringByBuiltin(map, "filename", SteamUGC_Text(d.fileName).c_str());
    DS_MapAddIntByBuiltin(map, "file_size", d.fileSize);
    DS_MapAddIntByBuiltin(map, "preview_file_size", d.previewFileSize);
    DS_MapAddStringByBuiltin(map, "url", SteamUGC_Text(d.url).c_str());
    DS_MapAddRealByBuiltin(map, "votes_up", d.votesUp);
    DS_MapAddRealByBuiltin(map, "votes_down", d.votesDown);
    DS_MapAddRealByBuiltin(map, "score", d.score);
    DS_MapAddRealByBuiltin(map, "num_children", d.numChildren);
    DS_MapAddRealByBuiltin(map, "account_id_owner",
                           static_cast<uint32_t>(d.steamIdOwner & 0xFFFFFFFFu));
}

// A call result's map: "id", "event_type" and "result" (0 for an I/O failure) first.
int32_t SteamUGC_ResultMap(int32_t id, const char* eventType, bool ioFailure, int32_t result) {
    const DSMapPair pairs[] = {
        {"id", static_cast<double>(id), nullptr},
        {"event_type", 0, eventType},
        {"result", ioFailure ? 0.0 : static_cast<double>(result), nullptr},
    };
    return DS_MapCreateFromPairs(3, pairs);
}

int32_t SteamUGC_ResultCode(bool ioFailure, int32_t result) {
    return ioFailure ? 0 : result;
}

// An asynchronous workshop call: the request id is taken before the platform is called, and the
// handler gets it with the result.
template <typename Data, typename Call, typename Handler>
bool SteamUGC_Request(RValue* result, Call call, Handler handler) {
    const int32_t id = Async_TakeId();
    Steam_ArmCallResult<Data>(
        call(), [id, handler](const Data& data, bool ioFailure) { handler(id, data, ioFailure); });
    Builtin_ReturnReal(result, id);
    return true;
}

void SteamUGC_OnQueryCompleted(int32_t id, const SteamUGCQueryCompleted_t& data, bool ioFailure) {
    const int32_t map = SteamUGC_ResultMap(id, "ugc_query", ioFailure, data.result);
    DS_MapAddRealByBuiltin(map, "num_results", data.numResultsReturned);
    DS_MapAddRealByBuiltin(map, "total_matching", data.totalMatchingResults);
    DS_MapAddInt64ByBuiltin(map, "ugc_query_handle", static_cast<int64_t>(data.handle));
    SteamUGC_AddFlag(map, "cached_data", data.cachedData);
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc != nullptr && SteamUGC_ResultCode(ioFailure, data.result) == kWorkshopResultOk &&
        data.numResultsReturned != 0) {
        const int32_t list = DS_ListCreateDirect();
        DS_MapAddListByBuiltin(map, "results_list", list);
        auto details = std::make_unique<SteamUGCDetails_t>();
        for (uint32_t i = 0; i < data.numResultsReturned; ++i) {
            *details = SteamUGCDetails_t{};
            if (!ugc->GetQueryUGCResult(data.handle, i, *details)) continue;
            const auto item = static_cast<int32_t>(DS_MapCreateDirect());
            SteamUGC_AddDetails(item, *details);
            DS_ListAddMapById(list, item);
        }
    }
    if (ugc != nullptr) ugc->ReleaseQueryUGCRequest(data.handle);
    Async_PostMapEvent(map, kWorkshopWebEvent);
}

void SteamUGC_OnItemDetails(int32_t id, const SteamUGCRequestUGCDetailsResult_t& data,
                            bool ioFailure) {
    const int32_t map = SteamUGC_ResultMap(id, "ugc_item_details", ioFailure, data.details.result);
    SteamUGC_AddFlag(map, "cached_data", data.cachedData);
    if (SteamUGC_ResultCode(ioFailure, data.details.result) == kWorkshopResultOk)
        SteamUGC_AddDetails(map, data.details);
    Async_PostMapEvent(map, kWorkshopWebEvent);
}

// The handle argument of the update and query builtins.
uint64_t SteamUGC_Handle(const RValue* args) {
    return static_cast<uint64_t>(QKGetInt64(args, 0));
}

template <typename Setting>
bool SteamUGC_Set(RValue* result, Setting setting) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    Builtin_ReturnReal(result, SteamUGC_Flag(setting(*ugc)));
    return true;
}

// A query handle as the builtin's int64 result.
template <typename Create>
bool SteamUGC_CreateQuery(RValue* result, Create create) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    Variable_SetInt64(result, static_cast<int64_t>(create(*ugc)));
    return true;
}

// The map index argument; a call without it fills no map.
int32_t SteamUGC_MapIndex(const RValue* args, int32_t index) {
    return RValue_KindOf(&args[index]) == KIND_UNDEFINED ? -1 : QKGetInt32(args, index);
}

const char* SteamUGC_UpdateStatusName(int32_t status) {
    static const char* const kNames[] = {
        "Invalid",          "PreparingConfig",      "PreparingContent",
        "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};
    return status >= 0 && status < 6 ? kNames[status] : "unknown";
}

}  // namespace

void Steam_UGC_Init() {
    g_steamUGCCallbacks = std::make_unique<CUGCCallbacks>();
    auto* user = static_cast<StoreUser*>(Steam_Interface(kSteamUser));
    if (user != nullptr && user->BLoggedOn())
        Console_Debug().Output("Logged in steam user id %ld\n", SteamUGC_Low32(user->GetSteamID()));
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) {
        Console_Debug().Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = ugc->GetNumSubscribedItems();
    Console_Debug().Output("Found %d subscribed items\n", static_cast<int32_t>(count));
    if (count == 0) return;
    std::vector<uint64_t> ids(count);
    const uint32_t returned = std::min(ugc->GetSubscribedItems(ids.data(), count), count);
    for (uint32_t i = 0; i < returned; ++i) SteamUGC_WhitelistItem(ugc, ids[i]);
}

void Steam_UGC_Release() {
    g_steamUGCCallbacks.reset();
}

bool SteamUGC_CreateItem(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto consumerApp = static_cast<uint32_t>(QKGetInt32(args, 0));
    const int32_t fileType = QKGetInt32(args, 1);
    return SteamUGC_Request<CreateItemResult_t>(
        result, [&] { return ugc->CreateItem(consumerApp, fileType); },
        [](int32_t id, const CreateItemResult_t& data, bool ioFailure) {
            const int32_t map = SteamUGC_ResultMap(id, "ugc_create_item", ioFailure, data.result);
            SteamUGC_AddFlag(map, "legal_agreement_required",
                             data.userNeedsToAcceptWorkshopLegalAgreement);
            DS_MapAddInt64ByBuiltin(map, "published_file_id",
                                    static_cast<int64_t>(data.publishedFileId));
            Async_PostMapEvent(map, kWorkshopWebEvent);
        });
}

bool SteamUGC_StartItemUpdate(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto consumerApp = static_cast<uint32_t>(QKGetInt32(args, 0));
    const auto publishedFileId = static_cast<uint64_t>(QKGetInt64(args, 1));
    Variable_SetInt64(result,
                      static_cast<int64_t>(ugc->StartItemUpdate(consumerApp, publishedFileId)));
    return true;
}

bool SteamUGC_SetItemTitle(RValue* result, const RValue* args) {
    const char* title = QKGetString(args, 1);
    return SteamUGC_Set(
        result, [&](StoreUGC& ugc) { return ugc.SetItemTitle(SteamUGC_Handle(args), title); });
}

bool SteamUGC_SetItemDescription(RValue* result, const RValue* args) {
    const char* description = QKGetString(args, 1);
    return SteamUGC_Set(result, [&](StoreUGC& ugc) {
        return ugc.SetItemDescription(SteamUGC_Handle(args), description);
    });
}

bool SteamUGC_SetItemVisibility(RValue* result, const RValue* args) {
    const int32_t visibility = QKGetInt32(args, 1);
    return SteamUGC_Set(result, [&](StoreUGC& ugc) {
        return ugc.SetItemVisibility(SteamUGC_Handle(args), visibility);
    });
}

// Only the array's strings become tags; with none the platform is not called.
bool SteamUGC_SetItemTags(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const uint64_t update = SteamUGC_Handle(args);
    std::vector<const char*> tags;
    if (RValue_KindOf(&args[1]) == KIND_ARRAY && args[1].array != nullptr) {
        RefDynamicArrayOfRValue* array = args[1].array;
        for (int32_t i = 0; i < Array_Length(array); ++i) {
            const RValue* element = Array_ElementAt(array, i);
            if (RValue_KindOf(element) == KIND_STRING)
                tags.push_back(RValue_GetCStringOrEmpty(element));
        }
    }
    const bool set =
        !tags.empty() && ugc->SetItemTags(update, tags.data(), static_cast<int32_t>(tags.size()));
    Builtin_ReturnReal(result, SteamUGC_Flag(set));
    return true;
}

bool SteamUGC_SetItemContent(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const uint64_t update = SteamUGC_Handle(args);
    const char* name = QKGetString(args, 1);
    std::string path;
    Path_ResolveSave(name, path);
    if (path.empty() || !Platform_DirectoryExists(path.c_str())) {
        Path_ResolveBundle(name, path);
        if (path.empty() || !Platform_DirectoryExists(path.c_str())) {
            Console_Debug().Output("ERROR:failed to find content directory %s\n", name);
            Builtin_ReturnReal(result, 0);
            return true;
        }
    }
    Console_Debug().Output("Found content directory: %s\n", path.c_str());
    const bool set = ugc->SetItemContent(update, path.c_str());
    Console_Debug().Output("SetItemContent result=%d\n", set ? 1 : 0);
    Builtin_ReturnReal(result, SteamUGC_Flag(set));
    return true;
}

bool SteamUGC_SetItemPreview(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const uint64_t update = SteamUGC_Handle(args);
    const char* name = QKGetString(args, 1);
    const std::string path = File_FindSaveThenBundle(name);
    if (path.empty()) {
        Console_Debug().Output("ERROR:failed to find preview file %s\n", name);
        Builtin_ReturnReal(result, 0);
        return true;
    }
    Console_Debug().Output("found preview file: %s\n", path.c_str());
    const bool set = ugc->SetItemPreview(update, path.c_str());
    Console_Debug().Output("SetItemPreview result=%d\n", set ? 1 : 0);
    Builtin_ReturnReal(result, SteamUGC_Flag(set));
    return true;
}

bool SteamUGC_SubmitItemUpdate(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const uint64_t update = SteamUGC_Handle(args);
    const char* note = QKGetString(args, 1);
    return SteamUGC_Request<SubmitItemUpdateResult_t>(
        result, [&] { return ugc->SubmitItemUpdate(update, note); },
        [](int32_t id, const SubmitItemUpdateResult_t& data, bool ioFailure) {
            const int32_t map = SteamUGC_ResultMap(id, "ugc_update_item", ioFailure, data.result);
            SteamUGC_AddFlag(map, "legal_agreement_required",
                             data.userNeedsToAcceptWorkshopLegalAgreement);
            Async_PostMapEvent(map, kWorkshopWebEvent);
        });
}

bool SteamUGC_GetItemUpdateProgress(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const uint64_t update = SteamUGC_Handle(args);
    const int32_t map = SteamUGC_MapIndex(args, 1);
    uint64_t processed = 0;
    uint64_t total = 0;
    const int32_t status = ugc->GetItemUpdateProgress(update, processed, total);
    if (map >= 0) {
        DS_MapClearByBuiltin(map);
        DS_MapAddIntByBuiltin(map, "status_code", status);
        DS_MapAddStringByBuiltin(map, "status_string", SteamUGC_UpdateStatusName(status));
        DS_MapAddRealByBuiltin(map, "bytes_processed", static_cast<double>(processed));
        DS_MapAddRealByBuiltin(map, "bytes_total", static_cast<double>(total));
    }
    Builtin_ReturnReal(result, 1);
    return true;
}

bool SteamUGC_SubscribeItem(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto publishedFileId = static_cast<uint64_t>(QKGetInt64(args, 0));
    return SteamUGC_Request<RemoteStorageSubscribePublishedFileResult_t>(
        result, [&] { return ugc->SubscribeItem(publishedFileId); },
        [](int32_t id, const RemoteStorageSubscribePublishedFileResult_t& data, bool ioFailure) {
            const int32_t map =
                SteamUGC_ResultMap(id, "ugc_subscribe_item", ioFailure, data.result);
            DS_MapAddInt64ByBuiltin(map, "published_file_id",
                                    static_cast<int64_t>(data.publishedFileId));
            Async_PostMapEvent(map, kWorkshopWebEvent);
        });
}

bool SteamUGC_UnsubscribeItem(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto publishedFileId = static_cast<uint64_t>(QKGetInt64(args, 0));
    return SteamUGC_Request<RemoteStorageUnsubscribePublishedFileResult_t>(
        result, [&] { return ugc->UnsubscribeItem(publishedFileId); },
        [](int32_t id, const RemoteStorageUnsubscribePublishedFileResult_t& data, bool ioFailure) {
            const int32_t map =
                SteamUGC_ResultMap(id, "ugc_unsubscribe_item", ioFailure, data.result);
            DS_MapAddInt64ByBuiltin(map, "published_file_id",
                                    static_cast<int64_t>(data.publishedFileId));
            Async_PostMapEvent(map, kWorkshopWebEvent);
        });
}

bool SteamUGC_NumSubscribedItems(RValue* result, const RValue*) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    Builtin_ReturnReal(result, ugc->GetNumSubscribedItems());
    return true;
}

bool SteamUGC_GetSubscribedItems(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const int32_t list = QKGetInt32(args, 0);
    if (list < 0) {
        Builtin_ReturnReal(result, 0);
        return true;
    }
    DS_ListClearById(list);
    const uint32_t count = ugc->GetNumSubscribedItems();
    uint32_t returned = 0;
    if (count != 0) {
        std::vector<uint64_t> ids(count);
        returned = std::min(ugc->GetSubscribedItems(ids.data(), count), count);
        for (uint32_t i = 0; i < returned; ++i)
            DS_ListAddInt64ById(list, static_cast<int64_t>(ids[i]));
    }
    Builtin_ReturnReal(result, returned);
    return true;
}

bool SteamUGC_GetItemInstallInfo(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto publishedFileId = static_cast<uint64_t>(QKGetInt64(args, 0));
    const int32_t map = SteamUGC_MapIndex(args, 1);
    const uint32_t state = ugc->GetItemState(publishedFileId);
    uint64_t size = 0;
    uint32_t timeStamp = 0;
    char folder[512] = {};
    const bool ok =
        ugc->GetItemInstallInfo(publishedFileId, size, folder, sizeof(folder), timeStamp);
    const std::string folderText = SteamUGC_Text(folder);
    if (map >= 0) {
        DS_MapClearByBuiltin(map);
        if (ok) {
            DS_MapAddRealByBuiltin(map, "size_on_disk", static_cast<double>(size));
            SteamUGC_AddFlag(map, "legacy_item", (state & kWorkshopStateLegacy) != 0);
            DS_MapAddStringByBuiltin(map, "folder", folderText.c_str());
        }
    }
    if (ok) SteamUGC_WhitelistFolder(folderText, state);
    Builtin_ReturnReal(result, SteamUGC_Flag(ok));
    return true;
}

bool SteamUGC_GetItemUpdateInfo(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto publishedFileId = static_cast<uint64_t>(QKGetInt64(args, 0));
    const int32_t map = SteamUGC_MapIndex(args, 1);
    uint64_t downloaded = 0;
    uint64_t total = 0;
    const bool ok = ugc->GetItemDownloadInfo(publishedFileId, downloaded, total);
    const uint32_t state = ugc->GetItemState(publishedFileId);
    if (map >= 0) {
        DS_MapClearByBuiltin(map);
        if (ok) {
            SteamUGC_AddFlag(map, "needs_update", (state & kWorkshopStateNeedsUpdate) != 0);
            SteamUGC_AddFlag(map, "is_downloading", (state & kWorkshopStateDownloading) != 0);
            DS_MapAddRealByBuiltin(map, "bytes_downloaded", static_cast<double>(downloaded));
            DS_MapAddRealByBuiltin(map, "bytes_total", static_cast<double>(total));
            SteamUGC_AddFlag(map, "is_legacy", (state & kWorkshopStateLegacy) != 0);
            SteamUGC_AddFlag(map, "is_download_pending",
                             (state & kWorkshopStateDownloadPending) != 0);
            SteamUGC_AddFlag(map, "is_installed", (state & kWorkshopStateInstalled) != 0);
        }
    }
    Builtin_ReturnReal(result, SteamUGC_Flag(ok));
    return true;
}

bool SteamUGC_RequestItemDetails(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const auto publishedFileId = static_cast<uint64_t>(QKGetInt64(args, 0));
    const auto maxAge = static_cast<uint32_t>(QKGetInt32(args, 1));
    return SteamUGC_Request<SteamUGCRequestUGCDetailsResult_t>(
        result, [&] { return ugc->RequestUGCDetails(publishedFileId, maxAge); },
        SteamUGC_OnItemDetails);
}

bool SteamUGC_CreateQueryUser(RValue* result, const RValue* args) {
    auto* user = static_cast<StoreUser*>(Steam_Interface(kSteamUser));
    if (user == nullptr) return false;
    const int32_t listType = QKGetInt32(args, 0);
    const int32_t matchType = QKGetInt32(args, 1);
    const int32_t sortOrder = QKGetInt32(args, 2);
    const auto page = static_cast<uint32_t>(QKGetInt32(args, 3));
    const auto account = static_cast<uint32_t>(user->GetSteamID() & 0xFFFFFFFFu);
    return SteamUGC_CreateQuery(result, [&](StoreUGC& ugc) {
        return ugc.CreateQueryUserUGCRequest(account, listType, matchType, sortOrder, 0,
                                             SteamUGC_AppId(), page);
    });
}

bool SteamUGC_CreateQueryUserEx(RValue* result, const RValue* args) {
    const int32_t listType = QKGetInt32(args, 0);
    const int32_t matchType = QKGetInt32(args, 1);
    const int32_t sortOrder = QKGetInt32(args, 2);
    const auto page = static_cast<uint32_t>(QKGetInt32(args, 3));
    const auto account = static_cast<uint32_t>(QKGetInt32(args, 4));
    const auto creatorApp = static_cast<uint32_t>(QKGetInt32(args, 5));
    const auto consumerApp = static_cast<uint32_t>(QKGetInt32(args, 6));
    return SteamUGC_CreateQuery(result, [&](StoreUGC& ugc) {
        return ugc.CreateQueryUserUGCRequest(account, listType, matchType, sortOrder, creatorApp,
                                             consumerApp, page);
    });
}

bool SteamUGC_CreateQueryAll(RValue* result, const RValue* args) {
    const int32_t queryType = QKGetInt32(args, 0);
    const int32_t matchType = QKGetInt32(args, 1);
    const auto page = static_cast<uint32_t>(QKGetInt32(args, 2));
    return SteamUGC_CreateQuery(result, [&](StoreUGC& ugc) {
        return ugc.CreateQueryAllUGCRequest(queryType, matchType, 0, SteamUGC_AppId(), page);
    });
}

bool SteamUGC_CreateQueryAllEx(RValue* result, const RValue* args) {
    const int32_t queryType = QKGetInt32(args, 0);
    const int32_t matchType = QKGetInt32(args, 1);
    const auto page = static_cast<uint32_t>(QKGetInt32(args, 2));
    const auto creatorApp = static_cast<uint32_t>(QKGetInt32(args, 3));
    const auto consumerApp = static_cast<uint32_t>(QKGetInt32(args, 4));
    return SteamUGC_CreateQuery(result, [&](StoreUGC& ugc) {
        return ugc.CreateQueryAllUGCRequest(queryType, matchType, creatorApp, consumerApp, page);
    });
}

bool SteamUGC_QuerySetCloudFileNameFilter(RValue* result, const RValue* args) {
    const char* name = QKGetString(args, 1);
    return SteamUGC_Set(result, [&](StoreUGC& ugc) {
        return ugc.SetCloudFileNameFilter(SteamUGC_Handle(args), name);
    });
}

bool SteamUGC_QuerySetMatchAnyTag(RValue* result, const RValue* args) {
    const bool flag = QKGetInt32(args, 1) != 0;
    return SteamUGC_Set(
        result, [&](StoreUGC& ugc) { return ugc.SetMatchAnyTag(SteamUGC_Handle(args), flag); });
}

bool SteamUGC_QuerySetSearchText(RValue* result, const RValue* args) {
    const char* text = QKGetString(args, 1);
    return SteamUGC_Set(
        result, [&](StoreUGC& ugc) { return ugc.SetSearchText(SteamUGC_Handle(args), text); });
}

bool SteamUGC_QuerySetRankedByTrendDays(RValue* result, const RValue* args) {
    const auto days = static_cast<uint32_t>(QKGetInt32(args, 1));
    return SteamUGC_Set(result, [&](StoreUGC& ugc) {
        return ugc.SetRankedByTrendDays(SteamUGC_Handle(args), days);
    });
}

bool SteamUGC_QueryAddRequiredTag(RValue* result, const RValue* args) {
    const char* tag = QKGetString(args, 1);
    return SteamUGC_Set(
        result, [&](StoreUGC& ugc) { return ugc.AddRequiredTag(SteamUGC_Handle(args), tag); });
}

bool SteamUGC_QueryAddExcludedTag(RValue* result, const RValue* args) {
    const char* tag = QKGetString(args, 1);
    return SteamUGC_Set(
        result, [&](StoreUGC& ugc) { return ugc.AddExcludedTag(SteamUGC_Handle(args), tag); });
}

bool SteamUGC_QuerySetReturnLongDescription(RValue* result, const RValue* args) {
    const bool flag = QKGetInt32(args, 1) != 0;
    return SteamUGC_Set(result, [&](StoreUGC& ugc) {
        return ugc.SetReturnLongDescription(SteamUGC_Handle(args), flag);
    });
}

bool SteamUGC_QuerySetReturnTotalOnly(RValue* result, const RValue* args) {
    const bool flag = QKGetInt32(args, 1) != 0;
    return SteamUGC_Set(
        result, [&](StoreUGC& ugc) { return ugc.SetReturnTotalOnly(SteamUGC_Handle(args), flag); });
}

bool SteamUGC_QuerySetAllowCachedResponse(RValue* result, const RValue* args) {
    const auto maxAge = static_cast<uint32_t>(QKGetInt32(args, 1));
    return SteamUGC_Set(result, [&](StoreUGC& ugc) {
        return ugc.SetAllowCachedResponse(SteamUGC_Handle(args), maxAge);
    });
}

bool SteamUGC_SendQuery(RValue* result, const RValue* args) {
    StoreUGC* ugc = SteamUGC_Interface();
    if (ugc == nullptr) return false;
    const uint64_t query = SteamUGC_Handle(args);
    return SteamUGC_Request<SteamUGCQueryCompleted_t>(
        result, [&] { return ugc->SendQueryUGCRequest(query); }, SteamUGC_OnQueryCompleted);
}

// Downloads a content file into the save folder; the target name resolves by the save-folder
// rules, so a name that leaves the save folder downloads nothing.
bool SteamUGC_Download(RValue* result, const RValue* args) {
    auto* storage = static_cast<StoreRemoteStorage*>(Steam_Interface(kSteamRemoteStorage));
    if (storage == nullptr) return false;
    const auto content = static_cast<uint64_t>(QKGetInt64(args, 0));
    const char* target = QKGetString(args, 1);
    std::string path;
    Path_ResolveSave(target, path);
    if (path.empty()) return false;
    const std::string targetName(target, strnlen(target, kWorkshopDownloadNameMax));
    return SteamUGC_Request<RemoteStorageDownloadUGCResult_t>(
        result, [&] { return storage->UGCDownloadToLocation(content, path.c_str(), 0); },
        [targetName](int32_t id, const RemoteStorageDownloadUGCResult_t& data, bool ioFailure) {
            const int32_t map = SteamUGC_ResultMap(id, "ugc_download", ioFailure, data.result);
            DS_MapAddStringByBuiltin(map, "original_filename",
                                     SteamUGC_Text(data.fileName).c_str());
            DS_MapAddStringByBuiltin(map, "dest_filename", targetName.c_str());
            DS_MapAddInt64ByBuiltin(map, "ugc_handle", static_cast<int64_t>(data.file));
            Async_PostMapEvent(map, kWorkshopWebEvent);
        });
}
