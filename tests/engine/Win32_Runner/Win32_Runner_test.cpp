#include "Win32_RunnerTestSupport.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_CodeLink.h"
#include "Files/IO/IO_CodeLink.h"
#include "Files/IO/IO_GameData.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Window.h"

namespace {

const std::vector<std::string> kStartUpOrder = {
    "Create Error Form",
    "***************************************",
    "Tessel Runner ",
    "***************************************",
    "RunnerLoadGame: ",
    "Get Resolution",
    "Create Window",
    "Init Graphics",
    "IO Init",
    "Process Messages",
    "Splash!",
    "Start Frame",
    "Part Create Textures",
    "Debug Init Remote Interface",
    "VM Init",
    "Create Load Form",
    "Do The Work",
    "LoadGameData()",
    "PrepareGame()",
    "Extension_Prepare() ",
    "Code_Constant_Prepare() ",
    "Script_Prepare() ",
    "TimeLine_Prepare() ",
    "Object_Prepare() ",
    "Preparing 0 objects:",
    "Room_Prepare() ",
    "InitGraphics() ",
    "Finished PrepareGame() ",
    "Run_Start",
};

TEST_F(RunnerProcessTest, HeadlessStartUpRunsEveryStepInOrderAndNoFrame) {
    SetStepHook();
    EXPECT_EQ(Run("-game game.win -headless -debugoutput log.txt"), 0) << m_stdout;
    EXPECT_TRUE(LinesInOrder(SplitLines(Read("log.txt")), kStartUpOrder)) << Read("log.txt");
    EXPECT_EQ(Hooks_Record().starts, 1);
    EXPECT_EQ(Hooks_Record().frames, 0);
    EXPECT_EQ(Hooks_Record().ends, 0);  // "-headless" skips the game's end events
    EXPECT_EQ(Hooks_Record().startedGames, std::vector<std::string>{m_folder.File("game.win")});
}

TEST_F(RunnerProcessTest, AGameRunsFramesUntilItEndsThenItsEndEventsRun) {
    SetStepHook();
    EXPECT_EQ(Run("-game game.win"), 0) << m_stdout;
    EXPECT_EQ(Hooks_Record().starts, 1);
    EXPECT_EQ(Hooks_Record().frames, 3);
    EXPECT_EQ(Hooks_Record().ends, 1);
}

// The step closes the window after a few frames, as the player would.
void StepThenCloseTheWindow() {
    if (++Hooks_Record().frames == Hooks_Record().framesBeforeEnd) {
        Os_PostMessage(Window_State().handle, WM_CLOSE, 0, 0);
    }
}

TEST_F(RunnerProcessTest, AWindowedGameRunsFramesUntilItsWindowIsClosed) {
    Hooks_Record().framesBeforeEnd = 4;
    SetStepHook(StepThenCloseTheWindow);
    // The frame number counts the process's frames: earlier games in this process ran some.
    const int64_t framesBefore = Run_FrameLoopState().frameNumber;
    EXPECT_EQ(Run("-game game.win -debugoutput log.txt"), 0) << m_stdout;
    EXPECT_EQ(Hooks_Record().frames, 4);
    EXPECT_EQ(Hooks_Record().ends, 1);
    EXPECT_TRUE(LinesInOrder(SplitLines(m_stdout), {"**********************************.", "Entering main loop.",
                                                    "**********************************.", "Current Memory Stats",
                                                    "Total memory used = "}))
        << m_stdout;
    EXPECT_EQ(Run_FrameLoopState().frameNumber - framesBefore, 4);
}

TEST_F(RunnerProcessTest, AMissingGameFileEndsWithExitCodeOne) {
    EXPECT_EQ(Run("-game missing.win -headless"), 1);
    EXPECT_EQ(Hooks_Record().starts, 0);
    EXPECT_NE(m_stdout.find("Unable to find game!!: " + m_folder.File("missing.win")), std::string::npos);
}

TEST_F(RunnerProcessTest, ADamagedGameFileEndsWithExitCodeOneAndSaysWhy) {
    std::vector<uint8_t> bytes = datafile::DataFile_Build(datafile::DataFile_SampleGame(17));
    bytes.resize(bytes.size() / 2);
    m_folder.Write("damaged.win", bytes);
    EXPECT_EQ(Run("-game damaged.win -headless"), 1);
    EXPECT_NE(m_stdout.find("not a game-data file"), std::string::npos) << m_stdout;
    EXPECT_EQ(Hooks_Record().starts, 0);
}

bool FailToDefineConstants() { return false; }

TEST_F(RunnerProcessTest, AFailedPreparationStopsTheGameWithExitCodeOne) {
    PrepareGameHooks prepare;
    prepare.constants = FailToDefineConstants;
    Run_SetPrepareHooks(prepare);
    EXPECT_EQ(Run("-game game.win -headless -debugoutput log.txt"), 1);
    const std::vector<std::string> log = SplitLines(Read("log.txt"));
    EXPECT_TRUE(LinesInOrder(log, {"Extension_Prepare() ", "Code_Constant_Prepare() ", "Failed to define the constants."}))
        << Read("log.txt");
    EXPECT_FALSE(LinesInOrder(log, {"Script_Prepare() "}));
    EXPECT_FALSE(LinesInOrder(log, {"Run_Start"}));
    EXPECT_EQ(Hooks_Record().starts, 0);
}

// The game's compiled code: the sample game's code entries, the first of which (its global
// initialisation code) reads a variable that was never set.
RValue* tsl_Script_sample0(CInstance*, CInstance*, RValue* result, int, RValue**) {
    ScriptFrameGuard frame("tsl_Script_sample0", 3);
    Code_Error("Variable %s not set before reading it.", "global.hp");
    return result;
}

RValue* CompiledNothing(CInstance*, CInstance*, RValue* result, int, RValue**) { return result; }

CompiledScriptEntry g_compiledScripts[] = {
    {"tsl_Script_sample0", tsl_Script_sample0, nullptr},
    {"tsl_Script_sample1", CompiledNothing, nullptr},
    {"tsl_Script_sample2", CompiledNothing, nullptr},
    {"tsl_Script_sample0_inner", CompiledNothing, nullptr},
};

void ProvideCompiledCode(CodeLinkRecord& record) {
    record.scripts = g_compiledScripts;
    record.scriptCount = 4;
}

TEST_F(RunnerProcessTest, ARuntimeErrorOfCompiledGameCodeIsReportedAndEndsTheGameWithExitCodeOne) {
    WriteGame("game.win", datafile::DataFile_SampleGame(17));  // with its global initialisation code
    CodeLink_SetProvider(ProvideCompiledCode);
    EXPECT_EQ(Run("-game game.win -noerrors -output out.txt"), 1);
    const std::string report = Read("out.txt");
    EXPECT_NE(report.find("ERROR!!! :: " + std::string(92, '#') + "\nERROR in\naction number 1\n"), std::string::npos)
        << report;
    // The report names the code entry that ran, then the call stack.
    EXPECT_NE(report.find("\n\n\nVariable global.hp not set before reading it.\nat tsl_Script_sample0\n" +
                          std::string(92, '#') + "\ntsl_Script_sample0 (line 3)\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Hooks_Record().starts, 0);  // the game never started
    EXPECT_EQ(Hooks_Record().ends, 1);    // but it still ends in order
}

// Compiled code made for another game: the file's code names do not match the compiled table,
// so the load stops instead of running other functions in their place.
CompiledScriptEntry g_otherGamesScripts[] = {
    {"tsl_Script_sample0", CompiledNothing, nullptr},
    {"tsl_Script_other", CompiledNothing, nullptr},
};

void ProvideOtherGamesCode(CodeLinkRecord& record) {
    record.scripts = g_otherGamesScripts;
    record.scriptCount = 2;
}

TEST_F(RunnerProcessTest, CodeNamesThatDoNotMatchTheCompiledCodeStopTheLoadWithExitCodeOne) {
    WriteGame("game.win", datafile::DataFile_SampleGame(17));
    CodeLink_SetProvider(ProvideOtherGamesCode);
    EXPECT_EQ(Run("-game game.win -noerrors -debugoutput debug.txt"), 1);
    EXPECT_NE(Read("debug.txt").find("Error on load\nUnable to find code tsl_Script_sample1\n"),
              std::string::npos)
        << Read("debug.txt");
    EXPECT_EQ(Hooks_Record().starts, 0);
}

TEST_F(RunnerProcessTest, AnErrorInTheFirstRoomsEventsStopsTheGameBeforeItsFirstFrame) {
    RunGameHooks hooks = Run_GameHooks();
    hooks.startGame = [] {
        Hook_StartGame();
        ScriptFrameGuard frame("tsl_Object_oTest_Create_0", 0);
        Code_Error("%s", "unable to add a number to string");
    };
    Run_SetGameHooks(hooks);
    SetStepHook();
    EXPECT_EQ(Run("-game game.win -noerrors"), 1);
    EXPECT_EQ(Hooks_Record().frames, 0);
    EXPECT_EQ(Hooks_Record().ends, 1);
    EXPECT_NE(m_stdout.find("ERROR!!! :: "), std::string::npos);
}

void StartGameAskingForAnother() {
    Hook_StartGame();
    if (Hooks_Record().starts == 1) Runner_RequestGame("second.win", "");
}

TEST_F(RunnerProcessTest, AGameCanHandOverToAnotherInTheSameProcess) {
    WriteGame("second.win");
    RunGameHooks hooks = Run_GameHooks();
    hooks.startGame = StartGameAskingForAnother;
    Run_SetGameHooks(hooks);
    SetStepHook();  // the first game stops at its first frame; the second ends by itself
    EXPECT_EQ(Run("-game game.win"), 0) << m_stdout;
    EXPECT_EQ(Hooks_Record().frames, 3);
    EXPECT_EQ(Hooks_Record().startedGames,
              (std::vector<std::string>{m_folder.File("game.win"), m_folder.File("second.win")}));
    // The timer period set for the first game serves the second and is released once.
    const size_t released = m_stdout.find("Unsetting previous scheduler resolution");
    ASSERT_NE(released, std::string::npos);
    EXPECT_EQ(m_stdout.find("Unsetting previous scheduler resolution", released + 1), std::string::npos);
    EXPECT_EQ(m_stdout.find("Setting scheduler resolution to 1"), m_stdout.rfind("Setting scheduler resolution to 1"));
}

TEST_F(RunnerProcessTest, AnExitGameRunsWhenTheFirstEnds) {
    WriteGame("home.win");
    SetStepHook();  // the exit game runs in a window until it ends
    EXPECT_EQ(Run("-game game.win -exit home.win -headless"), 0) << m_stdout;
    EXPECT_EQ(Hooks_Record().frames, 3);
    ASSERT_EQ(Hooks_Record().starts, 2);
    EXPECT_EQ(Hooks_Record().startedGames[1], m_folder.File("home.win"));
    EXPECT_EQ(Runner_Process().commandLine, "-game \"home.win\"");
}

TEST_F(RunnerProcessTest, AtSignFilesOfTheWorkingFolderAreExpandedAtStart) {
    m_folder.Write("saves@slot1.sav", "x");
    EXPECT_EQ(Run("-game game.win -headless"), 0);
    EXPECT_EQ(Read("saves/slot1.sav"), "x");
}

}  // namespace
