#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Files/ScriptObjects/JS_Convert.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "support/Test_Numbers.h"

namespace {

// The number a text converts to; an int64 result is reported through isInt64.
double NumberOfText(const char* text, bool* isInt64 = nullptr, bool hexAsInt64 = false) {
    TestValues values;
    const RValue value = values.String(text);
    RValue out = Unset();
    EXPECT_EQ(F_JS_ToNumber(&out, &value, hexAsInt64), JS_STATUS_OK) << text;
    if (isInt64 != nullptr) *isInt64 = out.kind == KIND_INT64;
    return out.kind == KIND_INT64 ? static_cast<double>(out.i64) : out.real;
}

TEST(JSToNumber, NumberTexts) {
    const struct {
        const char* text;
        double expected;
    } numbers[] = {
        {" 12 ", 12},
        {"", 0},
        {" \t\n", 0},
        {"0x1F", 31},
        {"0XfF", 255},
        {"-Infinity", -kInf},
        {"+Infinity", kInf},
        {"Infinity", kInf},
        {"1e3", 1000},
        {".5", 0.5},
        {"-0x10", -16},
        {"\xC2\xA0" "7\xE2\x80\xA8", 7},        // no-break space and line separator
        {"\xE3\x80\x80" "8\xEF\xBB\xBF", 8},    // ideographic space and byte-order mark
    };
    for (const auto& c : numbers) EXPECT_EQ(NumberOfText(c.text), c.expected) << c.text;

    for (const char* text : {"12px", "0x", "0x1G", "1X5", "Infinityx", "infinity", "abc", ".",
                             "- 5", "\xC3\xA9"}) {
        EXPECT_TRUE(std::isnan(NumberOfText(text))) << text;
    }
}

TEST(JSToNumber, HexadecimalBeyondInt32IsAnInt64) {
    bool isInt64 = false;
    EXPECT_EQ(NumberOfText("0xFFFFFFFFF", &isInt64), 68719476735.0);
    EXPECT_TRUE(isInt64);
    EXPECT_EQ(NumberOfText("0x7FFFFFFF", &isInt64), 2147483647.0);
    EXPECT_FALSE(isInt64);
    EXPECT_EQ(NumberOfText("0x10", &isInt64, true), 16.0);
    EXPECT_TRUE(isInt64);
}

TEST(JSToNumber, Kinds) {
    RValue out = Number(123);
    const RValue int32 = Int32(-7);
    EXPECT_EQ(F_JS_ToNumber(&out, &int32, false), JS_STATUS_OK);
    EXPECT_EQ(out.kind, KIND_NUMBER);
    EXPECT_EQ(out.real, -7.0);

    const RValue null = MakeValue(KIND_NULL);
    F_JS_ToNumber(&out, &null, false);
    EXPECT_EQ(out.real, 0.0);

    const RValue undefined = Undefined();
    F_JS_ToNumber(&out, &undefined, false);
    EXPECT_TRUE(std::isnan(out.real));

    // An array leaves out as it was.
    TestValues values;
    const RValue array = ArrayValue(values.Array({}));
    out = Number(5);
    EXPECT_EQ(F_JS_ToNumber(&out, &array, false), JS_STATUS_OK);
    EXPECT_EQ(out.real, 5.0);

    // Converting a string into itself reads the text before the string is released.
    RValue self = MakeValue(KIND_UNDEFINED);
    RValue_InitString(&self, "42");
    EXPECT_EQ(F_JS_ToNumber(&self, &self, false), JS_STATUS_OK);
    EXPECT_EQ(self.kind, KIND_NUMBER);
    EXPECT_EQ(self.real, 42.0);
}

TEST(JSToNumber, ObjectsNeedTheObjectRuntime) {
    const JSObjectToNumberFn installed = g_JSObjectToNumber;
    g_JSObjectToNumber = nullptr;
    int object = 0;
    const RValue value = Object(&object);
    RValue out = Undefined();
    EXPECT_EQ(F_JS_ToNumber(&out, &value, false), JS_STATUS_FAILED);
    g_JSObjectToNumber = installed;
}

TEST(JSWhiteSpace, Table) {
    for (int32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xA0, 0x2028, 0x2029, 0x3000, 0xFEFF,
                      0x0903 /* a spacing mark */}) {
        EXPECT_TRUE(JS_IsWhiteSpace(c)) << std::hex << c;
    }
    for (int32_t c : {0x00, 0x1F, 0x30, 0x85, 0x41, 0x4E00, 0x110000, -1}) {
        EXPECT_FALSE(JS_IsWhiteSpace(c)) << std::hex << c;
    }
}

}  // namespace
