// Numeric, trigonometric and geometric builtins and the math epsilon.
//
// Which argument reader a builtin uses is part of its behaviour: the builtins that read single
// precision (QKGetFloat) round their inputs, intermediate values and results to 24-bit
// mantissas, and game code relies on the exact numbers they give.
#include "Files/Function/Function_Math.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_MathBuiltins.h"

double g_MathEpsilon = 0.00001;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kPiSingle = 3.1415927f;

// Trigonometric results closer to zero than the epsilon are zero, so that dsin(180) is 0.
double Snap(double r) { return std::fabs(r) < g_MathEpsilon ? 0.0 : r; }

// The single argument of a one-argument builtin read as a real.
double OnlyReal(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    return QKGetReal(a.Values(), 0);
}

// Argument of the inverse functions: within the epsilon band around [-1, 1] it is clamped,
// beyond it the builtin fails with the message naming the function.
bool InverseArgument(double* x, const char* message) {
    if (*x < -1.0 - g_MathEpsilon || *x > 1.0 + g_MathEpsilon || std::isnan(*x)) {
        Code_Error("%s", message);
        return false;
    }
    *x = std::clamp(*x, -1.0, 1.0);
    return true;
}

constexpr const char* kArcsinError = "Error in function arcsin().";
constexpr const char* kArccosError = "Error in function arccos().";

// Rounded to the nearest integer, halves to even (the processor's rounding mode); anything
// without an int64 value gives 0.
double RoundHalfEven(double x) {
    const double r = std::nearbyint(x);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return 0.0;
    return static_cast<double>(static_cast<int64_t>(r));
}

// The integer part of v when its fraction is below 0.0001 in magnitude, else v.
float SnapToInteger(float v) {
    const float integer = std::trunc(v);
    // Adding +0 turns a negative zero into zero.
    return std::fabs(v - integer) < 0.0001f ? integer + 0.0f : v;
}

float DegreesToRadiansSingle(float degrees) { return degrees * kPiSingle / 180.0f; }

float LengthdirX(float length, float direction) {
    const float c = static_cast<float>(std::cos(static_cast<double>(DegreesToRadiansSingle(direction))));
    return SnapToInteger(c * length);
}

float LengthdirY(float length, float direction) {
    const float s = static_cast<float>(std::sin(static_cast<double>(DegreesToRadiansSingle(direction))));
    return SnapToInteger(-(s * length));
}

float PointDirection(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    const float angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    const float d = angle * 180.0f / kPiSingle;
    return d > 0.0f ? 360.0f - d : -d;
}

// The square root in double of a single-precision sum of squares, rounded to single.
float SingleRoot(float sumOfSquares) {
    return static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)));
}

// min and max: a copy of the first argument whose value is strictly beyond every earlier one,
// so ties keep the earlier argument and a NaN never replaces or gets replaced.
void MinOrMax(RValue* result, int32_t argc, RValue* args, bool wantMax) {
    if (argc <= 0) {
        Builtin_ReturnReal(result, 0.0);
        return;
    }
    int32_t bestIndex = 0;
    double best = QKGetReal(args, 0);
    for (int32_t i = 1; i < argc; ++i) {
        const double x = QKGetReal(args, i);
        if (wantMax ? x > best : x < best) {
            best = x;
            bestIndex = i;
        }
    }
    RValue_CopyAssign(result, &args[bestIndex]);
}

}  // namespace

// ---- Numeric builtins ----

QK_BUILTIN(F_abs) { Builtin_ReturnReal(result, std::fabs(OnlyReal(argc, args))); }
QK_BUILTIN(F_round) { Builtin_ReturnReal(result, RoundHalfEven(OnlyReal(argc, args))); }
QK_BUILTIN(F_floor) { Builtin_ReturnReal(result, std::floor(OnlyReal(argc, args))); }
QK_BUILTIN(F_ceil) { Builtin_ReturnReal(result, std::ceil(OnlyReal(argc, args))); }
QK_BUILTIN(F_sign) { Builtin_ReturnReal(result, Math_SignDirect(OnlyReal(argc, args))); }

