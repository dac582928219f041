// The event-pass counter: each event pass of a frame takes the counter's value as its stamp and
// advances it, and every new instance records the value current when it is made. A pass skips
// the instances made after it started (stamp later than the pass), so instances created by an
// event do not receive the rest of that same pass.
#pragma once

#include <cstdint>

class CInstance;

extern int64_t g_EventPassCounter;

// Starts an event pass: returns its stamp and advances the counter.
inline int64_t EventPass_Begin() { return g_EventPassCounter++; }
// True when the instance was made after the pass with this stamp started.
bool EventPass_MadeAfter(const CInstance* instance, int64_t passStamp);
