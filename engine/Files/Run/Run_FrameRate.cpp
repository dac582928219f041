#include "Files/Run/Run_FrameRate.h"

#include "Files/IO/IO_GameData.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Support/Support_FrameTimer.h"

namespace {

constexpr int64_t kRateMicrosPerSecond = 1000000;
constexpr double kLargestRate = 2147483647.0;

// Frames per second as a whole number: truncated, and held within int32 for absurd settings.
int32_t WholeRate(double fps) {
    if (!(fps > 0)) return 0;
    return fps >= kLargestRate ? INT32_MAX : static_cast<int32_t>(fps);
}

int32_t* CurrentRoomSpeedField() {
    const RunFrameHooks& hooks = Run_FrameHooks();
    return hooks.currentRoomSpeed != nullptr ? hooks.currentRoomSpeed() : nullptr;
}

}  // namespace

FrameRate FrameRate_Choose() {
    FrameRate rate;
    if (g_GameData.header.version2) {
        FrameTimer& timer = FrameTimer_Game();
        timer.Update();
        if (timer.GetFPSSetting() > 0) {
            rate.fps = WholeRate(timer.GetFPSSetting());
        } else {
            rate.fps = kFrameRateDefault;
            rate.known = false;
            rate.waits = false;
        }
        return rate;
    }
    rate.fps = Run_CurrentRoomSpeed();
    return rate;
}

int32_t Run_CurrentRoomSpeed() {
    int32_t* speed = CurrentRoomSpeedField();
    if (speed == nullptr) return kFrameRateDefault;
    // A room speed of 0 (or less) would stop time: the room runs at one frame per second.
    if (*speed < 1) *speed = 1;
    return *speed;
}

int64_t FrameRate_Result() {
    if (g_GameData.header.version2) return WholeRate(FrameTimer_Game().GetFPS());
    return Run_CurrentRoomSpeed();
}

void FrameRate_CountFrame(int64_t now) {
    RunFrameState& state = Run_FrameLoopState();
    if (now < state.secondStart) state.secondStart = now;
    if (now / kRateMicrosPerSecond > state.secondStart / kRateMicrosPerSecond) {
        state.measuredFps = state.frameCounter;
        state.frameCounter = 0;
        state.secondStart = now;
    }
    ++state.frameCounter;
}
