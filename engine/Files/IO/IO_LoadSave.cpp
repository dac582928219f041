// Resolution of names into the program folder and the save folder, and the whole-file reads
// and writes on top of it.
#include "Files/IO/IO_LoadSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_GlobalDirectories.h"
#include "Win32/Win32_Platform.h"
#include "layers/os/Os_File.h"

namespace {

// Whole-file reads stop here: buffers hold at most 2 GB.
constexpr uint64_t kLoadSaveMaxFileSize = 0x7FFFFFFF;

std::string g_LoadSaveParentAppFolder;

std::string LoadSave_WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string LoadSave_CurrentFolder() { return LoadSave_WithSeparator(Platform_GetCurrentDir()); }

// The game's working directory as a folded folder, or "" when none is set.
std::string LoadSave_WorkingFolder() {
    const std::string& working = Variable_WorkingDirectory();
    if (working.empty()) return "";
    return LoadSave_WithSeparator(Path_FoldFull(working, Platform_GetCurrentDir()));
}

bool LoadSave_SandboxDisabled() { return g_GameOptions.Has(kOptionFilesOutsideSandbox); }

// A resolved path within the output space, or "" for one too long to hold.
std::string LoadSave_Fit(std::string path) {
    if (path.size() >= kPathResolveCapacity) path.clear();
    return path;
}

}  // namespace

