// Writing a crash report: everything here is async-signal-safe except the backtrace, whose
// library is loaded before any crash (see Crash_Handler.cpp).
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "layers/crash/Crash_Handler.h"
#include "layers/crash/Crash_ReportState.h"
#include "layers/crash/Crash_SafeWrite.h"

namespace {

constexpr int kMaxFrames = 128;
constexpr size_t kUuidLength = 36;

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGBUS: return "SIGBUS (bus error)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (abort)";
        default: return "unexpected signal";
    }
}

// A fresh random UUID from the kernel, or one made of the process id and the clock.
void MakeUuid(char* out) {
    const int source = open("/proc/sys/kernel/random/uuid", O_RDONLY | O_CLOEXEC);
    if (source >= 0) {
        const ssize_t got = read(source, out, kUuidLength);
        close(source);
        if (got == static_cast<ssize_t>(kUuidLength)) {
            out[kUuidLength] = '\0';
            return;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t parts[2] = {static_cast<uint64_t>(getpid()), static_cast<uint64_t>(now.tv_sec) * 1000000000u +
                                                             static_cast<uint64_t>(now.tv_nsec)};
    char* cursor = out;
    for (uint64_t part : parts) {
        for (int shift = 60; shift >= 0; shift -= 4) *cursor++ = "0123456789abcdef"[(part >> shift) & 0xF];
    }
    *cursor = '\0';
}

// Folder + name: no separator is added when the folder already ends with one.
bool BuildReportPath(char* path, size_t size, const char* folder, const char* uuid) {
    path[0] = '\0';
    bool fits = Crash_Append(path, size, folder);
    const size_t length = std::strlen(folder);
    if (length > 0 && folder[length - 1] != '/' && folder[length - 1] != '\\') {
        fits = fits && Crash_Append(path, size, "/");
    }
    return fits && Crash_Append(path, size, uuid) && Crash_Append(path, size, ".txt");
}

// Creates the report folder itself; only one level, so a missing parent is reported, not made.
void CreateFolder(const char* folder) {
    if (folder[0] == '\0') return;
    mkdir(folder, 0755);
}

void WriteHeading(int fd, const CrashInfo& info) {
    Crash_WriteText(fd, "Crash report\nSignal: ");
    Crash_WriteDecimal(fd, info.signal);
    Crash_WriteText(fd, " ");
    Crash_WriteText(fd, SignalName(info.signal));
    Crash_WriteText(fd, "\nSignal code: ");
    Crash_WriteDecimal(fd, info.code);
    Crash_WriteText(fd, "\nFault address: 0x");
    Crash_WriteHex(fd, reinterpret_cast<uintptr_t>(info.address), 1);
    Crash_WriteText(fd, "\nProcess: ");
    Crash_WriteDecimal(fd, getpid());
    Crash_WriteText(fd, "\nThread: ");
    Crash_WriteDecimal(fd, static_cast<int64_t>(syscall(SYS_gettid)));
    char program[1024];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
        Crash_WriteText(fd, "\nProgram: ");
        Crash_WriteText(fd, program);
    }
    Crash_WriteText(fd, "\n");
}

void WriteBacktrace(int fd) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    Crash_WriteText(fd, "\nBacktrace (");
    Crash_WriteDecimal(fd, count);
    Crash_WriteText(fd, " frames, innermost first):\n");
    backtrace_symbols_fd(frames, count, fd);
}

void WriteFullSections(int fd) {
    Crash_WriteText(fd, "\nProcess status:\n");
    Crash_CopyFile(fd, "/proc/self/status");
    Crash_WriteText(fd, "\nMemory map:\n");
    Crash_CopyFile(fd, "/proc/self/maps");
}

}  // namespace

bool Crash_WriteReport(const CrashInfo& info) {
    const CrashReportState& state = CrashReport_State();
    char uuid[kUuidLength + 1];
    MakeUuid(uuid);
    Crash_WriteText(STDOUT_FILENO, "CreateMiniDump called...\n");
    Crash_WriteText(STDOUT_FILENO, "minidump - ");
    Crash_WriteText(STDOUT_FILENO, uuid);
    Crash_WriteText(STDOUT_FILENO, "\n");

    char path[sizeof state.folder + 64];
    const bool fits = BuildReportPath(path, sizeof path, state.folder, uuid);
    CreateFolder(state.folder);
    const int fd = fits ? open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644) : -1;
    if (fd < 0) {
        const int error = fits ? errno : ENAMETOOLONG;
        Crash_WriteText(STDOUT_FILENO, "CreateFile ");
        Crash_WriteText(STDOUT_FILENO, path);
        Crash_WriteText(STDOUT_FILENO, " failed. Error: ");
        Crash_WriteDecimal(STDOUT_FILENO, error);
        Crash_WriteText(STDOUT_FILENO, " \n");
        return false;
    }
    WriteHeading(fd, info);
    WriteBacktrace(fd);
    if (state.contextWriter != nullptr) {
        Crash_WriteText(fd, "\n");
        state.contextWriter(fd);
    }
    if (state.fullReport) WriteFullSections(fd);
    close(fd);
    CrashReport_SetLastPath(path);
    Crash_WriteText(STDOUT_FILENO, "Minidump created.\n");
    Crash_WriteText(STDOUT_FILENO, "Minidump filepath is ");
    Crash_WriteText(STDOUT_FILENO, path);
    Crash_WriteText(STDOUT_FILENO, ".\n");
    return true;
}
