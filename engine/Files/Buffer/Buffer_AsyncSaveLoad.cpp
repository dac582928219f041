#include "Files/Buffer/Buffer_AsyncSaveLoad.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

// The group between buffer_async_group_begin and buffer_async_group_end, and the files asked
// for since the last submission (newest first).
std::optional<std::string> g_asyncGroupName;
std::vector<AsyncSaveLoadEntry> g_asyncPendingSaves;
std::vector<AsyncSaveLoadEntry> g_asyncPendingLoads;

// The group options of the platforms that show save dialogs; this one only keeps them.
struct AsyncGroupOptions {
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = false;
    int32_t savePadIndex = 0;
    int32_t saveSlotSize = 0;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = -1;
};
AsyncGroupOptions g_asyncOptions;

constexpr const char* kAsyncDefaultGroup = "default";

// "C:/x", "C:\x", "/x" and "\x" are taken as they are; other names go into the group's folder.
bool AsyncNameIsAbsolute(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    return name.size() > 2 && name[1] == ':' && (name[2] == '/' || name[2] == '\\');
}

std::string AsyncPathIn(const std::string& folder, const std::string& name) {
    if (folder.empty() || AsyncNameIsAbsolute(name)) return name;
    return folder + "/" + name;
}

// Reads a load entry's file from the save folder, else from the program folder.
bool AsyncReadFile(const std::string& path, std::string& bytes) {
    if (File_ExistsInSave(path.c_str())) return File_ReadFromSave(path.c_str(), bytes);
    return File_ReadFromBundle(path.c_str(), bytes);
}

// A load that never reaches its buffer gives its reference back.
void AsyncReleaseLoadReference(int32_t handle) {
    if (handle < 0) {
        Console_Debug().Output("Attempting to dec buffer ref count on buffer with invalid index %d\n", handle);
        return;
    }
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        Console_Debug().Output("Attempting to dec buffer ref count on buffer that doesn't exist index: %d\n", handle);
        return;
    }
    if (--buffer->m_references < 0) {
        Console_Debug().Output("Decrementing buffer ref count to less than zero\n");
        buffer->m_references = 0;
    }
}

// Submits the pending files at once when no group is open; the result of the builtin.
int32_t AsyncSubmitUnlessGrouped(bool save) {
    if (g_asyncGroupName.has_value()) return -1;
    std::vector<AsyncSaveLoadEntry> entries;
    entries.swap(save ? g_asyncPendingSaves : g_asyncPendingLoads);
    return AsyncSaveLoad_Submit(save, std::move(entries), kAsyncDefaultGroup, false);
}

void AsyncSaveGroupFiles(ASYNC_SAVE_LOAD_REQ_CONTEXT& request) {
    std::string folder;
    Path_ResolveSave(request.m_groupName.c_str(), folder);
    for (const AsyncSaveLoadEntry& entry : request.m_entries) {
        const std::string path = AsyncPathIn(folder, entry.fileName);
        static const uint8_t kAsyncNoBytes[1] = {0};
        const uint8_t* bytes = entry.data.empty() ? kAsyncNoBytes : entry.data.data();
        if (!File_WriteToSave(path.c_str(), bytes, entry.data.size())) request.m_status = 0;
    }
}

void AsyncLoadGroupFiles(ASYNC_SAVE_LOAD_REQ_CONTEXT& request) {
    for (const AsyncSaveLoadEntry& entry : request.m_entries) {
        std::string bytes;
        if (!AsyncReadFile(AsyncPathIn(request.m_groupName, entry.fileName), bytes) &&
            !AsyncReadFile(entry.fileName, bytes)) {
            request.m_status = 0;
            continue;
        }
        if (IBuffer* buffer = Buffer_Get(entry.handle)) {
            Buffer_CopyMemoryIn(buffer, reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<int32_t>(bytes.size()), 0, entry.count, entry.offset, true, false, false);
        }
    }
}

}  // namespace

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<AsyncSaveLoadEntry> entries,
                                                         const std::string& groupName, bool save, bool fromGroup)
    : HTTP_REQ_CONTEXT(nullptr, 0, AsyncSaveLoad_Result, nullptr, nullptr, false),
      m_entries(std::move(entries)),
      m_groupName(groupName),
      m_save(save),
      m_fromGroup(fromGroup) {}

