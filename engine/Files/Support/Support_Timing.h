// The engine's microsecond clock and sleeping. All frame timing reads this clock; tests drive
// it by installing their own timing source (see Support_FakeClock.h).
#pragma once

#include <cstdint>
#include <ctime>

// Where the clock's readings and waits come from.
class ITimingSource {
public:
    virtual ~ITimingSource() = default;
    // Counts per second of ReadCounter; 0 when there is no high-resolution counter.
    virtual int64_t CounterFrequency() = 0;
    virtual int64_t ReadCounter() = 0;
    // Milliseconds; used when there is no high-resolution counter.
    virtual int64_t TickCountMs() = 0;
    // Waits the given number of microseconds.
    virtual void Sleep(int64_t microseconds) = 0;
    // One turn of a busy wait.
    virtual void Spin() = 0;
    // The calendar time in whole seconds since 1970-01-01 UTC (the C library's clock).
    virtual int64_t CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }
};

// Makes source the clock (null: the system's) and restarts it with Timing_Init. The source
// must outlive its use.
void Timing_InstallSource(ITimingSource* source);
ITimingSource& Timing_Source();

// Reads the counter frequency and the start value; the clock counts from here.
void Timing_Init();
// The calendar time in whole seconds since 1970-01-01 UTC, from the installed source.
int64_t Timing_GetCalendarSeconds();
// Microseconds since Timing_Init.
int64_t Timing_GetMicroseconds();
// The raw reading taken by Timing_Init: the counter, or the tick count x 1000 without one.
int64_t Timing_GetStartReading();

// Sleeps up to 3 seconds (longer counts are cut). With pump, the wait ends the sleep margin
// early and spins for the rest, processing window messages, to end on time; without, it is
// one plain wait (for threads other than the main one).
void Timing_Sleep(int64_t microseconds, bool pump);
inline void Timing_SleepPrecise(int64_t microseconds, bool pump) { Timing_Sleep(microseconds, pump); }

// Milliseconds before the end of a pumped sleep at which the plain wait stops (default 10).
uint32_t Timing_GetSleepMargin();
void Timing_SetSleepMargin(uint32_t milliseconds);

constexpr int64_t kTimingMaxSleepMicroseconds = 3000000;
constexpr uint32_t kTimingDefaultSleepMargin = 10;
