#include "Files/Option/Option_CommandLine.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"

namespace {

struct ParameterList {
    std::vector<std::string> tokens;
    int32_t tokensRead = 0;  // listed or not
    bool overflowReported = false;
};

ParameterList& Parameters() {
    static ParameterList list;
    return list;
}

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A decimal integer as the C library reads one: leading digits, anything else gives 0.
int32_t ParseDecimal(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void ResetOptions(CommandLineOptions& options) {
    CommandLineOptions fresh;
    fresh.gameFileBesideExecutable = options.gameFileBesideExecutable;
    fresh.gameFile = std::move(options.gameFile);
    options = std::move(fresh);
}

// One option with its handling; text arguments are read with Options_NextToken.
struct OptionEntry {
    const char* name;
    void (*apply)(CommandLineOptions& options, const char*& position);
};

std::string NextArgument(const char*& position) {
    std::string argument;
    position = Options_NextToken(position, argument);
    return argument;
}

constexpr OptionEntry kOptions[] = {
    {"-debug", [](CommandLineOptions& o, const char*&) {
         if (o.gameFileBesideExecutable) return;
         o.debug = true;
         o.overlayFlags = kOverlayFrameTimeBar;
         o.physicsAssertsAsErrors = true;
     }},
    {"-trace", [](CommandLineOptions& o, const char*&) { o.trace = true; }},
    {"-vmtrace", [](CommandLineOptions& o, const char*&) { o.vmTrace = true; }},
    {"-ext", [](CommandLineOptions& o, const char*&) { o.externalCalls = false; }},
    {"-noerrors", [](CommandLineOptions& o, const char*&) { o.noErrors = true; }},
    {"-oldexec", [](CommandLineOptions& o, const char*&) { o.compiledCode = false; }},
    {"-noaudio", [](CommandLineOptions& o, const char*&) { o.audio = false; }},
    {"-inawindow", [](CommandLineOptions& o, const char*&) { o.inAWindow = true; }},
    {"-minidump", [](CommandLineOptions& o, const char*&) {
         o.crashHandling = true;
         o.fullMinidump = false;
     }},
    {"-fullminidump", [](CommandLineOptions& o, const char*&) {
         o.crashHandling = true;
         o.fullMinidump = true;
     }},
    {"-outputdebugstring", [](CommandLineOptions& o, const char*&) { o.outputDebugString = true; }},
    {"-minidumpdir", [](CommandLineOptions& o, const char*& p) { o.minidumpDir = NextArgument(p); }},
    {"-game", [](CommandLineOptions& o, const char*& p) { o.gameFile = NextArgument(p); }},
    {"-exit", [](CommandLineOptions& o, const char*& p) { o.exitGameFile = NextArgument(p); }},
    {"-dir", [](CommandLineOptions& o, const char*& p) { o.dir = NextArgument(p); }},
    {"-qkdebugpath", [](CommandLineOptions& o, const char*& p) { o.debugPath = NextArgument(p); }},
    {"-record", [](CommandLineOptions& o, const char*& p) {
         o.recording = true;
         o.recordFile = NextArgument(p);
     }},
    {"-steam", [](CommandLineOptions& o, const char*&) { o.storePlatform = true; }},
    {"-software", [](CommandLineOptions&, const char*&) {}},
    {"-intel", [](CommandLineOptions&, const char*&) {}},
    {"-audiodebug", [](CommandLineOptions& o, const char*&) { o.overlayFlags |= kOverlayAudioDebug; }},
    {"-networkdebug", [](CommandLineOptions& o, const char*&) { o.networkDebug = true; }},
    {"-vanillaGFX", [](CommandLineOptions&, const char*&) {}},
    {"-playback", [](CommandLineOptions& o, const char*& p) {
         o.playback = true;
         o.playbackFile = NextArgument(p);
     }},
    {"-output", [](CommandLineOptions& o, const char*& p) { o.outputFile = NextArgument(p); }},
    {"-debugoutput", [](CommandLineOptions& o, const char*& p) { o.debugOutputFile = NextArgument(p); }},
    {"-headless", [](CommandLineOptions& o, const char*&) {
         o.headless = true;
         o.crashHandling = true;
         o.fullMinidump = false;
     }},
    {"-profiledump", [](CommandLineOptions& o, const char*& p) {
         o.profileDumpFile = NextArgument(p);
         o.profileDumpSeconds = ParseDecimal(NextArgument(p));
     }},
    {"-debuggerport", [](CommandLineOptions& o, const char*& p) {
         const int32_t port = ParseDecimal(NextArgument(p));
         o.debuggerPort = port > 0 && port < 65536 ? port : 0;
     }},
    {"-sleepmargin", [](CommandLineOptions& o, const char*& p) {
         const int32_t margin = ParseDecimal(NextArgument(p));
         // A negative margin is read as none, as "options.ini" reads it.
         Timing_SetSleepMargin(margin > 0 ? static_cast<uint32_t>(margin) : 0);
         o.sleepMarginGiven = true;
     }},
    {"-multivb", [](CommandLineOptions& o, const char*&) { o.vertexBufferMethod = VertexBufferMethod_Multiple; }},
    {"-novb", [](CommandLineOptions& o, const char*&) { o.vertexBufferMethod = VertexBufferMethod_None; }},
    {"-compresstextures", [](CommandLineOptions&, const char*&) {}},
    {"-manualvsync", [](CommandLineOptions& o, const char*&) { o.manualVSync = true; }},
    {"-nodirectinput", [](CommandLineOptions& o, const char*&) { o.noDirectInput = true; }},
    {"-runTest", [](CommandLineOptions&, const char*&) {}},
};

// The consoles read their log files and channel from their own settings.
void ApplyConsoleOptions(const CommandLineOptions& options) {
    ConsoleSettings& settings = Console_Settings();
    settings.outputDebugString = options.outputDebugString;
    settings.outputFile = options.outputFile;
    settings.debugOutputFile = options.debugOutputFile;
    Console_EnableStartup(!options.debugOutputFile.empty());
}

}  // namespace

CommandLineOptions& Options_Get() {
    static CommandLineOptions options;
    return options;
}

const char* Options_NextToken(const char* position, std::string& token) {
    token.clear();
    while (*position != '\0' && IsSeparator(*position)) ++position;
    bool quoted = false;
    bool cut = false;
    for (; *position != '\0'; ++position) {
        const char c = *position;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsSeparator(c)) break;
        if (token.size() < kOptionTokenBufferSize - 1) {
            token += c;
        } else {
            cut = true;
        }
    }
    if (cut) {
        Console_Debug().Output("Command-line token longer than %zu bytes cut short\n",
                               kOptionTokenBufferSize - 1);
    }
    ParameterList& list = Parameters();
    ++list.tokensRead;
    if (list.tokens.size() < kOptionMaxParameters) {
        list.tokens.push_back(token);
    } else if (!list.overflowReported) {
        list.overflowReported = true;
        Console_Debug().Output("Command line has more than %zu parameters; the rest are not listed\n",
                               kOptionMaxParameters);
    }
    return position;
}

