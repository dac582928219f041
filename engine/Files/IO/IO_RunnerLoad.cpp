#include "Files/IO/IO_RunnerLoad.h"

#include <cstring>

#include "Files/Base/Base_IniFile.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_PathContain.h"
#include "Files/Option/Option_Ini.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_GlobalDirectories.h"
#include "Platform/MemoryManager.h"
#include "layers/os/Os_File.h"

namespace {

// Reads a whole file into an image from GameData_AllocImage (a 0 byte after the data).
// Null when it is no regular file, cannot be read, or is too large for the format's 32-bit
// sizes.
uint8_t* ReadWholeFile(const std::string& path, uint32_t& size) {
    size = 0;
    uint64_t length = 0;
    const int descriptor = Os_OpenFileForReading(path.c_str(), &length);
    if (descriptor < 0) return nullptr;
    uint8_t* image = length > 0 && length < UINT32_MAX
                         ? GameData_AllocImage(static_cast<uint32_t>(length))
                         : nullptr;
    if (image != nullptr && !Os_ReadExactly(descriptor, image, length)) {
        QK_FREE(image);
        image = nullptr;
    }
    Os_CloseFile(descriptor);
    if (image != nullptr) size = static_cast<uint32_t>(length);
    return image;
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// "-game" names a file in the program folder, or else in the save folder. The save-folder
// form only takes names that stay inside that folder; any other name is refused there and
// the program-folder form stands (it then fails to load when it does not exist).
std::string ResolveGameFile(const RunnerLoadRequest& request, bool& inSaveFolder) {
    const std::string& name = request.gameFile;
    inSaveFolder = false;
    if (!name.empty() && name[0] == '/') return name;
    std::string inProgram = request.programFolder.empty() ? name : request.programFolder + "/" + name;
    if (File_Exists(inProgram.c_str()) || request.saveFolder.empty()) return inProgram;
    std::string inSave;
    if (!Path_JoinContained(request.saveFolder, name, inSave)) {
        Console_Debug().Output("Error! not allowing file operation with filename '%s'.\n", name.c_str());
        return inProgram;
    }
    inSaveFolder = true;
    return inSave;
}

void LoadOptionsIni(const std::string& gameFile) {
    GameData& data = g_GameData;
    data.iniPath = Runner_OptionsIniPath(gameFile);
    Console_Startup().Output("QKG Game launching. Game file: %s\n", gameFile.c_str());
    Console_Startup().Output("Checking if INIFile exists at %s\n", data.iniPath.c_str());
    if (!File_Exists(data.iniPath.c_str())) return;
    Console_Startup().Output("INIFile %s Exists, loading....\n", data.iniPath.c_str());
    data.optionsIni = IniFile_OpenFromPath(data.iniPath.c_str());
    Options_ReadIniDefault(*data.optionsIni);
    IO_VirtualKeys_Load(*data.optionsIni);
}

void LoadDebugFile(const std::string& gameFile) {
    GameData& data = g_GameData;
    data.debugFilePath = Runner_DebugFilePath(gameFile);
    if (!File_Exists(data.debugFilePath.c_str())) return;
    uint32_t size;
    uint8_t* debug = ReadWholeFile(data.debugFilePath, size);
    if (debug != nullptr) Debug_LoadFile(debug, size);
}

}  // namespace

std::string Runner_OptionsIniPath(const std::string& gameFile) {
    const size_t separator = LastSeparator(gameFile);
    const std::string folder = separator == std::string::npos ? std::string(".") : gameFile.substr(0, separator);
    return folder + "/options.ini";
}

std::string Runner_DebugFilePath(const std::string& gameFile) {
    const size_t separator = LastSeparator(gameFile);
    const size_t dot = gameFile.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? gameFile.substr(0, dot) : gameFile) + ".qkdebug";
}

bool RunnerLoadGame(const RunnerLoadRequest& request) {
    GameData& data = g_GameData;
    GameData_ClearFailure();
    Console_Startup().Output("RunnerLoadGame: %s\n", request.gameFile.c_str());
    CodeLink_Fetch();

    std::string gameFile;
    if (!request.gameFile.empty()) {
        gameFile = ResolveGameFile(request, data.gameFileInSaveFolder);
    } else if (request.headless) {
        data.failed = data.fatal = true;  // ends without a message
        return false;
    } else {
        gameFile = Runner_ChooseGameFile();
        if (gameFile.empty()) {
            data.failed = data.fatal = true;
            return false;
        }
    }
    Console_Startup().Output("RunnerLoadGame() - %s\n", gameFile.c_str());
    data.gameFilePath = gameFile;
    // The game file's folder is the game's working directory from here on; working it out
    // announces it on the debug console.
    Variable_InitWorkingDirectory();

    LoadOptionsIni(gameFile);
    LoadDebugFile(gameFile);

    Console_Startup().Output("Reading File %s\n", gameFile.c_str());
    uint32_t size;
    uint8_t* image = ReadWholeFile(gameFile, size);
    if (image == nullptr) {
        Console_Message().Output("FAILED to load File %s\n", gameFile.c_str());
        GameData_ReportFatal("Unable to find game!!: %s", gameFile.c_str());
        return false;
    }
    Console_Startup().Output("Loaded File %s(%d)\n", gameFile.c_str(), static_cast<int32_t>(size));
    if (data.ownedImage != nullptr) QK_FREE(data.ownedImage);
    data.ownedImage = image;
    data.file = GameFileImage(image, size);

    if (size >= 4 && (std::memcmp(image, "FORM", 4) == 0 || std::memcmp(image, "MROF", 4) == 0)) {
        Console_Startup().Output("IFF wad found\n");
        IFF_Hook(image, size);
    }
    if (data.programFileName.empty()) data.programFileName = gameFile;
    return true;
}
