#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_Main.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Runner.h"

namespace {

const std::string kRule = "\r\n___________________________________________\r\n";

TEST(ErrorDialogText, LineBreaksAndTabs) {
    struct Case {
        const char* message;
        std::string dialog;
    };
    const std::vector<Case> cases = {
        {"", kRule},
        {"one line", kRule + "one line"},
        {"a\r\nb", kRule + "a\r\nb"},
        {"a\nb", kRule + "a\r\nb"},
        {"a\n\nb", kRule + "a\r\nb"},          // a second break character joins the first
        {"a\n\n\nb", kRule + "a\r\n\r\nb"},    // a third starts an empty line
        {"a\n", kRule + "a\r\n"},
        {"\tx", kRule + "       x"},
        {"a\tb\r\n\tc", kRule + "a       b\r\n       c"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ErrorDialog_BuildText(test.message), test.dialog) << test.message;
    }
}

TEST(ErrorDialogText, ATextOfTabsIsExpandedWhole) {
    // Seven characters per tab are more than the text's length twice plus a fixed margin.
    const std::string tabs(5000, '\t');
    const std::string dialog = ErrorDialog_BuildText(tabs.c_str());
    EXPECT_EQ(dialog.size(), kRule.size() + 5000 * 7);
    EXPECT_EQ(dialog.find_first_not_of(' ', kRule.size()), std::string::npos);
}

const char* EventName(int32_t type, int32_t number) {
    static std::string name;
    name = type == 3 ? " Step Event" + std::to_string(number) : "Create Event";
    return name.c_str();
}
const char* ObjectName(int32_t index) { return index == 4 ? "oGrid" : nullptr; }
const char* TimeLineName(int32_t) { return "tlIntro"; }
const char* RoomName() { return "rmTitle"; }

struct Frame {
    const char* name;
    int32_t line;
};
std::vector<Frame> g_frames;

void WalkFrames(ScriptFrameVisitor visit, void* data) {
    for (const Frame& frame : g_frames) visit(frame.name, frame.line, data);
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Error_ResetState();
        ErrorNameSources names;
        names.eventName = EventName;
        names.objectName = ObjectName;
        names.timeLineName = TimeLineName;
        names.currentRoomName = RoomName;
        names.walkScriptFrames = WalkFrames;
        Error_SetNameSources(names);
        g_frames.clear();
    }
    void TearDown() override { Error_SetNameSources(ErrorNameSources{}); }
};

TEST_F(ErrorReportTest, HeadingsByEventKind) {
    ErrorContext& context = Error_Context();
    context.eventKind = 3;
    context.eventNumber = 2;
    context.objectIndex = 4;
    context.actionIndex = 1;
    EXPECT_EQ(Error_BuildReport("boom").longMessage,
              "ERROR in\naction number 2\nof  Step Event2\nfor object oGrid:\n\n\nboom");

    context.objectIndex = 9;  // an object without a name
    EXPECT_EQ(Error_BuildReport("x").longMessage,
              "ERROR in\naction number 2\nof  Step Event2\nfor object <undefined>:\n\n\nx");

    context.eventKind = kErrorKindTimeLine;
    context.eventNumber = 30;
    EXPECT_EQ(Error_BuildReport("late").longMessage,
              "ERROR in\naction number 2\nat time step30\nof time line tlIntro:\n\n\nlate");

    context.eventKind = kErrorKindRoomCreationCode;
    EXPECT_EQ(Error_BuildReport("bad room").longMessage,
              "FATAL ERROR in Room Creation Code for room rmTitle\n\n\nbad room\n");

    context.eventKind = kErrorKindShaderCompile;
    context.shaderName = "shOutline";
    context.fragmentShader = true;
    EXPECT_EQ(Error_BuildReport("syntax").longMessage,
              "FATAL ERROR in Fragment Shader compilation\n\nShaderName: shOutline\n\n\nsyntax\n");
    context.fragmentShader = false;
    EXPECT_EQ(Error_BuildReport("syntax").longMessage,
              "FATAL ERROR in Vertex Shader compilation\n\nShaderName: shOutline\n\n\nsyntax\n");
}

TEST_F(ErrorReportTest, RunningCodeAddsItsLocationAndObjectEventsTheirActionNumber) {
    ErrorContext& context = Error_Context();
    context.eventKind = 0;
    context.objectIndex = 4;
    context.actionIndex = 5;
    context.codeName = "tsl_Object_oGrid_Create_3";
    context.codeLine = 12;
    ErrorReport report = Error_BuildReport("no such variable");
    EXPECT_EQ(report.longMessage,
              "ERROR in\naction number 3\nof Create Event\nfor object oGrid:\n\n\nno such variable\n"
              "at tsl_Object_oGrid_Create_3\n");
    EXPECT_EQ(report.script, "tsl_Object_oGrid_Create_3");
    EXPECT_EQ(report.line, 12);

    context.codeName = "gml_Script_damage";
    context.sourceLine = "hp -= amount;";
    report = Error_BuildReport("no such variable");
    EXPECT_NE(report.longMessage.find("action number 6\n"), std::string::npos);
    EXPECT_NE(report.longMessage.find("\n at gml_Script_damage (line 12) - hp -= amount;\n"), std::string::npos);
}

