#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Function/Function_Debug.h"
#include "Files/Function/Function_Misc.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Console.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class DebugBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        Function_Misc_Init();
        // CTest runs every case in its own process, in parallel: each needs its own log file.
        m_log = testing::TempDir() + "debug_builtins_" +
                testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(getpid()) + ".txt";
        std::remove(m_log.c_str());
        Console_Settings().debugOutputFile = m_log;
    }
    void TearDown() override {
        Console_ResetOutputSettings();
        std::remove(m_log.c_str());
        Debug_ClearMessages();
        Debug_ResetSwitches();
        g_GameData.header = GameHeader{};
        BuiltinTest::TearDown();
    }

    // What the debug console wrote to its log file so far.
    std::string Logged() const {
        std::ifstream file(m_log, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string m_log;
};

TEST_F(DebugBuiltins, ShowDebugMessageWritesLongTextsWholeInPieces) {
    // The console writes at most 4,095 characters per call: longer messages go in pieces.
    for (const size_t length : {size_t{1024}, size_t{3000}, size_t{9000}}) {
        std::string text;
        for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
        std::remove(m_log.c_str());
        Call("show_debug_message", {text});
        EXPECT_EQ(Logged(), text + "\n") << length;
    }
}

TEST_F(DebugBuiltins, ShowDebugMessageRendersValuesThatAreNoStrings) {
    Call("show_debug_message", {5});
    Call("show_debug_message", {Undefined()});
    Call("show_debug_message", {"text"});
    const RValue direct = m_values.String("direct");
    Debug_ShowMessageDirect(&direct);
    EXPECT_EQ(Logged(), "5\nundefined\ntext\ndirect\n");
}

TEST_F(DebugBuiltins, MessagesGoToTheRemoteDebuggerOnlyForVersion2GamesWithTheDebuggerOn) {
    Call("show_debug_message", {"before any game"});
    EXPECT_EQ(Debug_MessageCount(), 0);

    g_GameData.header.version2 = true;
    Call("show_debug_message", {"queued"});
    Call("debug_event", {"an event"});
    ASSERT_EQ(Debug_MessageCount(), 2);
    EXPECT_EQ(Debug_MessageAt(0)->kind, DEBUG_MESSAGE_OUTPUT);
    EXPECT_STREQ(Debug_MessageAt(0)->text, "queued");
    EXPECT_STREQ(Debug_MessageAt(1)->text, "an event");

    g_GameData.header.debuggerDisabled = 1;
    Call("show_debug_message", {"not queued"});
    EXPECT_EQ(Debug_MessageCount(), 2);
}

TEST_F(DebugBuiltins, DebugEventCommandsMatchByTheirComparedPrefix) {
    testing::internal::CaptureStdout();
    Call("debug_event", {"DumpMe"});  // six characters of "DumpMemory" are compared
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Total memory used = "), std::string::npos);

    Call("debug_event", {"MultithreadGCOffXYZ"});
    EXPECT_FALSE(g_GC.multithreadRequested);
    Call("debug_event", {"MultithreadGCOn"});
    EXPECT_TRUE(g_GC.multithreadRequested);

    const struct {
        const char* command;
        bool (*reads)();
        bool expected;
    } switches[] = {
        {"VMTraceOn", [] { return Options_Get().vmTrace; }, true},
        {"VMTraceOff", [] { return Options_Get().vmTrace; }, false},
        {"VMBadRefsIgnore", Debug_IgnoreBadReferences, true},
        {"VMBadRefsCrash", Debug_IgnoreBadReferences, false},
        {"OutputDebugOn", [] { return Console_Settings().outputDebugString; }, true},
        {"OutputDebugOff", [] { return Console_Settings().outputDebugString; }, false},
        {"BreakOnError", Debug_BreakOnError, true},
    };
    for (const auto& s : switches) {
        Call("debug_event", {s.command});
        EXPECT_EQ(s.reads(), s.expected) << s.command;
    }
    Call("debug_event", {"NoSuchCommand"});
    EXPECT_TRUE(Debug_BreakOnError());
}

TEST_F(DebugBuiltins, ResourceCountsListInstancesOnlyWhileARoomExists) {
    Call("debug_event", {"ResourceCounts"});
    const std::string withoutRoom = Logged();
    EXPECT_EQ(withoutRoom.find("Resource Counts\nDS Lists: 0\n"), 0u) << withoutRoom;
    EXPECT_EQ(withoutRoom.find("Instances:"), std::string::npos);
    EXPECT_NE(withoutRoom.find("MP Grids: 0\nSprites: 0\n"), std::string::npos);
    EXPECT_NE(withoutRoom.find("Particle Emitters: 0\n"), std::string::npos);

    CRoom room;
    room.m_active.count = 3;
    g_RunRoom = &room;
    std::remove(m_log.c_str());
    Call("debug_event", {"ResourceCounts"});
    g_RunRoom = nullptr;
    EXPECT_NE(Logged().find("MP Grids: 0\nInstances: 3\nSprites: 0\n"), std::string::npos) << Logged();
}

TEST_F(DebugBuiltins, ShowDebugOverlaySwitchesOnlyTheOverlayBit) {
    Options_Get().overlayFlags = kOverlayAudioDebug;
    Call("show_debug_overlay", {true});
    EXPECT_EQ(Options_Get().overlayFlags, kOverlayAudioDebug | kOverlayFrameTimeBar);
    Call("show_debug_overlay", {false});
    EXPECT_EQ(Options_Get().overlayFlags, kOverlayAudioDebug);
    Options_Get().overlayFlags = 0;
}

}  // namespace
