// Number objects: the constructor, its constants and the methods of Number.prototype.
#include "Files/ScriptObjects/JS_Number.h"

#include <bit>
#include <cmath>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_NumberText.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* g_JSNumberPrototype = nullptr;

namespace {

constexpr char kNumberPrimitiveName[] = "[[PrimitiveValue]]";
constexpr int32_t kMaxFractionDigits = 20;
constexpr int32_t kNumberMinRadix = 2;
constexpr int32_t kNumberMaxRadix = 36;

#define JS_NATIVE(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)


// The number this holds: its own "[[PrimitiveValue]]", 0 when it has none. Only numeric
// payloads are read as numbers.
double NumberPrimitiveOf(CInstance* self) {
    QKObjectBase* object = Self_AsObject(self);
    const int32_t id = Variable_FindInstanceName(kNumberPrimitiveName);
    const RValue* cell = object != nullptr && id >= 0 ? JS_FindVariableCell(object, id) : nullptr;
    return cell != nullptr ? JS_ConvertedNumberOr(cell, 0.0) : 0;
}

// ToInteger of an argument as a digit count; outside the int32 range it reads as -1, which
// every method refuses.
int32_t DigitCount(const RValue* value) {
    const double digits = F_JS_ToInteger(value);
    return digits >= -1 && digits <= kMaxFractionDigits + 1 ? static_cast<int32_t>(digits) : -1;
}

bool HasArgument(int32_t argc, const RValue* args) {
    return argc > 0 && RValue_KindOf(&args[0]) != KIND_UNDEFINED;
}

void SetText(RValue* result, const char* text) {
    RValue_SetString(result, text);
}

void SetDecimalText(RValue* result, double value) {
    char text[JS_NUMBER_TEXT_SIZE];
    JS_NumberText(value, text);
    SetText(result, text);
}

JS_NATIVE(NumberToString) {
    (void)other;
    if (!JS_HasClass(self, "Number")) {
        JS_ThrowTypeError(
            "Cannot use Number.prototype.toString on an object which is not of type Number.");
        return;
    }
    const double value = NumberPrimitiveOf(self);
    int32_t radix = 10;
    if (argc == 1 && RValue_KindOf(&args[0]) != KIND_UNDEFINED) {
        radix = Real_TruncateToInt32(F_JS_ToInteger(&args[0]));
    }
    if (radix == 10) {
        SetDecimalText(result, value);
        return;
    }
    if (radix < kNumberMinRadix || radix > kNumberMaxRadix) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    char text[JS_RADIX_TEXT_SIZE];
    JS_NumberRadixText(value, radix, text);
    SetText(result, text);
}

JS_NATIVE(NumberToLocaleString) {
    (void)other, (void)argc, (void)args;
    if (!JS_HasClass(self, "Number")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    SetDecimalText(result, NumberPrimitiveOf(self));
}

JS_NATIVE(NumberValueOf) {
    (void)other, (void)argc, (void)args;
    if (!JS_HasClass(self, "Number")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    RValue_SetReal(result, NumberPrimitiveOf(self));
}

JS_NATIVE(NumberToFixed) {
    (void)other;
    const int32_t digits = argc > 0 ? DigitCount(&args[0]) : 0;
    if (digits < 0 || digits > kMaxFractionDigits) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    char text[JS_NUMBER_TEXT_SIZE];
    JS_NumberFixedText(NumberPrimitiveOf(self), digits, text);
    SetText(result, text);
}

JS_NATIVE(NumberToExponential) {
    (void)other;
    const int32_t digits = HasArgument(argc, args) ? DigitCount(&args[0]) : 5;
    if (digits < 0 || digits > kMaxFractionDigits) {
        JS_ThrowRangeError(
            "Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    char text[JS_NUMBER_TEXT_SIZE];
    JS_NumberExponentialText(NumberPrimitiveOf(self), digits, text);
    SetText(result, text);
}

JS_NATIVE(NumberToPrecision) {
    (void)other;
    const double value = NumberPrimitiveOf(self);
    if (!HasArgument(argc, args)) {
        SetDecimalText(result, value);
        return;
    }
    const int32_t precision = DigitCount(&args[0]);
    if (precision < 1 || precision > kMaxFractionDigits) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    char text[JS_NUMBER_TEXT_SIZE];
    JS_NumberPrecisionText(value, precision, text);
    SetText(result, text);
}

// Number(x): 0 without an argument, else ToNumber of it.
JS_NATIVE(NumberCall) {
    (void)self, (void)other;
    if (argc < 1) {
        RValue_SetReal(result, 0);
        return;
    }
    const int32_t status = F_JS_ToNumber(result, &args[0], false);
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError("Could not convert to a number");
}

// new Number(x): a Number object holding ToNumber of x (a failed conversion is not reported),
// or 0.
JS_NATIVE(NumberConstruct) {
    (void)self, (void)other;
    double value = 0;
    if (argc > 0) {
        ScopedRValue number;
        number.value.real = 0;
        number.value.kind = KIND_NUMBER;
        F_JS_ToNumber(&number.value, &args[0], false);
        value = JS_ConvertedNumberOr(&number.value, 0.0);
    }
    JS_NewNumberObject(result, value);
}

#undef JS_NATIVE

double DoubleFromBits(uint64_t bits) {
    return std::bit_cast<double>(bits);
}

}  // namespace

void JS_NewNumberObject(RValue* out, double value) {
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, g_JSNumberPrototype);
    object->m_className = "Number";
    object->AddReal(kNumberPrimitiveName, value, 0);
    const RValue result = JS_ObjectValue(object);
    RValue_CopyAssign(out, &result);
}

void JS_SetupNumber() {
    QKObjectBase* prototype = JS_NewPlainObject();
    prototype->m_className = "Number";
    prototype->AddReal(kNumberPrimitiveName, 0, 0);
    g_JSNumberPrototype = prototype;

    static const struct {
        const char* name;
        QKBuiltinRoutine routine;
        int32_t length;
    } kMethods[] = {
        {"toString", NumberToString, 0},
        {"toLocaleString", NumberToLocaleString, 0},
        {"valueOf", NumberValueOf, 0},
        {"toFixed", NumberToFixed, 1},
        {"toExponential", NumberToExponential, 1},
        {"toPrecision", NumberToPrecision, 1},
    };
    for (const auto& method : kMethods) {
        JS_AddNativeMethod(prototype, method.name, method.routine, method.length, JS_ATTR_METHOD);
    }

    CScriptRef* constructor = JS_NewConstructor(NumberCall, NumberConstruct, 0);
    JS_SetPrototype(constructor, g_JSObjectPrototype);
    JS_SetPrototypeSlot(constructor, prototype, JS_ATTR_METHOD);
    constructor->AddReal("MAX_VALUE", DoubleFromBits(0x7FEFFFFFFFFFFFFF), 0);
    constructor->AddReal("MIN_VALUE", DoubleFromBits(0x0000000000000001), 0);
    constructor->AddReal("NaN", DoubleFromBits(0x7FFFFFFFFFFFFFFF), 0);
    constructor->AddReal("NEGATIVE_INFINITY", DoubleFromBits(0xFFF0000000000000), 0);
    constructor->AddReal("POSITIVE_INFINITY", DoubleFromBits(0x7FF0000000000000), 0);

    prototype->AddObject("constructor", constructor, 0);
    JS_GlobalObject()->AddObject("Number", constructor, 0);
}

void JS_Number_ReleaseGlobals() {
    g_JSNumberPrototype = nullptr;
}
