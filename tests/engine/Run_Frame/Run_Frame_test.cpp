#include "Run_FrameTestSupport.h"

#include <string>
#include <vector>

#include "Win32/Win32_Runner.h"
#include "layers/os/Os_Window.h"

namespace {

TEST_F(FrameLoopTest, TheFpsCountChangesOnlyWhenTheWholeSecondChanges) {
    // The loop is entered half way through second 10; at speed 50 a frame begins every
    // 20,000 µs.
    GR_D3D_Display().refreshRate = 144.0f;
    TestRoom().speed = 50;
    m_clock.SetMicroseconds(10500000);
    Run_EnterMainLoop();
    for (int frame = 1; frame <= 24; ++frame) Run_Frame();  // up to 10.98 s
    EXPECT_EQ(Run_FrameLoopState().measuredFps, 0);
    EXPECT_EQ(Run_FrameLoopState().frameCounter, 24);
    Run_Frame();  // 11.0 s: the first count covers only the half second
    EXPECT_EQ(Run_FrameLoopState().measuredFps, 24);
    EXPECT_EQ(Run_FrameLoopState().frameCounter, 1);
    for (int frame = 26; frame <= 74; ++frame) Run_Frame();
    EXPECT_EQ(Run_FrameLoopState().measuredFps, 24);
    Run_Frame();  // 12.0 s
    EXPECT_EQ(Run_FrameLoopState().measuredFps, 50);
    EXPECT_EQ(Run_FrameLoopState().frameNumber, 75);
}

TEST_F(FrameLoopTest, AQuitDuringTheWaitStopsTheFrameBeforeItsStepWithSixty) {
    TestRoom().speed = 30;
    GR_D3D_Display().refreshRate = 144.0f;
    Thread_SetMainMarker(1);
    Os_PostQuitMessage(0);
    EXPECT_EQ(Run_Frame(), 60);
    Thread_SetMainMarker(0);
    Win32_ClearQuitReceived();
    EXPECT_FALSE(Runner_IsRunning());
    EXPECT_EQ(TestRoom().steps, 0);
    EXPECT_EQ(Run_FrameLoopState().frameNumber, 0);
    EXPECT_EQ(Run_FrameLoopState().frameCounter, 0);
}

TEST_F(FrameLoopTest, WhileTheDebuggerHoldsTheGameFramesWaitButDoNotStep) {
    GR_D3D_Display().refreshRate = 144.0f;
    Run_SetDebuggerPaused(true);
    TestRoom().pendingAfterStep = kRoomEndGame;
    EXPECT_EQ(Run_Frame(), 60);
    EXPECT_EQ(Run_Frame(), 60);
    EXPECT_EQ(TestRoom().steps, 0);
    EXPECT_TRUE(Runner_IsRunning());
    EXPECT_EQ(Run_FrameLoopState().frameNumber, 2);
    EXPECT_EQ(Run_FrameLoopState().frameStart, kStart + 2 * 16666);
}

// What the pending room left by a step does to the game.
struct GameCalls {
    std::vector<std::string> calls;
};
GameCalls& Calls() {
    static GameCalls calls;
    return calls;
}

void InstallRoomRoutines() {
    Calls() = GameCalls{};
    RunGameHooks game;
    game.endGame = [] { Calls().calls.push_back("end game"); };
    game.startGame = [] {
        Calls().calls.push_back("start game");
        Run_SetPendingRoom(kRoomNone);
    };
    Run_SetGameHooks(game);
    RunFrameHooks hooks = Run_FrameHooks();
    hooks.switchRoom = [](int32_t room) {
        Calls().calls.push_back("switch to " + std::to_string(room));
        TestRoom().speed = 25;
        Run_SetPendingRoom(kRoomNone);
    };
    hooks.loadGame = [] {
        Calls().calls.push_back("load game");
        Run_SetPendingRoom(kRoomNone);
    };
    Run_SetFrameHooks(hooks);
}

struct RoomChangeCase {
    int32_t pending;
    bool requestAnotherGame;
    std::vector<std::string> calls;
    bool running;
    int64_t result;
};

TEST_F(FrameLoopTest, ThePendingRoomIsCarriedOutAfterTheStep) {
    const RoomChangeCase cases[] = {
        {kRoomNone, false, {}, true, 60},
        {kRoomEndGame, false, {}, false, 60},
        {kRoomAbort, false, {}, false, 60},
        {kRoomNone, true, {}, false, 60},  // another game requested: this one stops
        {kRoomRestart, false, {"end game", "start game"}, true, 60},
        {kRoomLoadGame, false, {"load game"}, true, 60},
        {3, false, {"switch to 3"}, true, 25},  // the new room's speed
    };
    for (const RoomChangeCase& c : cases) {
        SCOPED_TRACE(c.pending);
        InstallRoomRoutines();
        TestRoom().speed = 60;
        TestRoom().pendingAfterStep = c.pending;
        Runner_SetRunning(true);
        Run_SetPendingRoom(kRoomNone);
        if (c.requestAnotherGame) Runner_RequestGame("other.win", "");
        const int64_t frameNumber = Run_FrameLoopState().frameNumber;
        EXPECT_EQ(Run_Frame(), c.result);
        EXPECT_EQ(Calls().calls, c.calls);
        EXPECT_EQ(Runner_IsRunning(), c.running);
        // A frame that ended the game does not count as run.
        EXPECT_EQ(Run_FrameLoopState().frameNumber, frameNumber + (c.running ? 1 : 0));
        Runner_RequestGame("", "");
    }
}

TEST_F(FrameLoopTest, ARoomChangeWithoutItsRoutineLeavesTheRoomPending) {
    TestRoom().pendingAfterStep = 2;
    Run_Frame();
    EXPECT_EQ(Run_GetPendingRoom(), 2);
    EXPECT_TRUE(Runner_IsRunning());
}

TEST_F(FrameLoopTest, TheDisplayResetCountdownAppliesTheRecordedSizeThenResets) {
    WindowState& window = Window_State();
    window.displayResetCountdown = 3;
    window.pendingClientWidth = 800;
    window.pendingClientHeight = 600;
    Run_Frame();
    EXPECT_EQ(window.displayResetCountdown, 2);
    EXPECT_EQ(window.requestedClientWidth, 800);
    EXPECT_EQ(window.requestedClientHeight, 600);
    Run_Frame();
    EXPECT_EQ(window.displayResetCountdown, 1);
    Run_Frame();  // the display is rebuilt at the recorded size, which is then forgotten
    EXPECT_EQ(window.displayResetCountdown, 0);
    EXPECT_EQ(window.pendingClientWidth, -1);
    EXPECT_EQ(TestRoom().steps, 3);
}

TEST_F(FrameLoopTest, InstalledAtStartUpTheLoopKeepsTheGamesOtherRoutines) {
    RunGameHooks game;
    game.startGame = [] {};
    game.endGame = [] {};
    Run_SetGameHooks(game);
    Run_InstallFrameLoop();
    const RunGameHooks& installed = Run_GameHooks();
    EXPECT_EQ(installed.startGame, game.startGame);
    EXPECT_EQ(installed.endGame, game.endGame);
    EXPECT_EQ(installed.enterMainLoop, &Run_EnterMainLoop);
    ASSERT_NE(installed.frame, nullptr);
    installed.frame();
    EXPECT_EQ(TestRoom().steps, 1);
}

TEST_F(FrameLoopTest, EnteringTheMainLoopSaysSoAndRestartsTheCount) {
    Run_FrameLoopState().measuredFps = 41;
    Run_FrameLoopState().frameCounter = 17;
    m_clock.SetMicroseconds(kStart + 123);
    testing::internal::CaptureStdout();
    Run_EnterMainLoop();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("**********************************.\nEntering main loop.\n"
                           "**********************************.\nCurrent Memory Stats\nTotal memory used = ",
                           0),
              0u)
        << output;
    const RunFrameState& state = Run_FrameLoopState();
    EXPECT_EQ(state.measuredFps, 0);
    EXPECT_EQ(state.frameCounter, 0);
    EXPECT_EQ(state.frameStart, kStart + 123);
    EXPECT_EQ(state.secondStart, kStart + 123);
    EXPECT_EQ(state.stepPreviousStart, kStart + 123);
}

}  // namespace
