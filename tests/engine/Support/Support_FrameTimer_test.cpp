#include <gtest/gtest.h>

#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Support/Support_Timing.h"

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { Timing_InstallSource(&m_clock); }
    void TearDown() override { Timing_InstallSource(nullptr); }
    CFakeClock m_clock;
};

TEST_F(FrameTimerTest, WithASettingEachUpdateIsOneFrameWhateverTheClockSays) {
    m_clock.Advance(1000);
    FrameTimer timer;
    timer.SetFPS(60);
    EXPECT_EQ(timer.GetLastTime(), 1000);
    for (int i = 1; i <= 3; ++i) {
        m_clock.Advance(i * 12345);
        timer.Update();
        EXPECT_EQ(timer.GetLastFrame(), 16666);
        EXPECT_EQ(timer.GetLastTime(), 1000 + i * 16666);
    }
    EXPECT_EQ(timer.GetElapsed(), 3 * 16666);
    EXPECT_DOUBLE_EQ(timer.GetFPS(), 60.0);
}

TEST_F(FrameTimerTest, WithoutASettingTheRateComesFromTheLastFrame) {
    FrameTimer timer;
    EXPECT_DOUBLE_EQ(timer.GetFPS(), 30.0);  // nothing measured yet
    timer.Update();                           // first update: from time 0
    m_clock.Advance(20000);
    timer.Update();
    EXPECT_EQ(timer.GetLastFrame(), 20000);
    EXPECT_DOUBLE_EQ(timer.GetFPS(), 50.0);
}

TEST_F(FrameTimerTest, PausedTimersMeasureButDoNotAccumulate) {
    FrameTimer timer;
    timer.SetFPS(50);
    timer.Update();
    timer.SetPaused(true);
    timer.Update();
    timer.Update();
    EXPECT_EQ(timer.GetLastFrame(), 20000);
    EXPECT_EQ(timer.GetElapsed(), 20000);
    timer.SetPaused(false);
    timer.Update();
    EXPECT_EQ(timer.GetElapsed(), 40000);
}

TEST_F(FrameTimerTest, ResetClearsCountsAndRestartsFromNowOnlyWithASetting) {
    FrameTimer timer;
    m_clock.Advance(5000);
    timer.Update();
    timer.SetPaused(true);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsed(), 0);
    EXPECT_EQ(timer.GetLastFrame(), 0);
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_EQ(timer.GetLastTime(), 0);
    timer.SetFPS(30);
    EXPECT_EQ(timer.GetLastTime(), 5000);
}

TEST_F(FrameTimerTest, AVanishinglySmallSettingStillGivesAValidStep) {
    FrameTimer timer;
    timer.SetFPS(1e-300);
    timer.Update();
    EXPECT_GT(timer.GetLastFrame(), 0);
}

}  // namespace
