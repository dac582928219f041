#include "Win32_RunnerTestSupport.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/IO/IO_CodeLink.h"
#include "Files/IO/IO_GameData.h"
#include "Win32/Win32_Error.h"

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
    SetFrameHook();
    EXPECT_EQ(Run("-game game.win -headless -debugoutput log.txt"), 0) << m_stdout;
    EXPECT_TRUE(LinesInOrder(SplitLines(Read("log.txt")), kStartUpOrder)) << Read("log.txt");
    EXPECT_EQ(Hooks_Record().starts, 1);
    EXPECT_EQ(Hooks_Record().frames, 0);
    EXPECT_EQ(Hooks_Record().ends, 0);  // "-headless" skips the game's end events
    EXPECT_EQ(Hooks_Record().startedGames, std::vector<std::string>{m_folder.File("game.win")});
}

TEST_F(RunnerProcessTest, AGameRunsFramesUntilItEndsThenItsEndEventsRun) {
    SetFrameHook();
    EXPECT_EQ(Run("-game game.win"), 0) << m_stdout;
    EXPECT_EQ(Hooks_Record().starts, 1);
    EXPECT_EQ(Hooks_Record().frames, 3);
    EXPECT_EQ(Hooks_Record().ends, 1);
    EXPECT_EQ(m_stdout.find("No frame loop"), std::string::npos);
}

TEST_F(RunnerProcessTest, WithoutAFrameLoopTheGameEndsAfterStartUp) {
    EXPECT_EQ(Run("-game game.win"), 0) << m_stdout;
    EXPECT_NE(m_stdout.find("No frame loop: the game ends after start-up\n"), std::string::npos);
    EXPECT_EQ(Hooks_Record().ends, 1);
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

bool FailToCompile() { return false; }

TEST_F(RunnerProcessTest, AFailedPreparationStopsTheGameWithExitCodeOne) {
    PrepareGameHooks prepare;
    prepare.scripts = FailToCompile;
    Run_SetPrepareHooks(prepare);
    EXPECT_EQ(Run("-game game.win -headless -debugoutput log.txt"), 1);
    const std::vector<std::string> log = SplitLines(Read("log.txt"));
    EXPECT_TRUE(LinesInOrder(log, {"Code_Constant_Prepare() ", "Script_Prepare() ", "Failed to compile the scripts."}))
        << Read("log.txt");
    EXPECT_FALSE(LinesInOrder(log, {"TimeLine_Prepare() "}));
    EXPECT_FALSE(LinesInOrder(log, {"Run_Start"}));
    EXPECT_EQ(Hooks_Record().starts, 0);
}

// A compiled game function, as the game's Create event of its first instance would be.
RValue& tsl_Object_oTest_Create_0(CInstance*, CInstance*, RValue& result, int, RValue**) {
    Error_Context().codeName = "tsl_Object_oTest_Create_0";
    Code_Error("Variable %s not set before reading it.", "oTest.hp");
    return result;
}

void StartGameWithFailingCreateEvent() {
    Hook_StartGame();
    RValue result{};
    QKCompiledFunction create = tsl_Object_oTest_Create_0;
    create(nullptr, nullptr, result, 0, nullptr);
}

TEST_F(RunnerProcessTest, ARuntimeErrorOfGameCodeIsReportedAndStopsTheGameWithExitCodeOne) {
    RunGameHooks hooks = Run_GameHooks();
    hooks.startGame = StartGameWithFailingCreateEvent;
    Run_SetGameHooks(hooks);
    EXPECT_EQ(Run("-game game.win -noerrors -output out.txt"), 1);
    const std::string report = Read("out.txt");
    EXPECT_NE(report.find("ERROR!!! :: " + std::string(92, '#') + "\nERROR in\naction number 0\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\n\n\nVariable oTest.hp not set before reading it.\nat tsl_Object_oTest_Create_0\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Hooks_Record().ends, 1);  // the game still ends in order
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
    EXPECT_EQ(Run("-game game.win"), 0) << m_stdout;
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
    EXPECT_EQ(Run("-game game.win -exit home.win -headless"), 0) << m_stdout;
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
