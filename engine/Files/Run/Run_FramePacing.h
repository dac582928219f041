// Waiting for a frame's time slot.
//
// The slot is 1,000,000 / b µs long and begins when the previous frame's step began. When the
// display's refresh rate lies close to a small whole multiple of b (and the game did not choose
// sleep-based timing), the presents wait that many vertical blanks each and pace the game: the
// frame then does not sleep. Otherwise the frame sleeps out the rest of its slot, spending
// spare time on trimming the object pools first.
#pragma once

#include <cstdint>

#include "Files/Run/Run_FrameRate.h"

constexpr int64_t kFrameLongestWait = 1000000;

// The rest of the slot: 1,000,000 / b − elapsed, in single precision as the frame loop has
// always computed it, limited to [0, 1,000,000] and cut to whole microseconds. 0 when the
// frame does not wait for its slot.
int64_t FramePacing_SlotWait(const FrameRate& rate, int64_t elapsed);

// Sets the display's present interval for this frame and returns the wait that is left: 0
// when the presents pace the game. Nothing changes while the game chose sleep-based timing
// or the display gave up vertical-blank timing.
int64_t FramePacing_ChoosePresentInterval(const FrameRate& rate, int64_t wait);

// Sleeps out the wait (pumping window messages), trimming the object pools with the time
// to spare first.
void FramePacing_Wait(int64_t wait);
