// Date builtins. A date-time is a plain number: days since 30 December 1899 00:00, the
// fraction being the time of day. Calendar work uses the C library's time functions, in the
// user's local time or in UTC as the timezone setting says.
#pragma once

#include <cstdint>
#include <ctime>

// Registers the 43 date builtins in their fixed order. The miscellaneous area's registration
// calls it at their place in its list.
void Function_Date_Init();

// The timezone setting: local time at start.
constexpr int32_t DATE_TIMEZONE_LOCAL = 0;
constexpr int32_t DATE_TIMEZONE_UTC = 1;
int32_t Date_GetTimezone();
// 0 selects local time, any other value UTC.
void Date_SetTimezone(int32_t zone);

// The current time broken down by the timezone setting; the current-time builtin variables
// (current_year, current_month, ...) read their fields from it. False when the clock reads a
// time the calendar functions refuse.
bool Date_CurrentTm(struct tm* out);

// Seconds since 1 January 1970 00:00 UTC as a date-time; the half second makes the round trip
// through Date_ToSeconds exact.
double Date_FromSeconds(int64_t seconds);
// The integer part of (value - 25569) * 86400; values without an int64 result give INT64_MIN.
int64_t Date_ToSeconds(double value);