int32_t AsyncSaveLoad_Submit(bool save, std::vector<AsyncSaveLoadEntry> entries, const std::string& groupName,
                             bool fromGroup) {
    g_asyncPendingSaves.clear();
    g_asyncPendingLoads.clear();
    if (!save && entries.size() > 1) {
        int32_t bundleFiles = 0;
        for (const AsyncSaveLoadEntry& entry : entries) {
            Console_Debug().Output("LOAD: checking file %s\n", entry.fileName.c_str());
            if (File_ExistsInBundle(entry.fileName.c_str())) ++bundleFiles;
        }
        const int32_t files = static_cast<int32_t>(entries.size());
        Console_Debug().Output("LOAD: numFiles %d, numBundleFiles %d\n", files, bundleFiles);
        if (bundleFiles != 0 && bundleFiles != files) {
            // The refused loads give their buffers back, so that they can be deleted again.
            for (const AsyncSaveLoadEntry& entry : entries) AsyncReleaseLoadReference(entry.handle);
            Code_Error("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(std::move(entries), groupName, save, fromGroup);
    request->m_perFrame = AsyncSaveLoad_DoFiles;
    return request->m_id;
}

void AsyncSaveLoad_DoFiles(HTTP_REQ_CONTEXT* base) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    request->m_perFrame = nullptr;
    if (request->m_save) {
        AsyncSaveGroupFiles(*request);
    } else {
        AsyncLoadGroupFiles(*request);
    }
    request->m_state.store(ASYNC_STATE_COMPLETE, std::memory_order_release);
}

int32_t AsyncSaveLoad_Result(HTTP_REQ_CONTEXT* base, void* /*userData*/, int32_t* mapIndex) {
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(base);
    if (!request->m_save) {
        for (const AsyncSaveLoadEntry& entry : request->m_entries) AsyncReleaseLoadReference(entry.handle);
    }
    const DSMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"status", static_cast<double>(request->m_status), nullptr},
        {"error", static_cast<double>(request->m_error), nullptr},
    };
    *mapIndex = DS_MapCreateFromPairs(3, pairs);
    return ev_async_save_load;
}

void AsyncSaveLoad_Reset() {
    g_asyncGroupName.reset();
    g_asyncPendingSaves.clear();
    g_asyncPendingLoads.clear();
    g_asyncOptions = AsyncGroupOptions{};
}

QK_BUILTIN(F_buffer_save_async) {
    CBuiltinArgs<4> a(argc, args);
    Builtin_ReturnReal(result, -1);
    if (!g_asyncPendingLoads.empty()) {
        Code_Error("mixing async save and loads in the same group");
        return;
    }
    const int32_t handle = QKGetInt32(a.Values(), 0);
    const char* name = QKGetString(a.Values(), 1);
    const int32_t offset = QKGetInt32(a.Values(), 2);
    const int32_t size = QKGetInt32(a.Values(), 3);
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        Code_Error("Illegal Buffer Index %d", handle);
        return;
    }
    // Only bytes inside the buffer are taken: the range is cut at both ends, and a size below
    // 0 runs to the used mark.
    const int64_t from = std::clamp<int64_t>(offset, 0, buffer->m_size);
    const int64_t wanted = size < 0 ? std::max<int64_t>(buffer->m_used - from, 0) : size;
    const int64_t count = std::min<int64_t>(wanted, buffer->m_size - from);
    AsyncSaveLoadEntry entry;
    entry.handle = handle;
    entry.fileName = name;
    entry.data.assign(buffer->m_data + from, buffer->m_data + from + count);
    entry.count = static_cast<int32_t>(count);
    g_asyncPendingSaves.insert(g_asyncPendingSaves.begin(), std::move(entry));
    Builtin_ReturnReal(result, AsyncSubmitUnlessGrouped(true));
}

