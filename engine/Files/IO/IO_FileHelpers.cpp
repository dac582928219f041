#include "Files/IO/IO_FileHelpers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxTempVariable = 256;
constexpr size_t kGameFileBufferSize = 2048;

OpenDialogService g_openDialog = nullptr;
std::string g_tempDir;

const char* TempVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || std::strlen(value) > kMaxTempVariable) return nullptr;
    return value;
}

}  // namespace

void File_SetOpenDialog(OpenDialogService service) { g_openDialog = service; }

bool File_OpenDialog(const char* filter, char* buffer, size_t size) {
    if (g_openDialog == nullptr || buffer == nullptr || size == 0) return false;
    return g_openDialog(filter, buffer, size);
}

std::string Runner_ChooseGameFile() {
    char buffer[kGameFileBufferSize] = {};
    if (!File_OpenDialog("All Files (*.*)", buffer, sizeof buffer)) return {};
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

bool Dir_DeleteTree(const char* path) {
    DIR* folder = opendir(path);
    if (folder == nullptr) return false;
    std::vector<std::string> names;
    while (dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    closedir(folder);
    for (const std::string& name : names) {
        const std::string child = std::string(path) + "/" + name;
        struct stat info;
        if (lstat(child.c_str(), &info) != 0) return false;
        if (S_ISDIR(info.st_mode)) {
            if (!Dir_DeleteTree(child.c_str())) return false;
        } else {
            if (!S_ISLNK(info.st_mode)) chmod(child.c_str(), info.st_mode | S_IWUSR);
            if (unlink(child.c_str()) != 0) return false;
        }
    }
    return rmdir(path) == 0;
}

bool Platform_DirectoryExists(const char* path) {
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool File_Exists(const char* path) {
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0) return false;
    // Folders, devices, FIFOs and sockets are no files here: reading them would block or fail.
    return S_ISREG(info.st_mode);
}

void Path_StripTrailingBackslash(std::string& path) {
    if (!path.empty() && Path_IsSeparator(path.back())) path.pop_back();
}

std::string Path_GetDrive(const char* path) {
    if (path == nullptr || path[0] == '\0' || path[1] != ':') return {};
    return std::string(path, 2);
}

std::string Path_GetExtension(const char* path) {
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    return dot ? std::string(dot) : std::string();
}

std::string Path_GetFileName(const char* path) {
    if (path == nullptr) return {};
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (Path_IsSeparator(*c)) name = c + 1;
    }
    return name;
}

bool Platform_CreateDirectory(const char* path) { return path != nullptr && mkdir(path, 0777) == 0; }

bool Platform_CreateDirectoryTree(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    std::string folder = path;
    Path_StripTrailingBackslash(folder);
    if (folder.size() <= 2 || Platform_DirectoryExists(folder.c_str())) return true;
    size_t separator = folder.find_last_of("/\\");
    if (separator == std::string::npos) return true;
    std::string parent = separator == 0 ? folder.substr(0, 1) : folder.substr(0, separator);
    if (!Platform_CreateDirectoryTree(parent.c_str())) return false;
    return Platform_CreateDirectory(folder.c_str());
}

std::string Platform_GetCurrentDir() {
    std::vector<char> buffer(4096);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    return buffer.data();
}

void Platform_InitTempDir() {
    const char* value = TempVariable("temp");
    if (value == nullptr) value = TempVariable("tmp");
    if (value == nullptr) value = TempVariable("TMPDIR");
    g_tempDir = value ? value : "/tmp";
}

std::string Platform_GetTempDir() {
    if (g_tempDir.empty()) Platform_InitTempDir();
    return g_tempDir;
}

void IFF_Hook(const uint8_t*, uint32_t) {}
