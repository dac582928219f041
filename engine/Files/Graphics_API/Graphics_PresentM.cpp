// The end of a frame: the screen texture copied onto the back buffer, the present, and the
// pacing by vertical blank with its fallback to sleep-based timing.
#include <algorithm>
#include <cmath>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DeferredDelete.h"
#include "Files/Support/Support_Timing.h"
#include "Win32/Win32_Messages.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Window.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int64_t kWakeBeforeSlot = 1500;  // microseconds before the frame's slot
constexpr int64_t kLongestIdleSleep = 1000000;
constexpr int64_t kInvalidCallPause = 1000000;

void ResetVBlankStatistics(DisplayState& display) {
    display.outliers = 0;
    display.ringWrite = 0;
    display.ringRead = 0;
}

void ShowWindowOnFirstPresent(DisplayState& display) {
    if (!display.showWindowPending) return;
    display.showWindowPending = false;
    if (display.window == nullptr) return;
    const int passes = (display.flags & kDisplayFlagBorderless) != 0 ? 1 : 10;
    for (int pass = 0; pass < passes; ++pass) {
        Os_ShowWindow(display.window, OsShowCommand::Show);
        Win32_ProcessMessages();
    }
}

// One strip of four vertices covering clip space, sampling the whole screen texture.
void CopyScreenToBackBuffer(DisplayState& display) {
    DeviceTexture* screen = GR_D3D_ScreenTexture();
    if (screen == nullptr) return;
    GR_D3D_PushRenderTarget();
    for (int32_t slot = 0; slot < kRenderTargetSlots; ++slot) GR_D3D_SetRenderTarget(slot, nullptr);

    float world[16], view[16], projection[16], identity[16];
    GR_GetMatrix(kMatrixWorld, world);
    GR_GetMatrix(kMatrixView, view);
    GR_GetMatrix(kMatrixProjection, projection);
    for (int i = 0; i < 16; ++i) identity[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    GR_SetMatrices(identity, identity, identity);

    const int32_t blendEnable = RenderState::GetRenderState(RS_ALPHABLENDENABLE);
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, 0);
    StateManagerM::SaveMirror();
    StateManagerM::SetRenderState(RS_COLORWRITEENABLE, 15);
    StateManagerM::SetRenderState(RS_ALPHATESTENABLE, 0);
    StateManagerM::SetRenderState(RS_CULLMODE, 0);
    StateManagerM::SetRenderState(RS_ZENABLE, 0);
    GR_D3D_SetViewport(0, 0, display.swapWidth, display.swapHeight);

    auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleStrip, screen, kVertexTextured, 4));
    if (v != nullptr) {
        v[0] = VertexTextured{0, 1, kOpaqueWhite, -1, -1, 0};
        v[1] = VertexTextured{0, 0, kOpaqueWhite, -1, 1, 0};
        v[2] = VertexTextured{1, 1, kOpaqueWhite, 1, -1, 0};
        v[3] = VertexTextured{1, 0, kOpaqueWhite, 1, 1, 0};
    }
    GR_Batch_Flush();

    GR_SetMatrices(world, view, projection);
    StateManagerM::RestoreMirror();
    // The game's own blending switch comes back (it is on unless the game turned it off).
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, blendEnable);
    GR_D3D_SetViewport(0, 0, display.screenWidth, display.screenHeight);
    GR_D3D_PopRenderTarget();
}

void UpdateRefreshRate(DisplayState& display) {
    std::shared_ptr<gpu::IOutput> output;
    if (g_SwapChain && gpu::Result_Succeeded(g_SwapChain->GetContainingOutput(&output)) && output) {
        display.compositorRate = output->RefreshRate();
        display.refreshRate = display.compositorRate;
    }
    const int32_t monitor = Os_GetWindowDisplay(display.window);
    if (monitor != display.lastMonitor) {
        display.lastMonitor = monitor;
        display.vsyncFallback = false;
        ResetVBlankStatistics(display);
    }
    display.refreshRate =
        GR_D3D_ChooseRefreshRate(display.compositorRate, Os_GetDisplayRefreshRate(monitor), display.refreshRate);
}

}  // namespace

void GR_D3D_PresentFrame() {
    DisplayState& display = GR_D3D_Display();
    if (!GR_D3D_Device) return;
    ShowWindowOnFirstPresent(display);
    CopyScreenToBackBuffer(display);
    GR_D3D_Present();
    UpdateRefreshRate(display);
}

void GR_D3D_Present() {
    DisplayState& display = GR_D3D_Display();
    display.lastWaitDuration = 0;
    if (!g_SwapChain) return;
    if (Window_State().displayResetCountdown == 1) return;  // the display is about to be rebuilt
    uint32_t interval;
    if (display.sleepTiming || display.vsyncFallback) {
        interval = display.vsync ? 1 : 0;
    } else {
        const int64_t start = Timing_GetMicroseconds();
        const bool noWait = GR_D3D_WaitForVSync();
        display.lastWaitDuration = Timing_GetMicroseconds() - start;
        interval = (!noWait || display.vblankCount != 0) ? 1 : 0;
    }
    const gpu::Result result = g_SwapChain->Present(interval, 0);
    if (result == gpu::result::DeviceRemoved || result == gpu::result::DeviceReset) {
        GR_D3D_ResetDevice();
    } else if (result == gpu::result::InvalidCall) {
        if (display.window != nullptr && Os_HasFocus(display.window)) {
            GR_D3D_CreateSwapChain(display.window, display.swapWidth, display.swapHeight, display.flags);
            GR_D3D_RecreateScreenTexture();
            Timing_Sleep(kInvalidCallPause, false);
        }
    } else {
        GR_D3D_CHECK(result, "g_SwapChain->Present");
    }
}

