#include "layers/crash/Crash_Handler.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "layers/crash/Crash_ReportState.h"

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];
constexpr size_t kAlternateStackSize = 256 * 1024;  // room for the report under sanitizers too

CrashReportState g_state;
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
void* g_alternateStack = nullptr;
// The thread handling a crash; 0 while none is.
std::atomic<long> g_handlingThread{0};

void CopyFolder(const char* folder) {
    const char* source = folder != nullptr ? folder : "";
    std::strncpy(g_state.folder, source, sizeof g_state.folder - 1);
    g_state.folder[sizeof g_state.folder - 1] = '\0';
}

void HandleCrash(int signal, siginfo_t* details, void* /*context*/) {
    const long self = static_cast<long>(syscall(SYS_gettid));
    long expected = 0;
    if (!g_handlingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) _exit(1);  // the handler itself crashed: stop at once
        for (;;) pause();                // another thread reports; it ends the process
    }
    CrashInfo info;
    info.signal = signal;
    info.code = details != nullptr ? details->si_code : 0;
    info.address = details != nullptr ? details->si_addr : nullptr;
    if (g_state.hook != nullptr) g_state.hook(info);
    Crash_WriteReport(info);
    _exit(1);
}

void SetUpAlternateStack() {
    if (g_alternateStack == nullptr) g_alternateStack = std::malloc(kAlternateStackSize);
    if (g_alternateStack == nullptr) return;
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = kAlternateStackSize;
    sigaltstack(&stack, nullptr);
}

}  // namespace

CrashReportState& CrashReport_State() { return g_state; }

void CrashReport_SetLastPath(const char* path) {
    std::strncpy(g_state.lastPath, path, sizeof g_state.lastPath - 1);
    g_state.lastPath[sizeof g_state.lastPath - 1] = '\0';
}

bool Crash_Install(const char* folder, bool fullReport) {
    CopyFolder(folder);
    g_state.fullReport = fullReport;
    if (g_installed) return true;
    // The first backtrace loads the unwinder; do it now rather than inside a crash.
    void* warmUp[4];
    backtrace(warmUp, 4);
    SetUpAlternateStack();
    struct sigaction action{};
    action.sa_sigaction = HandleCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kCrashSignals[i], &action, &g_previous[i]) != 0) {
            for (int k = 0; k < i; ++k) sigaction(kCrashSignals[k], &g_previous[k], nullptr);
            return false;
        }
    }
    g_installed = true;
    return true;
}

void Crash_Uninstall() {
    if (!g_installed) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kCrashSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

bool Crash_IsInstalled() { return g_installed; }

void Crash_SetFolder(const char* folder) { CopyFolder(folder); }

void Crash_SetHook(CrashHook hook) { g_state.hook = hook; }

void Crash_SetContextWriter(CrashContextWriter writer) { g_state.contextWriter = writer; }

const char* Crash_LastReportPath() { return g_state.lastPath; }
