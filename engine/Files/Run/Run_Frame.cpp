#include "Files/Run/Run_Frame.h"

#include "Files/Debug/Debug_Remote.h"

#include <ctime>

#include "Files/Code/Code_String.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Run/Run_FramePacing.h"
#include "Files/Run/Run_FrameRate.h"
#include "Files/Run/Run_FrameRoomChange.h"
#include "Files/Run/Run_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Window.h"

namespace {

constexpr const char* kMainLoopRule = "**********************************.\n";
constexpr int64_t kStoppedFrameRate = 60;

RunFrameHooks g_frameHooks;
RunFrameState g_frame;

// A size change of the window settles over a few frames before the display is rebuilt: while
// the countdown runs, a recorded client size is applied to the window; at 1 the display is
// reset.
void RunDisplayResetCountdown() {
    WindowState& window = Window_State();
    if (window.displayResetCountdown > 1) {
        if (!window.fullscreen && window.pendingClientWidth != -1 && window.pendingClientHeight != -1) {
            // The recorded size is now the size the window is asked to have.
            window.requestedClientWidth = window.pendingClientWidth;
            window.requestedClientHeight = window.pendingClientHeight;
            GR_ApplyWindowSize();
        }
        --window.displayResetCountdown;
    } else if (window.displayResetCountdown == 1) {
        GR_ResetDisplay();
        window.displayResetCountdown = 0;
    }
}

// The end of the drawn frame: the scene closed and the picture presented. The present is
// timed only when it shows a drawn frame of the room that stays.
void Present() {
    const bool timed = Run_GetPendingRoom() == kRoomNone && Run_IsDrawEnabled();
    const int64_t start = timed ? Timing_GetMicroseconds() : 0;
    GR_EndScene();
    GR_D3D_PresentFrame();
    if (timed) g_frame.presentTime = Timing_GetMicroseconds() - start;
}

// Waits for the frame's slot. False when the game stopped meanwhile.
bool WaitForSlot() {
    int64_t now = Timing_GetMicroseconds();
    // A clock seen going backwards restarts the slot instead of making a huge wait.
    if (now < g_frame.frameStart) g_frame.frameStart = now;

    const FrameRate rate = FrameRate_Choose();
    g_frame.frameRate = rate.fps;
    GR_D3D_SetFrameRate(static_cast<float>(rate.fps));
    g_frame.wallClock = static_cast<int64_t>(std::time(nullptr));

    int64_t wait = FramePacing_SlotWait(rate, now - g_frame.frameStart);
    if (g_frame.waitingEnabled) {
        wait = FramePacing_ChoosePresentInterval(rate, wait);
        FramePacing_Wait(wait);
    }
    return Runner_IsRunning();
}

// Everything the frame does unless the debugger holds the game. False when the game stopped.
bool StepAndPresent() {
    RunDisplayResetCountdown();
    GR_StartFrame();
    if (g_frameHooks.step != nullptr) {
        if (g_ProfilerActive) Profiler_BeginStep();
        g_frameHooks.step();
        if (g_ProfilerActive) Profiler_EndStep();
    }
    Present();
    return FrameRoomChange_Apply();
}

}  // namespace

void Run_SetFrameHooks(const RunFrameHooks& hooks) { g_frameHooks = hooks; }

const RunFrameHooks& Run_FrameHooks() { return g_frameHooks; }

RunFrameState& Run_FrameLoopState() { return g_frame; }

void Run_EnterMainLoop() {
    const int64_t now = Timing_GetMicroseconds();
    g_frame.frameStart = now;
    g_frame.secondStart = now;
    g_frame.measuredFps = 0;
    g_frame.frameCounter = 0;
    Win32_ProcessMessages();
    tagIConsole& console = Console_Message();
    console.Output("%s", kMainLoopRule);
    console.Output("Entering main loop.\n");
    console.Output("%s", kMainLoopRule);
    MemoryManager_DumpStats(0, "Current Memory Stats");
    g_frame.stepPreviousStart = now;
}

int64_t Run_Frame() {
    ScratchString_Reset();
    MemoryManager_FrameTick();
    Profiler_BeginFrame();
    if (!WaitForSlot()) {
        Profiler_EndFrame();
        return kStoppedFrameRate;
    }

    const int64_t now = Timing_GetMicroseconds();
    g_frame.frameStart = now;
    FrameRate_CountFrame(now);
    Audio_Tick();
    Debug_Tick();
    Debug_ReapplyBreakpoints();
    if (!Run_IsDebuggerPaused() && !StepAndPresent()) {
        Profiler_EndFrame();
        return kStoppedFrameRate;
    }
    Profiler_EndFrame();
    ++g_frame.frameNumber;
    return FrameRate_Result();
}

void Run_InstallFrameLoop() {
    RunGameHooks hooks = Run_GameHooks();
    hooks.enterMainLoop = Run_EnterMainLoop;
    hooks.frame = [] { Run_Frame(); };
    Run_SetGameHooks(hooks);

    // fps and room_speed read the frame loop's count and the room speed it paces by.
    GlobalVariableSources sources;
    sources.framesLastSecond = [] { return Run_FrameLoopState().measuredFps; };
    sources.currentRoomSpeed = []() -> int32_t* {
        auto roomSpeed = Run_FrameHooks().currentRoomSpeed;
        return roomSpeed ? roomSpeed() : nullptr;
    };
    Variable_SetGlobalSources(sources);
}
