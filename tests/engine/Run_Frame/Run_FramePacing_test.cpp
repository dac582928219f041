#include "Run_FrameTestSupport.h"

#include "Files/Run/Run_FramePacing.h"

namespace {

// How a game speed meets the display's refresh rate: the presents pace the game when the
// refresh rate is close to a whole multiple of the speed (1 to 4 blanks a frame); otherwise
// the frame sleeps out its slot.
struct PacingCase {
    float refreshRate;
    int32_t roomSpeed;
    bool vsync;
    int32_t presentInterval;
    int64_t wait;  // µs the frame waits after a step of 2,000 µs
};

TEST_F(FrameLoopTest, TheRefreshRateOrTheSleepPacesTheFrame) {
    const PacingCase cases[] = {
        {60.0f, 60, false, 1, 0},       // t = 1: one blank a frame even without vertical sync
        {60.0f, 60, true, 1, 0},
        {60.0f, 30, false, 2, 0},       // t = 2
        {59.9f, 60, false, 1, 0},       // close enough to a whole multiple
        {144.0f, 60, true, 1, 14666},   // t = 2.4: sleep-paced
        {144.0f, 60, false, 0, 14666},
        {300.0f, 60, false, 0, 14666},  // t = 5: too many blanks
        {30.0f, 60, false, 0, 14666},   // t = 0.5
        {60.0f, 144, false, 0, 4944},   // t = 0.42
        {60.0f, 300, false, 0, 1333},   // t = 0.2
        {60.0f, 1000, false, 0, 0},     // the step alone outlasts the slot
        {60.0f, 700, false, 0, 0},
        {60.0f, 400, true, 1, 500},     // t = 0.15: a present holds it to the display, not faster
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.refreshRate << " Hz, speed " << c.roomSpeed << ", vsync " << c.vsync);
        GR_D3D_Display().refreshRate = c.refreshRate;
        GR_D3D_Display().vsync = c.vsync;
        TestRoom().speed = c.roomSpeed;
        Run_EnterMainLoop();
        m_clock.Advance(2000);
        EXPECT_EQ(WaitOfNextFrame(), c.wait);
        EXPECT_EQ(GR_D3D_Display().vblankCount, c.presentInterval);
        EXPECT_FLOAT_EQ(GR_D3D_Display().framesPerSecond, static_cast<float>(c.roomSpeed));
    }
}

TEST_F(FrameLoopTest, AGameFasterThanTheDisplayIsHeldToItsSpeedBySleeping) {
    // Speed 700 on a 60 Hz display without vertical sync: no present would wait, so each frame
    // sleeps out its 1,428 µs slot.
    GR_D3D_Display().refreshRate = 60.0f;
    TestRoom().speed = 700;
    TestRoom().stepWork = 400;
    for (int frame = 0; frame < 5; ++frame) Run_Frame();
    EXPECT_EQ(m_clock.Microseconds() - kStart, 5 * 1428 + 400);
}

TEST_F(FrameLoopTest, WithSleepTimingChosenTheFrameAlwaysSleepsAndTheIntervalIsLeft) {
    GR_D3D_Display().sleepTiming = true;
    GR_D3D_Display().vblankCount = 3;
    m_clock.Advance(2000);
    EXPECT_EQ(WaitOfNextFrame(), 14666);
    EXPECT_EQ(GR_D3D_Display().vblankCount, 3);

    GR_D3D_Display().sleepTiming = false;
    GR_D3D_Display().vsyncFallback = true;  // the display gave up vertical-blank timing
    Run_EnterMainLoop();
    m_clock.Advance(2000);
    EXPECT_EQ(WaitOfNextFrame(), 14666);
    EXPECT_EQ(GR_D3D_Display().vblankCount, 3);
}

TEST_F(FrameLoopTest, WithWaitingDisabledTheFrameRunsAtOnce) {
    GR_D3D_Display().refreshRate = 144.0f;
    Run_FrameLoopState().waitingEnabled = false;
    EXPECT_EQ(WaitOfNextFrame(), 0);
    EXPECT_EQ(TestRoom().steps, 1);
}

