#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Test_Numbers.h"

namespace {

struct NumericCase {
    const char* name;
    std::vector<Arg> args;
    double expected;
};

class MathBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        g_MathEpsilon = 0.00001;  // the engine's starting value; tests here change it
    }

    void ExpectCases(const std::vector<NumericCase>& cases) {
        for (const NumericCase& c : cases) {
            SCOPED_TRACE(c.name);
            const RValue& result = CallWith(c.name, c.args);
            ASSERT_EQ(RValue_KindOf(&result), KIND_NUMBER);
            if (std::isnan(c.expected)) {
                EXPECT_TRUE(std::isnan(result.real)) << result.real;
            } else {
                EXPECT_EQ(result.real, c.expected);
            }
        }
    }
};

}  // namespace

TEST_F(MathBuiltins, TrigonometricResultsBelowTheEpsilonSnapToZero) {
    ExpectCases({
        {"dsin", {180}, 0.0},
        {"dcos", {90}, 0.0},
        {"dtan", {180}, 0.0},
        {"sin", {M_PI}, 0.0},
        {"sin", {0.000001}, 0.0},
        {"arctan2", {0.000001, 1}, 0.0},
        {"dsin", {30}, std::sin(30 * M_PI / 180)},
        {"darctan2", {1, 1}, 45.0},
    });
    // An epsilon of 0 stands for 1e-11: sin(1e-6) now survives, dsin(180) (1.2e-16) does not.
    Call("math_set_epsilon", {0});
    EXPECT_EQ(Real("math_get_epsilon", {}), 1e-11);
    ExpectCases({{"sin", {0.000001}, std::sin(0.000001)}, {"dsin", {180}, 0.0}});
    EXPECT_EQ(g_MathEpsilon, 1e-11);
}

TEST_F(MathBuiltins, EpsilonIgnoresValuesOutsideZeroToOne) {
    EXPECT_EQ(Real("math_get_epsilon", {}), 0.00001);
    for (double e : {1.0, -0.5, 7.0, kNaN}) {
        EXPECT_EQ(RValue_KindOf(&Call("math_set_epsilon", {e})), KIND_UNDEFINED);
        EXPECT_EQ(Real("math_get_epsilon", {}), 0.00001) << e;
    }
    Call("math_set_epsilon", {0.25});
    EXPECT_EQ(g_MathEpsilon, 0.25);
}

TEST_F(MathBuiltins, CosineRoundsToSinglePrecisionUnlikeTheDirectEntry) {
    const double builtin = Real("cos", {1});
    EXPECT_EQ(builtin, static_cast<double>(static_cast<float>(std::cos(1.0))));
    EXPECT_EQ(Math_CosDirect(1.0), std::cos(1.0));
    EXPECT_NE(builtin, Math_CosDirect(1.0));
    EXPECT_EQ(Math_CosDirect(M_PI / 2), 0.0);  // snapped with the epsilon
}

TEST_F(MathBuiltins, InverseFunctionsClampWithinTheEpsilonBandAndFailBeyondIt) {
    ExpectCases({
        {"arcsin", {1.000005}, M_PI / 2},
        {"arccos", {-1.000001}, M_PI},
        {"darcsin", {1}, 90.0},
        {"darccos", {1.000001}, 0.0},
    });
    EXPECT_EQ(Error("arcsin", {1.1}), "Error in function arcsin().");
    EXPECT_EQ(Error("darcsin", {-2}), "Error in function arcsin().");
    EXPECT_EQ(Error("arccos", {kNaN}), "Error in function arccos().");
    EXPECT_EQ(Error("darccos", {1.5}), "Error in function arccos().");
}

TEST_F(MathBuiltins, SinglePrecisionGeometry) {
    ExpectCases({
        {"lengthdir_x", {10, 90}, 0.0},  // -4.4e-7 snaps to its integer part
        {"lengthdir_x", {3, 60}, 1.4999998807907104},
        {"lengthdir_y", {10, 90}, -10.0},
        {"lengthdir_y", {2, 30}, -1.0},
        {"lengthdir_x", {2.99995, 0}, static_cast<double>(2.99995f)},  // fraction near 1 stays
        {"point_direction", {0, 0, 0, 5}, 270.0},
        {"point_direction", {0, 0, 0, -5}, 90.0},
        {"point_direction", {0, 0, 0, 0}, 0.0},
        {"point_direction", {0, 0, -1, 0}, 180.0},
        {"point_direction", {0, 0, 1, -1}, 45.0},
        {"point_distance", {1, 1, 4, 5}, 5.0},
        {"point_distance", {0, 0, 1, 1}, static_cast<double>(static_cast<float>(std::sqrt(2.0)))},
        {"point_distance_3d", {0, 0, 0, 1, 2, 2}, 3.0},
        {"angle_difference", {0, 0}, 0.0},
        {"angle_difference", {190, 0}, -170.0},
        {"angle_difference", {10, 350}, 20.0},
        {"angle_difference", {350, 10}, -20.0},
        {"dot_product", {1, 2, 3, 4}, 11.0},
        {"dot_product_3d", {1, 2, 3, 4, 5, 6}, 32.0},
        {"dot_product_normalised", {3, 0, 0, 2}, 0.0},
        {"dot_product_normalized", {2, 0, -5, 0}, -1.0},
        {"dot_product_3d_normalised", {0, 0, 2, 0, 0, 7}, 1.0},
        {"dot_product_normalised", {0, 0, 1, 0}, kNaN},  // a zero vector is not guarded
    });
    float ldx = Math_LengthdirXDirect(3.0f, 60.0f);
    EXPECT_EQ(static_cast<double>(ldx), 1.4999998807907104);
    EXPECT_EQ(Math_LengthdirYDirect(10.0f, 90.0f), -10.0f);
    EXPECT_EQ(Math_PointDirectionDirect(0, 0, 0, 5), 270.0f);
}

