#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_AtPaths.h"
#include "Win32/Win32_Platform.h"
#include "Win32/Win32_Runner.h"
#include "Win32/Win32_Timer.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Test_Files.h"

namespace {

namespace fs = std::filesystem;

class AtPathsTest : public ::testing::Test {
protected:
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(m_folder.File(name))); }
    TempFolder m_folder;
};

TEST_F(AtPathsTest, FilesNamedWithAtSignsMoveIntoTheFoldersTheyName) {
    m_folder.Write("a@b@c.txt", "payload");
    m_folder.Write("x@y.dat", "y");
    m_folder.Write("plain.txt", "stays");
    Files_ExpandAtPaths(m_folder.Path());
    EXPECT_EQ(Test_ReadFile(m_folder.File("a/b/c.txt")), "payload");
    EXPECT_EQ(Test_ReadFile(m_folder.File("x/y.dat")), "y");
    EXPECT_FALSE(Exists("a@b@c.txt"));
    EXPECT_TRUE(Exists("plain.txt"));
}

TEST_F(AtPathsTest, NamesThatWouldLeaveTheFolderStayWhereTheyAre) {
    const char* const refusedNames[] = {"a@..@..@escape.txt", "@rooted.txt", "a@@b.txt", "a@.@b.txt", "trailing@",
                                        "back\\slash@x.txt"};
    for (const char* name : refusedNames) m_folder.Write(name, "x");
    m_folder.Write("..@escape.txt", "x");  // hidden: not even looked at
    testing::internal::CaptureStdout();
    Files_ExpandAtPaths(m_folder.Path());
    const std::string refused = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Exists("..@escape.txt"));
    for (const char* name : refusedNames) {
        EXPECT_TRUE(Exists(name)) << name;
        EXPECT_NE(refused.find(std::string("filename '") + name + "'"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(m_folder.Path()).parent_path() / "escape.txt"));
}

TEST_F(AtPathsTest, OnlyPlainWritableVisibleFilesMove) {
    m_folder.Write(".hidden@x", "h");
    m_folder.Write("locked@x", "l");
    chmod(m_folder.File("locked@x").c_str(), 0444);
    fs::create_directory(m_folder.File("dir@x"));
    m_folder.Write("target", "t");
    fs::create_symlink("target", m_folder.File("link@x"));
    Files_ExpandAtPaths(m_folder.Path());
    for (const char* name : {".hidden@x", "locked@x", "dir@x", "link@x"}) EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists(".hidden"));
    EXPECT_FALSE(Exists("locked"));
    EXPECT_FALSE(Exists("dir"));
    EXPECT_FALSE(Exists("link"));
}

TEST_F(AtPathsTest, NeitherAnExistingFileNorALinkedFolderIsFollowed) {
    fs::create_directory(m_folder.File("keep"));
    m_folder.Write("keep/file", "old");
    m_folder.Write("keep@file", "new");
    TempFolder outside;
    fs::create_directory_symlink(outside.Path(), m_folder.File("out"));
    m_folder.Write("out@file", "x");
    testing::internal::CaptureStdout();
    Files_ExpandAtPaths(m_folder.Path());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Test_ReadFile(m_folder.File("keep/file")), "old");
    EXPECT_TRUE(Exists("keep@file"));
    EXPECT_TRUE(Exists("out@file"));
    EXPECT_FALSE(fs::exists(outside.File("file")));
}

TEST(Relaunch, CommandLineReadsBackAsTheSameGameAndExitGame) {
    Options_Get() = CommandLineOptions{};
    const std::string line = Runner_BuildRelaunchCommandLine("/games/next one.win", "/games/home.win");
    EXPECT_EQ(line, "-game \"/games/next one.win\" -exit \"/games/home.win\"");
    Options_Parse(line.c_str());
    EXPECT_EQ(Options_Get().gameFile, "/games/next one.win");
    EXPECT_EQ(Options_Get().exitGameFile, "/games/home.win");
    EXPECT_EQ(Runner_BuildRelaunchCommandLine("a.win", ""), "-game \"a.win\"");
}

TEST(Relaunch, AQuoteInAGameNameCannotAddOptions) {
    Options_Get() = CommandLineOptions{};
    const std::string line = Runner_BuildRelaunchCommandLine("x.win\" -exit \"/evil.win", "");
    Options_Parse(line.c_str());
    EXPECT_EQ(Options_Get().exitGameFile, "");
    EXPECT_EQ(Options_Get().gameFile, "x.win -exit /evil.win");
}

