// A game whose data file lies in <temp>/program and whose save folder is <temp>/data/ExtGame,
// with the native test library copied into the program folder under the names a test asks for.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Files/Extension/Extension_DLL.h"
#include "Files/IO/IO_GameData.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/IO/IO_TempFolder.h"

class ExtensionTestFolders {
public:
    ExtensionTestFolders() {
        std::filesystem::create_directories(m_temp.File("program"));
        std::filesystem::create_directories(m_temp.File("data/ExtGame"));
        setenv("XDG_DATA_HOME", m_temp.File("data").c_str(), 1);
        g_GameData.header.gameName = "ExtGame";
        g_GameData.gameFilePath = m_temp.File("program/data.win");
        Platform_ResetGamePaths();
    }
    ~ExtensionTestFolders() {
        DLL_FreeAll();
        g_GameData.header.gameName.clear();
        g_GameData.gameFilePath.clear();
        Platform_ResetGamePaths();
        unsetenv("XDG_DATA_HOME");
    }
    ExtensionTestFolders(const ExtensionTestFolders&) = delete;
    ExtensionTestFolders& operator=(const ExtensionTestFolders&) = delete;

    // Copies the test library to <temp>/relative; returns the full path.
    std::string PlaceLibrary(const std::string& relative) const {
        const std::string target = m_temp.File(relative);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::copy_file(EXTCALL_TESTLIB_PATH, target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    std::string File(const std::string& relative) const { return m_temp.File(relative); }

    // True while the library at path is loaded into the process.
    static bool IsLoaded(const std::string& path) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) return false;
        dlclose(handle);
        return true;
    }

private:
    TempFolder m_temp;
};
