// The consoles every part of the engine writes its diagnostics to, printf style:
//
//   Console_Debug().Output("Failed to load the game\n");
//   Console_Message().Output("ERROR!!! :: %s\n", text);
//   Console_Startup().Output("Create Window\n");
//
// The debug console and the message console always write; the start-up console discards its
// text unless "-debugoutput" was given. Output goes to standard output and, when the command
// line named them, to log files: the debug and start-up consoles append to the "-debugoutput"
// file, the message console to the "-output" file. Each call formats into a 4,096-byte buffer,
// so one call writes at most 4,095 characters. The consoles take no lock: lines written by
// several threads at once may interleave.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#if defined(__GNUC__)
#define QK_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define QK_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

constexpr size_t kConsoleBufferSize = 4096;

class tagIConsole {
public:
    virtual ~tagIConsole() = default;
    // Kept for the console's callers that open it before use; always answers true.
    virtual bool Open(void* owner, int flags) { return true; }
    // A null format writes a bare line feed.
    QK_PRINTF_FORMAT(2, 3) virtual void Output(const char* format, ...) = 0;
};

// A console that writes.
class TConsole : public tagIConsole {
public:
    explicit TConsole(bool debugMark) : m_debugMark(debugMark) {}
    QK_PRINTF_FORMAT(2, 3) void Output(const char* format, ...) override;
    void OutputV(const char* format, va_list arguments);
    bool HasDebugMark() const { return m_debugMark; }

private:
    bool m_debugMark;  // selects the "-debugoutput" log file instead of the "-output" one
};

// A console that discards everything.
class DummyConsole : public tagIConsole {
public:
    QK_PRINTF_FORMAT(2, 3) void Output(const char* format, ...) override {}
};

// Where console text goes besides standard output; filled from the command line.
struct ConsoleSettings {
    bool outputDebugString = false;  // "-outputdebugstring": also to the debugger's channel
    std::string outputFile;          // "-output"
    std::string debugOutputFile;     // "-debugoutput"
    // Games of the older format print the text as formatted; version-2 games fold "\r\n"
    // and "\n\r" into "\n". Set by the game-data header reader.
    bool version2Game = false;
};

ConsoleSettings& Console_Settings();
// Back to no log files and no debugger channel (the game-format setting stays).
void Console_ResetOutputSettings();

tagIConsole& Console_Debug();
tagIConsole& Console_Message();
tagIConsole& Console_Startup();
// Makes the start-up console write (true) or discard (false, the default).
void Console_EnableStartup(bool enable);
