#include "layers/os/Os_Shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "layers/os/Os_File.h"

extern char** environ;

namespace {

void ReapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool Os_OpenURLWith(const char* opener, const std::string& address) {
    if (opener == nullptr || opener[0] == '\0' || address.empty()) return false;
    std::string program = opener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) return false;
    ReapInBackground(child);
    return true;
}

bool Os_OpenURL(const std::string& address) { return Os_OpenURLWith("xdg-open", address); }

bool Os_ReadMachineIdFile(const char* path, std::string& out) {
    std::string contents;
    if (!Os_ReadWholeFile(path, contents)) return false;
    std::string id = contents.substr(0, contents.find('\n'));
    while (!id.empty() && std::strchr(" \t\r\n", id.back()) != nullptr) id.pop_back();
    size_t start = 0;
    while (start < id.size() && std::strchr(" \t", id[start]) != nullptr) ++start;
    id.erase(0, start);
    if (id.empty()) return false;
    out = id;
    return true;
}

bool Os_GetMachineId(std::string& out) {
    return Os_ReadMachineIdFile("/etc/machine-id", out) ||
           Os_ReadMachineIdFile("/var/lib/dbus/machine-id", out);
}
