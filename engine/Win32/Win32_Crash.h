// The process's crash handling ("-minidump", "-fullminidump", "-headless"): a crash prints the
// running scripts and the failing code on standard output, writes a crash report through the
// crash layer (into "-minidumpdir", else the save-folder prefix, else the working folder) and
// ends the process with exit code 1.
#pragma once

struct CommandLineOptions;
struct CrashInfo;

// Installs the handler with the options' folder and report kind.
void Crash_SetUp(const CommandLineOptions& options);
// Once the game's name is known: reports go to the save-folder prefix unless "-minidumpdir"
// named a folder.
void Crash_UpdateFolder(const CommandLineOptions& options);
// The handler's own part (async-signal-safe): the texts on standard output, the report, the
// runtime error's text, exit code 1.
void Crash_Filter(const CrashInfo& info);
// Writes the crash report now (the report's folder and kind as set up).
bool CreateMiniDump(const CrashInfo& info);
