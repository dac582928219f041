#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_String.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

// What the replacement function last received, and the self it ran with.
std::string g_StringTestReplacerArgs;
QKObjectBase* g_StringTestReplacerSelf = nullptr;

void StringTest_Replacer(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    g_StringTestReplacerSelf = Self_AsObject(self);
    g_StringTestReplacerArgs.clear();
    for (int32_t i = 0; i < argc; ++i) {
        ScopedRValue text;
        F_JS_ToString(&text.value, &args[i]);
        g_StringTestReplacerArgs += (i > 0 ? "|" : "") + TextOf(text.value);
    }
    RValue_InitString(result, "<>");
    result->flags = 0;
}

class StringTest : public ClassesTest {
  protected:
    QKObjectBase* NewString(const std::string& text) {
        return JS_ObjectOf(Ref(Construct("String", {String(text.c_str())})));
    }
    // this.method(args) on a String object of text.
    RValue On(const std::string& text, const char* method, std::vector<RValue> args = {}) {
        QKObjectBase* object = NewString(text);
        RValue result;
        RValue_InitUndefined(&result);
        const RValue function = Get(object, method);
        JS_CallFunctionObject(object, object, &result, static_cast<CScriptRef*>(function.object),
                              int32_t(args.size()), args.data());
        return Hold(result);
    }
    // An Array's elements joined with "|".
    std::string Pieces(const RValue& array) {
        if (KindOf(array) == KIND_NULL) return "null";
        QKObjectBase* store = JS_ArrayElementStore(JS_ObjectOf(&array));
        std::string text = "[";
        for (int32_t i = 0; i < store->m_slotCount; ++i) {
            text += (i > 0 ? "|" : "") + TextOf(store->m_slots[i]);
        }
        return text + "]";
    }
    RValue Regex(const char* pattern, const char* flags = "") {
        return Construct("RegExp", {String(pattern), String(flags)});
    }
};

TEST_F(StringTest, ObjectsCountUnitsAndExposePositions) {
    QKObjectBase* text = NewString("a\xC3\xA9");
    EXPECT_EQ(Get(text, "length").real, 2);
    EXPECT_EQ(TextOf(Get(text, "1")), "\xC3\xA9");
    EXPECT_EQ(KindOf(Get(text, "2")), KIND_UNDEFINED);
    for (const char* name : {"01", "-1", "1.0", "+1"}) {
        RValue property;
        JS_GetProperty(text, &property, name);
        EXPECT_EQ(KindOf(property), KIND_UNSET) << name;
    }
    EXPECT_EQ(Own(text, "0").flags, 1u);

    // An emoji is two units; positions outside give "" and 0.
    const std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_EQ(Get(NewString(emoji), "length").real, 2);
    EXPECT_EQ(On(emoji, "charCodeAt", {NumberValue(0)}).real, 0xD83D);
    EXPECT_EQ(On(emoji, "charCodeAt", {NumberValue(1)}).real, 0xDE00);
    EXPECT_EQ(TextOf(On(emoji, "charAt", {NumberValue(5)})), "");
    EXPECT_EQ(On(emoji, "charCodeAt", {NumberValue(5)}).real, 0);

    // ToObject of a primitive string builds one of these.
    ScopedRValue boxed;
    ASSERT_EQ(F_JS_ToObject(&boxed.value, Ref(String("xy"))), JS_STATUS_OK);
    EXPECT_STREQ(JS_ClassNameOf(JS_ObjectOf(&boxed.value)), "String");
    EXPECT_EQ(TextOf(Call(JS_ObjectOf(&boxed.value), "valueOf")), "xy");
    EXPECT_EQ(RaisedBy([&] { CallFunction(Get(g_JSStringPrototype, "toString"), g_JSStringPrototype); }),
              "Unable to find a handler for exception TypeError: NoMessage\n\n");
}

TEST_F(StringTest, FromCharCodeJoinsSurrogates) {
    struct Case {
        std::vector<RValue> units;
        std::string expected;
    } cases[] = {
        {{NumberValue(0xD83D), NumberValue(0xDE00)}, "\xF0\x9F\x98\x80"},
        {{NumberValue(0xD83D), NumberValue(0x41)}, "A"},
        {{NumberValue(0xE000)}, "\xEE\x80\x80"},
        {{NumberValue(0x41), NumberValue(0), NumberValue(0x42)}, "A"},
        {{NumberValue(0x10041), NumberValue(-65471)}, "AA"},  // low 16 bits
        {{NumberValue(0xDC00)}, "\xED\xB0\x80"},              // a lone low surrogate
    };
    const RValue fromCharCode = Get(GlobalObject("String"), "fromCharCode");
    for (Case& c : cases) {
        RValue result;
        RValue_InitUndefined(&result);
        JS_CallFunctionObject(m_global, m_global, &result, static_cast<CScriptRef*>(fromCharCode.object),
                              int32_t(c.units.size()), c.units.data());
        EXPECT_EQ(TextOf(Hold(result)), c.expected);
    }
}

