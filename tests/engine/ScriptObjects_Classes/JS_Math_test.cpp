#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "Files/ScriptObjects/JS_Math.h"
#include "Files/Support/Support_Random.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

// Results compared bit for bit, so the sign of zero counts.
::testing::AssertionResult SameDouble(double actual, double expected) {
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    if (std::bit_cast<uint64_t>(actual) == std::bit_cast<uint64_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

TEST(MathRules, PowSpecialValuesAndInt32IntegerTest) {
    struct Case {
        double x, y, expected;
    } cases[] = {
        {NAN, 0, 1},          {NAN, -0.0, 1},       {2, NAN, NAN},
        {1, INFINITY, NAN},   {-1, -INFINITY, NAN}, {0.5, INFINITY, 0},
        {0.5, -INFINITY, INFINITY}, {3, -INFINITY, 0},
        {-INFINITY, 3, -INFINITY},  {-INFINITY, 2, INFINITY}, {-INFINITY, -3, -0.0},
        {INFINITY, -1, 0},    {-8, 1.0 / 3, NAN},   {-2, 3, -8},
        {-0.0, -3, -INFINITY}, {-0.0, 3, -0.0},     {0.0, -2, INFINITY},
        {-2, 4e9, NAN},       // beyond int32: not an integer
        {-2, -2147483648.0, std::pow(-2.0, -2147483648.0)},  // -2^31 is one
        {2, 10, 1024},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SameDouble(JS_Math_Pow(c.x, c.y), c.expected)) << c.x << " ^ " << c.y;
    }
}

TEST(MathRules, RoundStaysInTheInt32Range) {
    struct Case {
        double x, expected;
    } cases[] = {{2.5, 3},        {-2.5, -3},      {-0.4, 0},       {NAN, 0},
                 {INFINITY, 0},   {-INFINITY, 0},  {3e9, 0},        {-3e9, 0},
                 {2147483647.4, 2147483647}, {-2147483648.4, -2147483648.0}, {2147483647.5, 0}};
    for (const Case& c : cases) EXPECT_TRUE(SameDouble(JS_Math_Round(c.x), c.expected)) << c.x;
}

class MathTest : public ClassesTest {
  protected:
    double Math(const char* name, std::initializer_list<RValue> args = {}) {
        return Call(GlobalObject("Math"), name, args).real;
    }
};

TEST_F(MathTest, FunctionsThroughTheObject) {
    EXPECT_TRUE(std::isnan(Math("abs")));
    EXPECT_EQ(Math("abs", {NumberValue(-3)}), 3);
    EXPECT_EQ(Math("floor", {NumberValue(-0.5)}), -1);
    EXPECT_TRUE(SameDouble(Math("ceil", {NumberValue(-0.5)}), -0.0));
    EXPECT_EQ(Math("sqrt", {String("16")}), 4);
    EXPECT_EQ(Math("max"), -INFINITY);
    EXPECT_EQ(Math("min"), INFINITY);
    EXPECT_TRUE(std::isnan(Math("max", {NumberValue(1), NumberValue(NAN), NumberValue(3)})));
    EXPECT_EQ(Math("min", {NumberValue(2), NumberValue(1)}), 1);
    EXPECT_TRUE(SameDouble(Math("max", {NumberValue(-0.0), NumberValue(0)}), -0.0));
    EXPECT_TRUE(std::isnan(Math("pow", {NumberValue(2)})));
    EXPECT_EQ(Math("pow", {NumberValue(-2), NumberValue(3)}), -8);
    EXPECT_EQ(Math("round", {NumberValue(-2.5)}), -3);
    EXPECT_DOUBLE_EQ(Math("atan2", {NumberValue(1), NumberValue(1)}), M_PI / 4);
    EXPECT_TRUE(std::isnan(Math("atan2", {NumberValue(1)})));
    // random draws the engine generator's next value scaled to [0, 32767).
    Random_SetSeed(5);
    const double expected = Random_Real(32767);
    Random_SetSeed(5);
    EXPECT_EQ(Math("random"), expected);
    EXPECT_EQ(Get(GlobalObject("Math"), "PI").real, M_PI);
}

}  // namespace
