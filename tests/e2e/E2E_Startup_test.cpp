#include "E2E_Runner.h"

namespace {

TEST_F(RunnerEndToEnd, AMissingGameFileEndsWithExitCodeOne) {
    const RunnerResult result = Run({"-game", "missing.win", "-headless"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Unable to find game!!: " + m_folder.File("missing.win") + "\n"), std::string::npos)
        << result.output;
}

TEST_F(RunnerEndToEnd, AGameStartsUpInOrderAndEndsCleanly) {
    WriteSampleGame("game.win");
    const RunnerResult result = Run({"-game", "game.win", "-headless", "-debugoutput", "log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(LinesInOrder(Lines("log.txt"),
                             {"Create Error Form", "***************************************", "Tessel Runner ",
                              "***************************************", "RunnerLoadGame: " + m_folder.File("game.win"),
                              "RunnerLoadGame() - " + m_folder.File("game.win"), "Get Resolution", "Create Window",
                              "Init Graphics", "IO Init", "Process Messages", "Splash!", "Start Frame",
                              "Part Create Textures", "Debug Init Remote Interface", "VM Init", "Create Load Form",
                              "Do The Work", "LoadGameData()", "PrepareGame()", "Finished PrepareGame() ",
                              "Run_Start"}))
        << Read("log.txt");
    // Null devices say what they stand in for.
    EXPECT_NE(result.output.find("Audio: no output device"), std::string::npos);
}

TEST_F(RunnerEndToEnd, ARuntimeErrorInTheGamesInitialisationCodeIsReportedWithExitCodeOne) {
    // The sample game's global initialisation code is bytecode, and nothing can run bytecode:
    // running it is a runtime error that nobody catches.
    WriteGame("game.win", datafile::DataFile_SampleGame(17));
    const RunnerResult result = Run({"-game", "game.win", "-headless", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::string report = Read("out.txt");
    EXPECT_EQ(report.rfind("ERROR!!! :: " + std::string(92, '#') + "\nERROR in\naction number 1\n", 0), 0u)
        << report;
    EXPECT_NE(report.find("unable to run tsl_Script_sample0: its bytecode needs the interpreter"), std::string::npos)
        << report;
}

TEST_F(RunnerEndToEnd, AWindowedGameRunsFramesUntilItsWindowIsClosed) {
    WriteSampleGame("game.win");
    const RunnerResult result = RunThenClose({"-game", "game.win", "-debugoutput", "log.txt"}, "Entering main loop.", 1, 500);
    EXPECT_FALSE(result.endedBeforeClose) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(LinesInOrder(SplitLines(result.output), {"Run_Start", "**********************************.",
                                                         "Entering main loop.", "**********************************.",
                                                         "Current Memory Stats", "Total memory used = "}))
        << result.output;
}

TEST_F(RunnerEndToEnd, ADamagedGameFileEndsWithExitCodeOneAndSaysWhy) {
    std::vector<uint8_t> bytes = datafile::DataFile_Build(datafile::DataFile_SampleGame(17));
    const auto strings = datafile::DataFile_FindChunk(bytes, "STRG");
    ASSERT_TRUE(strings);
    datafile::DataFile_WriteU32(bytes, strings->offset, 0x7FFFFFFF);  // more strings than the chunk holds
    m_folder.Write("damaged.win", bytes);
    const RunnerResult result = Run({"-game", "damaged.win", "-headless", "-debugoutput", "log.txt"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(Read("log.txt").find("STRG"), std::string::npos) << Read("log.txt");
    EXPECT_EQ(Read("log.txt").find("Create Window"), std::string::npos);
}

TEST_F(RunnerEndToEnd, AnExitGameRunsAfterTheFirstInTheSameProcess) {
    WriteSampleGame("first.win");
    WriteSampleGame("home.win");
    // The second game has a command line of its own: it runs in a window until that is closed,
    // and its start-up console is silent.
    RunnerResult result = RunThenClose({"-game", "first.win", "-exit", "home.win", "-headless", "-debugoutput", "log.txt"},
                                       "Entering main loop.", 2, 300);
    EXPECT_FALSE(result.endedBeforeClose) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(LinesInOrder(Lines(".runner-output"), {"RunnerLoadGame: " + m_folder.File("first.win"), "Run_Start",
                                                       "Entering main loop.", "Entering main loop."}))
        << result.output;

    std::filesystem::remove(m_folder.File("home.win"));
    result = Run({"-game", "first.win", "-exit", "home.win", "-headless"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Unable to find game!!: " + m_folder.File("home.win") + "\n"), std::string::npos)
        << result.output;
}

TEST_F(RunnerEndToEnd, AtSignFilesOfTheWorkingFolderAreMovedBeforeTheGameStarts) {
    WriteSampleGame("game.win");
    m_folder.Write("saves@slot1.sav", "progress");
    m_folder.Write("a@..@..@outside.sav", "x");
    const RunnerResult result = Run({"-game", "game.win", "-headless"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Read("saves/slot1.sav"), "progress");
    EXPECT_EQ(Read("a@..@..@outside.sav"), "x");
    EXPECT_NE(result.output.find("Error! not allowing file operation with filename 'a@..@..@outside.sav'."),
              std::string::npos);
}

}  // namespace
