#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Console.h"
#include "support/Test_Files.h"

namespace {

class ConsoleOutput : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qk_console_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_folder = made;
        m_debugLog = m_folder + "/debug log.txt";
        m_outputLog = m_folder + "/output.txt";
    }
    void TearDown() override {
        Options_Parse("");
        Console_Settings().version2Game = false;
        std::system(("rm -rf '" + m_folder + "'").c_str());
    }

    std::string m_folder;
    std::string m_debugLog;
    std::string m_outputLog;
};

TEST_F(ConsoleOutput, DebugOutputTurnsOnTheStartupConsoleAndLogsTheMarkedConsoles) {
    Options_Parse(("runner -debugoutput \"" + m_debugLog + "\" -output " + m_outputLog).c_str());
    testing::internal::CaptureStdout();
    Console_Startup().Output("Create Window\n");
    Console_Debug().Output("Failed to load the game %d\n", 7);
    Console_Message().Output("Entering main loop.\n");
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Test_ReadFile(m_debugLog), "Create Window\nFailed to load the game 7\n");
    EXPECT_EQ(Test_ReadFile(m_outputLog), "Entering main loop.\n");
    EXPECT_EQ(shown, "Create Window\nFailed to load the game 7\nEntering main loop.\n");
}

TEST_F(ConsoleOutput, WithoutDebugOutputTheStartupConsoleIsSilent) {
    Options_Parse(("runner -output " + m_outputLog).c_str());
    testing::internal::CaptureStdout();
    Console_Startup().Output("Create Window\n");
    Console_Debug().Output("to standard output only\n");
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, "to standard output only\n");
    EXPECT_EQ(Test_ReadFile(m_outputLog), "");
    EXPECT_NE(access(m_debugLog.c_str(), F_OK), 0);
}

TEST_F(ConsoleOutput, TheLogGetsAtMost4095CharactersOfOneCall) {
    Options_Parse(("runner -debugoutput " + m_outputLog).c_str());
    const std::string longText(5000, 'x');
    testing::internal::CaptureStdout();
    Console_Debug().Output("%s", longText.c_str());
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Test_ReadFile(m_outputLog), std::string(kConsoleBufferSize - 1, 'x'));
    // Games of the older format print the text as formatted, uncut.
    EXPECT_EQ(shown, longText);
}

TEST_F(ConsoleOutput, Version2GamesFoldLineBreakPairsOnStandardOutput) {
    Options_Parse(("runner -debugoutput " + m_outputLog).c_str());
    Console_Settings().version2Game = true;
    testing::internal::CaptureStdout();
    Console_Debug().Output("a\r\nb\n\rc\rd\n");
    Console_Debug().Output(nullptr);
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, "a\nb\nc\rd\n\n");
    EXPECT_EQ(Test_ReadFile(m_outputLog), "a\r\nb\n\rc\rd\n\n");
}

TEST_F(ConsoleOutput, ADummyConsoleDiscardsAndTheOpenOperationAnswersTrue) {
    DummyConsole dummy;
    testing::internal::CaptureStdout();
    dummy.Output("nothing %d\n", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(dummy.Open(nullptr, 0));
    EXPECT_TRUE(Console_Debug().Open(nullptr, 3));
}

}  // namespace
