#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "Files/ScriptObjects/JS_Number.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

class NumberTest : public ClassesTest {
  protected:
    QKObjectBase* NumberObject(double value) {
        RValue object;
        RValue_InitUndefined(&object);
        JS_NewNumberObject(&object, value);
        return object.object;
    }

    // The text a method gives, or the message of the error it raises.
    std::string Text(double value, const char* method, std::initializer_list<RValue> args = {}) {
        std::string text;
        const std::string error =
            RaisedBy([&] { text = TextOf(Call(NumberObject(value), method, args)); });
        return error.empty() ? text : error;
    }
};

std::string Unhandled(const char* error) {
    return std::string("Unable to find a handler for exception ") + error + "\n\n";
}

TEST_F(NumberTest, ToStringWithRadix) {
    EXPECT_EQ(Text(255, "toString", {NumberValue(16)}), "ff");
    EXPECT_EQ(Text(-5.5, "toString", {NumberValue(2)}), "-101.1");
    EXPECT_EQ(Text(10, "toString", {NumberValue(10)}), "10");
    EXPECT_EQ(Text(10, "toString"), "10");
    EXPECT_EQ(Text(10, "toString", {NumberValue(16), NumberValue(1)}), "10");  // two arguments
    EXPECT_EQ(Text(10, "toString", {KindValue(KIND_UNDEFINED)}), "10");
    EXPECT_EQ(Text(1.0 / 0.0, "toString", {NumberValue(2)}), "Infinity");
    EXPECT_EQ(Text(255, "toString", {NumberValue(16.9)}), "ff");
    const std::string rangeError = Unhandled(
        "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive.");
    EXPECT_EQ(Text(1, "toString", {NumberValue(37)}), rangeError);
    EXPECT_EQ(Text(1, "toString", {NumberValue(1)}), rangeError);
}

TEST_F(NumberTest, FixedExponentialAndPrecisionMethods) {
    EXPECT_EQ(Text(1.005, "toFixed", {NumberValue(2)}), "1.00");
    EXPECT_EQ(Text(1e21, "toFixed", {NumberValue(2)}), "1e+21");
    EXPECT_EQ(Text(5, "toFixed"), "5");
    EXPECT_EQ(Text(0.5, "toFixed", {NumberValue(20)}), "0.50000000000000000000");
    const std::string fixedError =
        Unhandled("RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
    EXPECT_EQ(Text(5, "toFixed", {NumberValue(-1)}), fixedError);
    EXPECT_EQ(Text(5, "toFixed", {NumberValue(21)}), fixedError);
    EXPECT_EQ(Text(5, "toFixed", {NumberValue(1e10)}), fixedError);

    EXPECT_EQ(Text(123456, "toExponential"), "1.23456e+05");
    EXPECT_EQ(Text(0, "toExponential", {NumberValue(2)}), "0.00e+00");
    EXPECT_EQ(Text(0, "toExponential", {NumberValue(21)}),
              Unhandled("RangeError: Number.prototype.toExponential fraction digits should be >= "
                        "1 and <= 20"));

    EXPECT_EQ(Text(123, "toPrecision", {NumberValue(2)}), "1.2e+02");
    EXPECT_EQ(Text(123, "toPrecision", {NumberValue(5)}), "123.00");
    EXPECT_EQ(Text(123, "toPrecision"), "123");
    EXPECT_EQ(Text(123, "toPrecision", {NumberValue(1)}), "1e+02");
    EXPECT_EQ(Text(123, "toPrecision", {NumberValue(0)}),
              Unhandled("RangeError: Number.prototype.toPrecision fraction digits should be > 1 "
                        "and <= 20"));
}

TEST_F(NumberTest, ClassChecks) {
    QKObjectBase* plain = JS_NewPlainObject();
    const RValue toString = Get(NumberObject(1), "toString");
    EXPECT_EQ(RaisedBy([&] { CallFunction(toString, plain); }),
              Unhandled("TypeError: Cannot use Number.prototype.toString on an object which is "
                        "not of type Number."));
    const RValue valueOf = Get(NumberObject(1), "valueOf");
    EXPECT_EQ(RaisedBy([&] { CallFunction(valueOf, plain); }), Unhandled("TypeError: NoMessage"));
    EXPECT_EQ(Call(NumberObject(7.5), "valueOf").real, 7.5);
    EXPECT_EQ(TextOf(Call(NumberObject(-0.0), "toLocaleString")), "0");
    // toFixed reads [[PrimitiveValue]] of any object: none reads as 0.
    const RValue toFixed = Get(NumberObject(1), "toFixed");
    EXPECT_EQ(TextOf(CallFunction(toFixed, plain, {NumberValue(1)})), "0.0");
}

TEST_F(NumberTest, ConstructorAndConstants) {
    EXPECT_EQ(CallGlobal("Number").real, 0.0);
    EXPECT_EQ(CallGlobal("Number", {String(" 12 ")}).real, 12.0);
    EXPECT_TRUE(std::isnan(CallGlobal("Number", {String("12px")}).real));

    QKObjectBase* constructed = JS_ObjectOf(Ref(Construct("Number")));
    ASSERT_NE(constructed, nullptr);
    EXPECT_STREQ(constructed->m_className, "Number");
    EXPECT_EQ(constructed->m_prototype, g_JSNumberPrototype);
    EXPECT_EQ(Call(constructed, "valueOf").real, 0.0);
    QKObjectBase* fromText = JS_ObjectOf(Ref(Construct("Number", {String("2.5")})));
    EXPECT_EQ(Call(fromText, "valueOf").real, 2.5);

    QKObjectBase* number = GlobalObject("Number");
    EXPECT_EQ(number->m_prototype, g_JSObjectPrototype);
    EXPECT_EQ(std::bit_cast<uint64_t>(Get(number, "MIN_VALUE").real), 1u);
    EXPECT_EQ(std::bit_cast<uint64_t>(Get(number, "MAX_VALUE").real), 0x7FEFFFFFFFFFFFFFu);
    EXPECT_EQ(std::bit_cast<uint64_t>(Get(number, "NaN").real), 0x7FFFFFFFFFFFFFFFu);
    EXPECT_EQ(Get(number, "NEGATIVE_INFINITY").real, -INFINITY);
    EXPECT_EQ(OwnCell(number, "POSITIVE_INFINITY").flags, 0u);
    EXPECT_EQ(JS_ObjectOf(Ref(Get(g_JSNumberPrototype, "constructor"))), number);

    // ToObject of a number makes a Number object.
    ScopedRValue wrapped;
    ASSERT_EQ(F_JS_ToObject(&wrapped.value, Ref(NumberValue(3))), JS_STATUS_OK);
    EXPECT_EQ(TextOf(Call(wrapped.value.object, "toString", {NumberValue(2)})), "11");
}

}  // namespace
