#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Steam/Steam_Callbacks.h"
#include "Files/Steam/Steam_Init.h"
#include "Files/Steam/Steam_Services.h"
#include "Files/Support/Support_Console.h"
#include "layers/store/Store_Interfaces.h"

namespace {

struct RemoteStorageFileShareResult_t {
    int32_t result;
};

StoreRemoteStorage* SteamCloud_Storage() {
    return static_cast<StoreRemoteStorage*>(Steam_Interface(kSteamRemoteStorage));
}

// The share requests in flight; each logs its result once and is freed at shut-down.
std::vector<std::unique_ptr<CCallResult<RemoteStorageFileShareResult_t>>> g_steamFileShares;

void SteamCloud_LogShareResult(const RemoteStorageFileShareResult_t& data, bool ioFailure) {
    if (ioFailure) {
        Console_Debug().Output("File share failed : IO Failure\n");
    } else if (data.result == 1) {
        Console_Debug().Output("File share success\n");
    } else {
        Console_Debug().Output("File share failed with error: %d\n", data.result);
    }
}

// Writes bytes of data under name; the length is clamped to the bytes there are.
bool SteamCloud_Write(StoreRemoteStorage* storage, const char* name, const char* data,
                      int32_t length) {
    storage->FileForget(name);
    if (!storage->FileWrite(name, data, length)) return false;
    storage->SetSyncPlatforms(name, -1);
    return true;
}

}  // namespace

void Steam_RemoteStorage_Release() {
    g_steamFileShares.clear();
}

#define STEAM_CLOUD_FLAG(function, call)                    \
    bool function(RValue* result, const RValue* args) {     \
        StoreRemoteStorage* storage = SteamCloud_Storage(); \
        if (storage == nullptr) return false;               \
        (void)args;                                         \
        Builtin_ReturnReal(result, (call) ? 1 : 0);         \
        return true;                                        \
    }
STEAM_CLOUD_FLAG(SteamCloud_IsEnabledForAccount, storage->IsCloudEnabledForAccount())
STEAM_CLOUD_FLAG(SteamCloud_IsEnabledForApp, storage->IsCloudEnabledForApp())
STEAM_CLOUD_FLAG(SteamCloud_FileExists, storage->FileExists(QKGetString(args, 0)))
STEAM_CLOUD_FLAG(SteamCloud_FilePersisted, storage->FilePersisted(QKGetString(args, 0)))
STEAM_CLOUD_FLAG(SteamCloud_FileDelete, storage->FileDelete(QKGetString(args, 0)))
#undef STEAM_CLOUD_FLAG

bool SteamCloud_FileSize(RValue* result, const RValue* args) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    if (storage == nullptr) return false;
    Builtin_ReturnReal(result, storage->GetFileSize(QKGetString(args, 0)));
    return true;
}

bool SteamCloud_QuotaTotal(RValue* result, const RValue*) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    if (storage == nullptr) return false;
    int32_t total = 0, available = 0;
    storage->GetQuota(total, available);
    Builtin_ReturnReal(result, total);
    return true;
}

bool SteamCloud_QuotaFree(RValue* result, const RValue*) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    if (storage == nullptr) return false;
    int32_t total = 0, available = 0;
    storage->GetQuota(total, available);
    Builtin_ReturnReal(result, available);
    return true;
}

bool SteamCloud_FileRead(RValue* result, const RValue* args) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    if (storage == nullptr) return false;
    const char* name = QKGetString(args, 0);
    RValue_SetString(result, "");
    if (!storage->FileExists(name)) {
        Console_Debug().Output("File read failed: file does not exist\n");
        return true;
    }
    const int32_t size = storage->GetFileSize(name);
    if (size <= 0) return true;
    std::string block(static_cast<size_t>(size) + 1, '\0');
    if (storage->FileRead(name, block.data(), size) != size) return true;
    // The text ends at the first zero byte of the file.
    RValue_SetString(result, block.c_str());
    return true;
}

bool SteamCloud_FileWrite(RValue* result, const RValue* args) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    if (storage == nullptr) return false;
    const char* name = QKGetString(args, 0);
    const char* text = QKGetString(args, 1);
    // Never more bytes than the text holds, never a negative count.
    const int64_t textBytes = static_cast<int64_t>(std::char_traits<char>::length(text));
    const int32_t length =
        static_cast<int32_t>(std::clamp<int64_t>(QKGetInt32(args, 2), 0, textBytes));
    Builtin_ReturnReal(result, SteamCloud_Write(storage, name, text, length) ? 1 : 0);
    return true;
}

bool SteamCloud_FileWriteFile(RValue* result, const RValue* args) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    if (storage == nullptr) return false;
    const char* cloudName = QKGetString(args, 0);
    const char* localName = QKGetString(args, 1);
    Builtin_ReturnReal(result, 0);
    const std::string path = File_FindSaveThenBundle(localName);
    if (path.empty()) {
        Console_Debug().Output("Failed to find local file %s\n", localName);
        return true;
    }
    std::string bytes;
    if (!File_ReadAll(path.c_str(), bytes) || bytes.size() > INT32_MAX) {
        Console_Debug().Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return true;
    }
    const bool written =
        SteamCloud_Write(storage, cloudName, bytes.data(), static_cast<int32_t>(bytes.size()));
    Builtin_ReturnReal(result, written ? 1 : 0);
    return true;
}

bool SteamCloud_FileShare(RValue* result, const RValue* args) {
    StoreRemoteStorage* storage = SteamCloud_Storage();
    StoreUser* user = static_cast<StoreUser*>(Steam_Interface(kSteamUser));
    if (storage == nullptr || user == nullptr) return false;
    const char* name = QKGetString(args, 0);
    Builtin_ReturnReal(result, 0);
    if (!user->BLoggedOn()) {
        Console_Debug().Output("File share failed: must be logged on\n");
        return true;
    }
    if (!storage->FileExists(name)) {
        Console_Debug().Output("File share failed: \"%s\" does not exist, must write first\n",
                               name);
        return true;
    }
    Console_Debug().Output("Uploading %s to cloud...\n", name);
    auto share =
        std::make_unique<CCallResult<RemoteStorageFileShareResult_t>>(SteamCloud_LogShareResult);
    share->Set(storage->FileShare(name));
    if (share->IsArmed()) g_steamFileShares.push_back(std::move(share));
    Builtin_ReturnReal(result, 1);
    return true;
}