bool File_WriteFully(int descriptor, const void* bytes, size_t count) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    size_t done = 0;
    while (done < count) {
        const ssize_t wrote = write(descriptor, data + done, count - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

namespace {

// A new temporary file in folder (with its trailing '/'), opened for writing; -1 on failure.
int LoadSave_OpenTemporary(const std::string& folder, std::string& path) {
    static std::atomic<uint32_t> counter{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        path = folder + ".save-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

}  // namespace

std::string LoadSave_SaveFolder() { return LoadSave_WithSeparator(GetSavePrePend()); }

std::string LoadSave_ProgramFolder() {
    const std::string& file = g_GameData.gameFilePath;
    if (file.empty()) return "";
    const size_t separator = file.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? std::string(".") : file.substr(0, separator + 1);
    return LoadSave_WithSeparator(Path_FoldFull(folder, Platform_GetCurrentDir()));
}

void LoadSave_SetParentAppFolder(const std::string& folder) {
    g_LoadSaveParentAppFolder = folder.empty() ? std::string() : LoadSave_WithSeparator(folder);
}

std::string Path_FoldFull(const std::string& name, const std::string& base) {
    const bool absolute = !name.empty() && Path_IsSeparator(name[0]);
    const std::string whole = absolute ? name : base + "/" + name;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= whole.size()) {
        size_t end = start;
        while (end < whole.size() && !Path_IsSeparator(whole[end])) ++end;
        const std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string folded;
    for (const std::string& part : parts) folded += "/" + part;
    if (folded.empty()) return "/";
    if (!name.empty() && Path_IsSeparator(name.back())) folded += '/';
    return folded;
}

bool Path_RestInFolder(const std::string& path, const std::string& folder, std::string& rest) {
    if (folder.empty()) return false;
    if (path.compare(0, folder.size(), folder) == 0) {
        rest = path.substr(folder.size());
        return true;
    }
    if (path.size() + 1 == folder.size() && folder.compare(0, path.size(), path) == 0) {
        rest.clear();
        return true;
    }
    return false;
}

int Path_ResolveBundle(const char* name, std::string& out) {
    out.clear();
    if (name == nullptr) return -1;
    if (name[0] == '\0') return 0;
    const std::string current = LoadSave_CurrentFolder();
    const std::string full = Path_FoldFull(name, current);
    const std::string program = LoadSave_ProgramFolder();
    const std::string working = LoadSave_WorkingFolder();
    std::string rest;
    if (Path_RestInFolder(full, program, rest)) {
        out = full;
    } else if (Path_RestInFolder(full, current, rest) && !program.empty()) {
        out = program + rest;
    } else if (Path_RestInFolder(full, working, rest) && !program.empty()) {
        out = program + rest;
    } else if (LoadSave_SandboxDisabled() || FileWhitelist_Allows(FileWhitelistSide::Read, full.c_str())) {
        out = full;
    }
    out = LoadSave_Fit(out);
    return 0;
}

int Path_ResolveSave(const char* name, std::string& out) {
    out.clear();
    if (name == nullptr || name[0] == '\0') return -1;
    const std::string full = Path_FoldFull(name, Platform_GetCurrentDir());
    const std::string save = LoadSave_SaveFolder();
    const bool allowed = FileWhitelist_Allows(FileWhitelistSide::Save, full.c_str());
    std::string rest;
    bool redirected = true;
    // A path already inside the save folder stays as it is, even when the save folder lies
    // inside the current directory.
    if (Path_RestInFolder(full, save, rest)) {
        out = full;
    } else if (Path_RestInFolder(full, LoadSave_CurrentFolder(), rest) && !save.empty()) {
        out = save + rest;
    } else if (Path_RestInFolder(full, LoadSave_WorkingFolder(), rest) && !save.empty()) {
        out = save + rest;
    } else {
        redirected = false;
    }
    if (redirected) {
        out = LoadSave_Fit(out);
        if (allowed && !out.empty()) {
            Console_Debug().Output("Warning! Save location - redirected to: '%s'\n", out.c_str());
        }
    } else if (Path_RestInFolder(full, g_LoadSaveParentAppFolder, rest)) {
        out = LoadSave_Fit(full);
        if (allowed) {
            Console_Debug().Output("Warning! Save location - redirected to  parent app working dir: '%s'\n",
                                   save.c_str());
        }
    } else if (LoadSave_SandboxDisabled() || allowed) {
        out = LoadSave_Fit(full);
    }
    if (out.empty()) Console_Debug().Output("Error! not allowing file operation with filename '%s'.\n", full.c_str());
    return 0;
}

bool File_ExistsUtf8(const char* path) {
    const int descriptor = Os_OpenFileForReading(path);
    Os_CloseFile(descriptor);
    return descriptor >= 0;
}

bool File_ExistsInBundle(const char* name) {
    std::string path;
    Path_ResolveBundle(name, path);
    return File_ExistsUtf8(path.c_str());
}

bool File_ExistsInSave(const char* name) {
    std::string path;
    Path_ResolveSave(name, path);
    return File_ExistsUtf8(path.c_str());
}

bool File_ReadAll(const char* path, std::string& out) {
    uint64_t size = 0;
    const int descriptor = Os_OpenFileForReading(path, &size);
    if (descriptor < 0) return false;
    std::string bytes;
    bool read = size <= kLoadSaveMaxFileSize;
    if (read) {
        bytes.resize(static_cast<size_t>(size));
        read = Os_ReadExactly(descriptor, bytes.data(), bytes.size());
    }
    Os_CloseFile(descriptor);
    if (read) out = std::move(bytes);
    return read;
}

bool File_ReadFromBundle(const char* name, std::string& out) {
    std::string path;
    Path_ResolveBundle(name, path);
    return File_ReadAll(path.c_str(), out);
}

bool File_ReadFromSave(const char* name, std::string& out) {
    std::string path;
    Path_ResolveSave(name, path);
    return File_ReadAll(path.c_str(), out);
}

bool File_WriteAllWith(const char* path, const std::function<bool(int descriptor)>& produce) {
    if (path == nullptr || path[0] == '\0') return false;
    const std::string target = path;
    const size_t separator = target.find_last_of('/');
    const std::string folder = separator == std::string::npos ? std::string("./") : target.substr(0, separator + 1);
    std::string temporary;
    const int descriptor = LoadSave_OpenTemporary(folder, temporary);
    if (descriptor < 0) return false;
    bool written = produce(descriptor) && fsync(descriptor) == 0;
    written = close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

bool File_WriteAll(const char* path, const void* bytes, size_t count) {
    return File_WriteAllWith(path, [&](int descriptor) { return File_WriteFully(descriptor, bytes, count); });
}

bool File_WriteToSave(const char* name, const void* bytes, size_t count) {
    std::string path;
    Path_ResolveSave(name, path);
    if (path.empty()) return false;
    File_EnsureParentDirectory(path);
    return File_WriteAll(path.c_str(), bytes, count);
}

bool File_DeleteInSave(const char* name) {
    std::string path;
    Path_ResolveSave(name, path);
    return !path.empty() && unlink(path.c_str()) == 0;
}

void File_EnsureParentDirectory(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0) return;
    Platform_CreateDirectoryTree(path.substr(0, separator).c_str());
}

std::string File_FindSaveThenBundle(const char* name) {
    std::string path;
    Path_ResolveSave(name, path);
    if (File_ExistsUtf8(path.c_str())) return path;
    Path_ResolveBundle(name, path);
    if (File_ExistsUtf8(path.c_str())) return path;
    return "";
}
