// The system clock and sleeping: a monotonic high-resolution counter with its frequency, a
// millisecond tick count, and a sleep that waits a number of microseconds.
#pragma once

#include <cstdint>

// Ticks per second of Os_ReadCounter (0 when the system has no high-resolution counter).
int64_t Os_CounterFrequency();
// The high-resolution counter: monotonic, never affected by changes of the wall clock.
int64_t Os_ReadCounter();
// Milliseconds since an arbitrary start, from the same monotonic source.
int64_t Os_TickCountMs();
// Waits at least the given number of microseconds; 0 or less returns at once.
void Os_SleepMicroseconds(int64_t microseconds);
// Gives the rest of this thread's time slice to other threads.
void Os_Yield();
