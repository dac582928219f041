#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/Files/Function/Function_TestSupport.h"

namespace {

// Each test case runs in its own process, so the zone set here stays with the case.
class DateBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        UseLocalZone("UTC0");
        setenv("LC_ALL", "C", 1);
    }

    static void UseLocalZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    double Create(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return Real("date_create_datetime", {year, month, day, hour, minute, second});
    }
};

constexpr double kHalfSecond = 0.5 / 86400;

}  // namespace

TEST_F(DateBuiltins, CreatesDaysSince1899WithHalfASecond) {
    Call("date_set_timezone", {1});
    EXPECT_EQ(Real("date_get_timezone", {}), 1.0);
    const double y2k = Create(2000, 1, 1);
    EXPECT_DOUBLE_EQ(y2k, 36526 + kHalfSecond);
    EXPECT_NEAR(y2k, 36526.0000057870, 1e-10);
    EXPECT_EQ(Real("date_get_year", {y2k}), 2000.0);
    EXPECT_EQ(Real("date_get_day_of_year", {y2k}), 1.0);
    EXPECT_EQ(Real("date_get_weekday", {y2k}), 6.0);  // a Saturday
    // Fields out of range are normalised: month 13 is January of the next year.
    EXPECT_EQ(Create(1999, 13, 1), y2k);
    EXPECT_DOUBLE_EQ(Create(1970, 1, 1), 25569 + kHalfSecond);
}

