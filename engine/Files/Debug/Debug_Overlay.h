// The debug overlay's frame timing: named, coloured timing markers per frame (at most 1,024),
// the frame count and the measured frames per second. The graphics scene opens a frame
// (DebugOverlay_BeginFrame) and ends it (DebugOverlay_EndFrame); the frame step marks its
// phases in between. Drawing the frame-time bar and the information panel builds on this.
#pragma once

#include <cstdint>

constexpr int32_t kDebugOverlayMaxMarkers = 1024;
constexpr uint32_t kDebugOverlayTotalColour = 0xFF000080u;

struct DebugOverlayMarker {
    int64_t start;
    int64_t end;
    uint32_t colour;
    const char* name;
};

// Time scale, empty marker stack; called from graphics start-up.
void DebugOverlay_Reset();
// Clears the markers, remembers the frame's start and opens "Total".
void DebugOverlay_BeginFrame();
void DebugOverlay_BeginMarker(uint32_t colour, const char* name);
void DebugOverlay_EndMarker();
// Closes the innermost marker (normally "Total"), takes the frame rate from it and counts the
// frame.
void DebugOverlay_EndFrame();
// Called when the graphics device shuts down; nothing to release.
inline void DebugOverlay_Shutdown() {}

uint64_t DebugOverlay_FrameCount();
float DebugOverlay_FramesPerSecond();
int32_t DebugOverlay_MarkerCount();
const DebugOverlayMarker* DebugOverlay_Markers();
// Microseconds the frame-time bar's full width stands for.
float DebugOverlay_TimeScale();