TEST(Relaunch, LongNamesAreCutToTheLimit) {
    EXPECT_EQ(Runner_BuildRelaunchCommandLine(std::string(5000, 'a'), "").size(), 4095u);
}

TEST(SchedulerResolution, APeriodLowersTheSleepMarginUntilItIsReleased) {
    Timing_SetSleepMargin(10);
    EXPECT_EQ(Timer_GetSchedulerPeriod(), -1);
    testing::internal::CaptureStdout();
    Timer_SetSchedulerResolution(1);
    EXPECT_EQ(Timer_GetSchedulerPeriod(), 1);
    EXPECT_EQ(Timing_GetSleepMargin(), 1u);
    Timer_SetSchedulerResolution(1);  // the same period again: kept, not released
    Timer_SetSchedulerResolution(20);
    EXPECT_EQ(Timing_GetSleepMargin(), 10u);  // a longer period leaves the margin
    Timer_SetSchedulerResolution(0);
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Timer_GetSchedulerPeriod(), -1);
    EXPECT_EQ(Timing_GetSleepMargin(), 10u);
    EXPECT_EQ(shown,
              "Setting scheduler resolution to 1\n"
              "Unsetting previous scheduler resolution of 1\n"
              "Setting scheduler resolution to 20\n"
              "Unsetting previous scheduler resolution of 20\n");
}

TEST(SchedulerResolution, PeriodsAreLimitedToTheTimersRange) {
    testing::internal::CaptureStdout();
    Timer_SetSchedulerResolution(5000000);
    EXPECT_EQ(Timer_GetSchedulerPeriod(), static_cast<int32_t>(kTimerMaximumPeriod));
    Timer_SetSchedulerResolution(-3);
    EXPECT_EQ(Timer_GetSchedulerPeriod(), -1);
    testing::internal::GetCapturedStdout();
}

TEST(SavePrePend, GameNamesBecomeOneFolderName) {
    struct Case {
        const char* name;
        const char* folder;
    };
    for (const Case& test : {Case{"Dungeon", "Dungeon"}, Case{"My Game 2", "My Game 2"}, Case{"../x", ".._x"},
                             Case{"a/b\\c", "a_b_c"}, Case{"..", "__"}, Case{".", "_"}, Case{"/", "_"}}) {
        EXPECT_EQ(SavePrePend_FolderName(test.name), test.folder) << test.name;
    }
}

TEST(SavePrePend, TheDataFolderComesFromTheEnvironment) {
    TempFolder data;
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    EXPECT_EQ(SavePrePend_DataFolder(), data.Path());
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SavePrePend_DataFolder(), "/home/player/.local/share");
}

TEST(SavePrePend, APrefixExistsOnceTheGameHasAName) {
    TempFolder data;
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    Platform_ResetGamePaths();
    g_GameData.header.gameName.clear();
    EXPECT_EQ(GetSavePrePend(), "");
    g_GameData.header.gameName = "../../etc";
    EXPECT_EQ(GetSavePrePend(), data.Path() + "/.._.._etc/");
    g_GameData.header.gameName = "Other";
    EXPECT_EQ(GetSavePrePend(), data.Path() + "/.._.._etc/");  // computed once per game
    Platform_ResetGamePaths();
    EXPECT_EQ(GetSavePrePend(), data.Path() + "/Other/");
    g_GameData.header.gameName.clear();
}

TEST(GameFolder, TheGameFilesFolderWithATrailingSeparator) {
    Platform_ResetGamePaths();
    g_GameData.gameFilePath = "/games/dungeon/data.win";
    EXPECT_EQ(Runner_GetGameFolder(), "/games/dungeon/");
    Platform_ResetGamePaths();
    g_GameData.gameFilePath = "C:\\games\\data.win";
    EXPECT_EQ(Runner_GetGameFolder(), "C:\\games/");
    Platform_ResetGamePaths();
    g_GameData.gameFilePath = "data.win";
    EXPECT_EQ(Runner_GetGameFolder(), "/");
    g_GameData.gameFilePath.clear();
    Platform_ResetGamePaths();
}

}  // namespace
