// Logging and tracing: the time-stamped debug lines, the messages, the call-stack text and the
// raised error. The clock is the engine's timing layer, driven by the test.
#include <cassert>

#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Timing.h"
#include "game/09_startup/Startup.h"
#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"

namespace {

using tsl::Value;

class SharedTrace : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Timing_InstallSource(&m_clock);
    }
    void TearDown() override {
        Timing_InstallSource(nullptr);
        GameWorld::TearDown();
    }
    void SetClockMilliseconds(int64_t milliseconds) { m_clock.SetMicroseconds(milliseconds * 1000 + 250); }

    CFakeClock m_clock;
};

TEST_F(SharedTrace, TheMessageJoinsTheArgumentsTextsAndTheLineCarriesTheStamp) {
    struct StampCase {
        int64_t milliseconds;
        const char* stamp;
    };
    for (const StampCase& c : {StampCase{0, "       0"}, {5234, "    5234"}, {123456789, "123456789"}}) {
        SetClockMilliseconds(c.milliseconds);
        std::remove(m_debugLog.c_str());
        EXPECT_EQ(GameText(fn::trace("a", 1, 2.5)), "a12.50");
        EXPECT_EQ(DebugOutput(), std::string(c.stamp) + "    a12.50\n");
    }
    std::remove(m_debugLog.c_str());
    const Value empty = fn::trace();
    EXPECT_TRUE(empty.IsString());
    EXPECT_EQ(GameText(empty), "");
    EXPECT_EQ(DebugOutput(), "123456789    \n");
    std::remove(m_debugLog.c_str());
    EXPECT_EQ(GameText(fn::trace(tsl::undefined, tsl::MakeArray({1, "x"}), true)), "undefined[ 1,\"x\" ]1");
}

TEST_F(SharedTrace, TheCallStackLineEndsWithTheEmptyArraysText) {
    SetClockMilliseconds(42);
    EXPECT_EQ(GameText(fn::trace_callstack("x")), "x");
    EXPECT_EQ(DebugOutput(), "      42    x    [  ]\n");
    Value first = fn::debug_get_callstack_safe();
    EXPECT_EQ(fn::array_length(first).Real(), 0);
    first[0] = 1;
    EXPECT_EQ(fn::array_length(fn::debug_get_callstack_safe()).Real(), 0);
}

TEST_F(SharedTrace, TraceErrorWritesTheLineThenRaisesTheMessage) {
    SetClockMilliseconds(7);
    EXPECT_EQ(RaisedBy([] { fn::trace_error("E", 1); }), "E1\n ");
    EXPECT_EQ(DebugOutput(), "       7    E1\n");
}

TEST_F(SharedTrace, TheTrackersPassTheirFirstArgumentOnAndTheNoOpsDoNothing) {
    EXPECT_TRUE(fn::show_debug_message_track().IsUndefined());
    fn::show_debug_message_track("shown", "ignored");
    EXPECT_EQ(DebugOutput(), "undefined\nshown\n");
    EXPECT_TRUE(fn::assert_(false, "message").IsUndefined());
    EXPECT_TRUE(fn::mirel().IsUndefined());
    EXPECT_EQ(DebugOutput(), "undefined\nshown\n");
}

// Names C++ reserves or the C library defines as a macro keep their script names.
TEST_F(SharedTrace, ReservedNamesKeepTheirScriptNames) {
    EXPECT_GE(CodeRegistry_IndexOf("tsl_Script_assert"), 0);
    EXPECT_GE(CodeRegistry_IndexOf("tsl_Script___mirel"), 0);
    EXPECT_EQ(fn::assert_.Id(), 100000 + Script_FindByName("tsl_Script_assert"));
    EXPECT_STREQ(g::array_join_buf.link->name, "__array_join__buf");
    EXPECT_STREQ(Variable_GetName(g::array_join_buf.Id()), "__array_join__buf");
}

}  // namespace
