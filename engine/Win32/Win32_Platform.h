// Small platform texts and services of start-up and error reporting: the executable's path,
// the game folder, the save-folder prefix, standard-output printing and quitting.
#pragma once

#include <string>

#include "Files/Support/Support_Console.h"

// The executable's full path, read once.
const std::string& Platform_GetExePath();
// The executable's folder (no trailing '/').
std::string Platform_GetExeFolder();

// The folder of the game-data file with a trailing '/': the path up to its last '/' (else its
// last '\'), or "/" alone when it has neither. Computed once per game.
const std::string& Runner_GetGameFolder();

// The save-folder prefix: $XDG_DATA_HOME (else ~/.local/share) + "/" + the game's name + "/",
// written as "SavePrePend = %s" on the start-up console the first time. Empty while the game
// has no name, or when no home folder is known. The name becomes one folder name: its path
// separators turn into '_', and "." or ".." into underscores, so the prefix never leaves the
// data folder.
const std::string& GetSavePrePend();
// The game's name as a folder name (see GetSavePrePend).
std::string SavePrePend_FolderName(const std::string& gameName);
// The data folder the prefix is made in: $XDG_DATA_HOME, else $HOME/.local/share, else the
// password database's home + "/.local/share"; "" when none is known.
std::string SavePrePend_DataFolder();
// Forgets the prefix and the game folder (a new game computes them anew).
void Platform_ResetGamePaths();

// Formatted output to standard output, flushed.
void Stdout_Printf(const char* format, ...) QK_PRINTF_FORMAT(1, 2);

// Posts WM_QUIT to the main window's thread.
void Window_PostQuit();

// A failure the user must see: written to the debug console and, unless "-headless" was
// given, shown in a message box.
void Runner_ShowMessage(const char* text);
