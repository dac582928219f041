// The process's crash handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes a text
// crash report (signal, faulting address, thread, backtrace; with the full setting also the
// memory map and process status) into the report folder and ends the process with exit code 1.
// Reports are named by a fresh UUID: "<folder><uuid>.txt".
//
// The handler runs in signal context: it only uses async-signal-safe calls, apart from the
// backtrace itself (whose library is loaded at installation so that the crash does not).
// The alternate signal stack that lets a stack overflow be reported is set up for the thread
// that installs the handler.
#pragma once

#include <cstddef>

struct CrashInfo {
    int signal = 0;
    int code = 0;                    // the signal's si_code
    const void* address = nullptr;   // the faulting address, where the signal has one
};

// Called by the handler in place of its own handling (it must be async-signal-safe). It may
// call Crash_WriteReport and should end the process; when it returns, the handler goes on to
// write the report and exit itself.
using CrashHook = void (*)(const CrashInfo& info);
// Appends the caller's own lines (for example the script stack) to a report being written.
using CrashContextWriter = void (*)(int reportFd);

// Installs the handler; folder "" means the working folder. Returns false when the signal
// actions could not be set.
bool Crash_Install(const char* folder, bool fullReport);
void Crash_Uninstall();
bool Crash_IsInstalled();
// Changes the report folder (not from signal context).
void Crash_SetFolder(const char* folder);
void Crash_SetHook(CrashHook hook);
void Crash_SetContextWriter(CrashContextWriter writer);

// Writes one report now and prints where it went on standard output ("Minidump filepath is
// ..."); true when the file was written. Async-signal-safe.
bool Crash_WriteReport(const CrashInfo& info);
// The path of the last report written by this process ("" before the first).
const char* Crash_LastReportPath();
