#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Code_TestSupport.h"
#include "Files/Code/Code_Compare.h"
#include "support/Test_Numbers.h"

namespace {

constexpr double kEpsilon = 1e-5;
constexpr bool kStrict = true;
constexpr bool kLoose = false;

struct CompareCase {
    const char* name;
    RValue a;
    RValue b;
    int32_t expected;
    bool strict = kLoose;
    double epsilon = kEpsilon;
};

void ExpectCompare(const std::vector<CompareCase>& cases) {
    for (const CompareCase& c : cases) {
        int32_t result = 99;
        const std::string error = ErrorOf(
            [&] { result = RValue_Compare(&c.a, &c.b, c.epsilon, c.strict); });
        EXPECT_EQ(error, "") << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

struct ErrorCase {
    const char* name;
    RValue a;
    RValue b;
    bool strict;
    const char* error;
};

void ExpectCompareError(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(ErrorOf([&] { RValue_Compare(&c.a, &c.b, kEpsilon, c.strict); }), c.error)
            << c.name;
    }
}


TEST(Compare, NumbersAndBools) {
    ExpectCompare({
        {"equal", Number(2), Number(2), 0},
        {"within epsilon", Number(1), Number(1.000001), 0},
        {"beyond epsilon below", Number(1), Number(1.00002), -1},
        {"beyond epsilon above", Number(3), Number(1), 1},
        {"exactly epsilon apart", Number(0.5), Number(0.5 + 0.00000762939453125), 0, kLoose,
         0.00000762939453125},
        {"zero epsilon", Number(1), Number(1.000001), -1, kLoose, 0.0},
        {"same infinities", Number(kInf), Number(kInf), 0},
        {"same negative infinities", Number(-kInf), Number(-kInf), 0},
        {"opposite infinities", Number(kInf), Number(-kInf), 1},
        {"NaN is not equal", Number(kNaN), Number(1), 1},
        {"NaN on the right", Number(1), Number(kNaN), 1},
        {"bool true equals 1", Bool(1), Number(1), 0},
        {"bool against number", Bool(0), Number(0.3), -1},
        {"bool with bool", Bool(1), Bool(0), 1},
    });
}

TEST(Compare, NumberWithInt32InSinglePrecision) {
    ExpectCompare({
        {"2^24+1 equals 2^24", Number(16777216.0), Int32(16777217), 0, kLoose, 0.0},
        {"mirror", Int32(16777217), Number(16777216.0), 0, kLoose, 0.0},
        {"fraction beyond epsilon", Number(1.5), Int32(1), 1},
        {"fraction below", Int32(1), Number(1.5), -1},
        {"within epsilon", Number(4.000001), Int32(4), 0},
        {"beyond the float range", Number(1e40), Int32(5), 1},
        {"below the float range", Number(-1e300), Int32(5), -1},
        {"int32 against infinity", Int32(5), Number(kInf), -1},
    });
}

TEST(Compare, NumberWithInt64InDoublePrecision) {
    ExpectCompare({
        {"equal", Number(5), Int64(5), 0},
        {"2^53+1 rounds to 2^53", Int64(9007199254740993), Number(9007199254740992.0), 0,
         kLoose, 0.0},
        {"beyond the int64 range", Number(1e30), Int64(INT64_MAX), 1},
        {"mirror", Int64(-3), Number(2), -1},
        {"NaN", Int64(1), Number(kNaN), 1},
    });
}

TEST(Compare, StringWithNumber) {
    TestValues v;
    ExpectCompare({
        {"text of the number", Number(5), v.String("5"), 0},
        {"mirror", v.String("5"), Number(5), 0},
        {"no epsilon", Number(5), v.String("5.000001"), -1},
        {"greater text", v.String("6"), Number(5), 1},
        {"trailing letters ignored", v.String("12abc"), Number(12), 0},
        {"not a number, left", Number(5), v.String("abc"), 1},
        {"not a number, right", v.String("abc"), Number(5), 1},
        {"no error even when strict", Number(5), v.String("abc"), 1, kStrict},
        {"missing text", TestValues::StringWithoutRecord(), Number(0), 1},
        {"NaN difference", Number(1), v.String("nan"), -1},
        {"infinities", v.String("inf"), Number(kInf), 0},
    });
}

TEST(Compare, StringWithString) {
    TestValues v;
    ExpectCompare({
        {"less", v.String("a"), v.String("b"), -1},
        {"greater", v.String("b"), v.String("a"), 1},
        {"equal", v.String("same"), v.String("same"), 0},
        {"prefix", v.String("ab"), v.String("abc"), -1},
        {"unsigned bytes", v.String("\xC3\xA9"), v.String("z"), 1},
        {"empty before text", v.String(""), v.String("x"), -1},
        {"no record equals empty", TestValues::StringWithoutRecord(), v.String(""), 0},
        {"no text equals no record", v.String(nullptr), TestValues::StringWithoutRecord(), 0},
        {"no text against text", v.String(nullptr), v.String("x"), 1},
        {"text against no text", v.String("x"), TestValues::StringWithoutRecord(), 1},
        {"container marks ignored", MakeValue(KIND_STRING | (1u << 31), 0), v.String(""), 0},
    });
}

TEST(Compare, StringWithIntegersAndBools) {
    TestValues v;
    ExpectCompare({
        {"int32 equal", v.String("12"), Int32(12), 0},
        {"int32 greater", v.String("13"), Int32(12), 1},
        {"int32 mirror", Int32(12), v.String("13"), -1},
        {"int32 takes the low 32 bits", v.String("4294967297"), Int32(1), 0},
        {"int64 equal", v.String("-5"), Int64(-5), 0},
        {"int64 largest", v.String("9223372036854775807"), Int64(INT64_MAX), 0},
        {"int64 mirror", Int64(INT64_MIN), v.String("0"), -1},
        {"bool from word", v.String("true"), Bool(1), 0},
        {"bool from number", v.String("0.4"), Bool(1), -1},
        {"bool mirror", Bool(1), v.String("false"), 1},
        {"bool truncated", Bool(0.7), v.String("0"), 0},
        {"not an integer", v.String("abc"), Int32(1), 1},
        {"not an integer, mirror", Int64(1), v.String("abc"), 1},
        {"not a bool", v.String("yes"), Bool(1), 1},
    });
    ExpectCompareError({
        {"int32, strict", v.String("abc"), Int32(1), kStrict,
         "unable to convert string \"abc\" to int64"},
        {"int64 mirror, strict", Int64(1), v.String("x1"), kStrict,
         "unable to convert string \"x1\" to int64"},
        {"bool, strict", Bool(1), v.String("yes"), kStrict,
         "unable to convert string \"yes\" to bool"},
        {"missing text, strict", TestValues::StringWithoutRecord(), Int32(0), kStrict,
         "unable to convert string \"\" to int64"},
        {"format characters are data", v.String("%s%n"), Int32(0), kStrict,
         "unable to convert string \"%s%n\" to int64"},
    });
}

TEST(Compare, IntegersOrderWithoutOverflow) {
    ExpectCompare({
        {"int32 extremes", Int32(INT32_MIN), Int32(1), -1},
        {"int32 extremes mirror", Int32(INT32_MAX), Int32(-1), 1},
        {"int32 equal", Int32(-4), Int32(-4), 0},
        {"int64 extremes", Int64(INT64_MIN), Int64(1), -1},
        {"int64 extremes mirror", Int64(INT64_MAX), Int64(-2), 1},
        {"int32 with int64", Int32(5), Int64(5), 0},
        {"int32 sign-extended", Int32(-1), Int64(0), -1},
        {"int64 with int32", Int64(4294967296), Int32(0), 1},
        {"int32 with bool", Int32(1), Bool(1), 0},
        {"bool truncated against int32", Bool(0.7), Int32(0), 0},
        {"int64 with bool", Int64(2), Bool(1), 1},
        {"bool with int64", Bool(1), Int64(2), -1},
    });
}

TEST(Compare, Arrays) {
    TestValues v;
    RefDynamicArrayOfRValue* first = v.Array({Number(1)});
    RefDynamicArrayOfRValue* second = v.Array({Number(1)});
    const char object[] = "o";
    ExpectCompare({
        {"same array", ArrayValue(first), ArrayValue(first), 0},
        {"equal contents, other array", ArrayValue(first), ArrayValue(second), 1},
        {"both without array", ArrayValue(nullptr), ArrayValue(nullptr), 1},
        {"array with number", ArrayValue(first), Number(1), 1},
        {"number with array", Int64(1), ArrayValue(first), 1},
        {"array with object", ArrayValue(first), Object(object), 1},
        {"array with undefined", ArrayValue(first), Undefined(), 1},
        {"no array with undefined", ArrayValue(nullptr), Undefined(), 0},
        {"undefined with array", Undefined(), ArrayValue(first), 1},
        {"undefined with no array", Undefined(), ArrayValue(nullptr), 0},
        {"array with string, strict", ArrayValue(first), v.String("1"), 1, kStrict},
        {"string with array", v.String("1"), ArrayValue(first), 1},
    });
    ExpectCompareError({
        {"array with number", ArrayValue(first), Number(1), kStrict, "Illegal array use"},
        {"bool with array", Bool(1), ArrayValue(first), kStrict, "Illegal array use"},
        {"int32 with array", Int32(1), ArrayValue(first), kStrict, "Illegal array use"},
        {"array with object", ArrayValue(first), Object(object), kStrict, "Illegal array use"},
    });
}

TEST(Compare, UndefinedIsIncomparableWithNumbersAndObjects) {
    TestValues v;
    const char object[] = "o";
    ExpectCompare({
        {"undefined with undefined", Undefined(), Undefined(), 0},
        {"undefined with 0", Undefined(), Number(0), COMPARE_INCOMPARABLE},
        {"0 with undefined", Number(0), Undefined(), COMPARE_INCOMPARABLE},
        {"int32", Int32(0), Undefined(), COMPARE_INCOMPARABLE},
        {"int64", Undefined(), Int64(0), COMPARE_INCOMPARABLE},
        {"bool", Bool(0), Undefined(), COMPARE_INCOMPARABLE},
        {"object", Undefined(), Object(object), COMPARE_INCOMPARABLE},
        {"undefined with empty string", Undefined(), v.String(""), 1},
        {"empty string with undefined", v.String(""), Undefined(), 1},
    });
}

TEST(Compare, PointersAndObjectsByIdentity) {
    const char objects[2] = {'a', 'b'};
    ExpectCompare({
        {"same pointer", Pointer(&objects[0]), Pointer(&objects[0]), 0},
        {"lower address first", Pointer(&objects[0]), Pointer(&objects[1]), 1},
        {"higher address first", Pointer(&objects[1]), Pointer(&objects[0]), -1},
        {"same object", Object(&objects[1]), Object(&objects[1]), 0},
        {"lower object first", Object(&objects[0]), Object(&objects[1]), 1},
        {"higher object first", Object(&objects[1]), Object(&objects[0]), -1},
        {"pointer with object", Pointer(&objects[0]), Object(&objects[0]), 1},
    });
}

TEST(Compare, UnsetValuesCannotBeCompared) {
    TestValues v;
    RefDynamicArrayOfRValue* array = v.Array({});
    const char object[] = "o";
    for (bool strict : {kLoose, kStrict}) {
        ExpectCompareError({
            {"unset with number", Unset(), Number(0), strict, "Cannot compare unset variables"},
            {"number with unset", Number(0), Unset(), strict, "Cannot compare unset variables"},
            {"int64 with unset", Int64(0), Unset(), strict, "Cannot compare unset variables"},
            {"bool with unset", Bool(0), Unset(), strict, "Cannot compare unset variables"},
            {"unset with unset", Unset(), Unset(), strict, "Cannot compare unset variables"},
            {"unset with array", Unset(), ArrayValue(array), strict,
             "Cannot compare unset variables"},
            {"object with unset", Object(object), Unset(), strict,
             "Cannot compare unset variables"},
        });
    }
    ExpectCompare({
        {"unset with string", Unset(), v.String("x"), 1},
        {"string with unset", v.String("x"), Unset(), 1},
        {"unset with undefined", Unset(), Undefined(), 1},
        {"undefined with unset", Undefined(), Unset(), 1},
    });
}

TEST(Compare, OtherPairsOrderNumbersFirst) {
    TestValues v;
    const char object[] = "o";
    ExpectCompare({
        {"number with pointer", Number(1), Pointer(object), -1},
        {"pointer with number", Pointer(object), Number(1), 1},
        {"number with null", Number(1), MakeValue(KIND_NULL), -1},
        {"int32 with pointer", Int32(1), Pointer(object), 1},
        {"string with pointer", v.String("x"), Pointer(object), 1},
        {"string with object", v.String("x"), Object(object), 1},
        {"object with number", Object(object), Number(1), 1},
        {"number with object", Number(1), Object(object), -1},
        {"vec3 with vec3", MakeValue(KIND_VEC3), MakeValue(KIND_VEC3), 1},
    });
}

class DsCompare : public ::testing::Test {
protected:
    void TearDown() override {
        g_DsPrecision = 1e-08;
        g_DsSortDirection = 1;
    }
};

TEST_F(DsCompare, PrecisionDecidesEquality) {
    const RValue sum = Number(0.1 + 0.2);
    const RValue third = Number(0.3);
    const RValue one = Number(1);
    const RValue nearOne = Number(1.00001);
    EXPECT_EQ(g_DsPrecision, 1e-08);
    EXPECT_EQ(DS_ListCompare(&sum, &third), 0);
    EXPECT_EQ(DS_ListCompare(&one, &nearOne), -1);

    DS_SetPrecision(0.001);
    EXPECT_EQ(DS_ListCompare(&one, &nearOne), 0);
    DS_SetPrecision(-0.5);
    EXPECT_EQ(g_DsPrecision, 0.5);
}

TEST_F(DsCompare, DirectionFlipsTheOrderAndArraysRaiseNothing) {
    TestValues v;
    RefDynamicArrayOfRValue* array = v.Array({});
    const RValue low = Number(1);
    const RValue high = Number(2);
    const RValue arrayValue = ArrayValue(array);
    EXPECT_EQ(DS_ListCompare(&low, &high), -1);
    g_DsSortDirection = -1;
    EXPECT_EQ(DS_ListCompare(&low, &high), 1);
    EXPECT_EQ(DS_ListCompare(nullptr, &high), 0);
    EXPECT_EQ(DS_ListCompare(&low, nullptr), 0);
    EXPECT_EQ(ErrorOf([&] { DS_ListCompare(&arrayValue, &low); }), "");
}

}  // namespace
