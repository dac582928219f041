#include "Win32/Win32_Runner.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Run/Run_Main.h"
#include "Platform/QKObjectBase.h"
#include "Win32/Win32_AtPaths.h"
#include "Win32/Win32_Crash.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Platform.h"
#include "Win32/Win32_Startup.h"
#include "Win32/Win32_Timer.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_File.h"

namespace {

constexpr size_t kRelaunchCommandLineLimit = 4096;  // bytes, the terminating NUL included

RunnerProcess g_process;

std::string WithoutQuotes(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (c != '"') kept += c;
    }
    return kept;
}

bool CanOpenForReading(const std::string& path) {
    const int descriptor = Os_OpenFileForReading(path.c_str());
    Os_CloseFile(descriptor);
    return descriptor >= 0;
}

// "data.win" beside the executable is the game file unless "-game" names another.
void ChooseGameFile(CommandLineOptions& options) {
    const std::string besideExecutable = Platform_GetExeFolder() + "/data.win";
    options.gameFileBesideExecutable = CanOpenForReading(besideExecutable);
    options.gameFile = options.gameFileBesideExecutable ? besideExecutable : std::string();
}

void MakeGameFileAbsolute(CommandLineOptions& options) {
    if (options.gameFile.empty()) return;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(options.gameFile, error);
    if (!error) options.gameFile = absolute.string();
}

void RunMainLoop() {
    const RunGameHooks& hooks = Run_GameHooks();
    // Frames run until the game ends: by a room code, a runtime error that stops it, or the
    // window's close (WM_QUIT clears the running flag).
    while (!g_process.quit && Runner_IsRunning()) {
        IO_StorePreviousState();
        IO_CopyPointerBlock();
        if (hooks.frame != nullptr) Runner_RunGuarded(hooks.frame);
        Win32_ProcessMessages();
    }
    // The game ended by itself (not through "-headless"): its Room End and Game End events.
    if (!Runner_IsRunning() && hooks.endGame != nullptr) Runner_RunGuarded(hooks.endGame);
}

// One turn of the restart loop. False when the process must end at once (the modules could
// not be set up).
bool RunOneGame() {
    CommandLineOptions& options = Options_Get();
    ChooseGameFile(options);
    Options_Parse(g_process.commandLine.c_str());
    g_process.quit = options.headless;
    // Headless runs collect nothing by themselves.
    GC_SetEnabled(!options.headless);
    if (options.crashHandling) Crash_SetUp(options);
    MakeGameFileAbsolute(options);

    if (!Runner_InitModules()) {
        g_process.exitCode = 1;
        return false;
    }
    Timer_SetSchedulerResolution(static_cast<int32_t>(kTimerMinimumPeriod));
    if (Runner_StartUp() && Window_State().handle != nullptr) Os_SetFocus(Window_State().handle);
    // A game that could not even be read has nothing to run or end.
    if (!g_process.startFailed) RunMainLoop();

    Runner_EndInput();
    Window_PostQuit();
    Runner_Shutdown();
    Runner_PrepareRelaunch();
    Runner_ResetGlobals();
    return true;
}

}  // namespace

RunnerProcess& Runner_Process() { return g_process; }

int32_t WinMain(const char* commandLine) {
    g_process = RunnerProcess{};
    g_process.mainThreadId = static_cast<long>(syscall(SYS_gettid));
    g_process.commandLine = commandLine != nullptr ? commandLine : "";
    g_process.commandLineCopy = g_process.commandLine;
    Files_ExpandAtPaths("");
    do {
        g_process.restart = false;
        if (!RunOneGame()) break;
    } while (g_process.restart);
    if (Timer_GetSchedulerPeriod() > 0) Timer_SetSchedulerResolution(0);
    // The collector's thread reads the engine's state: it ends before the process does.
    GC_StopThread();
    Error_UninstallReporter();
    return g_process.exitCode;
}

void Runner_SetExitCode(int32_t code) { g_process.exitCode = code; }

int32_t Runner_GetExitCode() { return g_process.exitCode; }

void Runner_RequestGame(const std::string& gameFile, const std::string& exitGameFile) {
    g_process.requestedGame = gameFile;
    g_process.requestedExitGame = exitGameFile;
}

bool Runner_IsGameRequested() { return !g_process.requestedGame.empty(); }

std::string Runner_BuildRelaunchCommandLine(const std::string& gameFile, const std::string& exitGameFile) {
    std::string line = "-game \"" + WithoutQuotes(gameFile) + "\"";
    if (!exitGameFile.empty()) line += " -exit \"" + WithoutQuotes(exitGameFile) + "\"";
    if (line.size() >= kRelaunchCommandLineLimit) line.resize(kRelaunchCommandLineLimit - 1);
    return line;
}

void Runner_PrepareRelaunch() {
    CommandLineOptions& options = Options_Get();
    if (g_process.startFailed) return;
    if (Runner_IsGameRequested()) {
        g_process.commandLine = Runner_BuildRelaunchCommandLine(g_process.requestedGame, g_process.requestedExitGame);
        if (!g_process.requestedExitGame.empty()) Stdout_Printf("%s\n", g_process.commandLine.c_str());
        g_process.restart = true;
        g_process.requestedGame.clear();
        g_process.requestedExitGame.clear();
        Platform_ResetGamePaths();
    } else if (!options.exitGameFile.empty()) {
        options.noErrors = false;
        g_process.commandLine = Runner_BuildRelaunchCommandLine(options.exitGameFile, "");
        g_process.restart = true;
        options.exitGameFile.clear();
        Platform_ResetGamePaths();
        g_GameData.header.gameName.clear();
    }
}

void Runner_ResetGlobals() {
    Options_Get().gameFile.clear();
    Platform_ResetGamePaths();
    g_GameData.header = GameHeader{};
    Run_ResetState();
    Error_ResetState();
    // A game's unhandled-exception handler leaves errors suppressed; the next game starts afresh.
    Code_SetErrorsSuppressed(false);
    Code_SetErrorPending(false);
    Win32_ClearQuitReceived();
    g_process.startFailed = false;
    GC_CollectNow();
    QKObjectBase_DeleteAllPooled();
}
