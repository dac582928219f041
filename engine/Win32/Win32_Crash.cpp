#include "Win32/Win32_Crash.h"

#include <unistd.h>

#include <cstdint>

#include "Files/Code/Code_Error.h"
#include "Files/Option/Option_CommandLine.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Platform.h"
#include "layers/crash/Crash_Handler.h"
#include "layers/crash/Crash_SafeWrite.h"

namespace {

// The running scripts, innermost first (reading the frame chain allocates nothing).
void WriteScriptFrames(int fd) {
    for (const ScriptFrame* frame = ScriptFrame_Current(); frame != nullptr; frame = frame->previous) {
        Crash_WriteText(fd, frame->name != nullptr ? frame->name : "");
        Crash_WriteText(fd, "\n");
    }
}

// The report's own section: the script stack and the failing code.
void WriteReportContext(int fd) {
    Crash_WriteText(fd, "TSL stack frame is!\n");
    WriteScriptFrames(fd);
    const char* code = Error_Context().codeName;
    if (code != nullptr) {
        Crash_WriteText(fd, "Failing function is\n");
        Crash_WriteText(fd, code);
        Crash_WriteText(fd, "\n");
    }
}

const char* ReportFolder(const CommandLineOptions& options) {
    return !options.minidumpDir.empty() ? options.minidumpDir.c_str() : GetSavePrePend().c_str();
}

}  // namespace

void Crash_SetUp(const CommandLineOptions& options) {
    Crash_Install(ReportFolder(options), options.fullMinidump);
    Crash_SetHook(Crash_Filter);
    Crash_SetContextWriter(WriteReportContext);
}

void Crash_UpdateFolder(const CommandLineOptions& options) {
    if (Crash_IsInstalled() && options.minidumpDir.empty()) Crash_SetFolder(GetSavePrePend().c_str());
}

bool CreateMiniDump(const CrashInfo& info) { return Crash_WriteReport(info); }

void Crash_Filter(const CrashInfo& info) {
    Crash_WriteText(STDOUT_FILENO, "\nException detected during headless!\n");
    WriteReportContext(STDOUT_FILENO);
    if (Crash_IsInstalled()) CreateMiniDump(info);
    // The runtime error the crash becomes; in a signal handler it can only be written.
    Crash_WriteText(STDOUT_FILENO, "Exception happened code=");
    Crash_WriteHex(STDOUT_FILENO, static_cast<uint32_t>(info.signal), 8);
    Crash_WriteText(STDOUT_FILENO, " address=0x");
    Crash_WriteHex(STDOUT_FILENO, reinterpret_cast<uintptr_t>(info.address), 1);
    Crash_WriteText(STDOUT_FILENO, "\n");
    _exit(1);
}
