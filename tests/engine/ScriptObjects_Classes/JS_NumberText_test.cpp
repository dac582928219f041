#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "Files/ScriptObjects/JS_NumberText.h"
#include "support/Test_Numbers.h"

namespace {

std::string Decimal(double value) {
    char buffer[JS_NUMBER_TEXT_SIZE];
    const int32_t length = JS_NumberText(value, buffer);
    EXPECT_EQ(length, static_cast<int32_t>(std::string(buffer).size()));
    return buffer;
}

std::string Radix(double value, int32_t radix) {
    char buffer[JS_RADIX_TEXT_SIZE];
    JS_NumberRadixText(value, radix, buffer);
    return buffer;
}

std::string Fixed(double value, int32_t digits) {
    char buffer[JS_NUMBER_TEXT_SIZE];
    JS_NumberFixedText(value, digits, buffer);
    return buffer;
}

std::string Exponential(double value, int32_t digits) {
    char buffer[JS_NUMBER_TEXT_SIZE];
    JS_NumberExponentialText(value, digits, buffer);
    return buffer;
}

std::string Precision(double value, int32_t precision) {
    char buffer[JS_NUMBER_TEXT_SIZE];
    JS_NumberPrecisionText(value, precision, buffer);
    return buffer;
}

TEST(JSNumberText, DecimalTextTable) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {123.456, "123.456"},
        {0.1, "0.1"},
        {100, "100"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},
        {1.2345678901234568e30, "1234567890123456800000000000000"},
        {1e-6, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-0.0, "0"},
        {0.0, "0"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {-42, "-42"},
        {0.30000000000000004, "0.30000000000000004"},
        {123e-20, "1.23e-18"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal(c.value), c.text) << c.text;
}

TEST(JSNumberText, DecimalTextReadsBackAsTheSameDouble) {
    // Shortest digits: every text converts back to the double it came from.
    for (double value : {0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0 * 1e300, 4.9406564584124654e-324,
                         9007199254740993.0, 123456789.125, -2.5e-5}) {
        const std::string text = Decimal(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST(JSNumberText, RadixText) {
    const struct {
        double value;
        int32_t radix;
        const char* text;
    } cases[] = {
        {255, 16, "ff"},
        {-255, 2, "-11111111"},
        {0.5, 2, "0.1"},
        {-5.5, 2, "-101.1"},
        {-0.5, 2, "-0.1"},
        {0, 2, "0"},
        {35, 36, "z"},
        {kInf, 2, "Infinity"},
        {-kInf, 16, "-Infinity"},
        {kNaN, 8, "NaN"},
        {0.1, 2, "0.0001100110011001100110011001100110011001100110011001101"},
        {1.0 / 3.0, 3, "0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Radix(c.value, c.radix), c.text) << c.text;
}

TEST(JSNumberText, RadixTextOfExtremeValuesFitsItsBuffer) {
    // The smallest subnormal has 1,074 binary fraction digits and the largest double 1,024
    // integer digits; both are written whole.
    const std::string tiny = Radix(5e-324, 2);
    EXPECT_EQ(tiny.size(), 2u + 1074u);
    EXPECT_EQ(tiny.back(), '1');
    const std::string huge = Radix(-1.7976931348623157e308, 2);
    EXPECT_EQ(huge.size(), 1u + 1024u);
    // A fraction that never ends in radix 3 stops at the value's precision.
    const std::string third = Radix(0.1, 3);
    EXPECT_LT(third.size(), 50u);
    EXPECT_EQ(third.substr(0, 8), "0.002200");
}

TEST(JSNumberText, FixedExponentialAndPrecisionForms) {
    EXPECT_EQ(Fixed(1.005, 2), "1.00");  // the binary value lies below 1.005
    EXPECT_EQ(Fixed(1e21, 2), "1e+21");
    EXPECT_EQ(Fixed(-1e21, 2), "-1e+21");
    EXPECT_EQ(Fixed(5, 0), "5");
    EXPECT_EQ(Fixed(0.5, 20), "0.50000000000000000000");
    EXPECT_EQ(Fixed(kNaN, 2), "NaN");
    EXPECT_EQ(Fixed(kInf, 2), "Infinity");

    EXPECT_EQ(Exponential(123456, 5), "1.23456e+05");
    EXPECT_EQ(Exponential(123456.7, 5), "1.23457e+05");
    EXPECT_EQ(Exponential(0, 2), "0.00e+00");
    EXPECT_EQ(Exponential(kInf, 2), "inf");
    EXPECT_EQ(Exponential(-kInf, 2), "-inf");
    EXPECT_EQ(Exponential(kNaN, 2), "NaN");

    EXPECT_EQ(Precision(123, 2), "1.2e+02");
    EXPECT_EQ(Precision(123, 5), "123.00");
    EXPECT_EQ(Precision(0.5, 3), "0.5");
    EXPECT_EQ(Precision(-12, 4), "-12.0");
    EXPECT_EQ(Precision(123, 1), "1e+02");
    EXPECT_EQ(Precision(1e21, 20), "1000000000000000000000.000000000000000");
    EXPECT_EQ(Precision(kNaN, 4), "NaN");
    EXPECT_EQ(Precision(kInf, 4), "inf");
    // The fixed form of 1e300 would not fit: the "%.*g" text stays.
    EXPECT_EQ(Precision(1e300, 20), "1.0000000000000000525e+300");
    EXPECT_EQ(Precision(1e299, 2), "1e+299");
}

TEST(JSNumberText, DigitValuesAndExponentBits) {
    EXPECT_EQ(Number_DigitValue('7', 8), 7);
    EXPECT_EQ(Number_DigitValue('8', 8), -1);
    EXPECT_EQ(Number_DigitValue('f', 16), 15);
    EXPECT_EQ(Number_DigitValue('F', 16), 15);
    EXPECT_EQ(Number_DigitValue('g', 16), -1);
    EXPECT_EQ(Number_DigitValue('z', 36), 35);
    EXPECT_EQ(Number_DigitValue('Z', 36), 35);
    EXPECT_EQ(Number_DigitValue('-', 36), -1);
    EXPECT_FALSE(Number_IsRadixDigit('1', 1));
    EXPECT_TRUE(Number_IsRadixDigit('1', 2));

    for (double value : {kInf, -kInf, kNaN}) EXPECT_TRUE(Double_IsNotFinite(value));
    for (double value : {0.0, -0.0, 1.0, 5e-324, 1.7976931348623157e308}) {
        EXPECT_FALSE(Double_IsNotFinite(value)) << value;
    }
    const double one = 1.0;
    EXPECT_EQ(Double_ExponentBits(&one), 0x3FF00000u);
}

}  // namespace
