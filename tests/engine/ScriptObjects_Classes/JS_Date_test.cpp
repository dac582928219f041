#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/ScriptObjects/JS_Date.h"
#include "Files/ScriptObjects/JS_DateCalendar.h"
#include "Files/Support/Support_FakeClock.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

TEST(DateCalendar, YearsMonthsAndDays) {
    EXPECT_EQ(JS_Date_DayFromYear(1972), 730);
    struct YearCase {
        double year;
        double days;
    } years[] = {{1972, 366}, {1900, 365}, {2000, 366}, {2021, 365}};
    for (const YearCase& c : years) EXPECT_EQ(JS_Date_DaysInYear(c.year), c.days) << c.year;

    struct TimeCase {
        double t;
        double year;
    } times[] = {{0, 1970}, {-1, 1969}, {kJSMsPerDay * 365, 1971}, {-62135596800000.0, 1},
                 {8.64e15, 275760}, {-8.64e15, -271821}};
    for (const TimeCase& c : times) EXPECT_EQ(JS_Date_YearFromTime(c.t), c.year) << c.t;
    // An infinite time has no year; a huge finite one ends after a few corrections.
    EXPECT_TRUE(std::isnan(JS_Date_YearFromTime(INFINITY)));
    EXPECT_TRUE(std::isfinite(JS_Date_YearFromTime(1e300)));

    // 29 February 2020 belongs to February; November starts on day 304 of a common year.
    const double leapDay = 1582934400000.0;
    EXPECT_EQ(JS_Date_MonthFromTime(leapDay), 1);
    EXPECT_EQ(JS_Date_DateFromTime(leapDay), 29);
    EXPECT_EQ(JS_Date_MakeDay(2020, 2, 1), 18322);
    EXPECT_EQ(JS_Date_MakeDay(1970, -1, 1), -31);
    EXPECT_EQ(JS_Date_MakeDay(2021, 10, 1), 18932);
    EXPECT_EQ(JS_Date_DateFromTime(18932 * kJSMsPerDay), 1);
    EXPECT_EQ(JS_Date_MonthFromTime(18932 * kJSMsPerDay), 10);

    EXPECT_TRUE(std::isnan(JS_Date_TimeClip(8.64e15 + 1)));
    EXPECT_EQ(JS_Date_TimeClip(-1.5), -2);
    EXPECT_TRUE(std::isnan(JS_Date_MakeTime(1, NAN, 0, 0)));
}

TEST(DateCalendar, ParsedTextsNeverGiveNaN) {
    const double fields = 1580702706007.0;  // 2020-02-03T04:05:06.007 UTC
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"2020-02-03T04:05:06.007", fields},
        {"2020-02-03T04:05:06.007+01:00", fields - 3600000},
        {"2020-02-03T04:05:06.007-00:30", fields + 1800000},
        {"2020-02-03T04:05:06+01:00", fields - 7},  // no milliseconds: the offset is ignored
        {"2020-02-03T04:05:06.007Z", fields},
        {"", 0},
        {"hello", 0},
        {"20x0-05", 0},
        {"2020-13", JS_Date_MakeDay(2021, 0, 1) * kJSMsPerDay},  // month 13 carries over
        {"1999-1", JS_Date_MakeDay(1999, 0, 1) * kJSMsPerDay},
    };
    for (const Case& c : cases) EXPECT_EQ(JS_Date_ParseText(c.text), c.expected) << c.text;
}

TEST(DateCalendar, ISOText) {
    struct Case {
        double t;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1580702706007.0, "2020-02-03T04:05:06.007Z"},
        {NAN, "Invalid Date"},
        {INFINITY, "Invalid Date"},
        {1e300, "Invalid Date"},
    };
    for (const Case& c : cases) {
        char text[64];
        JS_Date_ISOText(c.t, text);
        EXPECT_STREQ(text, c.text) << c.t;
    }
}

class DateTest : public ClassesTest {
  protected:
    std::string ISO(const RValue& date) { return TextOf(Call(JS_ObjectOf(&date), "toISOString")); }
};

TEST_F(DateTest, ConstructionAndStatics) {
    EXPECT_EQ(ISO(Construct("Date", {NumberValue(99), NumberValue(0)})), "1999-01-01T00:00:00.000Z");
    EXPECT_EQ(ISO(Construct("Date", {NumberValue(100), NumberValue(0)})), "0100-01-01T00:00:00.000Z");
    EXPECT_EQ(ISO(Construct("Date", {NumberValue(2020), NumberValue(1), NumberValue(29),
                                     NumberValue(23), NumberValue(59)})),
              "2020-02-29T23:59:00.000Z");
    EXPECT_EQ(ISO(Construct("Date", {String("2020-02-03T04:05")})), "2020-02-03T04:05:00.000Z");
    EXPECT_EQ(ISO(Construct("Date", {NumberValue(0)})), "1970-01-01T00:00:00.000Z");
    // One number is kept unclipped: an infinite time still gets a text.
    EXPECT_EQ(ISO(Construct("Date", {NumberValue(INFINITY)})), "Invalid Date");

    CFakeClock clock;
    clock.SetCalendarSeconds(1600000000);
    Timing_InstallSource(&clock);
    const RValue now = Call(GlobalObject("Date"), "now");
    const RValue made = Construct("Date");
    Timing_InstallSource(nullptr);
    EXPECT_EQ(now.real, 1600000000000.0);
    EXPECT_EQ(ISO(made), "2020-09-13T12:26:40.000Z");

    QKObjectBase* date = GlobalObject("Date");
    EXPECT_EQ(Call(date, "UTC", {NumberValue(70), NumberValue(0), NumberValue(2)}).real, kJSMsPerDay);
    EXPECT_TRUE(std::isnan(Call(date, "UTC", {NumberValue(NAN)}).real));
    EXPECT_EQ(Call(date, "parse", {String("1970-01-02")}).real, kJSMsPerDay);

    const std::string unimplemented =
        "Unable to find a handler for exception ReferenceError: unimplemented function\n\n";
    EXPECT_EQ(RaisedBy([&] { Call(JS_ObjectOf(Ref(made)), "getTime"); }), unimplemented);
    // Date called as a function converts through the unimplemented toString.
    EXPECT_EQ(RaisedBy([&] { CallGlobal("Date"); }), unimplemented);
}

}  // namespace
