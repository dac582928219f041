// Process entry of `runner`: the program's arguments become one command line (the program's
// path first) and WinMain runs the process on it.
#include <string>

#include "Files/Option/Option_CommandLine.h"
#include "Win32/Win32_Runner.h"

int main(int argc, char** argv) {
    const std::string commandLine = Options_BuildCommandLine(argc, argv);
    return WinMain(commandLine.c_str());
}
