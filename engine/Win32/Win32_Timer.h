// The system timer period the process asks for, and the sleep margin it lowers.
#pragma once

#include <cstdint>

// The range of periods the system timer accepts, in milliseconds.
constexpr uint32_t kTimerMinimumPeriod = 1;
constexpr uint32_t kTimerMaximumPeriod = 1000000;

// Asking again for the period in force changes nothing. Otherwise: ends a period in force
// ("Unsetting previous scheduler resolution of %d", the saved sleep margin back); then, for a
// period above 0, puts period (limited to the range) in force ("Setting scheduler resolution
// to %d"), saves the sleep margin and lowers it to the period when the period is smaller.
void Timer_SetSchedulerResolution(int32_t milliseconds);
// The period in force, or -1 when none is.
int32_t Timer_GetSchedulerPeriod();
