#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "Code_TestSupport.h"
#include "Files/Code/Code_ObjectHooks.h"
#include "Files/Code/Code_Text.h"

namespace {

// The text of value, rendered into a fresh render buffer that is freed on every path.
std::string Render(const RValue& value) {
    struct Buffer {
        ~Buffer() { QK_FREE(start); }
        char* start = nullptr;
        char* cursor = nullptr;
        int32_t capacity = 0;
    } buffer;
    RValue_AppendText(&buffer.cursor, &buffer.start, &buffer.capacity, &value);
    return buffer.start != nullptr ? std::string(buffer.start, buffer.cursor - buffer.start)
                                   : std::string();
}

TEST(Text, Numbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {3.0, "3"},
        {-7.0, "-7"},
        {2.5, "2.50"},
        {-0.001, "-0.00"},
        {0.004, "0.00"},
        {-0.0, "0"},
        {nan, "NaN"},
        {-nan, "NaN"},
        {1e15 + 0.5, "1000000000000000.50"},
        {9007199254740992.0, "9007199254740992"},
        // Beyond the int64 range: two decimals, never a cast.
        {1e20, "100000000000000000000.00"},
        {9223372036854775808.0, "9223372036854775808.00"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {-1e19, "-10000000000000000000.00"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(Render(Number(c.number)), c.text) << c.number;

    const std::string largest = Render(Number(std::numeric_limits<double>::max()));
    EXPECT_EQ(largest.size(), 312u);
    EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
    EXPECT_EQ(largest.substr(309), ".00");
}

TEST(Text, ScalarKinds) {
    TestValues values;
    int marker = 0;
    char pointerText[32];
    std::snprintf(pointerText, sizeof(pointerText), "%p", static_cast<void*>(&marker));
    const struct {
        RValue value;
        std::string text;
    } cases[] = {
        {Int32(-2147483647 - 1), "-2147483648"},
        {Int64(INT64_MIN), "-9223372036854775808"},
        {Bool(0.7), "1"},
        {Bool(1.0), "1"},
        {Bool(0.0), "0"},
        {Bool(-0.0), "0"},
        {Pointer(nullptr), "null"},
        {Pointer(&marker), pointerText},
        {Undefined(), "undefined"},
        {Object(nullptr), "null"},
        {values.String("top level"), "top level"},
        {values.String(""), ""},
        {values.String(nullptr), ""},
        {TestValues::StringWithoutRecord(), ""},
        {MakeValue(KIND_VEC3), ""},
        {MakeValue(KIND_ACCESSOR), ""},
        {MakeValue(KIND_NULL), ""},
        {MakeValue(KIND_ITERATOR), ""},
        {MakeValue(KIND_INT32 | (1u << 30), 5), "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Render(c.value), c.text) << RValue_KindName(&c.value);
}

TEST(Text, UnsetRaisesAndAppendsNothing) {
    EXPECT_EQ(ErrorOf([] { Render(Unset()); }), "STRING argument is unset");
}

TEST(Text, Arrays) {
    TestValues values;
    RefDynamicArrayOfRValue* empty = values.Array({});
    RefDynamicArrayOfRValue* strings = values.Array({values.String("a"), values.String("b")});
    RefDynamicArrayOfRValue* inner = values.Array({Number(2.5), values.String("x")});
    RefDynamicArrayOfRValue* nested = values.Array({Number(1), ArrayValue(inner)});
    RefDynamicArrayOfRValue* one = values.Array({Number(1)});
    RefDynamicArrayOfRValue* siblings = values.Array({ArrayValue(one), ArrayValue(one)});

    EXPECT_EQ(Render(ArrayValue(empty)), "[  ]");
    EXPECT_EQ(Render(ArrayValue(strings)), "[ \"a\",\"b\" ]");
    EXPECT_EQ(Render(ArrayValue(nested)), "[ 1,[ 2.50,\"x\" ] ]");
    // The same array twice side by side is not a recursion.
    EXPECT_EQ(Render(ArrayValue(siblings)), "[ [ 1 ],[ 1 ] ]");
    EXPECT_EQ(Render(ArrayValue(nullptr)), "\"Warning: recursive array found\"");
    // Rendering leaves no marks behind.
    EXPECT_EQ(inner->renderMark, 0);
    EXPECT_EQ(Render(values.String("after")), "after");
}

TEST(Text, ArrayHoldingItselfShowsTheWarning) {
    TestValues values;
    RefDynamicArrayOfRValue* array = values.Array({Number(1), Number(0)});
    RValue self = ArrayValue(array);
    RValue_CopyAssign(Array_ElementAt(array, 1), &self);
    EXPECT_EQ(Render(self), "[ 1,\"Warning: recursive array found\" ]");
}

TEST(Text, AnErrorInsideAnArrayLeavesNoDepthOrMarksBehind) {
    TestValues values;
    RefDynamicArrayOfRValue* array = values.Array({values.String("s"), Unset()});
    EXPECT_EQ(ErrorOf([&] { Render(ArrayValue(array)); }), "STRING argument is unset");
    EXPECT_EQ(array->renderMark, 0);
    EXPECT_EQ(Render(values.String("top")), "top");  // unquoted: back at depth 0
    Array_ElementAt(array, 1)->kind = KIND_UNDEFINED;
    EXPECT_EQ(Render(ArrayValue(array)), "[ \"s\",undefined ]");
}

// Stand-in objects whose toString gives a text, or renders a value of their own.
std::map<const QKObjectBase*, std::string> g_toStringTexts;
std::map<const QKObjectBase*, RValue> g_toStringRenders;

void CallToStringHook(QKObjectBase* object, RValue* result) {
    if (auto text = g_toStringTexts.find(object); text != g_toStringTexts.end()) {
        RValue_SetString(result, text->second.c_str());
    } else if (auto render = g_toStringRenders.find(object); render != g_toStringRenders.end()) {
        RValue_SetString(result, Render(render->second).c_str());
    }
}

class TextStructs : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_ObjectValueHooks;
        g_ObjectValueHooks.callToString = CallToStringHook;
    }
    void TearDown() override {
        g_ObjectValueHooks = m_saved;
        g_toStringTexts.clear();
        g_toStringRenders.clear();
    }

private:
    ObjectValueHooks m_saved;
};

TEST_F(TextStructs, StructsShowTheirToStringText) {
    TestValues values;
    const char point[] = "p";
    const char silent[] = "q";
    const RValue pointValue = Object(point);
    g_toStringTexts[pointValue.object] = "{ x : 1 }";
    RefDynamicArrayOfRValue* array = values.Array({pointValue, Object(silent)});

    EXPECT_EQ(Render(pointValue), "{ x : 1 }");
    EXPECT_EQ(Render(Object(silent)), "");
    EXPECT_EQ(Render(ArrayValue(array)), "[ { x : 1 }, ]");
}

TEST_F(TextStructs, StructRenderingItselfShowsTheWarning) {
    TestValues values;
    const char looping[] = "l";
    const RValue loopingValue = Object(looping);
    RefDynamicArrayOfRValue* holder = values.Array({values.String("in"), loopingValue});
    g_toStringRenders[loopingValue.object] = ArrayValue(holder);

    EXPECT_EQ(Render(loopingValue), "[ \"in\",\"Warning: recursive struct found\" ]");
}

TEST_F(TextStructs, WithoutTheObjectModelStructsShowNothing) {
    g_ObjectValueHooks.callToString = nullptr;
    const char object[] = "o";
    EXPECT_EQ(Render(Object(object)), "");
}

TEST(Text, RenderBufferGrowsToTwiceItsCapacity) {
    TestValues values;
    const std::string long300(300, 'z');
    char* start = static_cast<char*>(QK_ALLOC(256));
    char* cursor = start;
    int32_t capacity = 256;
    const RValue prefix = Number(12);
    RValue_AppendText(&cursor, &start, &capacity, &prefix);
    const RValue text = values.String(long300.c_str());
    RValue_AppendText(&cursor, &start, &capacity, &text);
    EXPECT_EQ(capacity, 512);
    EXPECT_EQ(cursor - start, 302);
    EXPECT_EQ(std::string(start), "12" + long300);
    QK_FREE(start);
}

TEST(Text, TextBufferAppendsRenderedValues) {
    TestValues values;
    TextBuffer buffer = {};
    const RValue fragments[] = {values.String("score: "), Number(2.5), values.String(" / "),
                             Int64(10)};
    for (const RValue& fragment : fragments) TextBuffer_AppendValue(&buffer, &fragment);
    EXPECT_EQ(std::string(buffer.chars), "score: 2.50 / 10");
    EXPECT_EQ(buffer.length, 16);

    const std::string long1000(1000, 'q');
    const RValue big = values.String(long1000.c_str());
    TextBuffer_AppendValue(&buffer, &big);
    EXPECT_EQ(buffer.length, 1016);
    EXPECT_EQ(std::string(buffer.chars), "score: 2.50 / 10" + long1000);
    EXPECT_GT(buffer.capacity, buffer.length);

    const RValue undefined = Undefined();
    EXPECT_EQ(ErrorOf([&] { TextBuffer_AppendValue(&buffer, &undefined); }),
              "unable to add undefined to a string");
    EXPECT_EQ(buffer.length, 1016);
    TextBuffer_Free(&buffer);
}

}  // namespace
