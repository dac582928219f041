// Starting a built runner as a process of its own, in a temporary working folder, with the
// offscreen video driver and the dummy audio driver. The runner's path comes from the build
// (QK_RUNNER_PATH: the engine without compiled game code, which runs the writer's sample games;
// the test program depends on it); a fixture may run another build of it (m_runnerPath).
#pragma once

#include "support/Text_Lines.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files/IO/IO_TempFolder.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

#ifndef QK_RUNNER_PATH
#error "QK_RUNNER_PATH must name the runner executable"
#endif

struct RunnerResult {
    int exitCode = -1;       // -1 when the runner did not exit by itself (a signal ended it)
    std::string output;      // standard output and standard error together
    bool endedBeforeClose = false;  // RunThenClose: the runner had ended before it was asked to
};

class RunnerEndToEnd : public ::testing::Test {
protected:
    // The SDL audio driver the runner is started with.
    std::string m_audioDriver = "dummy";

    void WriteGame(const std::string& name, const datafile::GameDataDescription& game) const {
        m_folder.Write(name, datafile::DataFile_Build(game));
    }
    // The writer's sample game without global initialisation code, so that start-up runs no
    // game code.
    static datafile::GameDataDescription QuietGame() {
        datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
        game.globalInitCodes = std::vector<int32_t>{};
        return game;
    }
    void WriteSampleGame(const std::string& name) const { WriteGame(name, QuietGame()); }

    // Runs the runner with the arguments in the test's folder and waits for it to end. A runner
    // that has not ended within 30 seconds is killed (exit code -1).
    RunnerResult Run(const std::vector<std::string>& arguments) const {
        const pid_t child = Start(arguments);
        if (child <= 0) return RunnerResult{};
        int status = -1;
        if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            status = -1;
        }
        return ResultOf(status);
    }

    // Runs the runner until its output holds the given text `times` times, lets it run for the
    // given time more, then asks it to quit (SIGTERM: the system's quit request, which reaches
    // the game as the close of its window) and waits for it to end. A runner that never shows
    // the text, or does not end within 30 seconds of the request, is killed (exit code -1).
    RunnerResult RunThenClose(const std::vector<std::string>& arguments, const std::string& text, int times,
                              int runOnMilliseconds) const {
        const pid_t child = Start(arguments);
        if (child <= 0) return RunnerResult{};
        if (!WaitFor([&] { return Occurrences(Read(".runner-output"), text) >= times; })) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return ResultOf(-1);
        }
        usleep(static_cast<useconds_t>(runOnMilliseconds) * 1000);
        int status = -1;
        if (waitpid(child, &status, WNOHANG) == child) {
            RunnerResult early = ResultOf(status);
            early.endedBeforeClose = true;
            return early;
        }
        kill(child, SIGTERM);
        if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; })) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            status = -1;
        }
        return ResultOf(status);
    }

    // Starts the runner in the test's folder; its standard output and error go to
    // ".runner-output".
    pid_t Start(const std::vector<std::string>& arguments) const {
        const std::string outputPath = m_folder.File(".runner-output");
        std::filesystem::remove(outputPath);  // no text of an earlier run is read as this one's
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(m_folder.Path().c_str()) != 0) _exit(126);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", m_audioDriver.c_str(), 1);
            setenv("XDG_DATA_HOME", m_folder.File(".data").c_str(), 1);
            const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            const int nothing = open("/dev/null", O_RDONLY);
            dup2(nothing, STDIN_FILENO);
            std::vector<char*> argv{const_cast<char*>(m_runnerPath)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(m_runnerPath, argv.data());
            _exit(127);
        }
        return child;
    }

    RunnerResult ResultOf(int status) const {
        RunnerResult result;
        if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.output = Read(".runner-output");
        return result;
    }

    static int Occurrences(const std::string& output, const std::string& text) {
        int count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++count;
        return count;
    }

    // Polls the condition every 20 ms for up to 30 seconds.
    template <typename Condition>
    static bool WaitFor(Condition condition) {
        for (int tries = 0; tries < 1500; ++tries) {
            if (condition()) return true;
            usleep(20000);
        }
        return false;
    }

    std::string Read(const std::string& name) const {
        std::ifstream file(m_folder.File(name));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> Lines(const std::string& name) const {
        return SplitLines(Read(name));
    }

    TempFolder m_folder;
    const char* m_runnerPath = QK_RUNNER_PATH;  // the executable Start runs
};
