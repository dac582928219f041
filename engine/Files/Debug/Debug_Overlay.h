// The debug overlay's frame timing: named, coloured timing markers per frame (at most 1,024),
// the frame count and the measured frames per second. The graphics scene opens a frame
// (DebugOverlay_BeginFrame) and ends it (DebugOverlay_EndFrame); the frame step marks its
// phases in between. At the end of the frame the overlay reads its clicks and draws, after the
// game's drawing and in window pixels, what its flags ask for: the frame-time bar with the
// frames-per-second line, the information panel with its switches, and the audio views.
#pragma once

#include <cstdint>

// Overlay flags (the options' overlayFlags word).
constexpr uint32_t kOverlayInfoPanel = 1;
constexpr uint32_t kOverlayPanelSwitches = 8;
constexpr uint32_t kOverlayAudioSyncDebug = 32;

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
// Called when the graphics device shuts down: the font texture goes with it.
void DebugOverlay_Shutdown();

// Drawing in window pixels into the vertex batch. Colours are 0xAARRGGBB.
void DebugOverlay_DrawRect(float x, float y, float width, float height, uint32_t colour);
// The same at a given depth (the frame-time bar's quads and ticks).
void DebugOverlay_DrawRectAt(float x, float y, float width, float height, uint32_t colour, float depth);
// Draws at most count characters of text; returns the width drawn.
float DebugOverlay_DrawText(float x, float y, float xScale, float yScale, uint32_t colour, const char* text,
                            int32_t count);
float DebugOverlay_PrintText(float x, float y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
float DebugOverlay_PrintCentred(float y, int32_t width, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The text four times in the outline colour one pixel off diagonally, then in its colour;
// returns the width plus 2 (0 for a null format).
float DebugOverlay_DrawTextOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int32_t DebugOverlay_TextWidth(const char* text, int32_t count);
// The built-in font's glyph height plus 2.
int32_t DebugOverlay_LineHeight();

// One glyph of the overlay font: column in 1/256 of the texture's width, row in 1/128 of its
// height, size in pixels.
struct DebugOverlayGlyph {
    uint8_t column, row, width, height;
};
const DebugOverlayGlyph& DebugOverlay_Glyph(uint8_t code);

// Texture changes and vertex batches counted since the frame began.
uint32_t DebugOverlay_TextureChanges();
uint32_t DebugOverlay_BatchCount();
// The hidden click gestures: correct clicks made so far of the sequence in progress.
int32_t DebugOverlay_ClickCount();
struct DebugOverlayCell {
    int32_t column, row, tolerance;
};
// The cells clicked to show the panel (7) and then its switches (8).
const DebugOverlayCell* DebugOverlay_PanelSequence();
const DebugOverlayCell* DebugOverlay_SwitchSequence();
constexpr int32_t kDebugOverlayPanelSequenceLength = 7;
constexpr int32_t kDebugOverlaySwitchSequenceLength = 8;

uint64_t DebugOverlay_FrameCount();
float DebugOverlay_FramesPerSecond();
int32_t DebugOverlay_MarkerCount();
const DebugOverlayMarker* DebugOverlay_Markers();
// Microseconds the frame-time bar's full width stands for.
float DebugOverlay_TimeScale();
