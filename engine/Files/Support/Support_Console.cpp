#include "Files/Support/Support_Console.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "layers/os/Os_DebugOutput.h"

namespace {

// Function-local so that code running during static initialisation can already write.
ConsoleSettings& Settings() {
    static ConsoleSettings settings;
    return settings;
}

TConsole& DebugConsole() {
    static TConsole console(true);
    return console;
}

TConsole& MessageConsole() {
    static TConsole console(false);
    return console;
}

TConsole& StartupWorkingConsole() {
    static TConsole console(true);
    return console;
}

DummyConsole& StartupSilentConsole() {
    static DummyConsole console;
    return console;
}

std::atomic<bool> g_startupEnabled{false};

void AppendToFile(const std::string& path, const char* text) {
    std::FILE* file = std::fopen(path.c_str(), "a+");
    if (file == nullptr) return;
    std::fputs(text, file);
    std::fclose(file);
}

// "\r\n" and "\n\r" become one "\n"; a lone "\r" stays.
std::string FoldLineBreaks(const char* text) {
    std::string folded;
    for (const char* c = text; *c != '\0'; ++c) {
        const bool pair = (c[0] == '\r' && c[1] == '\n') || (c[0] == '\n' && c[1] == '\r');
        if (pair) {
            folded += '\n';
            ++c;
        } else {
            folded += *c;
        }
    }
    return folded;
}

}  // namespace

void TConsole::Output(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    OutputV(format, arguments);
    va_end(arguments);
}

void TConsole::OutputV(const char* format, va_list arguments) {
    if (format == nullptr) format = "\n";
    const ConsoleSettings& settings = Settings();
    if (!settings.version2Game) {
        va_list direct;
        va_copy(direct, arguments);
        std::vprintf(format, direct);
        va_end(direct);
    }
    char buffer[kConsoleBufferSize];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    if (settings.outputDebugString) Os_DebugOutput(buffer);
    const std::string& logFile = m_debugMark ? settings.debugOutputFile : settings.outputFile;
    if (!logFile.empty()) AppendToFile(logFile, buffer);
    if (settings.version2Game) std::fputs(FoldLineBreaks(buffer).c_str(), stdout);
    std::fflush(stdout);
}

ConsoleSettings& Console_Settings() { return Settings(); }

void Console_ResetOutputSettings() {
    ConsoleSettings& settings = Settings();
    settings.outputDebugString = false;
    settings.outputFile.clear();
    settings.debugOutputFile.clear();
}

tagIConsole& Console_Debug() { return DebugConsole(); }

tagIConsole& Console_Message() { return MessageConsole(); }

tagIConsole& Console_Startup() {
    if (g_startupEnabled.load()) return StartupWorkingConsole();
    return StartupSilentConsole();
}

void Console_EnableStartup(bool enable) { g_startupEnabled.store(enable); }
