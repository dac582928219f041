#include <gtest/gtest.h>

#include <cstdio>

#include "Files/Base/Base_IniFile.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_RunnerLoad.h"
#include "Files/Variable/Variable_GlobalDirectories.h"
#include "IO_TempFolder.h"
#include "IO_TestSupport.h"

namespace {

struct RunnerRun {
    bool loaded;
    std::string console;
};

// Loads as a new game of the process: the working directory is worked out again.
RunnerRun LoadThroughRunner(const RunnerLoadRequest& request) {
    ResetLoadState();
    Variable_ResetWorkingDirectory();
    Console_EnableStartup(true);
    testing::internal::CaptureStdout();
    const bool loaded = RunnerLoadGame(request);
    RunnerRun run{loaded, testing::internal::GetCapturedStdout()};
    Console_EnableStartup(false);
    return run;
}

TEST(RunnerLoad, ReadsTheGameTheIniAndTheDebugFile) {
    TempFolder program;
    const auto game = datafile::DataFile_Build(datafile::DataFile_SampleGame(17));
    program.Write("data.win", game);
    program.Write("options.ini", "[Windows]\nSleepMargin=3\n[DEFAULT]\nTrace=1\n");
    datafile::DebugFileDescription debug;
    debug.sources = {"show_debug_message(1);"};
    program.Write("data.qkdebug", datafile::DataFile_BuildDebug(debug));

    RunnerLoadRequest request;
    request.gameFile = "data.win";
    request.programFolder = program.Path();
    RunnerRun run = LoadThroughRunner(request);
    ASSERT_TRUE(run.loaded) << run.console;
    const std::string path = program.File("data.win");
    const std::string ini = program.File("options.ini");
    const std::vector<std::string> expected = {
        "RunnerLoadGame: data.win",
        "RunnerLoadGame() - " + path,
        std::string(73, '#'),
        "####!!!!$$$$$$ pwd - " + program.Path() + "/",
        std::string(73, '#'),
        "QKG Game launching. Game file: " + path,
        "Checking if INIFile exists at " + ini,
        "INIFile " + ini + " Exists, loading....",
        "Process Chunk: DBGI   8",
        "Process Chunk: SCPT   36",
        "Process Chunk: INST   4",
        "Reading File " + path,
        "Loaded File " + path + "(" + std::to_string(game.size()) + ")",
        "IFF wad found",
    };
    EXPECT_EQ(Lines(run.console), expected);
    EXPECT_EQ(g_GameData.gameFilePath, path);
    EXPECT_EQ(g_GameData.programFileName, path);
    EXPECT_FALSE(g_GameData.gameFileInSaveFolder);
    EXPECT_EQ(Timing_GetSleepMargin(), 3u);
    EXPECT_TRUE(Options_Get().trace);
    ASSERT_NE(g_GameData.optionsIni, nullptr);
    EXPECT_STREQ(g_GameData.optionsIni->ReadString("DEFAULT", "Trace", ""), "1");
    EXPECT_STREQ(Debug_GetScriptSource(0), "show_debug_message(1);");
    ASSERT_EQ(g_GameData.file.Size(), game.size());

    // The image it read is the one both passes load.
    Console_EnableStartup(false);
    ASSERT_TRUE(Header_ReadEarly(g_GameData.file.Base(), g_GameData.file.Size(), {}));
    ASSERT_TRUE(LoadGameData({}));
    EXPECT_EQ(g_GameData.header.gameName, "Sample");
}

TEST(RunnerLoad, GameFileFromTheSaveFolder) {
    TempFolder program, save;
    save.Write("other.win", datafile::DataFile_Build(datafile::DataFile_SampleGame(17)));
    RunnerLoadRequest request;
    request.gameFile = "other.win";
    request.programFolder = program.Path();
    request.saveFolder = save.Path();
    RunnerRun run = LoadThroughRunner(request);
    ASSERT_TRUE(run.loaded) << run.console;
    EXPECT_EQ(g_GameData.gameFilePath, save.File("other.win"));
    EXPECT_TRUE(g_GameData.gameFileInSaveFolder);
    EXPECT_EQ(g_GameData.optionsIni, nullptr);
}

TEST(RunnerLoad, MissingOrUnchosenGameFileFails) {
    TempFolder program;
    RunnerLoadRequest request;
    request.gameFile = "data.win";
    request.programFolder = program.Path();
    RunnerRun run = LoadThroughRunner(request);
    EXPECT_FALSE(run.loaded);
    EXPECT_TRUE(g_GameData.fatal);
    EXPECT_EQ(GameData_FailureText(), "Unable to find game!!: " + program.File("data.win"));
    EXPECT_NE(run.console.find("FAILED to load File " + program.File("data.win") + "\n"), std::string::npos);

    // No game file: headless ends without a message, otherwise the dialog chooses one.
    request.gameFile.clear();
    request.headless = true;
    EXPECT_FALSE(LoadThroughRunner(request).loaded);
    EXPECT_TRUE(GameData_FailureText().empty());
    request.headless = false;
    EXPECT_FALSE(LoadThroughRunner(request).loaded);  // no dialog available

    static std::string chosen;
    chosen = program.File("picked.win");
    program.Write("picked.win", datafile::DataFile_Build(datafile::DataFile_SampleGame(17)));
    File_SetOpenDialog([](const char* filter, char* buffer, size_t size) {
        EXPECT_STREQ(filter, "All Files (*.*)");
        std::snprintf(buffer, size, "%s", chosen.c_str());
        return true;
    });
    EXPECT_TRUE(LoadThroughRunner(request).loaded);
    EXPECT_EQ(g_GameData.gameFilePath, chosen);
    File_SetOpenDialog(nullptr);
}

TEST(RunnerLoad, FilesBesideTheGameFile) {
    EXPECT_EQ(Runner_DebugFilePath("/games/data.win"), "/games/data.qkdebug");
    EXPECT_EQ(Runner_DebugFilePath("/games.v2/data"), "/games.v2/data.qkdebug");
    EXPECT_EQ(Runner_DebugFilePath("a.b.win"), "a.b.qkdebug");
    EXPECT_EQ(Runner_OptionsIniPath("/games/data.win"), "/games/options.ini");
    EXPECT_EQ(Runner_OptionsIniPath("C:\\games\\data.win"), "C:\\games/options.ini");
    EXPECT_EQ(Runner_OptionsIniPath("data.win"), "./options.ini");
}

}  // namespace
