#include "Files/Debug/Debug_Overlay.h"

#include "Files/Debug/Debug_OverlayPanel.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Timing.h"

namespace {

constexpr float kTimeScale = 66666.664f;  // one fifteenth of a second

struct OverlayTiming {
    DebugOverlayMarker markers[kDebugOverlayMaxMarkers];
    int32_t stack[kDebugOverlayMaxMarkers];
    int32_t stackTop = 0;  // open markers
    int32_t count = 0;     // markers this frame
    bool frameBegun = false;
    int64_t frameStart = 0;
    uint64_t frames = 0;
    float framesPerSecond = 0.0f;
    uint64_t drawCallsAtStart = 0;  // the batch's draw-call total when the frame began
    float timeScale = kTimeScale;
};

OverlayTiming g_timing;

}  // namespace

void DebugOverlay_Reset() {
    g_timing.timeScale = kTimeScale;
    g_timing.stackTop = 0;
    g_timing.count = 0;
    g_timing.frameBegun = false;
}

void DebugOverlay_BeginFrame() {
    g_timing.stackTop = 0;
    g_timing.count = 0;
    g_timing.frameStart = Timing_GetMicroseconds();
    g_timing.frameBegun = true;
    GR_D3D_TextureBindCount() = 0;
    g_timing.drawCallsAtStart = GR_Batch_Stats().drawCalls;
    DebugOverlay_BeginMarker(kDebugOverlayTotalColour, "Total");
}

void DebugOverlay_BeginMarker(uint32_t colour, const char* name) {
    if (!g_timing.frameBegun) DebugOverlay_BeginFrame();
    if (g_timing.count >= kDebugOverlayMaxMarkers) return;
    const int64_t now = Timing_GetMicroseconds();
    g_timing.markers[g_timing.count] = DebugOverlayMarker{now, now, colour, name};
    g_timing.stack[g_timing.stackTop++] = g_timing.count++;
}

void DebugOverlay_EndMarker() {
    if (g_timing.stackTop <= 0) return;
    g_timing.markers[g_timing.stack[--g_timing.stackTop]].end = Timing_GetMicroseconds();
}

void DebugOverlay_EndFrame() {
    if (!g_timing.frameBegun) DebugOverlay_BeginFrame();
    DebugOverlay_EndMarker();
    const DebugOverlayMarker& total = g_timing.markers[0];
    const int64_t duration = total.end - total.start;
    const float shown = g_timing.framesPerSecond;
    if (duration > 0) g_timing.framesPerSecond = 1000000.0f / float(duration);
    ++g_timing.frames;
    DebugOverlay_InputAndDraw(shown);
    g_timing.frameBegun = false;
}

uint32_t DebugOverlay_TextureChanges() { return GR_D3D_TextureBindCount(); }

uint32_t DebugOverlay_BatchCount() { return uint32_t(GR_Batch_Stats().drawCalls - g_timing.drawCallsAtStart); }

uint64_t DebugOverlay_FrameCount() { return g_timing.frames; }

float DebugOverlay_FramesPerSecond() { return g_timing.framesPerSecond; }

int32_t DebugOverlay_MarkerCount() { return g_timing.count; }

const DebugOverlayMarker* DebugOverlay_Markers() { return g_timing.markers; }

float DebugOverlay_TimeScale() { return g_timing.timeScale; }
