// Date builtins over the C library's calendar functions.
//
// The calendar functions the game was made with refuse times before 1 January 1970 00:00 UTC
// and after the end of the year 3000; the builtins keep that range, so dates outside it give
// the failure values below (and date_create_datetime its error) on every platform.
#include "Files/Function/Function_Date.h"

#include <climits>
#include <cmath>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Locale.h"

namespace {

constexpr double kUnixEpochDay = 25569.0;  // 1 January 1970 as a date-time
constexpr double kSecondsPerDay = 86400.0;

// The calendar functions' range: 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC.
constexpr int64_t kFirstSecond = 0;
constexpr int64_t kLastSecond = 32535215999;

int32_t g_Timezone = DATE_TIMEZONE_LOCAL;

bool UsesUtc() { return g_Timezone != DATE_TIMEZONE_LOCAL; }

bool InRange(int64_t seconds) { return seconds >= kFirstSecond && seconds <= kLastSecond; }

// Seconds broken down in UTC or local time; false for a time the calendar refuses.
bool BreakDown(int64_t seconds, bool utc, struct tm* out) {
    if (!InRange(seconds)) return false;
    const time_t t = static_cast<time_t>(seconds);
    return (utc ? gmtime_r(&t, out) : localtime_r(&t, out)) != nullptr;
}

// A calendar record turned into seconds (out-of-range fields normalised); -1 when the calendar
// refuses it.
int64_t MakeSeconds(struct tm* fields, bool utc) {
    const time_t t = utc ? timegm(fields) : mktime(fields);
    if (t == static_cast<time_t>(-1) || !InRange(static_cast<int64_t>(t))) return -1;
    return static_cast<int64_t>(t);
}

// A calendar field from a wider sum; false when the field cannot hold it.
bool FitsField(int64_t value, int* field) {
    if (value < INT_MIN || value > INT_MAX) return false;
    *field = static_cast<int>(value);
    return true;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int64_t year, int32_t month0) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month0 == 1 && IsLeapYear(year)) return 29;
    return kDays[month0];
}

int64_t YearOf(const struct tm& fields) { return static_cast<int64_t>(fields.tm_year) + 1900; }

// Seconds since 1 January 00:00 of the record's year, from its month, day and time.
int64_t SecondsIntoYear(const struct tm& fields) {
    int64_t daysBefore = 0;
    for (int32_t month = 0; month < fields.tm_mon; ++month) {
        daysBefore += DaysInMonth(YearOf(fields), month);
    }
    return fields.tm_sec + 60 * fields.tm_min + 3600 * fields.tm_hour +
           86400 * (fields.tm_mday - 1 + daysBefore);
}

// The date-time argument broken down by the timezone setting.
bool BreakDownArgument(int32_t argc, RValue* args, struct tm* out) {
    CBuiltinArgs<1> a(argc, args);
    return BreakDown(Date_ToSeconds(QKGetReal(a.Values(), 0)), UsesUtc(), out);
}

