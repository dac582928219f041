// The process entry and its restart loop. One turn of the loop runs one game: find the game
// file, read the options, set the modules up, start up, run the main loop, end the game, shut
// down; another game requested by the game (or "-exit") runs another turn in the same process.
//
//   main -> WinMain(command line)
//             Files_ExpandAtPaths
//             repeat: options, Runner_InitModules, Runner_StartUp, frames, game end,
//                     Runner_EndInput, Runner_Shutdown, Runner_PrepareRelaunch,
//                     Runner_ResetGlobals
//           while the restart flag is set
//
// Exit codes: 0 when the game ran and ended; 1 when it could not start (no game file, a
// damaged one, a failed set-up or preparation), when a runtime error stopped it, or when it
// crashed; the game's unhandled-exception handler may set another.
#pragma once

#include <cstdint>
#include <string>

struct RunnerProcess {
    int32_t exitCode = 0;
    long mainThreadId = 0;
    std::string commandLine;      // the current run's; replaced on relaunch
    std::string commandLineCopy;  // the first, untouched
    bool restart = false;         // run another turn of the loop
    bool quit = false;            // "-headless": the main loop does not run
    bool startFailed = false;     // no game could be started: no relaunch follows
    int64_t startTime = 0;        // seconds since the epoch, taken after the game file was read
    std::string requestedGame;    // another game asked for by the game, and the game to return
    std::string requestedExitGame;  //   to when that one ends
};
RunnerProcess& Runner_Process();

// Runs the process on a UTF-8 command line whose first token is the program's path; returns
// the exit code.
int32_t WinMain(const char* commandLine);

void Runner_SetExitCode(int32_t code);
int32_t Runner_GetExitCode();

// Asks for another game to be run once this one has ended (an empty exit game: none); the
// frame loop then stops this game.
void Runner_RequestGame(const std::string& gameFile, const std::string& exitGameFile);
bool Runner_IsGameRequested();

// The command line of a relaunch: -game "FILE", and with an exit game -exit "FILE" after it.
// Double quotes cannot be written inside a quoted name, so they are dropped from the names
// (a quote would let a name end early and add options of its own). At most 4,095 bytes.
std::string Runner_BuildRelaunchCommandLine(const std::string& gameFile, const std::string& exitGameFile);
// Decides whether another turn follows and with which command line.
void Runner_PrepareRelaunch();
// Frees and resets the per-run globals.
void Runner_ResetGlobals();
