#include <gtest/gtest.h>

#include <string>

#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_RegExp.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

class RegExpTest : public ClassesTest {
  protected:
    QKObjectBase* NewRegExp(const char* pattern, const char* flags = nullptr) {
        const RValue made = flags != nullptr ? Construct("RegExp", {String(pattern), String(flags)})
                                             : Construct("RegExp", {String(pattern)});
        return JS_ObjectOf(&made);
    }
    double LastIndex(QKObjectBase* regExp) { return Get(regExp, "lastIndex").real; }
    // The elements of an exec result as text ("null" for null).
    std::string Match(const RValue& result) {
        if (KindOf(result) == KIND_NULL) return "null";
        QKObjectBase* array = JS_ObjectOf(&result);
        std::string text;
        const int count = static_cast<int>(Get(array, "length").real);
        for (int i = 0; i < count; ++i) {
            const RValue element = Get(array, std::to_string(i).c_str());
            text += (i > 0 ? "," : "") +
                    (KindOf(element) == KIND_UNDEFINED ? std::string("undefined") : TextOf(element));
        }
        return text + "@" + std::to_string(static_cast<int>(Get(array, "index").real));
    }
};

std::string ErrorText(const char* kind, const std::string& message) {
    return std::string("Unable to find a handler for exception ") + kind + ": " + message + "\n\n";
}

TEST_F(RegExpTest, ConstructionFlagsAndCopies) {
    for (const char* flags : {"gg", "x", "gmig"}) {
        EXPECT_EQ(RaisedBy([&] { NewRegExp("a", flags); }),
                  ErrorText("SyntaxError", "malformed flags in RegExp"))
            << flags;
    }
    EXPECT_EQ(RaisedBy([&] { NewRegExp("("); }), ErrorText("SyntaxError", "missing )"));

    QKObjectBase* original = NewRegExp("ab", "i");
    QKObjectBase* copy = JS_ObjectOf(Ref(Construct("RegExp", {JS_ObjectValue(original)})));
    EXPECT_NE(copy, original);
    EXPECT_EQ(TextOf(Get(copy, "source")), "ab");
    EXPECT_EQ(Get(copy, "ignoreCase").real, 1);
    EXPECT_EQ(Get(copy, "global").real, 0);
    EXPECT_EQ(RaisedBy([&] { Construct("RegExp", {JS_ObjectValue(original), String("g")}); }),
              ErrorText("TypeError", "flags is not undefined at RegExp construction"));
    EXPECT_EQ(TextOf(Call(NewRegExp("a+", "mig"), "toString")), "/a+/gim");
    // Called as a function it builds a new object too.
    EXPECT_EQ(TextOf(Get(JS_ObjectOf(Ref(CallGlobal("RegExp", {String("x")}))), "source")), "x");
}

TEST_F(RegExpTest, ExecWalksLastIndexInBytes) {
    QKObjectBase* global = NewRegExp("a(\\d)", "g");
    const RValue subject = String("a1a2");
    EXPECT_EQ(Match(Call(global, "exec", {subject})), "a1,1@0");
    EXPECT_EQ(LastIndex(global), 2);
    EXPECT_EQ(Match(Call(global, "exec", {subject})), "a2,2@2");
    EXPECT_EQ(LastIndex(global), 4);
    EXPECT_EQ(Match(Call(global, "exec", {subject})), "null");
    EXPECT_EQ(LastIndex(global), 0);

    // Not global: always from 0, but lastIndex still moves; test never moves it.
    QKObjectBase* plain = NewRegExp("a(\\d)");
    EXPECT_EQ(Match(Call(plain, "exec", {subject})), "a1,1@0");
    EXPECT_EQ(Match(Call(plain, "exec", {subject})), "a1,1@0");
    EXPECT_EQ(LastIndex(plain), 2);
    EXPECT_EQ(Call(global, "test", {subject}).real, 1);
    EXPECT_EQ(LastIndex(global), 0);

    EXPECT_EQ(Match(Call(NewRegExp("!"), "exec", {String("\xC3\xA9!")})), "!@2");
    // A group after the last one that took part is undefined; one that did not take part but
    // comes before it is empty.
    EXPECT_EQ(Match(Call(NewRegExp("(x)?(y)(z)?"), "exec", {String("y")})), "y,,y,undefined@0");
    EXPECT_EQ(RaisedBy([&] { CallFunction(Get(global, "exec"), JS_NewPlainObject(), {subject}); }),
              ErrorText("TypeError", "NoMessage"));
}