int32_t Compare(double a, double b) {
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

double FractionOf(double value) { return value - std::trunc(value); }

// ---- Reading a date-time ----

// A builtin that breaks its argument down and answers one number from the fields, or its
// failure value when the calendar refuses the time.
template <typename Read>
void AnswerFromFields(RValue* result, int32_t argc, RValue* args, double failure, Read read) {
    struct tm fields = {};
    if (!BreakDownArgument(argc, args, &fields)) {
        Builtin_ReturnReal(result, failure);
        return;
    }
    Builtin_ReturnReal(result, static_cast<double>(read(fields)));
}

QK_BUILTIN(F_date_get_year) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return YearOf(f); });
}
QK_BUILTIN(F_date_get_month) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return f.tm_mon + 1; });
}
QK_BUILTIN(F_date_get_week) {
    AnswerFromFields(result, argc, args, -1,
                     [](const tm& f) { return (SecondsIntoYear(f) / 86400 + 1) / 7; });
}
QK_BUILTIN(F_date_get_day) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return f.tm_mday; });
}
QK_BUILTIN(F_date_get_hour) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return f.tm_hour; });
}
QK_BUILTIN(F_date_get_minute) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return f.tm_min; });
}
QK_BUILTIN(F_date_get_second) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return f.tm_sec; });
}
QK_BUILTIN(F_date_get_weekday) {
    AnswerFromFields(result, argc, args, -1, [](const tm& f) { return f.tm_wday; });
}
QK_BUILTIN(F_date_get_day_of_year) {
    AnswerFromFields(result, argc, args, 0,
                     [](const tm& f) { return SecondsIntoYear(f) / 86400 + 1; });
}
QK_BUILTIN(F_date_get_hour_of_year) {
    AnswerFromFields(result, argc, args, 0, [](const tm& f) { return SecondsIntoYear(f) / 3600; });
}
QK_BUILTIN(F_date_get_minute_of_year) {
    AnswerFromFields(result, argc, args, 0, [](const tm& f) { return SecondsIntoYear(f) / 60; });
}
QK_BUILTIN(F_date_get_second_of_year) {
    AnswerFromFields(result, argc, args, 0, [](const tm& f) { return SecondsIntoYear(f); });
}
QK_BUILTIN(F_date_days_in_month) {
    AnswerFromFields(result, argc, args, 0,
                     [](const tm& f) { return DaysInMonth(YearOf(f), f.tm_mon); });
}
QK_BUILTIN(F_date_days_in_year) {
    AnswerFromFields(result, argc, args, 365,
                     [](const tm& f) { return IsLeapYear(YearOf(f)) ? 366 : 365; });
}
QK_BUILTIN(F_date_leap_year) {
    AnswerFromFields(result, argc, args, 0, [](const tm& f) { return IsLeapYear(YearOf(f)) ? 1 : 0; });
}

QK_BUILTIN(F_date_is_today) {
    struct tm now = {};
    const bool haveNow = Date_CurrentTm(&now);
    AnswerFromFields(result, argc, args, 0, [&](const tm& f) {
        return haveNow && f.tm_year == now.tm_year && f.tm_mon == now.tm_mon &&
                       f.tm_yday == now.tm_yday
                   ? 1
                   : 0;
    });
}

// The fields formatted under the user's locale ("%c", "%x" or "%X").
void AnswerFormatted(RValue* result, int32_t argc, RValue* args, const char* format) {
    struct tm fields = {};
    if (!BreakDownArgument(argc, args, &fields)) {
        RValue_SetString(result, "invalid time");
        return;
    }
    char text[1024];
    if (strftime_l(text, sizeof text, format, &fields, Locale_GetUser(LocalePurpose::TimeText)) == 0) {
        text[0] = '\0';
    }
    RValue_SetString(result, text);
}

QK_BUILTIN(F_date_datetime_string) { AnswerFormatted(result, argc, args, "%c"); }
QK_BUILTIN(F_date_date_string) { AnswerFormatted(result, argc, args, "%x"); }
QK_BUILTIN(F_date_time_string) { AnswerFormatted(result, argc, args, "%X"); }

// ---- Making and moving date-times ----

QK_BUILTIN(F_date_current_datetime) {
    Builtin_ReturnReal(result, Date_FromSeconds(static_cast<int64_t>(std::time(nullptr))));
}

QK_BUILTIN(F_date_create_datetime) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    const int64_t year = QKGetInt32(v, 0);
    const int64_t month = QKGetInt32(v, 1);
    struct tm fields = {};
    fields.tm_mday = QKGetInt32(v, 2);
    fields.tm_hour = QKGetInt32(v, 3);
    fields.tm_min = QKGetInt32(v, 4);
    fields.tm_sec = QKGetInt32(v, 5);
    fields.tm_isdst = -1;  // the library decides whether daylight saving applies
    int64_t seconds = -1;
    if (FitsField(year - 1900 > 0 ? year - 1900 : 0, &fields.tm_year) &&
        FitsField(month - 1, &fields.tm_mon)) {
        seconds = MakeSeconds(&fields, UsesUtc());
    }
    // The value is made from -1 even when the conversion failed.
    Builtin_ReturnReal(result, Date_FromSeconds(seconds));
    if (seconds == -1) {
        Code_Error("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    }
}

QK_BUILTIN(F_date_valid_datetime) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    const int32_t year = QKGetInt32(v, 0), month = QKGetInt32(v, 1), day = QKGetInt32(v, 2);
    const int32_t hour = QKGetInt32(v, 3), minute = QKGetInt32(v, 4), second = QKGetInt32(v, 5);
    const bool dateValid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 &&
                           day <= DaysInMonth(year, month - 1);
    const bool timeValid = hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
                           second >= 0 && second <= 59;
    Builtin_ReturnReal(result, dateValid && timeValid ? 1.0 : 0.0);
}

