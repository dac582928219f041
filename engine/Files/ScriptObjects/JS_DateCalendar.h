// Calendar arithmetic on time values: milliseconds since 1970-01-01T00:00:00 UTC as doubles,
// or NaN, in the proleptic Gregorian calendar without leap seconds.
#pragma once

constexpr double kJSMsPerDay = 86400000.0;
// The largest magnitude of a valid time value.
constexpr double kJSMaxTimeValue = 8.64e15;

double JS_Date_DayFromYear(double year);
double JS_Date_TimeFromYear(double year);
// 366 for a leap year, else 365.
double JS_Date_DaysInYear(double year);
// The year holding t (NaN for a time that is not finite).
double JS_Date_YearFromTime(double t);
// 0-11, or -1 when the day falls outside the year (and for NaN).
double JS_Date_MonthFromTime(double t);
// The day of the month, 1-31.
double JS_Date_DateFromTime(double t);
double JS_Date_MakeTime(double hour, double minute, double second, double millisecond);
double JS_Date_MakeDay(double year, double month, double date);
double JS_Date_MakeDate(double day, double time);
// NaN for a time that is not finite or lies beyond 8.64e15 either way; else floor(time).
double JS_Date_TimeClip(double time);
