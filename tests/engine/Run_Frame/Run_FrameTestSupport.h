// A frame loop on a fake clock: no graphics device, a room whose speed the test sets, and a
// step that records when it ran and may take some time of its own.
#pragma once

#include <gtest/gtest.h>

#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Window.h"

struct FrameTestRoom {
    int32_t speed = 60;
    bool exists = true;
    int32_t steps = 0;
    int64_t stepWork = 0;        // µs each step takes
    int32_t pendingAfterStep = kRoomNone;
};

inline FrameTestRoom& TestRoom() {
    static FrameTestRoom room;
    return room;
}

class FrameLoopTest : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 10000000;  // the clock's reading on entering the loop

    void SetUp() override {
        TestRoom() = FrameTestRoom{};
        m_clock.SetMicroseconds(0);
        m_clock.SetSpinStep(1);  // the spin ends a wait on the exact microsecond
        Timing_InstallSource(&m_clock);
        m_clock.SetMicroseconds(kStart);
        g_GameData.header = GameHeader{};
        FrameTimer_Game().SetFPS(0);
        DisplayState& display = GR_D3D_Display();
        display.refreshRate = 60.0f;
        display.vsync = false;
        display.sleepTiming = false;
        display.vsyncFallback = false;
        display.vblankCount = 0;
        Window_State().displayResetCountdown = 0;
        RunFrameHooks hooks;
        hooks.step = [] {
            ++TestRoom().steps;
            s_clock->Advance(TestRoom().stepWork);
            if (TestRoom().pendingAfterStep != kRoomNone) Run_SetPendingRoom(TestRoom().pendingAfterStep);
        };
        hooks.currentRoomSpeed = [] { return TestRoom().exists ? &TestRoom().speed : nullptr; };
        Run_SetFrameHooks(hooks);
        Run_ResetState();
        Run_FrameLoopState() = RunFrameState{};
        s_clock = &m_clock;
        Runner_SetRunning(true);
        Run_EnterMainLoop();
    }
    void TearDown() override {
        Run_SetFrameHooks(RunFrameHooks{});
        Run_SetGameHooks(RunGameHooks{});
        Timing_InstallSource(nullptr);
        Runner_SetRunning(false);
        s_clock = nullptr;
    }

    // The time a frame spent waiting for its slot: from the end of the previous step to the
    // start of this frame's step.
    int64_t WaitOfNextFrame() {
        const int64_t before = m_clock.Microseconds();
        Run_Frame();
        return Run_FrameLoopState().frameStart - before;
    }

    CFakeClock m_clock;
    static inline CFakeClock* s_clock = nullptr;
};
