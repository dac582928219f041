// The runner's own start-up and frames on a game-data file from the writer, on the offscreen
// video driver: the first room's colour is what the screen shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Main.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Platform.h"
#include "Win32/Win32_Runner.h"
#include "Win32/Win32_Startup.h"
#include "engine/Win32_Runner/Win32_RunnerTestSupport.h"
#include "support/Graphics_Drivers.h"
#include "support/Graphics_TestSupport.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Room.h"

namespace {

using graphics_test::Hex;
using graphics_test::NearColour;

constexpr uint32_t kRunnerWidth = 32;
constexpr uint32_t kRunnerHeight = 24;

// A game of one room at the window's size, drawn at a high speed.
datafile::GameDataDescription OneRoomGame(const datafile::RoomDesc& room,
                                          uint32_t majorVersion = 2) {
    datafile::GameDataDescription game;
    game.header.majorVersion = majorVersion;
    game.header.windowWidth = kRunnerWidth;
    game.header.windowHeight = kRunnerHeight;
    game.header.roomOrder = {0};
    game.header.gameSpeed = 1000.0f;
    game.rooms = {room};
    return game;
}

datafile::RoomDesc Room() {
    datafile::RoomDesc room;
    room.width = kRunnerWidth;
    room.height = kRunnerHeight;
    room.speed = 1000;
    return room;
}

// The process as the runner runs it, driven frame by frame from the test.
class RunnerDraw : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(Runner_EnterTestFolder(m_folder, m_previousFolder)); }

    void TearDown() override {
        if (m_started) EndGame();
        Runner_LeaveTestFolder(m_previousFolder);
    }

    // Start-up on the game, as the runner's main loop begins it.
    bool StartGame(const datafile::GameDataDescription& game) {
        m_folder.Write("game.win", datafile::DataFile_Build(game));
        Runner_Process() = RunnerProcess{};
        Options_Parse(("runner -game " + m_folder.File("game.win")).c_str());
        GC_SetEnabled(true);
        if (!Runner_InitModules()) return false;
        m_started = true;
        if (!Runner_StartUp()) return false;
        Test_KeepGraphicsDriversLoaded();
        return true;
    }

    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Run_GameHooks().frame();
    }

    // The game ends itself and the runner shuts down, as its main loop does.
    void EndGame() {
        if (Runner_IsRunning()) {
            Run_SetPendingRoom(kRoomEndGame);
            Run_GameHooks().frame();
        }
        if (!Runner_IsRunning() && Run_GameHooks().endGame != nullptr) Run_GameHooks().endGame();
        Runner_EndInput();
        Window_PostQuit();
        Runner_Shutdown();
        Runner_ResetGlobals();
        GC_StopThread();
        Error_UninstallReporter();
        m_started = false;
    }

    static ::testing::AssertionResult ScreenIs(uint32_t expected) {
        return graphics_test::ScreenIs(kRunnerWidth, kRunnerHeight, expected);
    }

    TempFolder m_folder;
    std::string m_previousFolder;
    bool m_started = false;
};

class RunnerDrawVersions : public RunnerDraw, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RunnerDrawVersions, TheFirstRoomsColourFillsTheScreen) {
    datafile::RoomDesc room = Room();
    room.colour = 0x3366CC;  // 0xBBGGRR: red 0xCC, green 0x66, blue 0x33
    room.showColour = 1;
    room.version = GetParam() >= 2 ? 2 : 1;
    ASSERT_TRUE(StartGame(OneRoomGame(room, GetParam())));
    RunFrames(3);
    EXPECT_TRUE(ScreenIs(0xFF3366CCu));
}

// Games with layers and cameras, and older games.
INSTANTIATE_TEST_SUITE_P(MajorVersions, RunnerDrawVersions, ::testing::Values(2u, 1u));

TEST_F(RunnerDraw, ABackgroundLayerWithoutASpriteFillsTheScreenWithItsColour) {
    datafile::RoomDesc room = Room();
    room.showColour = 0;
    datafile::RoomLayerDesc background;
    background.name = "Background";
    background.id = 1;
    background.type = datafile::kRoomLayerBackground;
    background.depth = 100;
    background.background.colour = 0xFF00FF00;  // green
    room.layers = {background};
    ASSERT_TRUE(StartGame(OneRoomGame(room)));
    RunFrames(3);
    EXPECT_TRUE(ScreenIs(0xFF00FF00u));
}

}  // namespace
