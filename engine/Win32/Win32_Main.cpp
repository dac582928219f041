// Process entry of `runner`: the program's arguments become one command line (the program's
// path first) and WinMain runs the process on it. The compiled game code linked into the
// executable announces its code table to the game-data loader first.
#include <string>

#include "Files/Code/Code_FacadeRegistry.h"
#include "Files/Option/Option_CommandLine.h"
#include "Win32/Win32_Runner.h"

int main(int argc, char** argv) {
    CodeRegistry_Install();
    const std::string commandLine = Options_BuildCommandLine(argc, argv);
    return WinMain(commandLine.c_str());
}
