#include "Win32/Win32_Timer.h"

#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"

namespace {

struct SchedulerRecord {
    bool inForce = false;
    uint32_t period = 0;
    uint32_t savedSleepMargin = 0;
};

SchedulerRecord g_scheduler;

uint32_t Clamp(int32_t milliseconds) {
    uint32_t period = static_cast<uint32_t>(milliseconds);
    if (period < kTimerMinimumPeriod) period = kTimerMinimumPeriod;
    if (period > kTimerMaximumPeriod) period = kTimerMaximumPeriod;
    return period;
}

}  // namespace

void Timer_SetSchedulerResolution(int32_t milliseconds) {
    // A relaunched game asks for the period already in force: it stays, and is released once
    // when the process ends.
    if (g_scheduler.inForce && milliseconds > 0 && Clamp(milliseconds) == g_scheduler.period) return;
    if (g_scheduler.inForce) {
        Console_Debug().Output("Unsetting previous scheduler resolution of %d\n",
                               static_cast<int32_t>(g_scheduler.period));
        Timing_SetSleepMargin(g_scheduler.savedSleepMargin);
        g_scheduler = SchedulerRecord{};
    }
    if (milliseconds <= 0) return;
    const uint32_t period = Clamp(milliseconds);
    // Linux's timers already wake to the millisecond: the period is recorded, not requested.
    g_scheduler.inForce = true;
    g_scheduler.period = period;
    Console_Debug().Output("Setting scheduler resolution to %d\n", static_cast<int32_t>(period));
    g_scheduler.savedSleepMargin = Timing_GetSleepMargin();
    if (period < g_scheduler.savedSleepMargin) Timing_SetSleepMargin(period);
}

int32_t Timer_GetSchedulerPeriod() {
    return g_scheduler.inForce ? static_cast<int32_t>(g_scheduler.period) : -1;
}
