#include "Files/Variable/Variable_GlobalDirectories.h"

#include <optional>

#include "Files/IO/IO_FileHelpers.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Win32/Win32_Platform.h"

namespace {

std::optional<std::string> g_WorkingDirectory;

void AnnounceWorkingDirectory(const std::string& text) {
    const std::string rule(73, '#');
    Console_Debug().Output("%s\n", rule.c_str());
    Console_Debug().Output("####!!!!$$$$$$ pwd - %s\n", text.c_str());
    Console_Debug().Output("%s\n", rule.c_str());
}

}  // namespace

void Variable_InitWorkingDirectory() {
    if (g_WorkingDirectory.has_value()) return;
    const std::string& path = g_GameData.gameFilePath;
    size_t separator = path.find_last_of('/');
    if (separator == std::string::npos) separator = path.find_last_of('\\');
    if (separator == std::string::npos) {
        g_WorkingDirectory = std::string();
        return;
    }
    g_WorkingDirectory = path.substr(0, separator + 1);
    AnnounceWorkingDirectory(*g_WorkingDirectory);
}

const std::string& Variable_WorkingDirectory() {
    static const std::string kNone;
    return g_WorkingDirectory.has_value() ? *g_WorkingDirectory : kNone;
}

void Variable_ResetWorkingDirectory() {
    g_WorkingDirectory.reset();
}

bool GV_GameSaveId(CInstance*, int32_t, RValue* out) {
    Variable_SetFolderString(out, GetSavePrePend());
    return true;
}

bool GV_WorkingDirectory(CInstance*, int32_t, RValue* out) {
    Variable_InitWorkingDirectory();
    Variable_SetText(out, Variable_WorkingDirectory().c_str());
    return true;
}

bool GV_TempDirectory(CInstance*, int32_t, RValue* out) {
    Variable_SetFolderString(out, Platform_GetTempDir());
    return true;
}

bool GV_ProgramDirectory(CInstance*, int32_t, RValue* out) {
    const std::string& exe = Platform_GetExePath();
    const size_t separator = exe.find_last_of("/\\");
    Variable_SetFolderString(
        out, separator == std::string::npos ? std::string() : exe.substr(0, separator));
    return true;
}
