#include "Files/Run/Run_Main.h"

#include "Files/Debug/Debug_Commands.h"

#include "Files/Code/VM_Exec.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debug/Debug_Remote.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Settings.h"
#include "Files/Script/Script_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Platform.h"

namespace {

// Header option flag: textures are drawn with linear interpolation.
constexpr uint32_t kHeaderInterpolate = 0x8;

struct RunState {
    int32_t pendingRoom = kRoomNone;
    bool debuggerPaused = false;
    bool drawEnabled = true;
};

RunState g_run;
RunGameHooks g_gameHooks;
PrepareGameHooks g_prepareHooks;

// One preparation step: its console text, the work, and the message shown when it fails.
bool PrepareStep(const char* announcement, bool (*step)(), const char* failure) {
    if (announcement != nullptr) Console_Startup().Output("%s", announcement);
    if (step == nullptr || step()) return true;
    Runner_ShowMessage(failure);
    return false;
}

void ApplyRunDefaults() {
    const GameHeader& header = g_GameData.header;
    if (header.version2) {
        g_RunnerSettings.drawColour = g_RunnerSettings.initialDrawColour;
        Draw_SetColourDirect(g_RunnerSettings.initialDrawColour);
        FrameTimer_Game().SetFPS(header.gameSpeed);
    }
    g_run.pendingRoom = kRoomNone;
    GR_SetInterpolationAll((header.optionFlags & kHeaderInterpolate) != 0);
}

}  // namespace

int32_t Run_GetPendingRoom() { return g_run.pendingRoom; }

void Run_SetPendingRoom(int32_t room) { g_run.pendingRoom = room; }

bool Run_IsDebuggerPaused() { return g_run.debuggerPaused || Debug_Link().paused; }

void Run_SetDebuggerPaused(bool paused) { g_run.debuggerPaused = paused; }

bool Run_IsDrawEnabled() { return g_run.drawEnabled; }

void Run_SetDrawEnabled(bool enabled) { g_run.drawEnabled = enabled; }

void Run_SetGameHooks(const RunGameHooks& hooks) { g_gameHooks = hooks; }

const RunGameHooks& Run_GameHooks() { return g_gameHooks; }

void Run_SetPrepareHooks(const PrepareGameHooks& hooks) { g_prepareHooks = hooks; }

const PrepareGameHooks& Run_PrepareHooks() { return g_prepareHooks; }

bool PrepareGame() {
    ApplyRunDefaults();
    const PrepareGameHooks& hooks = g_prepareHooks;
    if (!PrepareStep("Extension_Prepare() \n", hooks.extensions, "Failed to prepare extension packages.")) {
        return false;
    }
    if (!PrepareStep("Code_Constant_Prepare() \n", hooks.constants, "Failed to define the constants.")) return false;
    // Bytecode calls functions by index: the names are resolved once the scripts and
    // extensions are known.
    if (!VM_PatchFunctionCalls()) return false;
    // The scripts, then the game's global initialisation code runs.
    if (!PrepareStep("Script_Prepare() \n", Script_PrepareAll, "Failed to compile the scripts.")) return false;
    if (!PrepareStep("TimeLine_Prepare() \n", hooks.timeLines, "Failed to compile the actions in the time lines.")) {
        return false;
    }
    Console_Startup().Output("Object_Prepare() \n");
    Console_Startup().Output("Preparing %d objects:\n", Object_LoadedCount());
    Console_Startup().Output("Room_Prepare() \n");
    Audio_Init();
    if (!PrepareStep(nullptr, hooks.sequences, "Failed to prepare Sequences")) return false;
    Audio_PrepareSounds();
    Console_Startup().Output("InitGraphics() \n");
    RenderState::PushState();
    Console_Startup().Output("Finished PrepareGame() \n");
    return true;
}

void Run_Start() {
    if (!Runner_IsRunning()) {
        Runner_SetRunning(true);
        if (g_gameHooks.startGame != nullptr) g_gameHooks.startGame();
    }
    g_run.debuggerPaused = false;
    if (g_gameHooks.enterMainLoop != nullptr) g_gameHooks.enterMainLoop();
    if (g_GameData.header.debuggerDisabled == 0) {
        const CommandLineOptions& options = Options_Get();
        Profiler_Start(options.profileDumpFile.empty() ? nullptr : options.profileDumpFile.c_str(),
                       options.profileDumpSeconds);
    }
    if (Debug_IsWaitingForConnection()) {
        g_run.debuggerPaused = true;
        Console_Message().Output("...Waiting for debugger to connect...\n");
    }
}

void Run_ResetState() { g_run = RunState{}; }
