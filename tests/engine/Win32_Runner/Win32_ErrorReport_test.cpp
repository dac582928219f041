#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_Main.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Messages.h"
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
const char* TimeLineName(int32_t) { return "tlIntro"; }
const char* RoomName() { return "rmTitle"; }

std::string Member(const QKTSLException& error, const char* name) {
    const char* text = RValue_GetCString(Exception_Member(error.Value(), name));
    return text != nullptr ? text : "<not a string>";
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        Error_ResetState();
        Object_CreateTable();
        Object_AddToTable(new CObjectTS(4, "oGrid"));
        ErrorNameSources names;
        names.eventName = EventName;
        names.timeLineName = TimeLineName;
        names.currentRoomName = RoomName;
        Error_SetNameSources(names);
        Error_InstallReporter();
    }
    void TearDown() override {
        Object_FreeTable();
        Error_SetNameSources(ErrorNameSources{});
        Error_UninstallReporter();
    }
};

TEST_F(ErrorReportTest, HeadingsByEventKind) {
    ErrorContext& context = Error_Context();
    context.eventKind = 3;
    context.eventNumber = 2;
    context.objectIndex = 4;
    context.actionIndex = 1;
    EXPECT_EQ(Error_BuildLongMessage("boom"), "ERROR in\naction number 2\nof  Step Event2\nfor object oGrid:\n\n\nboom");

    context.objectIndex = 9;  // an object without a name
    EXPECT_EQ(Error_BuildLongMessage("x"), "ERROR in\naction number 2\nof  Step Event2\nfor object <undefined>:\n\n\nx");

    context.eventKind = kErrorKindTimeLine;
    context.eventNumber = 30;
    EXPECT_EQ(Error_BuildLongMessage("late"), "ERROR in\naction number 2\nat time step30\nof time line tlIntro:\n\n\nlate");

    context.eventKind = kErrorKindRoomCreationCode;
    EXPECT_EQ(Error_BuildLongMessage("bad room"), "FATAL ERROR in Room Creation Code for room rmTitle\n\n\nbad room\n");

    context.eventKind = kErrorKindShaderCompile;
    context.shaderName = "shOutline";
    context.fragmentShader = true;
    EXPECT_EQ(Error_BuildLongMessage("syntax"),
              "FATAL ERROR in Fragment Shader compilation\n\nShaderName: shOutline\n\n\nsyntax\n");
    context.fragmentShader = false;
    EXPECT_EQ(Error_BuildLongMessage("syntax"),
              "FATAL ERROR in Vertex Shader compilation\n\nShaderName: shOutline\n\n\nsyntax\n");
    EXPECT_EQ(Error_BuildLongMessage(nullptr), "FATAL ERROR in Vertex Shader compilation\n\nShaderName: shOutline\n\n\n\n");
}

TEST_F(ErrorReportTest, RunningCodeAddsItsLocationAndObjectEventsTheirActionNumber) {
    ErrorContext& context = Error_Context();
    context.eventKind = 0;
    context.objectIndex = 4;
    context.actionIndex = 5;
    context.codeName = "tsl_Object_oGrid_Create_3";
    context.codeLine = 12;
    EXPECT_EQ(Error_BuildLongMessage("no such variable"),
              "ERROR in\naction number 3\nof Create Event\nfor object oGrid:\n\n\nno such variable\n"
              "at tsl_Object_oGrid_Create_3\n");

    context.codeName = "tsl_Script_damage";
    context.sourceLine = "hp -= amount;";
    const std::string text = Error_BuildLongMessage("no such variable");
    EXPECT_NE(text.find("action number 6\n"), std::string::npos);
    EXPECT_NE(text.find("\n at tsl_Script_damage (line 12) - hp -= amount;\n"), std::string::npos);
}

TEST_F(ErrorReportTest, RuntimeErrorsThrowTheReportWithTheScriptStack) {
    ErrorContext& context = Error_Context();
    context.eventKind = 3;
    context.objectIndex = 4;
    context.codeName = "tsl_Object_oGrid_Step_0";
    try {
        ScriptFrameGuard event("tsl_Object_oGrid_Step_0", 2);
        ScriptFrameGuard script("tsl_Script_damage", 4);
        Code_Error("value %d out of range", 7);
        FAIL() << "Code_Error returned";
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "value 7 out of range");
        EXPECT_EQ(Member(error, "longMessage"),
                  "ERROR in\naction number 0\nof  Step Event0\nfor object oGrid:\n\n\nvalue 7 out of range\n"
                  "at tsl_Object_oGrid_Step_0\n");
        EXPECT_EQ(Member(error, "script"), "tsl_Script_damage");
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
    EXPECT_STREQ(Code_LastErrorText(), "first");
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

TEST_F(ErrorShowTest, SuppressedErrorsAreKeptButNotWritten) {
    Code_SetErrorsSuppressed(true);
    testing::internal::CaptureStdout();
    Error_Show("quiet", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(Code_LastErrorText(), "quiet");
    Code_SetErrorsSuppressed(false);
}

TEST_F(ErrorShowTest, AnUncaughtRuntimeErrorIsReportedFramedAndStopsTheGameWithExitCodeOne) {
    Runner_SetRunning(true);
    testing::internal::CaptureStdout();
    const bool completed = Runner_RunGuarded([] {
        ScriptFrameGuard event("tsl_Object_oGrid_Step_0", 1);
        ScriptFrameGuard script("tsl_Script_damage", 4);
        Code_Error("%s", "divide by zero");
    });
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(completed);
    EXPECT_EQ(Runner_GetExitCode(), 1);
    EXPECT_EQ(Run_GetPendingRoom(), kRoomAbort);
    EXPECT_FALSE(Runner_IsRunning());
    EXPECT_EQ(ScriptFrame_Current(), nullptr);
    const std::string rule(92, '#');
    EXPECT_EQ(shown.rfind("ERROR!!! :: " + rule + "\nERROR in\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n\n\ndivide by zero" + rule + "\ntsl_Script_damage (line 4)\ntsl_Object_oGrid_Step_0 (line 1)\n"),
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