TEST_F(ErrorReportTest, StackListsTheScriptFramesInnermostFirst) {
    g_frames = {{"damage", 4}, {"oGrid_bump", -1}, {"oGrid_Step_0", 0}};
    const ErrorReport report = Error_BuildReport("oops");
    EXPECT_EQ(report.stack, (std::vector<std::string>{"damage (line 4)", "oGrid_bump", "oGrid_Step_0 (line 0)"}));
    EXPECT_EQ(report.script, "damage");
    EXPECT_EQ(report.line, 0);  // no code entry runs: compiled code reports line 0

    g_frames.clear();
    EXPECT_EQ(Error_BuildReport("oops").script, "unknown");
    EXPECT_EQ(Error_BuildReport(nullptr).message, "");
}

TEST_F(ErrorReportTest, RuntimeErrorsThrowTheirReport) {
    g_frames = {{"damage", 4}};
    try {
        Code_Error("value %d out of range", 7);
        FAIL() << "Code_Error returned";
    } catch (const QKScriptError& error) {
        EXPECT_EQ(error.Message(), "value 7 out of range");
        EXPECT_EQ(error.Report().stack, std::vector<std::string>{"damage (line 4)"});
        EXPECT_NE(error.Report().longMessage.find("\n\n\nvalue 7 out of range"), std::string::npos);
    }
}

class ErrorShowTest : public ErrorReportTest {
protected:
    void SetUp() override {
        ErrorReportTest::SetUp();
        Options_Get() = CommandLineOptions{};
        Options_Get().headless = true;  // no dialog: the console records the error
        g_GameOptions = GameOptions{};
        Run_SetPendingRoom(kRoomNone);
        Runner_SetExitCode(0);
    }
};

TEST_F(ErrorShowTest, AnAbortStopsTheGameAndSilencesLaterErrors) {
    testing::internal::CaptureStdout();
    Error_Show("first", true);
    Error_Show("second", true);
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, "ERROR!!! :: first\n");
    EXPECT_TRUE(Error_WasReported());
    EXPECT_TRUE(Error_AbortInProgress());
    EXPECT_EQ(Error_LastText(), "first");
    EXPECT_EQ(Run_GetPendingRoom(), kRoomAbort);
}

TEST_F(ErrorShowTest, WithoutAbortTheGameGoesOnUnlessEveryErrorAborts) {
    testing::internal::CaptureStdout();
    Error_Show("one", false);
    EXPECT_FALSE(Error_AbortInProgress());
    EXPECT_EQ(Run_GetPendingRoom(), kRoomNone);

    g_GameOptions.flags |= kOptionErrorsAbort;
    Error_Show("two", false);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Error_AbortInProgress());
    EXPECT_EQ(Run_GetPendingRoom(), kRoomAbort);
}

TEST_F(ErrorShowTest, SilencedErrorsAreKeptButNotWritten) {
    Error_SetSilenced(true);
    testing::internal::CaptureStdout();
    Error_Show("quiet", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Error_LastText(), "quiet");
    Error_SetSilenced(false);
}

TEST_F(ErrorShowTest, AnUncaughtRuntimeErrorIsReportedFramedAndEndsWithExitCodeOne) {
    g_frames = {{"damage", 4}, {"oGrid_Step_0", 1}};
    testing::internal::CaptureStdout();
    const bool completed = Runner_RunGuarded([] { Code_Error("%s", "divide by zero"); });
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(completed);
    EXPECT_EQ(Runner_GetExitCode(), 1);
    EXPECT_EQ(Run_GetPendingRoom(), kRoomAbort);
    const std::string rule(92, '#');
    EXPECT_EQ(shown.rfind("ERROR!!! :: " + rule + "\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n\n\ndivide by zero" + rule + "\ndamage (line 4)\noGrid_Step_0 (line 1)\n"),
              std::string::npos)
        << shown;
}

TEST_F(ErrorShowTest, GuardedStepsThatSucceedLeaveEverythingAlone) {
    int ran = 0;
    EXPECT_TRUE(Runner_RunGuarded([&ran] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Runner_GetExitCode(), 0);
    EXPECT_FALSE(Error_WasReported());
}

}  // namespace