QK_BUILTIN(F_buffer_load_async) {
    CBuiltinArgs<4> a(argc, args);
    Builtin_ReturnReal(result, -1);
    if (!g_asyncPendingSaves.empty()) {
        Code_Error("mixing async save and loads in the same group");
        return;
    }
    const int32_t handle = QKGetInt32(a.Values(), 0);
    const char* name = QKGetString(a.Values(), 1);
    const int32_t offset = QKGetInt32(a.Values(), 2);
    const int32_t size = QKGetInt32(a.Values(), 3);
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        Code_Error("Illegal Buffer Index %d", handle);
        return;
    }
    ++buffer->m_references;
    AsyncSaveLoadEntry entry;
    entry.handle = handle;
    entry.fileName = name;
    entry.count = size;
    entry.offset = offset;
    g_asyncPendingLoads.insert(g_asyncPendingLoads.begin(), std::move(entry));
    Builtin_ReturnReal(result, AsyncSubmitUnlessGrouped(false));
}

QK_BUILTIN(F_buffer_async_group_begin) {
    CBuiltinArgs<1> a(argc, args);
    const char* name = QKGetString(a.Values(), 0);
    if (g_asyncGroupName.has_value()) {
        Code_Error("only one buffer group at a time");
        return;
    }
    if (std::strpbrk(name, " \t\r\n\\/") != nullptr) {
        Code_Error("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_asyncGroupName = name;
}

QK_BUILTIN(F_buffer_async_group_end) {
    Builtin_ReturnReal(result, -1);
    if (!g_asyncGroupName.has_value()) {
        Code_Error("no matching buffer_group_begin");
        return;
    }
    const std::string group = *g_asyncGroupName;
    g_asyncGroupName.reset();
    g_asyncOptions.accountIndex = -1;
    std::vector<AsyncSaveLoadEntry> entries;
    bool save = false;
    if (!g_asyncPendingLoads.empty()) {
        entries.swap(g_asyncPendingLoads);
    } else if (!g_asyncPendingSaves.empty()) {
        entries.swap(g_asyncPendingSaves);
        save = true;
    } else {
        Code_Error("no content in group to save");
        return;
    }
    Builtin_ReturnReal(result, AsyncSaveLoad_Submit(save, std::move(entries), group, true));
}

QK_BUILTIN(F_buffer_async_group_option) {
    CBuiltinArgs<2> a(argc, args);
    const std::string option = QKGetString(a.Values(), 0);
    const RValue* values = a.Values();
    Builtin_ReturnReal(result, 0);
    if (option == "subtitle") {
        g_asyncOptions.subtitle = QKGetString(values, 1);
        Builtin_ReturnReal(result, 1);
    } else if (option == "slottitle") {
        g_asyncOptions.slotTitle = QKGetString(values, 1);
        Builtin_ReturnReal(result, 1);
    } else if (option == "showdialog") {
        g_asyncOptions.showDialog = QKGetBool(values, 1);
        Builtin_ReturnReal(result, 1);
    } else if (option == "temprloc") {
        // Only a folder inside the save folder joins the save-side whitelist.
        FileWhitelist_AddSaveFolderEntry(QKGetString(values, 1));
    } else if (option == "savepadindex") {
        g_asyncOptions.savePadIndex = QKGetInt32(values, 1);
    } else if (option == "saveslotsize") {
        g_asyncOptions.saveSlotSize = QKGetInt32(values, 1);
    } else if (option == "vita_outofspace_msg") {
        g_asyncOptions.outOfSpaceMessage = QKGetInt32(values, 1);
    } else if (option == "accountindex") {
        g_asyncOptions.accountIndex = QKGetInt32(values, 1);
    } else {
        Console_Debug().Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option.c_str());
    }
}
