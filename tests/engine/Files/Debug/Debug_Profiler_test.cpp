// The frame profiler's call tree and its dump under a clock the test drives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/Support/Support_Timing.h"
#include "support/Test_Files.h"

namespace {

class ProfilerTestClock final : public ITimingSource {
public:
    int64_t CounterFrequency() override { return 1000000; }
    int64_t ReadCounter() override { return now; }
    int64_t TickCountMs() override { return now / 1000; }
    void Sleep(int64_t microseconds) override { now += microseconds; }
    void Spin() override {}
    int64_t now = 1000;
};

struct ProfilerDump : ::testing::Test {
    void SetUp() override {
        Timing_InstallSource(&clock);
        char pattern[] = "/tmp/qk_profilerXXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/profile.txt";
    }
    void TearDown() override {
        Profiler_Free();
        Timing_InstallSource(nullptr);
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    void Advance(int64_t microseconds) { clock.now += microseconds; }
    ProfilerTestClock clock;
    std::string folder;
    std::string path;
};

std::string ProfilerLineOf(const char* format, const char* name, double a, double b, double c) {
    char line[256];
    std::snprintf(line, sizeof line, format, name, a, b, c);
    return line;
}

TEST_F(ProfilerDump, MarkersOfOneKindMergeAndTheDumpFollowsItsLayout) {
    Profiler_Start(path.c_str(), 0);
    // Frame 1: SpriteDraw inside DrawRoom. Frame 2: SpriteDraw at the top level.
    Profiler_BeginFrame();
    ASSERT_TRUE(g_ProfilerActive);
    Profiler_Push(kProfilerKindEngine, PROFILE_DRAW_ROOM);
    Advance(1000);
    Profiler_Push(kProfilerKindEngine, PROFILE_SPRITE_DRAW);
    Advance(500);
    Profiler_Pop();
    Profiler_Pop();
    Advance(500);
    Profiler_EndFrame();
    Profiler_BeginFrame();
    Profiler_Push(kProfilerKindEngine, PROFILE_SPRITE_DRAW);
    Advance(300);
    Profiler_Pop();
    Profiler_Pop();  // no marker open: nothing happens
    Profiler_EndFrame();
    // A frame in which nothing is pushed still counts.
    Profiler_BeginFrame();
    Profiler_EndFrame();
    ASSERT_TRUE(Profiler_Dump());

    const std::string expected = std::string(" (Linux)\n\n") +
                                 "Frame Count:                   3\n" +
                                 "Frame total ms:                2\n" +
                                 "Average frame time(ms):        0.77\n" +
                                 "Average step time(ms):         0.00\n\n" +
                                 "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME\n" +
                                 ProfilerLineOf("%-50s %-12.3f %-12.3f %.3f\n", "[DrawRoom]", 0.5, 1.5, 1.0 / 3) +
                                 ProfilerLineOf("%-50s %-12.3f %-12.3f %.3f\n", "[SpriteDraw]", 0.8 / 3, 0.4, 2.0 / 3);
    EXPECT_EQ(Test_ReadFile(path), expected);
}

TEST_F(ProfilerDump, WithoutADumpFileNoFrameIsProfiled) {
    Profiler_Start(nullptr, 0);
    Profiler_BeginFrame();
    EXPECT_FALSE(g_ProfilerActive);
    Profiler_EndFrame();
    Profiler_DumpAtExit();
    EXPECT_EQ(Test_ReadFile(path), "");
}

TEST_F(ProfilerDump, PeriodicDumpsFollowTheIntervalAndAnUnwritablePathIsReported) {
    Profiler_Start(path.c_str(), 2);
    Profiler_BeginFrame();
    Profiler_EndFrame();  // the first frame starts the interval
    Advance(2000001);
    Profiler_BeginFrame();
    Profiler_EndFrame();
    EXPECT_NE(Test_ReadFile(path).find("Frame Count:                   2"), std::string::npos);

    // An interval whose microseconds overflow 32 bits still waits that long.
    std::remove(path.c_str());
    Profiler_Start(path.c_str(), 5000);
    Profiler_BeginFrame();
    Profiler_EndFrame();
    Advance(1000000000);
    Profiler_BeginFrame();
    Profiler_EndFrame();
    EXPECT_EQ(Test_ReadFile(path), "");

    Profiler_Start((folder + "/missing/profile.txt").c_str(), 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Profiler_Dump());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("...FAILED to open file"), std::string::npos);
}

}  // namespace
