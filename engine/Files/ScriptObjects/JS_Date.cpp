// Date objects, the Date constructor and Date.prototype.
#include "Files/ScriptObjects/JS_Date.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_DateCalendar.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Support/Support_Timing.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSDatePrototype = nullptr;

namespace {

constexpr char kDatePrimitiveValue[] = "[[PrimitiveValue]]";

double Date_Now() {
    return static_cast<double>(Timing_GetCalendarSeconds()) * 1000.0;
}

// Reads count decimal digits at the cursor into value and moves past them; false (nothing
// moved) when any of them is not a digit.
bool Date_ReadDigits(const char*& cursor, int count, double* value) {
    double number = 0;
    for (int i = 0; i < count; ++i) {
        if (cursor[i] < '0' || cursor[i] > '9') return false;
        number = number * 10 + (cursor[i] - '0');
    }
    cursor += count;
    *value = number;
    return true;
}

// A separator followed by count digits.
bool Date_ReadField(const char*& cursor, char separator, int count, double* value) {
    if (*cursor != separator) return false;
    const char* digits = cursor + 1;
    if (!Date_ReadDigits(digits, count, value)) return false;
    cursor = digits;
    return true;
}

// A year in 0..99 means 1900 + year.
double Date_FullYear(double year) {
    return !std::isnan(year) && year >= 0 && year <= 99 ? year + 1900 : year;
}

// The time value of construction from two or more numbers (year, month, date, hours, minutes,
// seconds, milliseconds), or of Date.UTC.
double Date_FromComponents(int32_t argc, RValue* args, double defaultYear) {
    double fields[7] = {defaultYear, 0, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < argc && i < 7; ++i) fields[i] = QKGetReal(args, i);
    const double year = Date_FullYear(fields[0]);
    const double day = JS_Date_MakeDay(year, fields[1], fields[2]);
    const double time = JS_Date_MakeTime(fields[3], fields[4], fields[5], fields[6]);
    return JS_Date_MakeDate(day, time);
}

void Date_NewObject(RValue* out, double time) {
    QKObjectBase* date = JS_NewPlainObject();
    JS_SetPrototype(date, g_JSDatePrototype);
    date->m_className = "Date";
    date->AddReal(kDatePrimitiveValue, time, 0);
    const RValue value = JS_ObjectValue(date);
    RValue_CopyAssign(out, &value);
}

double Date_TimeOfArguments(int32_t argc, RValue* args) {
    if (argc == 0) return Date_Now();
    if (argc == 1) {
        if (RValue_KindOf(&args[0]) == KIND_STRING) return JS_Date_ParseText(QKGetString(args, 0));
        return QKGetReal(args, 0);
    }
    const double time = Date_FromComponents(argc, args, 0);
    if (g_JSException.pending) return 0;
    return JS_Date_TimeClip(time);
}

void Date_Construct(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double time = Date_TimeOfArguments(argc, args);
    if (g_JSException.pending) return;
    Date_NewObject(result, time);
}

// Date(...) builds the object and converts it to text, which runs Date.prototype.toString.
void Date_Call(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double time = Date_TimeOfArguments(argc, args);
    if (g_JSException.pending) return;
    ScopedRValue date;
    Date_NewObject(&date.value, time);
    F_JS_ToString(result, &date.value);
}

void Date_now(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, Date_Now());
}

void Date_UTC(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    const double time = Date_FromComponents(argc, args, 0);
    RValue_SetReal(result, std::isfinite(time) && std::fabs(time) <= kJSMaxTimeValue
                             ? std::floor(time)
                             : JS_NaN());
}

void Date_parse(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, JS_Date_ParseText(argc > 0 ? QKGetString(args, 0) : ""));
}

void Date_toISOString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    const int32_t id = Variable_FindInstanceName(kDatePrimitiveValue);
    if (id < 0) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    QKObjectBase* object = Self_AsObject(self);
    const RValue* cell = object != nullptr ? JS_FindVariableCell(object, id) : nullptr;
    const double time = cell != nullptr && RValue_KindOf(cell) == KIND_NUMBER ? cell->real : JS_NaN();
    char text[64];
    JS_Date_ISOText(time, text);
    RValue_SetString(result, text);
}

}  // namespace