TEST_F(MathBuiltins, RoundGoesHalfToEvenAndZeroWithoutAnInt64) {
    ExpectCases({
        {"round", {0.5}, 0.0},
        {"round", {1.5}, 2.0},
        {"round", {2.5}, 2.0},
        {"round", {3.5}, 4.0},
        {"round", {-1.5}, -2.0},
        {"round", {-2.5}, -2.0},
        {"round", {2.4999}, 2.0},
        {"round", {kNaN}, 0.0},
        {"round", {kInf}, 0.0},
        {"round", {-1e300}, 0.0},
        {"round", {9.3e18}, 0.0},
    });
}

TEST_F(MathBuiltins, NumericBuiltins) {
    ExpectCases({
        {"abs", {-2.5}, 2.5},
        {"floor", {-1.5}, -2.0},
        {"ceil", {1.2}, 2.0},
        {"sign", {-3}, -1.0},
        {"sign", {0}, 0.0},
        {"sign", {kNaN}, -1.0},
        {"sign", {0.1}, 1.0},
        {"frac", {-1.25}, -0.25},
        {"frac", {3}, 0.0},
        {"sqrt", {9}, 3.0},
        {"sqr", {-3}, 9.0},
        {"exp", {0}, 1.0},
        {"ln", {1}, 0.0},
        {"log2", {8}, std::log(8.0) / std::log(2.0)},
        {"log10", {1000}, 3.0},
        {"logn", {2, 8}, std::log(8.0) / std::log(2.0)},  // the base comes first
        {"logn", {1, 5}, kInf},                           // base 1 is not guarded
        {"power", {2, 10}, 1024.0},
        {"degtorad", {180}, M_PI},
        {"radtodeg", {M_PI}, 180.0},
        {"clamp", {5, 0, 3}, 3.0},
        {"clamp", {-5, 0, 3}, 0.0},
        {"clamp", {2, 0, 3}, 2.0},
        {"lerp", {10, 20, 0.25}, 12.5},
        {"mean", {}, 0.0},
        {"mean", {1, 2, 3, 4}, 2.5},
        {"median", {}, 0.0},
        {"median", {1, 2, 3, 4}, 3.0},  // the upper of the two middle values
        {"median", {5, 1, 3}, 3.0},
        {"median", {kNaN, 2, 1}, 2.0},
    });
    EXPECT_EQ(Error("sqrt", {-1}), "Cannot apply sqrt to negative number.");
    EXPECT_EQ(Math_SignDirect(-0.5), -1.0);
    EXPECT_EQ(Math_AbsDirect(-4.0), 4.0);
    EXPECT_EQ(Math_DegToRadDirect(90), M_PI / 2);
}

TEST_F(MathBuiltins, MinAndMaxReturnACopyOfTheWinningArgument) {
    EXPECT_EQ(Real("min", {}), 0.0);
    EXPECT_EQ(Real("max", {3, 9, -1}), 9.0);
    EXPECT_EQ(Real("min", {3, 9, -1}), -1.0);

    // Ties keep the first argument, whatever its kind.
    const RValue& tie = Call("max", {Int32(2), Number(2.0)});
    EXPECT_EQ(RValue_KindOf(&tie), KIND_INT32);

    // max(1, '5') answers the string itself, with a reference of its own.
    RValue five = m_values.String("5");
    const RValue& text = Call("max", {Number(1), five});
    ASSERT_EQ(RValue_KindOf(&text), KIND_STRING);
    EXPECT_EQ(text.str, five.str);
    EXPECT_EQ(five.str->refCount, 2);

    // A NaN neither replaces nor is replaced.
    EXPECT_TRUE(std::isnan(Real("max", {kNaN, 5})));
    EXPECT_EQ(Real("max", {5, kNaN}), 5.0);

    RValue a = Number(4), b = Number(-7);
    RValue* values[] = {&a, &b};
    RValue result = Undefined();
    EXPECT_EQ(Math_MinDirect(&result, 2, values)->real, -7.0);
    EXPECT_EQ(Math_MaxDirect(&result, 2, values)->real, 4.0);
    EXPECT_EQ(Math_MaxDirect(&result, 0, values)->real, 0.0);
    EXPECT_EQ(RValue_KindOf(&result), KIND_NUMBER);
}

TEST_F(MathBuiltins, NanAndInfinityTestsNeverRaise) {
    ExpectCases({
        {"is_nan", {kNaN}, 1.0},
        {"is_nan", {1}, 0.0},
        {"is_nan", {"abc"}, 0.0},  // unreadable: counts as 0
        {"is_nan", {Undefined()}, 0.0},
        {"is_nan", {}, 0.0},
        {"is_infinity", {-kInf}, 1.0},
        {"is_infinity", {kNaN}, 0.0},
    });
}

TEST_F(MathBuiltins, MissingArgumentsReadAsUndefined) {
    // angle_difference is registered with one argument but reads two.
    EXPECT_EQ(Error("angle_difference", {10}),
              "angle_difference argument 2 incorrect type (undefined) expecting a Number (QKGF)");
    EXPECT_EQ(Error("clamp", {1, 2}),
              "clamp argument 3 incorrect type (undefined) expecting a Number (QKGR)");
}
