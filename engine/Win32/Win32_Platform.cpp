#include "Win32/Win32_Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_CommandLine.h"
#include "Win32/Win32_MessageBox.h"
#include "layers/os/Os_Window.h"

namespace {

struct GamePaths {
    std::string gameFolder;
    std::string savePrePend;
};

GamePaths g_paths;

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] != '\0') return entry->pw_dir;
    return "";
}

}  // namespace

const std::string& Platform_GetExePath() {
    static const std::string path = [] {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string() : self.string();
    }();
    return path;
}

std::string Platform_GetExeFolder() {
    const std::string& path = Platform_GetExePath();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

const std::string& Runner_GetGameFolder() {
    if (g_paths.gameFolder.empty()) {
        const std::string& file = g_GameData.gameFilePath;
        size_t separator = file.find_last_of('/');
        if (separator == std::string::npos) separator = file.find_last_of('\\');
        g_paths.gameFolder = (separator == std::string::npos ? std::string() : file.substr(0, separator)) + "/";
    }
    return g_paths.gameFolder;
}

std::string SavePrePend_FolderName(const std::string& gameName) {
    std::string name = gameName;
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    if (name == "." || name == "..") name.assign(name.size(), '_');
    return name;
}

std::string SavePrePend_DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] != '\0') return data;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

const std::string& GetSavePrePend() {
    const std::string& gameName = g_GameData.header.gameName;
    if (g_paths.savePrePend.empty() && !gameName.empty()) {
        const std::string folder = SavePrePend_DataFolder();
        if (!folder.empty()) {
            g_paths.savePrePend = folder + "/" + SavePrePend_FolderName(gameName) + "/";
            Console_Startup().Output("SavePrePend = %s\n", g_paths.savePrePend.c_str());
        }
    }
    return g_paths.savePrePend;
}

void Platform_ResetGamePaths() { g_paths = GamePaths{}; }

void Stdout_Printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

void Window_PostQuit() { Os_PostQuitMessage(0); }

void Runner_ShowMessage(const char* text) {
    Console_Debug().Output("%s\n", text);
    if (!Options_Get().headless) Win32_MessageBoxUtf8(text);
}