TEST_F(StringTest, PositionsInUnits) {
    struct Case {
        const char* method;
        std::vector<RValue> args;
        double expected;
    } numbers[] = {
        {"indexOf", {String("c")}, 2},           {"indexOf", {String("c"), NumberValue(3)}, 5},
        {"indexOf", {String("x")}, -1},          {"lastIndexOf", {String("c")}, 5},
        {"lastIndexOf", {String("c"), NumberValue(3)}, 2},
        {"lastIndexOf", {String("c"), NumberValue(-1)}, -1},
        {"lastIndexOf", {String("")}, 6},        {"lastIndexOf", {String("a"), NumberValue(NAN)}, 0},
        {"localeCompare", {String("abd")}, -1},
    };
    for (Case& c : numbers) EXPECT_EQ(On("abcabc", c.method, c.args).real, c.expected) << c.method;

    struct TextCase {
        const char* method;
        std::vector<RValue> args;
        const char* expected;
    } texts[] = {
        {"slice", {NumberValue(-2)}, "lo"},
        {"slice", {NumberValue(0), NumberValue(INFINITY)}, ""},
        {"slice", {NumberValue(3), NumberValue(1)}, ""},
        {"substring", {NumberValue(3), NumberValue(1)}, "el"},
        {"substring", {NumberValue(-5)}, "hello"},
        {"concat", {String("!"), NumberValue(1)}, "hello!1"},
        {"toUpperCase", {}, "HELLO"},
    };
    for (TextCase& c : texts) EXPECT_EQ(TextOf(On("hello", c.method, c.args)), c.expected) << c.method;
}

TEST_F(StringTest, SplitTable) {
    struct Case {
        const char* text;
        std::vector<RValue> args;
        const char* expected;
    } cases[] = {
        {"x-y-z", {String("-")}, "[x|y|z]"},
        {"x-y-z", {String("-"), NumberValue(2)}, "[x|y]"},
        {"x-y-z", {}, "[x-y-z]"},
        {"x-y-z", {String("-"), NumberValue(0)}, "[]"},
        {"ab", {String("")}, "[a|b]"},
        {"\xC3\xA9", {String("")}, "[\xC3|\xA9]"},  // single bytes
        {"", {String("")}, "[]"},
        {"", {String("-")}, "[]"},
        {"a-b", {Regex("(-)")}, "[a|-|b]"},
        {"a1b22c", {Regex("\\d+")}, "[a|b|c]"},
        {"a-b", {Regex("(x)?(-)")}, "[a||-|b]"},  // a group that took no part is empty
        {"abc", {Regex("")}, "[a|b|c]"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(Pieces(On(c.text, "split", c.args)), c.expected) << c.text << " " << c.args.size();
    }
}

TEST_F(StringTest, ReplaceWithStringsAndRegExps) {
    struct Case {
        const char* text;
        std::vector<RValue> args;
        const char* expected;
    } cases[] = {
        {"abc", {String("b"), String("[$&$`$']")}, "a[bac]c"},
        {"abc", {String(""), String("x")}, "xabc"},
        {"abc", {String("c"), String("$")}, "ab$"},
        {"abcb", {String("b"), String("$1")}, "a$1cb"},  // once, "$1" kept
        {"abc", {String("z"), String("y")}, "abc"},
        {"aaa", {Regex("a", "g"), String("b")}, "bbb"},
        {"aaa", {Regex("a"), String("b")}, "baa"},
        {"a1b2", {Regex("(\\d)", "g"), String("<$1>")}, "a<1>b<2>"},
    };
    for (Case& c : cases) EXPECT_EQ(TextOf(On(c.text, "replace", c.args)), c.expected) << c.text;

    // A long result outgrows any fixed buffer.
    const std::string big(40000, 'q');
    EXPECT_EQ(TextOf(On("<x>", "replace", {String("x"), String(big.c_str())})).size(), 40002u);

    const RValue replacer = JS_ObjectValue(NativeFunction(StringTest_Replacer));
    EXPECT_EQ(TextOf(On("xa", "replace", {Regex("(a)"), replacer})), "x<>");
    EXPECT_EQ(g_StringTestReplacerArgs, "a|a|1|xa");
    EXPECT_EQ(g_StringTestReplacerSelf, m_global);
    EXPECT_EQ(TextOf(On("xyz", "replace", {String("y"), replacer})), "x<>z");
    EXPECT_EQ(g_StringTestReplacerArgs, "y|1|xyz");
}

TEST_F(StringTest, MatchSearchAndLongSubjects) {
    EXPECT_EQ(Pieces(On("baa", "match", {Regex("a*", "g")})), "[|aa|]");
    EXPECT_EQ(Pieces(On("baa", "match", {Regex("x", "g")})), "null");
    EXPECT_EQ(On("xx\xC3\xA9!", "search", {String("!")}).real, 4);
    EXPECT_EQ(On("abc", "search", {Regex("z")}).real, -1);

    // Subjects without a match end after one search (bench_script_regex measures how fast).
    const std::string long_text(20000, 'a');
    EXPECT_EQ(On(long_text, "search", {Regex("ab")}).real, -1);
    EXPECT_EQ(Pieces(On(long_text, "split", {Regex("b")})).size(), 20002u);
    const std::string megabyte(1 << 20, 'a');
    EXPECT_EQ(Call(JS_ObjectOf(Ref(Regex("ab"))), "test", {String(megabyte.c_str())}).real, 0);
}

TEST_F(StringTest, TrimAndCase) {
    struct Case {
        const char* method;
        std::string text;
        std::string expected;
    } cases[] = {
        {"trim", "\t \xC2\xA0x y\xE2\x80\xA8 \t", "x y"},
        {"trim", "\x0Bx", "\x0Bx"},  // vertical tab is not trimmed
        {"trim", " \t ", ""},
        {"toUpperCase", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},
        {"toLowerCase", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
        {"toLowerCase", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(On(c.text, c.method)), c.expected) << c.method;
    EXPECT_EQ(RaisedBy([&] { On("a", "toLocaleUpperCase"); }),
              "Unable to find a handler for exception ReferenceError: unimplemented function\n\n");
}

}  // namespace
