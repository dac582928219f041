// The overlay's end-of-frame work after its timing: clicks, then drawing what the flags ask for.
#pragma once

#include <cstdint>

// Reads this frame's click and draws the overlay; the frames-per-second line shows the given
// value (the previous frame's).
void DebugOverlay_InputAndDraw(float shownFramesPerSecond);
// Forgets the clicks of a gesture in progress.
void DebugOverlay_ResetClicks();
