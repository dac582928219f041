#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Platform/CInstance.h"
#include "engine/ScriptObjects/JS_TestSupport.h"
#include "support/Test_Numbers.h"

namespace {

using ConversionTest = ScriptObjectTest;


double Int32Of(double number) {
    const RValue in = NumberValue(number);
    RValue out = NumberValue(-99);
    EXPECT_EQ(F_JS_ToInt32(&out, &in), JS_STATUS_OK);
    return out.real;
}

double Uint32Of(double number) {
    const RValue in = NumberValue(number);
    RValue out = NumberValue(-99);
    EXPECT_EQ(F_JS_ToUint32(&out, &in), JS_STATUS_OK);
    return out.real;
}

std::string StringOf(const RValue& value, int32_t* status = nullptr) {
    ScopedRValue out;
    const int32_t result = F_JS_ToString(&out.value, &value);
    if (status != nullptr) *status = result;
    return TextOf(out.value);
}

TEST(JSToInt32, WrapsIntoThe32BitRanges) {
    const struct {
        double in, int32, uint32;
    } cases[] = {
        {4294967297.0, 1, 1},
        {2147483648.0, -2147483648.0, 2147483648.0},
        {-1.5, -1, 4294967295.0},
        {-1, -1, 4294967295.0},
        {std::nan(""), 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
        {-0.0, 0, 0},
        {9223372036854775808.0, 0, 0},  // 2^63: beyond the 64-bit truncation
        {1e300, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int32Of(c.in), c.int32) << c.in;
        EXPECT_EQ(Uint32Of(c.in), c.uint32) << c.in;
    }
    const RValue hex = [] {
        RValue value;
        RValue_InitUndefined(&value);
        RValue_SetString(&value, "0x100000001");  // an int64 number text
        return value;
    }();
    RValue out = NumberValue(0);
    F_JS_ToInt32(&out, &hex);
    EXPECT_EQ(out.real, 1.0);
    RValue copy = hex;
    RValue_Free(&copy);
}

TEST(JSToInteger, TruncatesTowardZero) {
    const RValue negative = NumberValue(-2.7);
    EXPECT_EQ(F_JS_ToInteger(&negative), -2.0);
    const RValue nan = KindValue(KIND_UNDEFINED);
    EXPECT_EQ(F_JS_ToInteger(&nan), 0.0);
    const RValue infinite = NumberValue(-kInf);
    EXPECT_EQ(F_JS_ToInteger(&infinite), -kInf);
}

TEST(JSToBoolean, Table) {
    RValue empty;
    RValue_InitUndefined(&empty);
    RValue_SetString(&empty, "");
    const struct {
        RValue value;
        bool expected;
    } cases[] = {
        {RValue{{0}, 0, KIND_INT64}, false},
        {[] { RValue v = KindValue(KIND_INT64); v.i64 = -1; return v; }(), true},
        {KindValue(KIND_INT32), false},
        {NumberValue(std::nan("")), false},
        {NumberValue(-0.0), false},
        {NumberValue(0.25), true},
        {empty, false},
        {KindValue(KIND_NULL), false},
        {KindValue(KIND_UNDEFINED), false},
        {JS_ObjectValue(nullptr), true},
    };
    for (const auto& c : cases) EXPECT_EQ(JS_ToBoolean(&c.value), c.expected);
    RValue_Free(&empty);
    const RValue array = KindValue(KIND_ARRAY);
    try {
        JS_ToBoolean(&array);
        ADD_FAILURE() << "an array has no truth value";
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "unhandled type (2) for JS_ToBoolean");
    }
}

TEST(JSTypeOf, Texts) {
    const struct {
        RValue value;
        const char* text;
    } cases[] = {
        {KindValue(KIND_ARRAY), "[[unknown]]"}, {KindValue(KIND_NULL), "object"},
        {KindValue(KIND_UNSET), "undefined"},   {KindValue(KIND_INT64), "number"},
        {KindValue(KIND_BOOL), "boolean"},      {JS_ObjectValue(nullptr), "object"},
        {KindValue(KIND_ITERATOR), "[[unknown]]"},
    };
    for (const auto& c : cases) EXPECT_STREQ(JS_TypeOfText(&c.value), c.text);
    EXPECT_EQ(JS_TypeDiffers(KIND_BOOL, KIND_NUMBER), 0);
    EXPECT_EQ(JS_TypeDiffers(KIND_STRING, KIND_NUMBER), 1);
    EXPECT_EQ(JS_TypeDiffers(KIND_NULL, KIND_UNDEFINED), 1);
}

TEST_F(ConversionTest, ToStringOfKinds) {
    RValue int32 = KindValue(KIND_INT32);
    int32.i32 = 7;
    EXPECT_EQ(StringOf(int32), "7");
    EXPECT_EQ(StringOf(NumberValue(-0.0)), "0");
    EXPECT_EQ(StringOf(NumberValue(0.1)), "0.1") << "the shortest text that reads back";
    EXPECT_EQ(StringOf(NumberValue(-kInf)), "-Infinity");
    EXPECT_EQ(StringOf(NumberValue(std::nan(""))), "NaN");
    EXPECT_EQ(StringOf(KindValue(KIND_ARRAY)), "[[unknown]]");
    EXPECT_EQ(StringOf(KindValue(KIND_NULL)), "null");
    EXPECT_EQ(StringOf(WithFlags(KindValue(KIND_BOOL), 0)), "false");
}

// An object whose valueOf and toString record the order in which they ran.
std::vector<std::string> g_calls;
void ValueOfGivesObject(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    g_calls.push_back("valueOf");
    *result = JS_ObjectValue(Self_AsObject(self));
}
void ToStringGivesX(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    g_calls.push_back("toString");
    RValue_SetString(result, "x");
}
void ValueOfGives3(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    g_calls.push_back("valueOf");
    *result = NumberValue(3);
}
void Throws(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_calls.push_back("throws");
    g_JSException.pending = true;
}

QKObjectBase* WithMethods(QKBuiltinRoutine valueOf, QKBuiltinRoutine toString) {
    QKObjectBase* object = JS_NewPlainObject();
    RValue method = WithFlags(JS_ObjectValue(NativeFunction(valueOf)), 6);
    JS_DefineOwnProperty(object, "valueOf", &method, false);
    method = WithFlags(JS_ObjectValue(NativeFunction(toString)), 6);
    JS_DefineOwnProperty(object, "toString", &method, false);
    return object;
}

TEST_F(ConversionTest, ToPrimitiveTriesTheMethodsInTheHintsOrder) {
    g_calls.clear();
    const RValue object = JS_ObjectValue(WithMethods(ValueOfGivesObject, ToStringGivesX));
    RValue number = NumberValue(0);
    EXPECT_EQ(F_JS_ToNumber(&number, &object, false), JS_STATUS_OK);
    EXPECT_TRUE(std::isnan(number.real)) << "valueOf gave an object, toString gave \"x\"";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"valueOf", "toString"}));

    g_calls.clear();
    const RValue three = JS_ObjectValue(WithMethods(ValueOfGives3, ToStringGivesX));
    EXPECT_EQ(StringOf(three), "x");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"toString"}));
    RValue primitive = NumberValue(0);
    EXPECT_EQ(F_JS_ToPrimitive(&primitive, &three, JS_HINT_NUMBER), JS_STATUS_OK);
    EXPECT_EQ(primitive.real, 3.0);

    // Neither method gives a primitive: failure; a pending exception: status 2 at once.
    const RValue none = JS_ObjectValue(WithMethods(ValueOfGivesObject, ValueOfGivesObject));
    EXPECT_EQ(F_JS_ToPrimitive(&primitive, &none, JS_HINT_NUMBER), JS_STATUS_FAILED);
    g_calls.clear();
    const RValue throwing = JS_ObjectValue(WithMethods(Throws, ToStringGivesX));
    int32_t status = 0;
    StringOf(throwing, &status);
    EXPECT_EQ(status, JS_STATUS_OK) << "toString comes first for strings";
    EXPECT_EQ(F_JS_ToNumber(&number, &throwing, false), JS_STATUS_EXCEPTION);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"toString", "throws"}));
}