QK_BUILTIN(F_frac) {
    const double x = OnlyReal(argc, args);
    Builtin_ReturnReal(result, x - std::trunc(x));
}

QK_BUILTIN(F_sqrt) {
    const double x = OnlyReal(argc, args);
    if (x < 0.0) {
        Code_Error("Cannot apply sqrt to negative number.");
        return;
    }
    Builtin_ReturnReal(result, std::sqrt(x));
}

QK_BUILTIN(F_sqr) {
    const double x = OnlyReal(argc, args);
    Builtin_ReturnReal(result, x * x);
}

QK_BUILTIN(F_exp) { Builtin_ReturnReal(result, std::exp(OnlyReal(argc, args))); }
QK_BUILTIN(F_ln) { Builtin_ReturnReal(result, std::log(OnlyReal(argc, args))); }
QK_BUILTIN(F_log2) { Builtin_ReturnReal(result, std::log(OnlyReal(argc, args)) / std::log(2.0)); }
QK_BUILTIN(F_log10) { Builtin_ReturnReal(result, std::log10(OnlyReal(argc, args))); }

QK_BUILTIN(F_power) {
    CBuiltinArgs<2> a(argc, args);
    const double x = QKGetReal(a.Values(), 0);
    const double n = QKGetReal(a.Values(), 1);
    Builtin_ReturnReal(result, std::pow(x, n));
}

QK_BUILTIN(F_logn) {
    // The first argument is the base. A base of 1 divides by zero on purpose: the result is
    // the IEEE infinity or NaN.
    CBuiltinArgs<2> a(argc, args);
    const double base = QKGetReal(a.Values(), 0);
    const double x = QKGetReal(a.Values(), 1);
    Builtin_ReturnReal(result, std::log(x) / std::log(base));
}

QK_BUILTIN(F_min) { MinOrMax(result, argc, args, false); }
QK_BUILTIN(F_max) { MinOrMax(result, argc, args, true); }

QK_BUILTIN(F_mean) {
    if (argc <= 0) {
        Builtin_ReturnReal(result, 0.0);
        return;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < argc; ++i) sum += QKGetReal(args, i);
    Builtin_ReturnReal(result, sum / argc);
}

QK_BUILTIN(F_median) {
    if (argc <= 0) {
        Builtin_ReturnReal(result, 0.0);
        return;
    }
    std::vector<double> values(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) values[i] = QKGetReal(args, i);
    // NaNs go last, so the sort sees a strict order.
    auto numbersEnd = std::partition(values.begin(), values.end(),
                                     [](double x) { return !std::isnan(x); });
    std::sort(values.begin(), numbersEnd);
    Builtin_ReturnReal(result, values[static_cast<size_t>(argc / 2)]);
}

QK_BUILTIN(F_clamp) {
    CBuiltinArgs<3> a(argc, args);
    const double value = QKGetReal(a.Values(), 0);
    const double low = QKGetReal(a.Values(), 1);
    const double high = QKGetReal(a.Values(), 2);
    const double atLeastLow = low > value ? low : value;
    Builtin_ReturnReal(result, high < atLeastLow ? high : atLeastLow);
}

QK_BUILTIN(F_lerp) {
    CBuiltinArgs<3> a(argc, args);
    const double from = QKGetReal(a.Values(), 0);
    const double to = QKGetReal(a.Values(), 1);
    const double t = QKGetReal(a.Values(), 2);
    Builtin_ReturnReal(result, from + t * (to - from));
}

namespace {

// The argument read as a real with runtime errors suppressed: a value that cannot be read
// counts as 0.
double ReadRealQuietly(int32_t argc, RValue* args) {
    ErrorSuppressScope suppress;
    const double real = OnlyReal(argc, args);
    return suppress.Pending() ? 0.0 : real;
}

}  // namespace

