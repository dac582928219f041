// Starting the built `runner` as a process of its own, in a temporary working folder, with the
// offscreen video driver and the dummy audio driver. The runner's path comes from the build
// (QK_RUNNER_PATH, the runner target's file, which the test program depends on).
#pragma once

#include "support/Text_Lines.h"

#include <gtest/gtest.h>
#include <fcntl.h>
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
};

class RunnerEndToEnd : public ::testing::Test {
protected:
    void WriteGame(const std::string& name, const datafile::GameDataDescription& game) const {
        m_folder.Write(name, datafile::DataFile_Build(game));
    }
    // The writer's sample game without global initialisation code (its bytecode needs the
    // interpreter, which the engine does not have yet).
    static datafile::GameDataDescription QuietGame() {
        datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
        game.globalInitCodes = std::vector<int32_t>{};
        return game;
    }
    void WriteSampleGame(const std::string& name) const { WriteGame(name, QuietGame()); }

    // Runs the runner with the arguments in the test's folder and waits for it to end.
    RunnerResult Run(const std::vector<std::string>& arguments) const {
        const std::string outputPath = m_folder.File(".runner-output");
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(m_folder.Path().c_str()) != 0) _exit(126);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_DATA_HOME", m_folder.File(".data").c_str(), 1);
            const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            const int nothing = open("/dev/null", O_RDONLY);
            dup2(nothing, STDIN_FILENO);
            std::vector<char*> argv{const_cast<char*>(QK_RUNNER_PATH)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(QK_RUNNER_PATH, argv.data());
            _exit(127);
        }
        RunnerResult result;
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.output = Read(".runner-output");
        return result;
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
};

// Every expected line starts a line of `lines`, in this order (other lines may lie between).