TEST_F(DateBuiltins, ReadsFieldsAndCountsWithinTheYear) {
    Call("date_set_timezone", {1});
    const double date = Create(2000, 2, 1, 1, 2, 3);
    struct Case {
        const char* name;
        double expected;
    };
    const int64_t secondsIntoYear = 31 * 86400 + 3723;
    const Case cases[] = {
        {"date_get_year", 2000},
        {"date_get_month", 2},
        {"date_get_day", 1},
        {"date_get_hour", 1},
        {"date_get_minute", 2},
        {"date_get_second", 3},
        {"date_get_weekday", 2},
        {"date_get_week", 4},  // day 32 of the year
        {"date_get_day_of_year", 32},
        {"date_get_hour_of_year", static_cast<double>(secondsIntoYear / 3600)},
        {"date_get_minute_of_year", static_cast<double>(secondsIntoYear / 60)},
        {"date_get_second_of_year", static_cast<double>(secondsIntoYear)},
        {"date_days_in_month", 29},
        {"date_days_in_year", 366},
        {"date_leap_year", 1},
        {"date_is_today", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Real(c.name, {date}), c.expected) << c.name;

    EXPECT_EQ(Real("date_get_week", {Create(2021, 1, 6)}), 0.0);
    EXPECT_EQ(Real("date_get_week", {Create(2021, 1, 7)}), 1.0);
    EXPECT_EQ(Real("date_days_in_month", {Create(2100, 2, 10)}), 28.0);
    EXPECT_EQ(Real("date_days_in_year", {Create(2100, 2, 10)}), 365.0);
    EXPECT_EQ(Real("date_leap_year", {Create(2100, 2, 10)}), 0.0);
}

TEST_F(DateBuiltins, ValidatesDates) {
    struct Case {
        std::vector<Arg> args;
        double expected;
    };
    const Case cases[] = {
        {{2019, 2, 29, 0, 0, 0}, 0}, {{1969, 12, 31, 0, 0, 0}, 0}, {{2020, 2, 29, 23, 59, 59}, 1},
        {{2021, 4, 31, 0, 0, 0}, 0}, {{2021, 13, 1, 0, 0, 0}, 0},  {{2021, 0, 1, 0, 0, 0}, 0},
        {{2021, 1, 1, 24, 0, 0}, 0}, {{2021, 1, 1, 0, -1, 0}, 0},  {{2021, 1, 1, 0, 0, 60}, 0},
        {{2000, 2, 29, 0, 0, 0}, 1}, {{1900, 2, 29, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const RValue& result = CallWith("date_valid_datetime", c.args);
        EXPECT_EQ(result.real, c.expected) << c.args[0].value.real << "-" << c.args[1].value.real
                                           << "-" << c.args[2].value.real;
    }
}

TEST_F(DateBuiltins, IncrementsNormaliseInUtcWhateverTheZone) {
    UseLocalZone("JST-9");
    Call("date_set_timezone", {1});
    const double jan31 = Create(2021, 1, 31, 12);
    const double next = Real("date_inc_month", {jan31, 1});
    EXPECT_EQ(Real("date_get_month", {next}), 3.0);  // 31 February is 3 March
    EXPECT_EQ(Real("date_get_day", {next}), 3.0);

    struct Case {
        const char* name;
        int amount;
        double expectedDays;
    };
    const Case cases[] = {
        {"date_inc_year", 1, 365}, {"date_inc_week", -2, -14},       {"date_inc_day", 40, 40},
        {"date_inc_hour", 36, 1.5}, {"date_inc_minute", 90, 1.0 / 16}, {"date_inc_second", -1, -1.0 / 86400},
    };
    for (const Case& c : cases) {
        Call("date_set_timezone", {1});
        const double utc = Real(c.name, {jan31, c.amount});
        Call("date_set_timezone", {0});
        EXPECT_EQ(Real(c.name, {jan31, c.amount}), utc) << c.name;
        EXPECT_NEAR(utc - jan31, c.expectedDays, 1e-9) << c.name;
    }
    // Before 1970 the breakdown fails; past the calendar's range the conversion does.
    EXPECT_EQ(Real("date_inc_day", {100, 1}), -1.0);
    EXPECT_DOUBLE_EQ(Real("date_inc_year", {jan31, 2147483647}), 25569 - kHalfSecond);
}

TEST_F(DateBuiltins, LocalZoneBreaksDownInLocalTime) {
    UseLocalZone("JST-9");  // UTC+9, no daylight saving
    EXPECT_EQ(Real("date_get_timezone", {}), 0.0);
    const double localMidnight = Create(2000, 1, 1);
    EXPECT_DOUBLE_EQ(localMidnight, 36525 + 15.0 / 24 + kHalfSecond);
    EXPECT_EQ(Real("date_get_hour", {localMidnight}), 0.0);
    Call("date_set_timezone", {7});  // any non-zero value means UTC
    EXPECT_EQ(Real("date_get_timezone", {}), 1.0);
    EXPECT_EQ(Real("date_get_hour", {localMidnight}), 15.0);
    EXPECT_EQ(Real("date_get_day", {localMidnight}), 31.0);
}

TEST_F(DateBuiltins, RefusedTimesGiveTheFailureValues) {
    Call("date_set_timezone", {1});
    const double kBefore1970 = 100;  // April 1900
    struct Case {
        const char* name;
        double expected;
    };
    const Case cases[] = {
        {"date_get_year", -1},         {"date_get_month", -1},          {"date_get_week", -1},
        {"date_get_day", -1},          {"date_get_hour", -1},           {"date_get_minute", -1},
        {"date_get_second", -1},       {"date_get_weekday", -1},        {"date_get_day_of_year", 0},
        {"date_get_hour_of_year", 0},  {"date_get_minute_of_year", 0},  {"date_get_second_of_year", 0},
        {"date_days_in_month", 0},     {"date_days_in_year", 365},      {"date_leap_year", 0},
        {"date_is_today", 0},
    };
    for (const Case& c : cases) {
        for (double value : {kBefore1970, 1e300, std::nan(""), 500000.0}) {
            EXPECT_EQ(Real(c.name, {value}), c.expected) << c.name << " " << value;
        }
    }
    for (const char* name : {"date_datetime_string", "date_date_string", "date_time_string"}) {
        EXPECT_EQ(Text(name, {kBefore1970}), "invalid time");
    }

    const std::string message =
        "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect";
    EXPECT_EQ(Error("date_create_datetime", {1969, 12, 31, 0, 0, 0}), message);
    EXPECT_EQ(Error("date_create_datetime", {-2147483647 - 1, 1, 1, 0, 0, 0}), message);
    EXPECT_EQ(Error("date_create_datetime", {2000, -2147483647 - 1, 1, 0, 0, 0}), message);
}

TEST_F(DateBuiltins, TheFirstSecondsOf1970BreakDownAsThemselves) {
    Call("date_set_timezone", {1});
    for (double offset : {0.0, 0.00001, 0.0001}) {
        const double value = 25569 + offset;
        EXPECT_EQ(Real("date_get_year", {value}), 1970.0) << offset;
        EXPECT_EQ(Real("date_get_second", {value}), static_cast<double>(static_cast<int>(offset * 86400)));
    }
}

TEST_F(DateBuiltins, ComparesAndSplitsDateTimes) {
    const double x = 40000;
    struct Case {
        const char* name;
        double a, b, expected;
    };
    const Case cases[] = {
        {"date_compare_datetime", x + 0.5, x + 0.5, 0},
        {"date_compare_datetime", x + 0.6, x + 0.5, 1},
        {"date_compare_datetime", x, x + 1, -1},
        {"date_compare_date", x + 0.9, x + 0.1, 0},
        {"date_compare_date", x + 1.1, x + 0.9, 1},
        {"date_compare_time", x + 0.25, x + 7.25, 0},
        {"date_compare_time", x + 0.2, x + 7.25, -1},
        {"date_year_span", x, x + 365.25, 1},
        {"date_month_span", x + 100, x, 100 * 12 / 365.25},
        {"date_week_span", x, x + 14, 2},
        {"date_day_span", x + 3, x, 3},
        {"date_hour_span", x, x + 0.5, 12},
        {"date_minute_span", x, x + 0.5, 720},
        {"date_second_span", x, x + 0.5, 43200},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Real(c.name, {c.a, c.b}), c.expected) << c.name << " " << c.a << " " << c.b;
    }
    EXPECT_EQ(Real("date_date_of", {x + 0.75}), x);
    EXPECT_EQ(Real("date_time_of", {x + 0.75}), 0.75);
}

TEST_F(DateBuiltins, TextsFollowTheUserLocale) {
    Call("date_set_timezone", {1});
    const double y2k = Create(2000, 1, 1, 13, 4, 5);
    EXPECT_EQ(Text("date_datetime_string", {y2k}), "Sat Jan  1 13:04:05 2000");
    EXPECT_EQ(Text("date_date_string", {y2k}), "01/01/00");
    EXPECT_EQ(Text("date_time_string", {y2k}), "13:04:05");
    // A locale the system lacks falls back instead of failing.
    setenv("LC_ALL", "xx_NO.SUCH-LOCALE", 1);
    EXPECT_EQ(Text("date_time_string", {y2k}), "13:04:05");
}

TEST_F(DateBuiltins, CurrentTime) {
    for (int zone : {0, 1}) {
        Call("date_set_timezone", {zone});
        const time_t before = std::time(nullptr);
        const double now = Real("date_current_datetime", {});
        const time_t after = std::time(nullptr);
        EXPECT_GE(now, Date_FromSeconds(before));
        EXPECT_LE(now, Date_FromSeconds(after));
        EXPECT_EQ(Real("date_is_today", {now}), 1.0);
        EXPECT_EQ(Real("date_is_today", {now + 1}), 0.0);

        struct tm fields = {};
        ASSERT_TRUE(Date_CurrentTm(&fields));
        EXPECT_EQ(fields.tm_year + 1900, Real("date_get_year", {now}));
    }
}
