#include "Files/Run/Run_FramePacing.h"

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Run/Run_FramePoolTrim.h"
#include "Files/Support/Support_Timing.h"

namespace {

constexpr uint32_t kTimingWaitColour = 0xFF804040u;
constexpr float kPacingMicrosPerSecond = 1000000.0f;

}  // namespace

int64_t FramePacing_SlotWait(const FrameRate& rate, int64_t elapsed) {
    if (!rate.waits) return 0;
    // A rate below 1 (a fractional frame-timer setting cut to 0) waits the longest slot.
    const float slot = rate.fps > 0 ? kPacingMicrosPerSecond / static_cast<float>(rate.fps)
                                    : static_cast<float>(kFrameLongestWait);
    const float wait = slot - static_cast<float>(elapsed);
    if (!(wait > 0.0f)) return 0;
    if (wait >= static_cast<float>(kFrameLongestWait)) return kFrameLongestWait;
    return static_cast<int64_t>(wait);
}

int64_t FramePacing_ChoosePresentInterval(const FrameRate& rate, int64_t wait) {
    const DisplayState& display = GR_D3D_Display();
    if (display.sleepTiming || display.vsyncFallback) return wait;
    int32_t interval = display.vsync ? 1 : 0;
    if (rate.known) {
        bool pacedByPresents = false;
        interval = GR_D3D_ChooseVBlankCount(static_cast<float>(rate.fps), &pacedByPresents);
        if (pacedByPresents) wait = 0;
    }
    GR_D3D_SetVBlankCount(interval);
    return wait;
}

void FramePacing_Wait(int64_t wait) {
    DebugOverlay_BeginMarker(kTimingWaitColour, "TimingWait");
    const ProfilerMarkerScope marker(kProfilerKindEngine, PROFILE_ROOM_SPEED_SYNC);
    if (wait != 0) wait = ObjectPool_TrimWithin(wait);
    Timing_Sleep(wait, true);
    DebugOverlay_EndMarker();
}