bool GR_D3D_WaitForVSync() {
    DisplayState& display = GR_D3D_Display();
    const int64_t now = Timing_GetMicroseconds();
    if (display.lastWaitEnd == -1) display.lastWaitEnd = now;
    const float period = 1000000.0f / display.refreshRate;
    const int64_t target = int64_t(1000000.0f / display.framesPerSecond);
    bool noWait = false;
    if (Window_State().displayResetCountdown == 1) {
        noWait = false;
    } else if (display.vblankCount < 1) {
        noWait = true;
    } else if (now - display.lastWaitEnd >= target) {
        noWait = true;
    } else {
        const int64_t elapsed = now - display.lastWaitEnd;
        const int64_t sleep = std::clamp(int64_t(float(target - kWakeBeforeSlot - elapsed)), int64_t(0), kLongestIdleSleep);
        Timing_Sleep(DeferredDelete_SpendIdleTime(sleep), true);
        std::shared_ptr<gpu::IOutput> output;
        if (!g_SwapChain || gpu::Result_Failed(g_SwapChain->GetContainingOutput(&output)) || !output) {
            Console_Debug().Output("Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
            display.vsyncFallback = true;
            ResetVBlankStatistics(display);
        } else {
            const int64_t waitStart = Timing_GetMicroseconds();
            output->WaitForVBlank();
            GR_D3D_RecordVBlankWait(Timing_GetMicroseconds() - waitStart, period);
        }
    }
    display.lastWaitEnd = Timing_GetMicroseconds();
    return noWait;
}

bool GR_D3D_RecordVBlankWait(int64_t duration, float period) {
    DisplayState& display = GR_D3D_Display();
    const double limit = 1.1 * double(period);
    const int32_t next = (display.ringWrite + 1) % kVBlankRingSize;
    if (next == display.ringRead) {
        if (double(display.waitRing[display.ringRead]) > limit) --display.outliers;
        display.ringRead = (display.ringRead + 1) % kVBlankRingSize;
    }
    display.waitRing[display.ringWrite] = duration;
    if (double(duration) > limit) ++display.outliers;
    display.ringWrite = next;
    if (display.outliers < 10) return false;
    Console_Debug().Output("Vsync wait times out of bounds - reverting to sleep based timing\n");
    display.vsyncFallback = true;
    ResetVBlankStatistics(display);
    return true;
}

float GR_D3D_ChooseRefreshRate(float compositorRate, int32_t modeFrequency, float currentRate) {
    float rate = currentRate;
    if (modeFrequency != 0) {
        const float mode = float(modeFrequency);
        if (std::max(mode, rate) / std::min(mode, rate) > 1.01f) rate = mode;
    }
    if (!(rate < compositorRate)) rate = compositorRate;
    return rate;
}

int32_t GR_D3D_ChooseVBlankCount(float framesPerSecond, bool* pacedByVBlank) {
    const DisplayState& display = GR_D3D_Display();
    if (pacedByVBlank != nullptr) *pacedByVBlank = false;
    if (!display.sleepTiming && !display.vsyncFallback && framesPerSecond > 0.0f) {
        const float ratio = display.refreshRate / framesPerSecond;
        const float whole = std::round(ratio);
        // A ratio near 0 (a game faster than the display) is not paced by presents: a present
        // that waits for no vertical blank cannot hold the game to its speed.
        if (std::fabs(ratio - whole) <= 0.1f && whole >= 1.0f && whole < 5.0f) {
            if (pacedByVBlank != nullptr) *pacedByVBlank = true;
            const int32_t count = int32_t(whole);
            return (display.vsync && count < 1) ? 1 : count;
        }
    }
    return display.vsync ? 1 : 0;
}

void GR_D3D_SetFrameRate(float framesPerSecond) {
    if (framesPerSecond > 0.0f) GR_D3D_Display().framesPerSecond = framesPerSecond;
}

void GR_D3D_SetVBlankCount(int32_t count) { GR_D3D_Display().vblankCount = count; }

int64_t GR_D3D_GetLastWaitDuration() { return GR_D3D_Display().lastWaitDuration; }

void GR_D3D_ArmShowWindow() { GR_D3D_Display().showWindowPending = true; }

void Display_SetTimingMethod(int32_t method) {
    if (method == 0) GR_D3D_Display().sleepTiming = true;
    if (method == 1) GR_D3D_Display().sleepTiming = false;
}

int32_t Display_GetTimingMethod() { return GR_D3D_Display().sleepTiming ? 0 : 1; }
