// Logging and tracing: the time-stamped debug lines, the messages, the call-stack text and the
// raised error. The clock is the engine's timing layer, driven by the test.
#include <cassert>
#include <filesystem>

#include "Files/Function/Function_File.h"
#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Timing.h"
#include "game/09_startup/Startup.h"
#include "game/43_localisation/Localisation.h"
#include "game/Game_TestSupport.h"
#include "game/shared/Shared.h"
#include "support/Test_GameFolders.h"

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

// The log file "trace_logs" in the save folder: written only while the master controller
// exists, the debug flag is on and the platform is the desktop; appended to, created when
// missing, never cut short, and left alone when it cannot be opened.
class SharedTraceLog : public SharedTrace {
protected:
    void TearDown() override {
        File_CloseAllHandles();
        SharedTrace::TearDown();
    }
    void MasterController() { AddInstance(100001, Object_FindByIndex(game::oMASTER)); }
    std::string Log() const { return m_folders.InSave("trace_logs") ? m_folders.ReadSave("trace_logs") : "<none>"; }

    TestGameFolders m_folders;
};

TEST_F(SharedTraceLog, TheFileTakesTheBareMessageOnlyUnderAllThreeConditions) {
    struct LogCase {
        const char* what;
        bool master;
        Value debug, console;
        bool written;
    };
    // Without the master controller the debug flag is not read at all (here it is not even set).
    const LogCase cases[] = {
        {"no master controller", false, tsl::undefined, 0, false},
        {"debug off", true, 0, 0, false},
        {"debug at 0.5", true, 0.5, 0, false},
        {"another platform", true, 1, int64_t{3}, false},
        {"desktop in debug mode", true, 1, int64_t{0}, true},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.master && instances.empty()) MasterController();
        if (!c.debug.IsUndefined()) tsl::global[g::DEBUG] = c.debug;
        tsl::global[g::current_console] = c.console;
        SetClockMilliseconds(5234);
        std::remove(m_debugLog.c_str());
        fn::trace("line ", 1);
        EXPECT_EQ(DebugOutput(), "    5234    line 1\n");
        EXPECT_EQ(Log(), c.written ? "line 1\r\n" : "<none>");
    }
    fn::trace();
    EXPECT_EQ(Log(), "line 1\r\n\r\n");
}

TEST_F(SharedTraceLog, AnExistingLogIsAppendedToAndALineThatCannotBeLoggedIsDropped) {
    MasterController();
    tsl::global[g::DEBUG] = 1;
    tsl::global[g::current_console] = 0;
    m_folders.WriteSave("trace_logs", "earlier run\r\n");
    fn::trace("next");
    EXPECT_EQ(Log(), "earlier run\r\nnext\r\n");

    // Without a save folder the name resolves nowhere: opening answers -1, the line is dropped,
    // and nothing is written or closed through -1 (which would raise an error and end the game).
    g_GameData.header.gameName.clear();
    Platform_ResetGamePaths();
    std::remove(m_debugLog.c_str());
    EXPECT_EQ(RaisedBy([] { fn::trace("dropped"); }), "");
    EXPECT_NE(DebugOutput().find("Failed to open file: trace_logs"), std::string::npos) << DebugOutput();
    EXPECT_NE(DebugOutput().find("    dropped"), std::string::npos);
    EXPECT_EQ(m_folders.ReadSave("trace_logs"), "earlier run\r\nnext\r\n");
}

}  // namespace
