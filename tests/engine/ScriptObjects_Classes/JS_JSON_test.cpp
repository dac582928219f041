#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Files/IO/Json_Value.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

class JSONTest : public ClassesTest {
  protected:
    RValue Parse(const std::string& text) {
        return Call(GlobalObject("JSON"), "parse", {String(text.c_str())});
    }
    std::string Stringify(const RValue& value) {
        return TextOf(Call(GlobalObject("JSON"), "stringify", {value}));
    }
};

std::string SyntaxErrorText(const std::string& message) {
    return "Unable to find a handler for exception SyntaxError: " + message + "\n\n";
}

TEST_F(JSONTest, ParseBuildsObjectsArraysAndScalars) {
    const RValue list = Parse("[1,2,3]");
    QKObjectBase* array = JS_ObjectOf(&list);
    ASSERT_NE(array, nullptr);
    EXPECT_STREQ(array->m_className, "Array");
    EXPECT_EQ(Get(array, "length").real, 3);
    EXPECT_EQ(Get(array, "2").real, 3);

    QKObjectBase* object = JS_ObjectOf(Ref(Parse("{\"a\":true,\"b\":null}")));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(KindOf(Get(object, "a")), KIND_NUMBER);
    EXPECT_EQ(Get(object, "a").real, 1);
    EXPECT_EQ(KindOf(Get(object, "b")), KIND_PTR);
    EXPECT_EQ(Get(object, "b").ptr, nullptr);
    EXPECT_EQ(Own(object, "a").flags, 7u);

    // Integers are read at 64 bits, not clamped to 32.
    struct NumberCase {
        const char* text;
        double expected;
    } numbers[] = {{"3000000000", 3e9},   {"-3000000000", -3e9}, {"9007199254740993", 9007199254740992.0},
                   {"18446744073709551615", 18446744073709551615.0}, {"2.5e3", 2500}};
    for (const NumberCase& c : numbers) EXPECT_EQ(Parse(c.text).real, c.expected) << c.text;

    const RValue int64 = Parse("\"@i64@ff$i64$\"");
    EXPECT_EQ(KindOf(int64), KIND_INT64);
    EXPECT_EQ(int64.i64, 255);
    EXPECT_EQ(TextOf(Parse("\"@i64@ff\"")), "@i64@ff");
}

TEST_F(JSONTest, ParseErrorsReportWhereTheyStopped) {
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"12 34", "JSON.parse - unexpected non-whitespace character at pos 3 of input"},
        {"[1,]x", "JSON.parse - unexpected non-whitespace character at pos 4 of input"},
        {"", "JSON.parse - error parsing input data"},
        {"[1,", "JSON.parse - error parsing input data"},
        {std::string(40, '[') + std::string(40, ']'),
         "JSON.parse - unexpected non-whitespace character at pos 32 of input"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedBy([&] { Parse(c.text); }), SyntaxErrorText(c.message)) << c.text;
    }
    // Without an argument the text is "undefined".
    EXPECT_NE(RaisedBy([&] { Call(GlobalObject("JSON"), "parse"); }).find("SyntaxError"),
              std::string::npos);
}

TEST_F(JSONTest, StringifyText) {
    QKObjectBase* object = JS_NewPlainObject();
    object->AddReal("a", 1, 7);
    object->AddString("b", "x/\"y\"\n", 7);
    RValue int64 = KindValue(KIND_INT64);
    int64.i64 = (int64_t{1} << 60) + 1;
    RValue exact = KindValue(KIND_INT64);
    exact.i64 = int64_t{1} << 40;
    struct Case {
        RValue value;
        const char* text;
    } cases[] = {
        {JS_ObjectValue(object), "{ \"a\": 1.0, \"b\": \"x\\/\\\"y\\\"\\n\" }"},
        {JS_ObjectValue(JS_NewPlainObject()), "{ }"},
        {Parse("[]"), "[ ]"},
        {Parse("[1,\"a\",[true]]"), "[ 1.0, \"a\", [ 1.0 ] ]"},
        {NumberValue(1e21), "1000000000000000000000.0"},  // "%.32g" has no exponent here
        {NumberValue(1e-7), "9.9999999999999995474811182588626e-08"},  // nor ".0" after one
        {NumberValue(0.5), "0.5"},
        {NumberValue(-0.0), "-0.0"},
        {NumberValue(INFINITY), "\"infinity\""},
        {NumberValue(-INFINITY), "\"-infinity\""},
        {NumberValue(NAN), "\"nan\""},
        {int64, "\"@i64@1000000000000001$i64$\""},
        {exact, "1099511627776.0"},
        {KindValue(KIND_UNDEFINED), "null"},
        {BoolValue(true), "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stringify(c.value), c.text);
    // Extra arguments are ignored; no argument encodes undefined.
    EXPECT_EQ(TextOf(Call(GlobalObject("JSON"), "stringify")), "null");
    EXPECT_EQ(TextOf(Call(GlobalObject("JSON"), "stringify", {NumberValue(2), String("x"), NumberValue(4)})),
              "2.0");
}

TEST_F(JSONTest, CyclesEndAndRoundTripsKeepValues) {
    QKObjectBase* outer = JS_NewPlainObject();
    QKObjectBase* inner = JS_NewPlainObject();
    outer->AddObject("inner", inner, 7);
    inner->AddObject("outer", outer, 7);
    EXPECT_EQ(Stringify(JS_ObjectValue(outer)), "{ \"inner\": { \"outer\": null } }");
    QKObjectBase* self = JS_NewPlainObject();
    self->AddObject("self", self, 7);
    EXPECT_EQ(Stringify(JS_ObjectValue(self)), "{ \"self\": null }");
    // The same object twice, without a cycle, is written both times.
    QKObjectBase* twice = JS_NewPlainObject();
    twice->AddRValue("list", Ref(Hold(JS_ObjectValue(JS_ObjectOf(Ref(Parse("[0]")))))), 7);
    const RValue pair = Parse("[0,0]");
    JS_ArrayStoreSet(JS_ArrayElementStore(pair.object), 0, Ref(JS_ObjectValue(twice)));
    JS_ArrayStoreSet(JS_ArrayElementStore(pair.object), 1, Ref(JS_ObjectValue(twice)));
    EXPECT_EQ(Stringify(pair), "[ { \"list\": [ 0.0 ] }, { \"list\": [ 0.0 ] } ]");

    const char* text = "{ \"l\": [ 3000000000.0, \"\xC3\xA9\", 1.5, \"@i64@1000000000000001$i64$\" ] }";
    EXPECT_EQ(Stringify(Parse(text)), text);
}

}  // namespace
