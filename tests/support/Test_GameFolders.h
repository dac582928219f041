// A game whose data file lies in <temp>/program and whose save folder is
// <temp>/data/FilesGame, with the current directory in the program folder. Everything is
// undone and deleted when the object goes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Option/Option_Main.h"
#include "Files/Variable/Variable_GlobalDirectories.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Test_Files.h"

class TestGameFolders {
public:
    TestGameFolders() : m_previousDir(std::filesystem::current_path().string()) {
        std::filesystem::create_directories(m_temp.File("program"));
        std::filesystem::create_directories(m_temp.File("data/FilesGame"));
        setenv("XDG_DATA_HOME", m_temp.File("data").c_str(), 1);
        g_GameData.header.gameName = "FilesGame";
        g_GameData.gameFilePath = m_temp.File("program/data.win");
        Platform_ResetGamePaths();
        Variable_ResetWorkingDirectory();
        std::filesystem::current_path(m_temp.File("program"));
    }
    ~TestGameFolders() {
        std::filesystem::current_path(m_previousDir);
        g_GameData.header.gameName.clear();
        g_GameData.gameFilePath.clear();
        Platform_ResetGamePaths();
        Variable_ResetWorkingDirectory();
        FileWhitelist_Reset();
        LoadSave_SetParentAppFolder("");
        g_GameOptions.flags &= ~kOptionFilesOutsideSandbox;
        unsetenv("XDG_DATA_HOME");
    }
    TestGameFolders(const TestGameFolders&) = delete;
    TestGameFolders& operator=(const TestGameFolders&) = delete;

    // Absolute paths with a trailing '/'.
    std::string Save() const { return m_temp.File("data/FilesGame/"); }
    std::string Program() const { return m_temp.File("program/"); }
    std::string Temp() const { return m_temp.Path(); }

    void WriteSave(const std::string& name, const std::string& bytes) const { Write(Save() + name, bytes); }
    void WriteProgram(const std::string& name, const std::string& bytes) const { Write(Program() + name, bytes); }
    std::string ReadSave(const std::string& name) const { return Test_ReadFile(Save() + name); }
    bool InSave(const std::string& name) const { return std::filesystem::exists(Save() + name); }

    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

private:
    std::string m_previousDir;
    TempFolder m_temp;
};
