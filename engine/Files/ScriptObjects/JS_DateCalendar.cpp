// Calendar arithmetic of time values.
#include "Files/ScriptObjects/JS_DateCalendar.h"

#include <cmath>

#include "Files/ScriptObjects/JS_Convert.h"

namespace {

// First day of each month of a common year.
constexpr double kDateCalendarMonthStart[12] = {0,   31,  59,  90,  120, 151,
                                                181, 212, 243, 273, 304, 334};
// Upper ends of the months' day ranges in a common year; February and later grow by a day in
// a leap year. The ranges are tested in order, so 29 February (day 59) is February's.
constexpr double kDateCalendarMonthEnd[12] = {31,  59,  90,  120, 151, 181,
                                              212, 243, 273, 304, 334, 365};
// How many corrections the year estimate may need: it is off by at most one year for every
// time a double can hold, so a few steps always suffice and a time so large that a year step
// no longer changes the double cannot loop.
constexpr int kDateCalendarYearCorrections = 4;

bool DateCalendar_AnyNotFinite(double a, double b, double c, double d) {
    return !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d);
}

// The day within the year and whether the year is a leap year.
double DateCalendar_DayInYear(double t, double* leap) {
    const double year = JS_Date_YearFromTime(t);
    *leap = JS_Date_DaysInYear(year) == 366 ? 1 : 0;
    return std::floor(t / kJSMsPerDay) - JS_Date_DayFromYear(year);
}

}  // namespace

double JS_Date_DayFromYear(double y) {
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

double JS_Date_TimeFromYear(double year) {
    return kJSMsPerDay * JS_Date_DayFromYear(std::floor(year));
}

double JS_Date_DaysInYear(double y) {
    const bool leap = std::fmod(y, 4) == 0 && (std::fmod(y, 100) != 0 || std::fmod(y, 400) == 0);
    return leap ? 366 : 365;
}

double JS_Date_YearFromTime(double t) {
    if (!std::isfinite(t)) return JS_NaN();
    // Estimate from the mean Gregorian year, then correct by whole years.
    double year = std::floor(t / (kJSMsPerDay * 365.2425)) + 1970;
    for (int i = 0; i < kDateCalendarYearCorrections && JS_Date_TimeFromYear(year) > t; ++i) {
        year -= 1;
    }
    for (int i = 0; i < kDateCalendarYearCorrections && JS_Date_TimeFromYear(year + 1) <= t; ++i) {
        year += 1;
    }
    return year;
}

double JS_Date_MonthFromTime(double t) {
    double leap = 0;
    const double day = DateCalendar_DayInYear(t, &leap);
    for (int month = 0; month < 12; ++month) {
        const double start = month == 0 ? 0 : kDateCalendarMonthStart[month];
        const double end = kDateCalendarMonthEnd[month] + (month >= 1 ? leap : 0);
        if (day >= start && day < end) return month;
    }
    return -1;
}

double JS_Date_DateFromTime(double t) {
    double leap = 0;
    const double day = DateCalendar_DayInYear(t, &leap);
    const double month = JS_Date_MonthFromTime(t);
    if (month == 0) return day + 1;
    if (month == 1) return day - 30;
    const int index = month >= 2 && month <= 10 ? static_cast<int>(month) : 11;
    return day - (kDateCalendarMonthStart[index] - 1) - leap;
}

double JS_Date_MakeTime(double hour, double minute, double second, double millisecond) {
    if (DateCalendar_AnyNotFinite(hour, minute, second, millisecond)) return JS_NaN();
    return std::floor(hour) * 3600000.0 + std::floor(minute) * 60000.0 +
           std::floor(second) * 1000.0 + std::floor(millisecond);
}

double JS_Date_MakeDay(double year, double month, double date) {
    if (DateCalendar_AnyNotFinite(year, month, date, 0)) return JS_NaN();
    const double y = std::floor(year);
    const double m = std::floor(month);
    const double dt = std::floor(date);
    const double ym = y + std::floor(m / 12);
    const double mn = m - 12 * std::floor(m / 12);
    double start = JS_Date_TimeFromYear(ym) + kDateCalendarMonthStart[static_cast<int>(mn)] * kJSMsPerDay;
    if (mn > 1 && JS_Date_DaysInYear(ym) == 366) start += kJSMsPerDay;
    return std::floor(start / kJSMsPerDay) + dt - 1;
}

double JS_Date_MakeDate(double day, double time) {
    if (!std::isfinite(day) || !std::isfinite(time)) return JS_NaN();
    return day * kJSMsPerDay + time;
}

double JS_Date_TimeClip(double time) {
    if (!std::isfinite(time) || std::fabs(time) > kJSMaxTimeValue) return JS_NaN();
    return std::floor(time);
}
