#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Files/ScriptObjects/JS_Parse.h"
#include "support/Test_Numbers.h"

namespace {

TEST(JSParseInt, RadixAndPrefixes) {
    const struct {
        const char* text;
        int32_t radix;
        double expected;
    } cases[] = {
        {"  -0x1A", 0, -26},
        {"08", 0, 8},
        {"z", 36, 35},
        {"Z", 36, 35},
        {"12abc", 10, 12},
        {"0x1f", 16, 31},
        {"0X1F", 16, 31},
        {"ff", 16, 255},
        {"+17", 8, 15},
        {"101", 2, 5},
        {"\t\n\f\r 42", 0, 42},
        {"123.9", 0, 123},
        // A 32-bit accumulator that wraps.
        {"4294967296", 10, 0},
        {"2147483648", 10, -2147483648.0},
        {"4294967297", 0, 1},
        {"0x10", 10, 0},  // radix 10 stops at the "x"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JS_ParseIntText(c.text, c.radix), c.expected) << c.text << " radix " << c.radix;
    }
}

TEST(JSParseInt, TextsWithoutLeadingDigitAreNaN) {
    const struct {
        const char* text;
        int32_t radix;
    } cases[] = {
        {"z", 1},  {"z", 37}, {"z", -2}, {"", 0},    {"   ", 0},  {"-", 0},
        {"0x", 0}, {"g", 16}, {"2", 2},  {"\v5", 0}, {"abc", 10},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(std::isnan(JS_ParseIntText(c.text, c.radix))) << c.text << " radix " << c.radix;
    }
}

TEST(JSParseFloat, CLibraryGrammar) {
    EXPECT_EQ(JS_ParseFloatText(" 3.5e2x"), 350.0);
    EXPECT_EQ(JS_ParseFloatText("0x10"), 16.0);
    EXPECT_EQ(JS_ParseFloatText("inf"), kInf);
    EXPECT_EQ(JS_ParseFloatText("-Infinity"), -kInf);
    EXPECT_EQ(JS_ParseFloatText(".25"), 0.25);
    EXPECT_EQ(JS_ParseFloatText("1e-400"), 0.0);  // underflow keeps the converted value
    EXPECT_TRUE(std::isnan(JS_ParseFloatText("1e999")));
    EXPECT_TRUE(std::isnan(JS_ParseFloatText("-1e999")));
    EXPECT_TRUE(std::isnan(JS_ParseFloatText("abc")));
    EXPECT_TRUE(std::isnan(JS_ParseFloatText("")));
}

}  // namespace