TEST_F(RegExpTest, ManyGroupsFillTheVector) {
    // 40 groups: the vector holds 33 pairs, PCRE answers 0, and the whole match still counts.
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "(a)";
    const RValue result = Call(NewRegExp(pattern.c_str()), "exec", {String(std::string(40, 'a').c_str())});
    ASSERT_EQ(KindOf(result), KIND_OBJECT);
    EXPECT_EQ(Get(result.object, "length").real, 41);
    EXPECT_EQ(TextOf(Get(result.object, "0")), std::string(40, 'a'));
    EXPECT_EQ(TextOf(Get(result.object, "32")), "a");
    EXPECT_EQ(KindOf(Get(result.object, "33")), KIND_UNDEFINED);
}

TEST_F(RegExpTest, HostilePatternsEndWithoutAMatch) {
    struct Case {
        const char* pattern;
        std::string subject;
    } cases[] = {
        {"(a+)+$", std::string(40, 'a') + "b"},  // runs into the match limit
        {"(a|b)*c", [] {                         // runs into the recursion limit
             std::string text;
             for (int i = 0; i < 10000; ++i) text += i % 2 ? "b" : "a";
             return text + "c";
         }()},
    };
    for (const Case& c : cases) {
        QKObjectBase* regExp = NewRegExp(c.pattern);
        ::testing::internal::CaptureStdout();
        const RValue answer = Call(regExp, "test", {String(c.subject.c_str())});
        const std::string console = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(answer.real, 0) << c.pattern;
        EXPECT_NE(console.find("unkown error\n"), std::string::npos) << c.pattern;
    }
}

TEST_F(RegExpTest, ReplacementTemplates) {
    QKObjectBase* b = NewRegExp("b", "g");
    const RValue abc = String("abc");
    auto replaced = [&](QKObjectBase* regExp, const RValue& subject, const char* templ) {
        const std::string s = TextOf(subject);
        const std::vector<RegExpMatch> matches =
            RegExp_CollectMatches(regExp, s.c_str(), int32_t(s.size()), true);
        ScopedRValue out;
        RegExp_BuildReplacement(&out.value, false, Ref(String(templ)), &subject, matches);
        return TextOf(out.value);
    };
    struct Case {
        const char* templ;
        const char* expected;
    } cases[] = {
        {"[$`|$&|$']", "a[a|b|c]c"}, {"$$", "a$c"}, {"$x", "a$xc"}, {"$5", "ac"}, {"$0", "abc"},
        {"x$", "ax$c"},
    };
    for (const Case& c : cases) EXPECT_EQ(replaced(b, abc, c.templ), c.expected) << c.templ;

    QKObjectBase* twelve = NewRegExp("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)");
    const RValue letters = String("abcdefghijkl");
    EXPECT_EQ(replaced(twelve, letters, "$12"), "l");
    EXPECT_EQ(replaced(twelve, letters, "$1x"), "ax");
    QKObjectBase* two = NewRegExp("(a)(b)");
    EXPECT_EQ(replaced(two, String("ab"), "$12"), "a2");  // fewer than 10 pairs: one digit

    // Global replacement keeps every match, also beyond a hundred.
    const std::string many(300, 'b');
    EXPECT_EQ(replaced(b, String(many.c_str()), "x"), std::string(300, 'x'));
    EXPECT_EQ(LastIndex(b), 0);
}

}  // namespace