QK_BUILTIN(F_is_nan) {
    Builtin_ReturnReal(result, std::isnan(ReadRealQuietly(argc, args)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_is_infinity) {
    Builtin_ReturnReal(result, std::isinf(ReadRealQuietly(argc, args)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_math_set_epsilon) {
    // Only values in [0, 1) are taken; 0 stands for the smallest epsilon, 1e-11. Anything else
    // (negative, 1 or more, NaN) is ignored without an error.
    const double e = OnlyReal(argc, args);
    if (e >= 0.0 && e < 1.0) g_MathEpsilon = e == 0.0 ? 1e-11 : e;
}

QK_BUILTIN(F_math_get_epsilon) { Builtin_ReturnReal(result, g_MathEpsilon); }

// ---- Trigonometric builtins ----

QK_BUILTIN(F_sin) { Builtin_ReturnReal(result, Snap(std::sin(OnlyReal(argc, args)))); }

QK_BUILTIN(F_cos) {
    const float radians = Real_ToSingle(OnlyReal(argc, args));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    Builtin_ReturnReal(result, Snap(c));
}

QK_BUILTIN(F_tan) { Builtin_ReturnReal(result, Snap(std::tan(OnlyReal(argc, args)))); }

QK_BUILTIN(F_arcsin) {
    CBuiltinArgs<1> a(argc, args);
    double x = QKGetFloat(a.Values(), 0);
    if (!InverseArgument(&x, kArcsinError)) return;
    Builtin_ReturnReal(result, Snap(std::asin(x)));
}

QK_BUILTIN(F_arccos) {
    double x = OnlyReal(argc, args);
    if (!InverseArgument(&x, kArccosError)) return;
    Builtin_ReturnReal(result, Snap(std::acos(x)));
}

QK_BUILTIN(F_arctan) { Builtin_ReturnReal(result, Snap(std::atan(OnlyReal(argc, args)))); }

QK_BUILTIN(F_arctan2) {
    CBuiltinArgs<2> a(argc, args);
    const double y = QKGetReal(a.Values(), 0);
    const double x = QKGetReal(a.Values(), 1);
    Builtin_ReturnReal(result, Snap(std::atan2(y, x)));
}

QK_BUILTIN(F_dsin) { Builtin_ReturnReal(result, Snap(std::sin(OnlyReal(argc, args) * kPi / 180.0))); }
QK_BUILTIN(F_dcos) { Builtin_ReturnReal(result, Snap(std::cos(OnlyReal(argc, args) * kPi / 180.0))); }
QK_BUILTIN(F_dtan) { Builtin_ReturnReal(result, Snap(std::tan(OnlyReal(argc, args) * kPi / 180.0))); }

QK_BUILTIN(F_darcsin) {
    double x = OnlyReal(argc, args);
    if (!InverseArgument(&x, kArcsinError)) return;
    Builtin_ReturnReal(result, Snap(std::asin(x) * 180.0 / kPi));
}

QK_BUILTIN(F_darccos) {
    double x = OnlyReal(argc, args);
    if (!InverseArgument(&x, kArccosError)) return;
    Builtin_ReturnReal(result, Snap(std::acos(x) * 180.0 / kPi));
}

QK_BUILTIN(F_darctan) {
    Builtin_ReturnReal(result, Snap(std::atan(OnlyReal(argc, args)) * 180.0 / kPi));
}

QK_BUILTIN(F_darctan2) {
    CBuiltinArgs<2> a(argc, args);
    const double y = QKGetReal(a.Values(), 0);
    const double x = QKGetReal(a.Values(), 1);
    Builtin_ReturnReal(result, Snap(std::atan2(y, x) * 180.0 / kPi));
}

QK_BUILTIN(F_degtorad) { Builtin_ReturnReal(result, Math_DegToRadDirect(OnlyReal(argc, args))); }
QK_BUILTIN(F_radtodeg) { Builtin_ReturnReal(result, OnlyReal(argc, args) * 180.0 / kPi); }

// ---- Geometry builtins ----

QK_BUILTIN(F_point_distance) {
    CBuiltinArgs<4> a(argc, args);
    const float dx = QKGetFloat(a.Values(), 2) - QKGetFloat(a.Values(), 0);
    const float dy = QKGetFloat(a.Values(), 3) - QKGetFloat(a.Values(), 1);
    Builtin_ReturnReal(result, SingleRoot(dx * dx + dy * dy));
}

QK_BUILTIN(F_point_distance_3d) {
    CBuiltinArgs<6> a(argc, args);
    const float dx = QKGetFloat(a.Values(), 3) - QKGetFloat(a.Values(), 0);
    const float dy = QKGetFloat(a.Values(), 4) - QKGetFloat(a.Values(), 1);
    const float dz = QKGetFloat(a.Values(), 5) - QKGetFloat(a.Values(), 2);
    Builtin_ReturnReal(result, SingleRoot(dx * dx + dy * dy + dz * dz));
}

QK_BUILTIN(F_point_direction) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, PointDirection(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2),
                                              QKGetFloat(v, 3)));
}

QK_BUILTIN(F_lengthdir_x) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, LengthdirX(QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1)));
}

