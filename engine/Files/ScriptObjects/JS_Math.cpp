// The Math object.
#include "Files/ScriptObjects/JS_Math.h"

#include <bit>
#include <cmath>

#include "Files/Code/Code_Convert.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Support/Support_Random.h"
#include "Platform/QKObjectBase.h"

namespace {

// Argument index as a number into value; false (after raising TypeError "NoMessage", or with a
// pending exception) when it does not convert.
bool Math_Number(const RValue* argument, double* value) {
    ScopedRValue number;
    const int32_t status = F_JS_ToNumber(&number.value, argument, false);
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError("NoMessage");
    if (status != JS_STATUS_OK) return false;
    *value = RValue_ToReal(&number.value);
    return true;
}

// Whether y is an integer by its int32 truncation, and whether that integer is odd.
bool Math_IsInt32Integer(double y, bool* odd) {
    if (!(y >= -2147483648.0 && y <= 2147483647.0)) return false;
    const auto truncated = static_cast<int32_t>(y);
    *odd = (truncated & 1) != 0;
    return static_cast<double>(truncated) == y;
}

template <double (*Operation)(double)>
void Math_Unary(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, JS_NaN());
    if (argc < 1) return;
    double x = 0;
    if (!Math_Number(&args[0], &x)) return;
    RValue_SetReal(result, Operation(x));
}

double Math_Abs(double x) { return std::fabs(x); }
double Math_Acos(double x) { return std::acos(x); }
double Math_Asin(double x) { return std::asin(x); }
double Math_Atan(double x) { return std::atan(x); }
double Math_Ceil(double x) { return std::ceil(x); }
double Math_Cos(double x) { return std::cos(x); }
double Math_Exp(double x) { return std::exp(x); }
double Math_Floor(double x) { return std::floor(x); }
double Math_Log(double x) { return std::log(x); }
double Math_Sin(double x) { return std::sin(x); }
double Math_Sqrt(double x) { return std::sqrt(x); }
double Math_Tan(double x) { return std::tan(x); }

void Math_atan2(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, JS_NaN());
    if (argc < 2) return;
    double y = 0;
    double x = 0;
    if (!Math_Number(&args[0], &y) || !Math_Number(&args[1], &x)) return;
    RValue_SetReal(result, std::atan2(y, x));
}

void Math_pow(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, JS_NaN());
    if (argc < 2) return;
    double x = 0;
    double y = 0;
    // The exponent converts first.
    if (!Math_Number(&args[1], &y) || !Math_Number(&args[0], &x)) return;
    RValue_SetReal(result, JS_Math_Pow(x, y));
}

void Math_round(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    Math_Unary<JS_Math_Round>(result, self, other, argc, args);
}

// max (wantGreater) and min: NaN sticks, ties keep the earlier value.
void Math_Extreme(RValue* result, int32_t argc, RValue* args, bool wantGreater) {
    double best = wantGreater ? -INFINITY : INFINITY;
    RValue_SetReal(result, best);
    for (int32_t i = 0; i < argc; ++i) {
        double c = 0;
        if (!Math_Number(&args[i], &c)) return;
        if (std::isnan(c) || (wantGreater ? c > best : c < best)) best = c;
    }
    RValue_SetReal(result, best);
}

void Math_max(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Math_Extreme(result, argc, args, true);
}
void Math_min(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Math_Extreme(result, argc, args, false);
}

void Math_random(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, Random_Real(32767));
}

}  // namespace

double JS_Math_Round(double x) {
    if (!std::isfinite(x)) return 0;
    const double rounded = std::round(x);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return 0;
    return static_cast<double>(static_cast<int32_t>(rounded));
}

double JS_Math_Pow(double x, double y) {
    if (std::isnan(y)) return JS_NaN();
    if (y == 0) return 1;
    if (std::isnan(x)) return JS_NaN();
    bool odd = false;
    const bool integer = Math_IsInt32Integer(y, &odd);
    const bool yNegative = std::signbit(y);
    if (std::isinf(y)) {
        const double magnitude = std::fabs(x);
        if (magnitude == 1) return JS_NaN();
        if (magnitude > 1) return yNegative ? 0.0 : INFINITY;
        return yNegative ? INFINITY : 0.0;
    }
    if (std::isinf(x)) {
        if (!std::signbit(x)) return yNegative ? 0.0 : INFINITY;
        if (!yNegative) return integer && odd ? -INFINITY : INFINITY;
        return integer && odd ? -0.0 : 0.0;
    }
    if (x != 0) return x > 0 || integer ? std::pow(x, y) : JS_NaN();
    if (!std::signbit(x)) return yNegative ? INFINITY : 0.0;
    if (yNegative) return integer && odd ? -INFINITY : INFINITY;
    return integer && odd ? -0.0 : 0.0;
}

void JS_SetupMath() {
    QKObjectBase* math = JS_NewPlainObject();
    math->m_className = "Math";
    static const struct {
        const char* name;
        uint64_t bits;
    } kConstants[] = {
        {"E", 0x4005BF0A8B145769}, {"LN10", 0x40026BB1BBB55516},   {"LN2", 0x3FE62E42FEFA39EF},
        {"LOG2E", 0x3FF71547652B82FE}, {"LOG10E", 0x3FDBCB7B1526E50E}, {"PI", 0x400921FB54442D18},
        {"SQRT1_2", 0x3FE6A09E667F3BCD}, {"SQRT2", 0x3FF6A09E667F3BCD},
    };
    for (const auto& constant : kConstants) {
        math->AddReal(constant.name, std::bit_cast<double>(constant.bits), 0);
    }
    static const struct {
        const char* name;
        QKBuiltinRoutine routine;
    } kFunctions[] = {
        {"abs", Math_Unary<Math_Abs>},     {"acos", Math_Unary<Math_Acos>},
        {"asin", Math_Unary<Math_Asin>},   {"atan", Math_Unary<Math_Atan>},
        {"atan2", Math_atan2},             {"ceil", Math_Unary<Math_Ceil>},
        {"cos", Math_Unary<Math_Cos>},     {"exp", Math_Unary<Math_Exp>},
        {"floor", Math_Unary<Math_Floor>}, {"log", Math_Unary<Math_Log>},
        {"max", Math_max},                 {"min", Math_min},
        {"pow", Math_pow},                 {"random", Math_random},
        {"round", Math_round},             {"sin", Math_Unary<Math_Sin>},
        {"sqrt", Math_Unary<Math_Sqrt>},   {"tan", Math_Unary<Math_Tan>},
    };
    for (const auto& function : kFunctions) {
        JS_AddNativeMethod(math, function.name, function.routine, 0, 0);
    }
    JS_GlobalObject()->AddObject("Math", math, 0);
}