// Moves a date-time by amount units of one calendar field, in UTC whatever the timezone
// setting: break down, add to the field, normalise back.
void IncrementField(RValue* result, int32_t argc, RValue* args, int tm::*field, int64_t unit) {
    CBuiltinArgs<2> a(argc, args);
    const double value = QKGetReal(a.Values(), 0);
    const int64_t amount = QKGetInt32(a.Values(), 1);
    struct tm fields = {};
    if (!BreakDown(Date_ToSeconds(value), true, &fields)) {
        Builtin_ReturnReal(result, -1.0);
        return;
    }
    int64_t seconds = -1;
    if (FitsField(static_cast<int64_t>(fields.*field) + amount * unit, &(fields.*field))) {
        seconds = MakeSeconds(&fields, true);
    }
    Builtin_ReturnReal(result, Date_FromSeconds(seconds));
}

QK_BUILTIN(F_date_inc_year) { IncrementField(result, argc, args, &tm::tm_year, 1); }
QK_BUILTIN(F_date_inc_month) { IncrementField(result, argc, args, &tm::tm_mon, 1); }
QK_BUILTIN(F_date_inc_week) { IncrementField(result, argc, args, &tm::tm_mday, 7); }
QK_BUILTIN(F_date_inc_day) { IncrementField(result, argc, args, &tm::tm_mday, 1); }
QK_BUILTIN(F_date_inc_hour) { IncrementField(result, argc, args, &tm::tm_hour, 1); }
QK_BUILTIN(F_date_inc_minute) { IncrementField(result, argc, args, &tm::tm_min, 1); }
QK_BUILTIN(F_date_inc_second) { IncrementField(result, argc, args, &tm::tm_sec, 1); }

// ---- Comparing date-times ----

// abs(a - b) in the span's unit.
void AnswerSpan(RValue* result, int32_t argc, RValue* args, double unitsPerDay) {
    CBuiltinArgs<2> a(argc, args);
    const double difference = QKGetReal(a.Values(), 0) - QKGetReal(a.Values(), 1);
    Builtin_ReturnReal(result, std::fabs(difference) * unitsPerDay);
}

QK_BUILTIN(F_date_year_span) { AnswerSpan(result, argc, args, 1.0 / 365.25); }
QK_BUILTIN(F_date_month_span) { AnswerSpan(result, argc, args, 12.0 / 365.25); }
QK_BUILTIN(F_date_week_span) { AnswerSpan(result, argc, args, 1.0 / 7.0); }
QK_BUILTIN(F_date_day_span) { AnswerSpan(result, argc, args, 1.0); }
QK_BUILTIN(F_date_hour_span) { AnswerSpan(result, argc, args, 24.0); }
QK_BUILTIN(F_date_minute_span) { AnswerSpan(result, argc, args, 1440.0); }
QK_BUILTIN(F_date_second_span) { AnswerSpan(result, argc, args, 86400.0); }

QK_BUILTIN(F_date_compare_datetime) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, Compare(QKGetReal(a.Values(), 0), QKGetReal(a.Values(), 1)));
}

QK_BUILTIN(F_date_compare_date) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, Compare(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1)));
}

QK_BUILTIN(F_date_compare_time) {
    CBuiltinArgs<2> a(argc, args);
    const double first = FractionOf(QKGetReal(a.Values(), 0));
    const double second = FractionOf(QKGetReal(a.Values(), 1));
    Builtin_ReturnReal(result, Compare(first, second));
}

