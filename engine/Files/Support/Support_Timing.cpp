#include "Files/Support/Support_Timing.h"

#include <algorithm>
#include <atomic>

#include "Win32/Win32_Messages.h"
#include "layers/os/Os_Clock.h"

namespace {

class SystemTimingSource final : public ITimingSource {
public:
    int64_t CounterFrequency() override { return Os_CounterFrequency(); }
    int64_t ReadCounter() override { return Os_ReadCounter(); }
    int64_t TickCountMs() override { return Os_TickCountMs(); }
    void Sleep(int64_t microseconds) override { Os_SleepMicroseconds(microseconds); }
    void Spin() override { Os_Yield(); }
};

SystemTimingSource g_systemSource;
std::atomic<ITimingSource*> g_source{&g_systemSource};
std::atomic<int64_t> g_frequency{0};
std::atomic<int64_t> g_startReading{0};
std::atomic<bool> g_initialised{false};
std::atomic<uint32_t> g_sleepMargin{kTimingDefaultSleepMargin};

constexpr int64_t kTimingMicrosPerSecond = 1000000;

// (counter - start) x 1,000,000 / frequency without overflowing the product on long runs.
int64_t CounterToMicroseconds(int64_t elapsed, int64_t frequency) {
    const int64_t seconds = elapsed / frequency;
    const int64_t remainder = elapsed % frequency;
    return seconds * kTimingMicrosPerSecond + remainder * kTimingMicrosPerSecond / frequency;
}

void EnsureInitialised() {
    if (!g_initialised.load(std::memory_order_acquire)) Timing_Init();
}

}  // namespace

void Timing_InstallSource(ITimingSource* source) {
    g_source.store(source != nullptr ? source : &g_systemSource, std::memory_order_release);
    Timing_Init();
}

ITimingSource& Timing_Source() { return *g_source.load(std::memory_order_acquire); }

int64_t Timing_GetCalendarSeconds() { return Timing_Source().CalendarSeconds(); }

void Timing_Init() {
    ITimingSource& source = Timing_Source();
    const int64_t frequency = source.CounterFrequency();
    g_frequency.store(frequency);
    g_startReading.store(frequency > 0 ? source.ReadCounter() : source.TickCountMs() * 1000);
    g_initialised.store(true, std::memory_order_release);
}

int64_t Timing_GetMicroseconds() {
    EnsureInitialised();
    ITimingSource& source = Timing_Source();
    const int64_t frequency = g_frequency.load();
    const int64_t start = g_startReading.load();
    if (frequency > 0) return CounterToMicroseconds(source.ReadCounter() - start, frequency);
    return source.TickCountMs() * 1000 - start;
}

int64_t Timing_GetStartReading() {
    EnsureInitialised();
    return g_startReading.load();
}

void Timing_Sleep(int64_t microseconds, bool pump) {
    if (microseconds <= 0) return;
    microseconds = std::min(microseconds, kTimingMaxSleepMicroseconds);
    ITimingSource& source = Timing_Source();
    if (!pump) {
        source.Sleep(microseconds);
        return;
    }
    const int64_t start = Timing_GetMicroseconds();
    const int64_t margin = static_cast<int64_t>(g_sleepMargin.load()) * 1000;
    const int64_t milliseconds = (microseconds - margin) / 1000;
    if (milliseconds > 0) source.Sleep(milliseconds * 1000);
    for (;;) {
        Win32_ProcessMessages();
        const int64_t now = Timing_GetMicroseconds();
        if (now >= start + microseconds || now < start) return;
        source.Spin();
    }
}

uint32_t Timing_GetSleepMargin() { return g_sleepMargin.load(); }

void Timing_SetSleepMargin(uint32_t milliseconds) { g_sleepMargin.store(milliseconds); }
