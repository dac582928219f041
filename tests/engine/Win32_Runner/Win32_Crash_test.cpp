#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Files/Option/Option_CommandLine.h"
#include "Win32/Win32_Crash.h"
#include "Win32/Win32_Error.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Test_Files.h"

namespace {

// Installs the crash handling into the folder, sends standard output to a file and crashes.
void CrashWithHandling(const std::string& folder, const std::string& output) {
    CommandLineOptions options;
    options.crashHandling = true;
    options.minidumpDir = folder;
    ScriptFrameGuard event("oGrid_Step_0", 1);
    ScriptFrameGuard script("damage", 3);
    Error_Context().codeName = "tsl_Object_oGrid_Step_0";
    Crash_SetUp(options);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    raise(SIGSEGV);
}

TEST(CrashHandlingDeathTest, ACrashPrintsTheScriptsWritesAReportAndExitsWithOne) {
    // The child is forked: it writes into this test's own folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    const std::string output = folder.File("stdout.txt");
    const std::string reports = folder.File("dumps/");
    EXPECT_EXIT(CrashWithHandling(reports, output), ::testing::ExitedWithCode(1), "");

    const std::string shown = Test_ReadFile(output);
    EXPECT_EQ(shown.rfind("\nException detected during headless!\nTSL stack frame is!\ndamage\noGrid_Step_0\n"
                          "Failing function is\ntsl_Object_oGrid_Step_0\nCreateMiniDump called...\n",
                          0),
              0u)
        << shown;
    EXPECT_NE(shown.find("Minidump created.\nMinidump filepath is " + reports), std::string::npos) << shown;
    EXPECT_NE(shown.find("Exception happened code=0000000b address=0x"), std::string::npos) << shown;

    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(reports)) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".txt");
    EXPECT_NE(shown.find(written[0].string() + ".\n"), std::string::npos);  // no doubled separator
    const std::string report = Test_ReadFile(written[0].string());
    EXPECT_NE(report.find("TSL stack frame is!\ndamage\noGrid_Step_0\n"), std::string::npos) << report;
}

}  // namespace