QK_BUILTIN(F_date_date_of) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_date_time_of) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, FractionOf(QKGetReal(a.Values(), 0)));
}

// ---- Timezone ----

QK_BUILTIN(F_date_set_timezone) {
    CBuiltinArgs<1> a(argc, args);
    Date_SetTimezone(QKGetInt32(a.Values(), 0));
    Builtin_ReturnReal(result, 0.0);
}

QK_BUILTIN(F_date_get_timezone) { Builtin_ReturnReal(result, Date_GetTimezone()); }

struct DateBuiltin {
    const char* name;
    QKBuiltinRoutine routine;
    int32_t argCount;
};

constexpr DateBuiltin kDateBuiltins[] = {
    {"date_current_datetime", F_date_current_datetime, 0},
    {"date_create_datetime", F_date_create_datetime, 6},
    {"date_valid_datetime", F_date_valid_datetime, 6},
    {"date_inc_year", F_date_inc_year, 2},
    {"date_inc_month", F_date_inc_month, 2},
    {"date_inc_week", F_date_inc_week, 2},
    {"date_inc_day", F_date_inc_day, 2},
    {"date_inc_hour", F_date_inc_hour, 2},
    {"date_inc_minute", F_date_inc_minute, 2},
    {"date_inc_second", F_date_inc_second, 2},
    {"date_get_year", F_date_get_year, 1},
    {"date_get_month", F_date_get_month, 1},
    {"date_get_week", F_date_get_week, 1},
    {"date_get_day", F_date_get_day, 1},
    {"date_get_hour", F_date_get_hour, 1},
    {"date_get_minute", F_date_get_minute, 1},
    {"date_get_second", F_date_get_second, 1},
    {"date_get_weekday", F_date_get_weekday, 1},
    {"date_get_day_of_year", F_date_get_day_of_year, 1},
    {"date_get_hour_of_year", F_date_get_hour_of_year, 1},
    {"date_get_minute_of_year", F_date_get_minute_of_year, 1},
    {"date_get_second_of_year", F_date_get_second_of_year, 1},
    {"date_year_span", F_date_year_span, 2},
    {"date_month_span", F_date_month_span, 2},
    {"date_week_span", F_date_week_span, 2},
    {"date_day_span", F_date_day_span, 2},
    {"date_hour_span", F_date_hour_span, 2},
    {"date_minute_span", F_date_minute_span, 2},
    {"date_second_span", F_date_second_span, 2},
    {"date_compare_datetime", F_date_compare_datetime, 2},
    {"date_compare_date", F_date_compare_date, 2},
    {"date_compare_time", F_date_compare_time, 2},
    {"date_date_of", F_date_date_of, 1},
    {"date_time_of", F_date_time_of, 1},
    {"date_datetime_string", F_date_datetime_string, 1},
    {"date_date_string", F_date_date_string, 1},
    {"date_time_string", F_date_time_string, 1},
    {"date_days_in_month", F_date_days_in_month, 1},
    {"date_days_in_year", F_date_days_in_year, 1},
    {"date_leap_year", F_date_leap_year, 1},
    {"date_is_today", F_date_is_today, 1},
    {"date_set_timezone", F_date_set_timezone, 1},
    {"date_get_timezone", F_date_get_timezone, 0},
};

}  // namespace

void Function_Date_Init() {
    for (const DateBuiltin& builtin : kDateBuiltins) {
        Function_Add(builtin.name, builtin.routine, builtin.argCount);
    }
}

int32_t Date_GetTimezone() { return g_Timezone; }

void Date_SetTimezone(int32_t zone) {
    g_Timezone = zone == 0 ? DATE_TIMEZONE_LOCAL : DATE_TIMEZONE_UTC;
}

bool Date_CurrentTm(struct tm* out) {
    return BreakDown(static_cast<int64_t>(std::time(nullptr)), UsesUtc(), out);
}

double Date_FromSeconds(int64_t seconds) {
    return (static_cast<double>(seconds) + 0.5) / kSecondsPerDay + kUnixEpochDay;
}

int64_t Date_ToSeconds(double value) {
    return Real_TruncateToInt64((value - kUnixEpochDay) * kSecondsPerDay);
}
