#include <gtest/gtest.h>

#include <cmath>

#include "Files/Code/Code_String.h"

namespace {

TEST(Parse, ToBool) {
    const struct {
        const char* text;
        bool accepted;
        bool value;
    } cases[] = {
        {"true", true, true},   {"TRUE", true, true},   {"tRuE", true, true},
        {"false", true, false}, {"False", true, false}, {"1", true, true},
        {"0", true, false},     {"0.4", true, false},   {"0.6", true, true},
        {"0.5", true, false},   {"-3", true, false},    {"2abc", true, true},
        {"yes", false, false},  {"", false, false},     {" true", false, false},
        {"truex", false, false}, {"tru", false, false}, {"nan", true, false},
        {"inf", true, true},
    };
    for (const auto& c : cases) {
        bool value = !c.value;
        EXPECT_EQ(String_ToBool(c.text, &value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    bool untouched = true;
    EXPECT_FALSE(String_ToBool(nullptr, &untouched));
}

TEST(Parse, ToReal) {
    const struct {
        const char* text;
        bool accepted;
        double value;
    } cases[] = {
        {"12", true, 12.0},      {"-12.5", true, -12.5}, {"1e3", true, 1000.0},
        {"  7", true, 7.0},      {"12abc", true, 12.0},  {"0x10", true, 16.0},
        {"1e999", true, HUGE_VAL}, {"abc", false, 0.0}, {"", false, 0.0},
        {"-", false, 0.0},       {".", false, 0.0},      {"   ", false, 0.0},
    };
    for (const auto& c : cases) {
        double value = -1.0;
        EXPECT_EQ(String_ToReal(c.text, &value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = 0.0;
    ASSERT_TRUE(String_ToReal("nan", &value));
    EXPECT_TRUE(std::isnan(value));
    EXPECT_FALSE(String_ToReal(nullptr, &value));
}

TEST(Parse, ToInt32SaturatesLikeA32BitStrtol) {
    const struct {
        const char* text;
        bool accepted;
        int32_t value;
    } cases[] = {
        {"42", true, 42},           {"-42", true, -42},        {"42.9", true, 42},
        {"0x10", true, 0},          {"+7", true, 7},           {" 8", true, 8},
        {"99999999999", true, INT32_MAX}, {"-99999999999", true, INT32_MIN},
        {"abc", false, 0},          {"", false, 0},            {"-", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = -1;
        EXPECT_EQ(String_ToInt32(c.text, &value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int32_t value = 0;
    EXPECT_FALSE(String_ToInt32(nullptr, &value));
}

TEST(Parse, ToInt64) {
    const struct {
        const char* text;
        bool accepted;
        int64_t value;
    } cases[] = {
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"99999999999999999999", true, INT64_MAX},
        {"4294967297", true, 4294967297},
        {"12abc", true, 12},
        {"1e5", true, 1},
        {"abc", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int64_t value = -1;
        EXPECT_EQ(String_ToInt64(c.text, &value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int64_t value = 0;
    EXPECT_FALSE(String_ToInt64(nullptr, &value));
}

}  // namespace
