// Starts a private X server (Xvfb) for a test and points DISPLAY at it, so that the system
// video driver runs as it would on a desktop. The server picks a free display number itself.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { Stop(); }

    // True once the server accepts connections; otherwise why says what went wrong.
    bool Start(std::string& why) {
        const std::string program = FindProgram("Xvfb");
        if (program.empty()) {
            why = "Xvfb is not installed (package xvfb)";
            return false;
        }
        int channel[2];
        if (pipe(channel) != 0) {
            why = "no pipe for Xvfb's display number";
            return false;
        }
        const std::string fd = std::to_string(channel[1]);
        const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, channel[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(channel[1]);
        if (spawned != 0) {
            close(channel[0]);
            m_pid = 0;
            why = "Xvfb could not be started";
            return false;
        }
        const std::string display = ReadDisplayNumber(channel[0]);
        close(channel[0]);
        if (display.empty()) {
            why = "Xvfb did not report a display within 20 seconds";
            Stop();
            return false;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        return true;
    }

    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
    }

private:
    static std::string FindProgram(const char* name) {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= folders.size()) {
            const size_t end = folders.find(':', start);
            const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return {};
    }

    static std::string ReadDisplayNumber(int fd) {
        std::string number;
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 20000) <= 0) return {};
            char c = 0;
            if (read(fd, &c, 1) != 1) return {};
            if (c == '\n') return number;
            number += c;
        }
    }

    pid_t m_pid = 0;
};