TEST_F(ConversionTest, NumbersOfInstancesAndOddKinds) {
    auto* instance = new CInstance(100123);
    const RValue value = JS_ObjectValue(instance);
    RValue out = NumberValue(0);
    EXPECT_EQ(F_JS_ToNumber(&out, &value, false), JS_STATUS_OK);
    EXPECT_EQ(out.real, 100123.0);
    delete instance;
}

// Wrapper builders that mark what they made.
void NumberWrapper(RValue* out, double value) {
    QKObjectBase* object = JS_NewPlainObject();
    object->m_className = "Number";
    object->AddReal("[[PrimitiveValue]]", value, 0);
    *out = JS_ObjectValue(object);
}
void BoolWrapper(RValue* out, bool value) {
    QKObjectBase* object = JS_NewPlainObject();
    object->m_className = "Boolean";
    object->AddBool("[[PrimitiveValue]]", value, 0);
    *out = JS_ObjectValue(object);
}

TEST_F(ConversionTest, ToObjectOfEachKind) {
    g_JSPrimitiveObjectBuilders.number = NumberWrapper;
    g_JSPrimitiveObjectBuilders.boolean = BoolWrapper;
    ScopedRValue out;
    RValue int32 = KindValue(KIND_INT32);
    int32.i32 = 4;
    ASSERT_EQ(F_JS_ToObject(&out.value, &int32), JS_STATUS_OK);
    EXPECT_STREQ(out.value.object->m_className, "Number");
    EXPECT_EQ(Own(out.value.object, "[[PrimitiveValue]]").real, 4.0);

    const RValue flag = WithFlags(NumberValue(1), 0);
    RValue boolValue = flag;
    boolValue.kind = KIND_BOOL;
    ASSERT_EQ(F_JS_ToObject(&out.value, &boolValue), JS_STATUS_OK);
    EXPECT_STREQ(out.value.object->m_className, "Boolean");

    QKObjectBase* object = JS_NewPlainObject();
    const RValue objectValue = JS_ObjectValue(object);
    ASSERT_EQ(F_JS_ToObject(&out.value, &objectValue), JS_STATUS_OK);
    EXPECT_EQ(out.value.object, object);

    const RValue null = KindValue(KIND_NULL);
    EXPECT_EQ(F_JS_ToObject(&out.value, &null), JS_STATUS_FAILED);
    RValue text;
    RValue_InitUndefined(&text);
    RValue_SetString(&text, "s");
    EXPECT_EQ(F_JS_ToObject(&out.value, &text), JS_STATUS_FAILED) << "no String class set up";
    RValue_Free(&text);
    const RValue array = KindValue(KIND_ARRAY);
    EXPECT_EQ(RaisedBy([&] { F_JS_ToObject(&out.value, &array); }),
              "unhandled type (2) for F_JS_ToObject");

    RValue int64 = KindValue(KIND_INT64);
    EXPECT_EQ(RaisedBy([&] { JS_ToObjectForCall(&out.value, nullptr, nullptr, 1, &int64); }),
              "Calling ToObject on an unhandled type 10");
    EXPECT_EQ(JS_ToObjectStrict(&out.value, &objectValue), JS_STATUS_OK);
    EXPECT_EQ(JS_ToObjectStrict(&out.value, &int32), JS_STATUS_FAILED);
}

TEST_F(ConversionTest, GlobalNumberTests) {
    ScopedRValue result;
    RValue argument = KindValue(KIND_UNDEFINED);
    JS_isNaN(&result.value, nullptr, nullptr, 1, &argument);
    EXPECT_EQ(result.value.real, 1.0);
    JS_isNaN(&result.value, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.value.real, 1.0) << "a missing argument reads as undefined";
    argument = NumberValue(kInf);
    JS_isFinite(&result.value, nullptr, nullptr, 1, &argument);
    EXPECT_EQ(result.value.real, 0.0);
    argument = KindValue(KIND_NULL);
    JS_isFinite(&result.value, nullptr, nullptr, 1, &argument);
    EXPECT_EQ(result.value.real, 1.0);

    JS_StringCall(&result.value, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(TextOf(result.value), "");
    argument = KindValue(KIND_NULL);
    JS_StringCall(&result.value, nullptr, nullptr, 1, &argument);
    EXPECT_EQ(TextOf(result.value), "null");
}

}  // namespace