QK_BUILTIN(F_lengthdir_y) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, LengthdirY(QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1)));
}

QK_BUILTIN(F_dot_product) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, QKGetReal(v, 0) * QKGetReal(v, 2) + QKGetReal(v, 1) * QKGetReal(v, 3));
}

QK_BUILTIN(F_dot_product_3d) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, QKGetReal(v, 0) * QKGetReal(v, 3) + QKGetReal(v, 1) * QKGetReal(v, 4) +
                                   QKGetReal(v, 2) * QKGetReal(v, 5));
}

// The normalised dot products do not guard against a zero vector: the result is then NaN.
QK_BUILTIN(F_dot_product_normalised) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    const float x1 = QKGetFloat(v, 0), y1 = QKGetFloat(v, 1);
    const float x2 = QKGetFloat(v, 2), y2 = QKGetFloat(v, 3);
    const float dot = x1 * x2 + y1 * y2;
    Builtin_ReturnReal(result, dot / (SingleRoot(x2 * x2 + y2 * y2) * SingleRoot(x1 * x1 + y1 * y1)));
}

QK_BUILTIN(F_dot_product_3d_normalised) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    const float x1 = QKGetFloat(v, 0), y1 = QKGetFloat(v, 1), z1 = QKGetFloat(v, 2);
    const float x2 = QKGetFloat(v, 3), y2 = QKGetFloat(v, 4), z2 = QKGetFloat(v, 5);
    const float dot = x1 * x2 + y1 * y2 + z1 * z2;
    const float length2 = SingleRoot(x2 * x2 + y2 * y2 + z2 * z2);
    const float length1 = SingleRoot(x1 * x1 + y1 * y1 + z1 * z1);
    Builtin_ReturnReal(result, dot / (length2 * length1));
}

QK_BUILTIN(F_angle_difference) {
    // Registered with one argument, reads two: calls always pass both.
    CBuiltinArgs<2> a(argc, args);
    const float d = QKGetFloat(a.Values(), 0) - QKGetFloat(a.Values(), 1);
    const float d1 = static_cast<float>(std::fmod(d, 360.0f));
    const float d2 = static_cast<float>(std::fmod(d1 + 540.0f, 360.0f));
    Builtin_ReturnReal(result, d2 - 180.0f);
}

// ---- Direct entry points ----

double Math_AbsDirect(double x) { return std::fabs(x); }

double Math_SignDirect(double x) {
    if (x < 0.0 || std::isnan(x)) return -1.0;
    return x == 0.0 ? 0.0 : 1.0;
}

double Math_DegToRadDirect(double x) { return x * kPi / 180.0; }

double Math_CosDirect(double radians) { return Snap(std::cos(radians)); }

float Math_LengthdirXDirect(float length, float direction) { return LengthdirX(length, direction); }
float Math_LengthdirYDirect(float length, float direction) { return LengthdirY(length, direction); }

float Math_PointDirectionDirect(float x1, float y1, float x2, float y2) {
    return PointDirection(x1, y1, x2, y2);
}

RValue* Math_MinDirect(RValue* result, int32_t count, RValue** values) {
    std::vector<RValue> copies = Builtin_ContiguousCopies(count, values);
    MinOrMax(result, count, copies.data(), false);
    return result;
}

RValue* Math_MaxDirect(RValue* result, int32_t count, RValue** values) {
    std::vector<RValue> copies = Builtin_ContiguousCopies(count, values);
    MinOrMax(result, count, copies.data(), true);
    return result;
}
