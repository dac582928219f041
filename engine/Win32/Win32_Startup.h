// The start-up sequence and the shutdown that mirrors it. Each start-up step writes its text to
// the start-up console ("-debugoutput") before it runs:
//
//   "Create Error Form", the version banner, the game-data file with "options.ini",
//   "Get Resolution", "Create Window", "Init Graphics", "IO Init", "Process Messages",
//   "Splash!", "Start Frame", "Part Create Textures", "Debug Init Remote Interface",
//   "VM Init", "Create Load Form", "Do The Work"
#pragma once

#include <cstdint>

constexpr int32_t kEngineVersionMajor = 0;
constexpr int32_t kEngineVersionMinor = 1;
constexpr int32_t kEngineVersionBuild = 0;
constexpr int32_t kEngineVersionRelease = 0;

// One-time module set-up of a run; false when a runtime error escaped it.
bool Runner_InitModules();
// The per-run defaults: the running and debugger-paused flags cleared, draw events on, the
// global builtin variables at their start values.
void Runner_InitGlobals();
// The start-up sequence. False when it stopped early (no game file, a damaged one, no graphics
// device, a failed load or preparation, a runtime error); the exit code then says so.
bool Runner_StartUp();
// Loads and prepares the game and starts it.
bool Runner_DoTheWork();
// The start splash: five frames of "splash.png" from the working folder (or the engine's logo
// when the header asks for it); nothing under "-headless".
void Runner_ShowSplash();
// Closes the input and its recording.
void Runner_EndInput();
// Frees every subsystem, in the reverse of their set-up.
void Runner_Shutdown();