double JS_Date_ParseText(const char* text) {
    double year = 1970;
    double month = 1;
    double day = 1;
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    double milliseconds = 0;
    double offsetHours = 0;
    double offsetMinutes = 0;
    double offsetSign = 0;
    const char* cursor = text != nullptr ? text : "";
    if (Date_ReadDigits(cursor, 4, &year) && Date_ReadField(cursor, '-', 2, &month) &&
        Date_ReadField(cursor, '-', 2, &day) && Date_ReadField(cursor, 'T', 2, &hours) &&
        Date_ReadField(cursor, ':', 2, &minutes) && Date_ReadField(cursor, ':', 2, &seconds) &&
        Date_ReadField(cursor, '.', 3, &milliseconds)) {
        // The offset is read only after a complete milliseconds field.
        const char sign = *cursor;
        if ((sign == '+' || sign == '-') && Date_ReadField(cursor, sign, 2, &offsetHours)) {
            offsetSign = sign == '+' ? 1 : -1;
            Date_ReadField(cursor, ':', 2, &offsetMinutes);
        }
    }
    const double dayNumber = JS_Date_MakeDay(year, month - 1, day);
    const double time = JS_Date_MakeTime(hours, minutes, seconds, milliseconds);
    const double local = std::isfinite(dayNumber) && std::isfinite(time)
                             ? dayNumber * kJSMsPerDay + time
                             : JS_NaN();
    return local - offsetSign * JS_Date_MakeTime(offsetHours, offsetMinutes, 0, 0);
}

void JS_Date_ISOText(double t, char (&text)[64]) {
    // Components of an invalid time do not fit an int; it gets a fixed text instead.
    if (!std::isfinite(t) || std::fabs(t) > kJSMaxTimeValue) {
        std::snprintf(text, sizeof text, "Invalid Date");
        return;
    }
    // The C library's fmod: before 1970 the time fields come out negative.
    const double milliseconds = std::fmod(t, 1000);
    const double seconds = std::fmod(std::floor(t / 1000), 60);
    const double minutes = std::fmod(std::floor(t / 60000), 60);
    const double hours = std::fmod(std::floor(t / 3600000), 24);
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(JS_Date_YearFromTime(t)),
                  static_cast<int>(JS_Date_MonthFromTime(t)) + 1,
                  static_cast<int>(JS_Date_DateFromTime(t)), static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(seconds),
                  static_cast<int>(milliseconds));
}

void JS_SetupDate() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "Date";
    g_JSDatePrototype = prototype;

    static const char* const kMembers[] = {
        "toString",           "toDateString",       "toTimeString",    "toLocaleString",
        "toLocaleDateString", "toLocaleTimeString", "valueOf",         "getTime",
        "getFullYear",        "getUTCFullYear",     "getMonth",        "getUTCMonth",
        "getDate",            "getUTCDate",         "getDay",          "getUTCDay",
        "getHours",           "getUTCHours",        "getMinutes",      "getUTCMinutes",
        "getSeconds",         "getUTCSeconds",      "getMilliseconds", "getUTCMilliseconds",
        "getTimezoneOffset",  "setTime",            "setMilliseconds", "setUTCMilliseconds",
        "setSeconds",         "setUTCSeconds",      "setMinutes",      "setUTCMinutes",
        "setHours",           "setUTCHours",        "setDate",         "setUTCDate",
        "setMonth",           "setUTCMonth",        "setFullYear",     "setUTCFullYear",
        "toUTCString",        "toISOString",        "toJSON",
    };
    for (const char* name : kMembers) {
        const bool iso = std::string_view(name) == "toISOString";
        JS_AddNativeMethod(prototype, name, iso ? Date_toISOString : JS_Unimplemented, 0,
                           JS_ATTR_METHOD);
    }

    CScriptRef* constructor = JS_NewConstructor(Date_Call, Date_Construct, 7);
    JS_AddNativeMethod(constructor, "now", Date_now, 0, 0);
    JS_AddNativeMethod(constructor, "UTC", Date_UTC, 7, 0);
    JS_AddNativeMethod(constructor, "parse", Date_parse, 0, 0);
    JS_InstallConstructor(prototype, constructor, JS_ATTR_METHOD, "Date");
}

void JS_Date_ReleaseGlobals() {
    g_JSDatePrototype = nullptr;
}
