// Finding and reading the game-data file, "options.ini" beside it and the debug file.
#pragma once

#include <string>

struct RunnerLoadRequest {
    std::string gameFile;       // "-game" or "data.win" beside the executable; empty when none
    std::string programFolder;  // the executable's folder
    std::string saveFolder;     // where a game file named without folder is looked for second
    bool headless = false;      // "-headless": no dialog when no game file is known
};

// Reads the game file whole into memory (GameData's image), loads "options.ini" beside it
// (GameData's options ini, its "Windows" and "DEFAULT" sections applied) and the debug file.
// False when no game file is known or it cannot be read: the start-up then ends with exit
// code 1 (GameData_FailureText says why; it is empty under "-headless" without a game file).
bool RunnerLoadGame(const RunnerLoadRequest& request);

// The game file's name with the extension (from the last '.' of the file name) replaced by
// ".qkdebug", or appended when it has none.
std::string Runner_DebugFilePath(const std::string& gameFile);
// The game file's folder followed by "/options.ini".
std::string Runner_OptionsIniPath(const std::string& gameFile);
