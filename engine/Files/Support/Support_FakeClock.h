// A timing source that only moves when told to, for tests: sleeping advances it by the time
// asked for, each turn of a busy wait by the spin step. Install it with Timing_InstallSource.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Files/Support/Support_Timing.h"

class CFakeClock final : public ITimingSource {
public:
    // frequency: counts per second of the counter; 0 plays a system without one, whose clock
    // then moves in whole milliseconds of the tick count.
    explicit CFakeClock(int64_t frequency = 1000000) : m_frequency(frequency) {}

    void SetMicroseconds(int64_t now);
    void Advance(int64_t microseconds);
    int64_t Microseconds() const;
    void SetSpinStep(int64_t microseconds);
    std::vector<int64_t> Sleeps() const;  // every plain wait asked for, in order
    int64_t SpinCount() const;

    int64_t CounterFrequency() override;
    int64_t ReadCounter() override;
    int64_t TickCountMs() override;
    void Sleep(int64_t microseconds) override;
    void Spin() override;
    // The calendar clock stays where it is set (0 until then).
    void SetCalendarSeconds(int64_t seconds);
    int64_t CalendarSeconds() override;

private:
    mutable std::mutex m_lock;
    int64_t m_frequency;
    int64_t m_now = 0;
    int64_t m_spinStep = 100;
    int64_t m_spins = 0;
    int64_t m_calendarSeconds = 0;
    std::vector<int64_t> m_sleeps;
};