int32_t Options_Parse(const char* commandLine) {
    CommandLineOptions& options = Options_Get();
    ResetOptions(options);
    Parameters() = ParameterList{};
    const char* position = commandLine != nullptr ? commandLine : "";
    std::string token;
    for (;;) {
        while (*position != '\0' && IsSeparator(*position)) ++position;
        if (*position == '\0') break;
        position = Options_NextToken(position, token);
        for (const OptionEntry& option : kOptions) {
            if (token == option.name) {
                option.apply(options, position);
                break;
            }
        }
    }
    ApplyConsoleOptions(options);
    return Parameters().tokensRead;
}

int32_t Options_ParameterCount() { return static_cast<int32_t>(Parameters().tokens.size()); }

const std::string& Options_ParameterString(int32_t index) {
    static const std::string kEmpty;
    const std::vector<std::string>& tokens = Parameters().tokens;
    if (index < 0 || static_cast<size_t>(index) >= tokens.size()) return kEmpty;
    return tokens[static_cast<size_t>(index)];
}

std::string Options_BuildCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        std::string argument;
        bool needsQuotes = argv[i][0] == '\0';
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            if (*c == '"') continue;
            if (IsSeparator(*c)) needsQuotes = true;
            argument += *c;
        }
        if (!line.empty()) line += ' ';
        line += needsQuotes ? "\"" + argument + "\"" : argument;
    }
    return line;
}
