#include <gtest/gtest.h>

#include <vector>

#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_Messages.h"
#include "layers/os/Os_Window.h"

namespace {

class TimingWithFakeClock : public ::testing::Test {
protected:
    void TearDown() override {
        Timing_InstallSource(nullptr);
        Timing_SetSleepMargin(kTimingDefaultSleepMargin);
    }
    void Install(CFakeClock& clock) { Timing_InstallSource(&clock); }
};

TEST_F(TimingWithFakeClock, CountsMicrosecondsFromInitAndKeepsTheRawStart) {
    CFakeClock clock(10000000);  // a 10 MHz counter
    clock.SetMicroseconds(5000);
    Install(clock);
    EXPECT_EQ(Timing_GetMicroseconds(), 0);
    EXPECT_EQ(Timing_GetStartReading(), 50000);
    clock.Advance(1234);
    EXPECT_EQ(Timing_GetMicroseconds(), 1234);
    Timing_Init();
    EXPECT_EQ(Timing_GetMicroseconds(), 0);
}

TEST_F(TimingWithFakeClock, LongRunsOnAFastCounterDoNotOverflow) {
    CFakeClock clock(1000000000);  // nanosecond counter
    Install(clock);
    const int64_t thirtyDays = 30LL * 24 * 3600 * 1000000;
    clock.Advance(thirtyDays + 7);
    EXPECT_EQ(Timing_GetMicroseconds(), thirtyDays + 7);
}

TEST_F(TimingWithFakeClock, WithoutACounterTheClockMovesInWholeMilliseconds) {
    CFakeClock clock(0);
    clock.SetMicroseconds(7500);
    Install(clock);
    EXPECT_EQ(Timing_GetStartReading(), 7000);
    clock.Advance(2600);  // 10,100 µs: tick 10
    EXPECT_EQ(Timing_GetMicroseconds(), 3000);
    clock.Advance(899);
    EXPECT_EQ(Timing_GetMicroseconds(), 3000);
    clock.Advance(1);
    EXPECT_EQ(Timing_GetMicroseconds(), 4000);
}

TEST_F(TimingWithFakeClock, PlainSleepWaitsOnceAndIsCutAtThreeSeconds) {
    CFakeClock clock;
    Install(clock);
    Timing_Sleep(0, false);
    Timing_Sleep(-5, false);
    Timing_Sleep(2500, false);
    Timing_Sleep(5000000, false);
    EXPECT_EQ(clock.Sleeps(), (std::vector<int64_t>{2500, kTimingMaxSleepMicroseconds}));
    EXPECT_EQ(clock.SpinCount(), 0);
}

TEST_F(TimingWithFakeClock, PumpedSleepStopsTheMarginEarlyAndSpinsToTheEnd) {
    CFakeClock clock;
    clock.SetSpinStep(100);
    Install(clock);
    Timing_SetSleepMargin(10);
    Timing_Sleep(25000, true);
    EXPECT_EQ(clock.Sleeps(), std::vector<int64_t>{15000});
    EXPECT_EQ(Timing_GetMicroseconds(), 25000);
    EXPECT_EQ(clock.SpinCount(), 100);
}

TEST_F(TimingWithFakeClock, PumpedSleepShorterThanTheMarginOnlySpins) {
    CFakeClock clock;
    clock.SetSpinStep(250);
    Install(clock);
    Timing_Sleep(5000, true);
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_EQ(Timing_GetMicroseconds(), 5000);
}

// A clock that jumps back during the spin ends the sleep instead of waiting for the lost time.
class BackwardsClock final : public ITimingSource {
public:
    int64_t CounterFrequency() override { return 1000000; }
    int64_t ReadCounter() override { return m_now; }
    int64_t TickCountMs() override { return m_now / 1000; }
    void Sleep(int64_t microseconds) override { m_now += microseconds; }
    void Spin() override { m_now -= 1000; }
    int64_t m_now = 1000000;
};

TEST_F(TimingWithFakeClock, PumpedSleepEndsWhenTheClockGoesBackwards) {
    BackwardsClock clock;
    Timing_InstallSource(&clock);
    Timing_Sleep(500000, true);
    EXPECT_LT(Timing_GetMicroseconds(), 0);
}

TEST_F(TimingWithFakeClock, PumpedSleepProcessesWindowMessagesOnTheMainThread) {
    CFakeClock clock;
    Install(clock);
    Thread_SetMainMarker(1);
    Runner_SetRunning(true);
    Os_PostQuitMessage(0);
    Timing_Sleep(20000, true);
    EXPECT_FALSE(Runner_IsRunning());
    EXPECT_TRUE(Win32_QuitReceived());
    Win32_ClearQuitReceived();
    Thread_SetMainMarker(0);
}

TEST(Timing, TheSystemClockAdvances) {
    Timing_InstallSource(nullptr);
    const int64_t before = Timing_GetMicroseconds();
    Timing_Sleep(2000, false);
    EXPECT_GE(Timing_GetMicroseconds() - before, 2000);
}

}  // namespace
