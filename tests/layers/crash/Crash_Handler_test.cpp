// The crash handler, run in a child process that crashes on purpose; the parent reads the
// report the child left behind.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "layers/crash/Crash_Handler.h"
#include "support/Test_Files.h"

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

struct ChildResult {
    int exitCode = -1;   // -1 when the child did not exit normally
    std::string output;  // what the child wrote on standard output
};

// Runs body in a forked child whose standard output goes to a file; the child is expected
// to end through the crash handler.
ChildResult RunCrashingChild(const std::string& folder, const std::function<void()>& body) {
    const std::string outputPath = folder + "/child-output.log";
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        close(out);
        body();
        _exit(77);  // the crash did not happen
    }
    ChildResult result;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.output = Test_ReadFile(outputPath);
    unlink(outputPath.c_str());
    return result;
}

class CrashHandler : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qk_crash_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_folder = made;
        m_reports = m_folder + "/reports";
    }
    void TearDown() override { std::system(("rm -rf '" + m_folder + "'").c_str()); }

    // The single report the child wrote, or "" when there is none or more than one.
    std::string OnlyReport() const {
        const std::vector<std::string> files = FilesIn(m_reports);
        if (files.size() != 1) return {};
        EXPECT_EQ(files[0].size(), 36u + 4u) << files[0];  // a UUID and ".txt"
        return Test_ReadFile(m_reports + "/" + files[0]);
    }

    std::string m_folder;
    std::string m_reports;
};

TEST_F(CrashHandler, InvalidAccessWritesAReportWithBacktraceAndExitsWithOne) {
    const ChildResult child = RunCrashingChild(m_folder, [this] {
        Crash_Install(m_reports.c_str(), false);
        volatile uintptr_t unmapped = 16;  // read at run time, so the compiler keeps the access
        *reinterpret_cast<volatile int*>(unmapped) = 1;
    });
    EXPECT_EQ(child.exitCode, 1);
    const std::string report = OnlyReport();
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("Signal: 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("Fault address: 0x10\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace ("), std::string::npos);
    EXPECT_NE(report.find("test_layers_crash"), std::string::npos) << "frames name the program";
    EXPECT_EQ(report.find("Memory map:"), std::string::npos);
    EXPECT_NE(child.output.find("CreateMiniDump called...\nminidump - "), std::string::npos);
    EXPECT_NE(child.output.find("Minidump created.\nMinidump filepath is " + m_reports + "/"),
              std::string::npos) << child.output;
}

TEST_F(CrashHandler, EachCrashSignalIsReported) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGFPE, "SIGFPE"}, Case{SIGILL, "SIGILL"}, Case{SIGBUS, "SIGBUS"}}) {
        const ChildResult child = RunCrashingChild(m_folder, [this, c] {
            Crash_Install(m_reports.c_str(), false);
            raise(c.signal);
        });
        EXPECT_EQ(child.exitCode, 1) << c.name;
        EXPECT_NE(OnlyReport().find(c.name), std::string::npos) << c.name;
        std::system(("rm -rf '" + m_reports + "'").c_str());
    }
}

TEST_F(CrashHandler, AbortWithFullReportAddsStatusAndMemoryMap) {
    const ChildResult child = RunCrashingChild(m_folder, [this] {
        Crash_Install((m_reports + "/").c_str(), true);
        std::abort();
    });
    EXPECT_EQ(child.exitCode, 1);
    const std::string report = OnlyReport();
    EXPECT_NE(report.find("SIGABRT"), std::string::npos);
    EXPECT_NE(report.find("Process status:\nName:"), std::string::npos);
    EXPECT_NE(report.find("Memory map:\n"), std::string::npos);
    // A folder given with its trailing separator gets no second one.
    EXPECT_EQ(child.output.find("//"), std::string::npos) << child.output;
}

void WriteScriptStack(int fd) {
    const char lines[] = "TSL stack frame is!\ntsl_Script_damage (line 12)\n";
    ssize_t ignored = write(fd, lines, sizeof lines - 1);
    (void)ignored;
}

int g_hookSignal = 0;

void RecordHook(const CrashInfo& info) {
    g_hookSignal = info.signal;
    const char line[] = "hook ran first\n";
    ssize_t ignored = write(STDOUT_FILENO, line, sizeof line - 1);
    (void)ignored;
}

TEST_F(CrashHandler, HookRunsFirstAndTheContextWriterAddsItsLines) {
    const ChildResult child = RunCrashingChild(m_folder, [this] {
        Crash_Install(m_reports.c_str(), false);
        Crash_SetHook(RecordHook);
        Crash_SetContextWriter(WriteScriptStack);
        raise(SIGSEGV);
    });
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_EQ(child.output.rfind("hook ran first\nCreateMiniDump called...", 0), 0u) << child.output;
    EXPECT_NE(OnlyReport().find("TSL stack frame is!\ntsl_Script_damage (line 12)\n"), std::string::npos);
}

TEST_F(CrashHandler, AReportThatCannotBeCreatedIsSaidSoAndTheProcessStillEnds) {
    const std::string unreachable = m_folder + "/missing/deeper";
    const ChildResult child = RunCrashingChild(m_folder, [&unreachable] {
        Crash_Install(unreachable.c_str(), false);
        raise(SIGSEGV);
    });
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_NE(child.output.find("CreateFile " + unreachable + "/"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find(" failed. Error: "), std::string::npos);
    EXPECT_EQ(child.output.find("Minidump created."), std::string::npos);
}

TEST(CrashHandlerInstall, UninstallPutsBackTheActionsThatWereThere) {
    struct sigaction before{};
    sigaction(SIGSEGV, nullptr, &before);
    ASSERT_TRUE(Crash_Install("", false));
    EXPECT_TRUE(Crash_IsInstalled());
    struct sigaction during{};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(reinterpret_cast<void*>(during.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    Crash_Uninstall();
    EXPECT_FALSE(Crash_IsInstalled());
    struct sigaction after{};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
}

}  // namespace