TEST_F(FrameLoopTest, SuccessiveFramesKeepTheSlotFromOneStepStartToTheNext) {
    GR_D3D_Display().refreshRate = 144.0f;
    TestRoom().speed = 50;
    TestRoom().stepWork = 3000;
    for (int frame = 1; frame <= 4; ++frame) {
        Run_Frame();
        EXPECT_EQ(Run_FrameLoopState().frameStart, kStart + frame * 20000);
    }
}

TEST_F(FrameLoopTest, AVersion2GameIsPacedByItsFrameTimer) {
    g_GameData.header.version2 = true;
    GR_D3D_Display().refreshRate = 144.0f;
    TestRoom().speed = 10;  // not read by version-2 games
    FrameTimer_Game().SetFPS(50.7);
    m_clock.Advance(2000);
    EXPECT_EQ(WaitOfNextFrame(), 18000);
    EXPECT_EQ(Run_FrameLoopState().frameRate, 50);
    EXPECT_EQ(Run_Frame(), 50);
    // Its own clock moves by exactly one frame per update.
    EXPECT_EQ(FrameTimer_Game().GetLastFrame(), 19723);
}

TEST_F(FrameLoopTest, AVersion2GameWithoutAFrameRateNeverSleepsNorRoundsToTheDisplay) {
    g_GameData.header.version2 = true;
    FrameTimer_Game().SetFPS(0);
    GR_D3D_Display().refreshRate = 60.0f;  // would pace a known speed of 60
    EXPECT_EQ(WaitOfNextFrame(), 0);
    EXPECT_EQ(GR_D3D_Display().vblankCount, 0);
    GR_D3D_Display().vsync = true;
    EXPECT_EQ(WaitOfNextFrame(), 0);
    EXPECT_EQ(GR_D3D_Display().vblankCount, 1);
    EXPECT_EQ(Run_FrameLoopState().frameRate, 60);
}

TEST_F(FrameLoopTest, ARoomSpeedOfZeroIsRaisedToOneInTheRoom) {
    GR_D3D_Display().refreshRate = 144.0f;
    TestRoom().speed = 0;
    m_clock.Advance(2000);
    EXPECT_EQ(WaitOfNextFrame(), 998000);
    EXPECT_EQ(TestRoom().speed, 1);
    TestRoom().speed = -5;
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(TestRoom().speed, 1);
}

TEST_F(FrameLoopTest, WithoutARoomTheFrameRunsAtSixty) {
    GR_D3D_Display().refreshRate = 144.0f;
    TestRoom().exists = false;
    EXPECT_EQ(WaitOfNextFrame(), 16666);
    EXPECT_EQ(Run_Frame(), 60);
}

TEST_F(FrameLoopTest, AClockGoingBackwardsRestartsTheSlotAndTheSecond) {
    GR_D3D_Display().refreshRate = 144.0f;
    Run_Frame();
    m_clock.SetMicroseconds(kStart - 5000000);
    EXPECT_EQ(WaitOfNextFrame(), 16666);
    EXPECT_EQ(Run_FrameLoopState().secondStart, kStart - 5000000 + 16666);
}

struct SlotCase {
    int32_t fps;
    bool waits;
    int64_t elapsed;
    int64_t wait;
};

TEST(FramePacing, TheSlotWaitIsSinglePrecisionAndLimited) {
    const SlotCase cases[] = {
        {60, true, 0, 16666},         // 16,666.666 cut to whole microseconds
        {60, true, 16666, 0},
        {60, true, 50000, 0},         // late: no wait, never negative
        {1, true, 0, 1000000},
        {0, true, 0, 1000000},        // below 1 frame per second: the longest wait
        {0, true, -5000000, 1000000}, // limited above
        {7, true, 1, 142856},         // 142,857.14 - 1 in single precision
        {60, false, 0, 0},            // a version-2 game without a frame rate
    };
    for (const SlotCase& c : cases) {
        FrameRate rate;
        rate.fps = c.fps;
        rate.waits = c.waits;
        EXPECT_EQ(FramePacing_SlotWait(rate, c.elapsed), c.wait) << c.fps << " fps, elapsed " << c.elapsed;
    }
}

}  // namespace
