// The command line: its tokens (kept as the parameter list that parameter_count and
// parameter_string give to game code, the program path first) and the options they set.
//
// Tokens are separated by characters at or below the space; a double quote toggles quoting
// (so a quoted token may hold spaces) and is itself dropped. Limits: a token keeps at most
// 4,095 bytes (the rest of a longer token is read past and dropped); the parameter list keeps
// the first 100 tokens (later tokens still act as options but are not listed). Either case
// writes one line to the debug console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kOptionTokenBufferSize = 4096;  // a token holds at most 4,095 bytes
constexpr size_t kOptionMaxParameters = 100;

// Vertex-buffer methods (-multivb, -novb); "options.ini" may set one when none was given.
enum VertexBufferMethod : int32_t {
    VertexBufferMethod_NotGiven = -1,
    VertexBufferMethod_Single = 0,
    VertexBufferMethod_Multiple = 1,
    VertexBufferMethod_None = 2,
};

// Overlay flags set from the command line (read by the debug overlay).
constexpr uint32_t kOverlayFrameTimeBar = 2;
constexpr uint32_t kOverlayAudioDebug = 16;

struct CommandLineOptions {
    // Set by start-up before parsing and kept across parses: whether "data.win" lies beside
    // the executable, and the game file path ("-game" replaces it).
    bool gameFileBesideExecutable = false;
    std::string gameFile;

    bool debug = false;                     // "-debug", only without data.win beside the program
    uint32_t overlayFlags = 0;              // "-debug" (2), "-audiodebug" (16)
    bool physicsAssertsAsErrors = false;    // "-debug"
    bool trace = false;                     // "-trace"
    bool vmTrace = false;                   // "-vmtrace"
    bool externalCalls = true;              // "-ext" turns them off (calls return 0 at once)
    bool noErrors = false;                  // "-noerrors"
    bool compiledCode = true;               // "-oldexec" runs bytecode instead
    bool audio = true;                      // "-noaudio"
    bool inAWindow = false;                 // "-inawindow"
    bool crashHandling = false;             // "-minidump", "-fullminidump", "-headless"
    bool fullMinidump = false;              // "-fullminidump"
    std::string minidumpDir;                // "-minidumpdir"
    bool outputDebugString = false;         // "-outputdebugstring"
    std::string exitGameFile;               // "-exit"
    std::string dir;                        // "-dir" (kept only)
    std::string debugPath;                  // "-qkdebugpath" (kept only)
    bool recording = false;                 // "-record"
    std::string recordFile;
    bool storePlatform = false;             // "-steam"
    bool networkDebug = false;              // "-networkdebug"
    bool playback = false;                  // "-playback"
    std::string playbackFile;
    std::string outputFile;                 // "-output"
    std::string debugOutputFile;            // "-debugoutput"
    bool headless = false;                  // "-headless"
    std::string profileDumpFile;            // "-profiledump" file
    int32_t profileDumpSeconds = 0;         //   and seconds (0 or less: only at exit)
    int32_t debuggerPort = 0;               // "-debuggerport": opens the debugger link there (loopback only)
    bool sleepMarginGiven = false;          // "-sleepmargin" (the margin goes to the clock)
    int32_t vertexBufferMethod = VertexBufferMethod_NotGiven;  // "-multivb", "-novb"
    bool manualVSync = false;               // "-manualvsync": the alternate sync method
    bool noDirectInput = false;             // "-nodirectinput"
};

CommandLineOptions& Options_Get();

// Resets the options (all but the game-file fields) and the parameter list, then reads every
// token. Also applies what belongs to the clock and the consoles: the sleep margin, the log
// files, the debugger channel and the start-up console. Returns the number of tokens read
// (0 for an empty text).
int32_t Options_Parse(const char* commandLine);

// Reads one token starting at position into token, appends it to the parameter list and
// returns the position after it. At the end of the text the token is empty.
const char* Options_NextToken(const char* position, std::string& token);

int32_t Options_ParameterCount();
// The parameter at index, or "" outside the list.
const std::string& Options_ParameterString(int32_t index);

// Joins a program's argument vector into one command line that Options_Parse splits back
// into the same tokens: arguments that are empty or hold spaces or control characters are
// quoted. A double quote inside an argument cannot be written in this syntax and is dropped.
std::string Options_BuildCommandLine(int argc, const char* const* argv);
