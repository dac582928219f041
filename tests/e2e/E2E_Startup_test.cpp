#include "E2E_Runner.h"

#include <sys/stat.h>

#include "tools/datafile/DataFile_Assembler.h"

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
    // SDL's dummy audio driver opens as an output device: no fall-back to the null device.
    EXPECT_EQ(result.output.find("Falling back to use dummy output"), std::string::npos);
}

TEST_F(RunnerEndToEnd, ARuntimeErrorInTheGamesInitialisationCodeIsReportedWithExitCodeOne) {
    // The game's global initialisation code is bytecode that divides by zero: a runtime error
    // that nobody catches.
    datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.code[0] = datafile::DataFile_AssembleEntry("tsl_Script_sample0", "push.i 1\npush.i 0\ndiv.i.i", game);
    WriteGame("game.win", game);
    const RunnerResult result = Run({"-game", "game.win", "-headless", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::string report = Read("out.txt");
    EXPECT_EQ(report.rfind("ERROR!!! :: " + std::string(92, '#') + "\nERROR in\naction number 1\n", 0), 0u)
        << report;
    EXPECT_NE(report.find("DoDiv :: Divide by zero"), std::string::npos) << report;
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

// Names the runner reads only when they are files: a FIFO under any of them (nothing ever
// writes to it) is no file, and start-up goes on promptly as if it were missing.
TEST_F(RunnerEndToEnd, AFifoInPlaceOfAFileTheRunnerReadsCountsAsMissing) {
    struct Case {
        const char* fifo;
        bool windowed;  // the splash image is only read when a window is shown
        int exitCode;
        const char* shown;     // text the output must hold
        const char* notShown;  // text it must not hold
    };
    const Case cases[] = {
        {"fifo.win", false, 1, "Unable to find game!!: ", "Get Resolution"},
        {"options.ini", false, 0, "Entering main loop.", "Exists, loading"},
        {"game.qkdebug", false, 0, "Entering main loop.", nullptr},
        {"splash.png", true, 0, "Entering main loop.", nullptr},
    };
    WriteSampleGame("game.win");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fifo);
        ASSERT_EQ(mkfifo(m_folder.File(test.fifo).c_str(), 0600), 0);
        std::filesystem::remove(m_folder.File("log.txt"));
        const std::string game = std::string(test.fifo) == "fifo.win" ? "fifo.win" : "game.win";
        const RunnerResult result =
            test.windowed ? RunThenClose({"-game", game, "-debugoutput", "log.txt"},
                                         "Entering main loop.", 1, 0)
                          : Run({"-game", game, "-headless", "-debugoutput", "log.txt"});
        const std::string output = result.output + Read("log.txt");
        EXPECT_EQ(result.exitCode, test.exitCode) << output;
        EXPECT_NE(output.find(test.shown), std::string::npos) << output;
        if (test.notShown != nullptr) {
            EXPECT_EQ(output.find(test.notShown), std::string::npos) << output;
        }
        std::filesystem::remove(m_folder.File(test.fifo));
    }
}

TEST_F(RunnerEndToEnd, TheWorkingDirectoryIsAnnouncedOnceWhenTheGameFileIsChosen) {
    WriteSampleGame("game.win");
    const RunnerResult result = Run({"-game", "game.win", "-headless"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string rule(73, '#');
    const std::string announced =
        rule + "\n####!!!!$$$$$$ pwd - " + m_folder.Path() + "/\n" + rule + "\n";
    EXPECT_EQ(Occurrences(result.output, announced), 1) << result.output;
    EXPECT_EQ(Occurrences(result.output, "pwd - "), 1) << result.output;
}

// A container is a game only with its header: without one it is damaged, never an empty game.
TEST_F(RunnerEndToEnd, AContainerWithoutAHeaderIsADamagedFile) {
    // "FORM" and its size, then chunks of tag, size and data.
    const std::vector<uint8_t> noChunks = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    const std::vector<uint8_t> emptyHeader = {'F', 'O', 'R', 'M', 8, 0, 0, 0,  //
                                              'G', 'E', 'N', '8', 0, 0, 0, 0};
    const std::vector<uint8_t> stringsOnly = {'F', 'O', 'R', 'M', 12, 0, 0, 0,  //
                                              'S', 'T', 'R', 'G', 4,  0, 0, 0,  //
                                              0,   0,   0,   0};
    for (const std::vector<uint8_t>& bytes : {noChunks, emptyHeader, stringsOnly}) {
        SCOPED_TRACE(bytes.size());
        m_folder.Write("headless.win", bytes);
        const RunnerResult result =
            Run({"-game", "headless.win", "-headless", "-debugoutput", "log.txt"});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        const std::string reason =
            "Damaged game data in chunk FORM at offset 0: the file has no header chunk (GEN8)";
        EXPECT_NE(result.output.find(reason), std::string::npos) << result.output;
        EXPECT_EQ(Read("log.txt").find("Create Window"), std::string::npos) << Read("log.txt");
    }
}

}  // namespace
