// Runs the whole process entry in the test's own process: a temporary working folder holding a
// game-data file from the writer, the offscreen video driver, and the game's hooks recording
// what the start-up hands them.
#pragma once

#include "support/Text_Lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/IO/IO_CodeLink.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Main.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Runner.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Graphics_Drivers.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

// What the game hooks saw.
struct HookRecord {
    int starts = 0;
    int frames = 0;
    int ends = 0;
    int framesBeforeEnd = 3;  // the frame hook ends the game after this many frames
    std::vector<std::string> startedGames;
};

inline HookRecord& Hooks_Record() {
    static HookRecord record;
    return record;
}

inline void Hook_StartGame() {
    Test_KeepGraphicsDriversLoaded();
    ++Hooks_Record().starts;
    Hooks_Record().startedGames.push_back(Options_Get().gameFile);
}

// The room's step: the game asks to end (room code -100) after framesBeforeEnd frames.
inline void Hook_Step() {
    if (++Hooks_Record().frames >= Hooks_Record().framesBeforeEnd) Run_SetPendingRoom(kRoomEndGame);
}

inline void Hook_EndGame() { ++Hooks_Record().ends; }


// Every expected line appears, in this order, as the start of a line (other lines may lie
// between them).

// The process works in the folder, on the offscreen video driver and the dummy audio driver,
// with its save folder inside; the previous working folder goes to `previous`. False when the
// folder cannot be entered.
inline bool Runner_EnterTestFolder(const TempFolder& folder, std::string& previous) {
    char* current = getcwd(nullptr, 0);
    previous = current != nullptr ? current : ".";
    std::free(current);
    if (chdir(folder.Path().c_str()) != 0) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
    return true;
}

inline void Runner_LeaveTestFolder(const std::string& previous) {
    if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
}

class RunnerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Runner_EnterTestFolder(m_folder, m_previousFolder));
        WriteGame("game.win");
        Hooks_Record() = HookRecord{};
        RunGameHooks hooks;
        hooks.startGame = Hook_StartGame;
        hooks.endGame = Hook_EndGame;
        Run_SetGameHooks(hooks);
        Run_SetPrepareHooks(PrepareGameHooks{});
    }
    void TearDown() override {
        Run_SetGameHooks(RunGameHooks{});
        Run_SetFrameHooks(RunFrameHooks{});
        CodeLink_SetProvider(nullptr);
        Runner_LeaveTestFolder(m_previousFolder);
    }

    // The sample game without global initialisation code: its bytecode has no interpreter to run
    // it yet.
    static datafile::GameDataDescription QuietGame() {
        datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
        game.globalInitCodes = std::vector<int32_t>{};
        return game;
    }
    void WriteGame(const std::string& name, const datafile::GameDataDescription& game = QuietGame()) const {
        m_folder.Write(name, datafile::DataFile_Build(game));
    }
    // Frames run the real frame loop; the step is the test's.
    void SetStepHook(void (*step)() = Hook_Step) {
        RunFrameHooks hooks = Run_FrameHooks();
        hooks.step = step;
        Run_SetFrameHooks(hooks);
    }

    // Runs the process on "runner" + arguments; standard output is kept in m_stdout.
    int32_t Run(const std::string& arguments) {
        const std::string line = "runner " + arguments;
        testing::internal::CaptureStdout();
        const int32_t code = WinMain(line.c_str());
        m_stdout = testing::internal::GetCapturedStdout();
        return code;
    }

    std::string Read(const std::string& name) const {
        std::ifstream file(m_folder.File(name));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempFolder m_folder;
    std::string m_previousFolder;
    std::string m_stdout;
};
