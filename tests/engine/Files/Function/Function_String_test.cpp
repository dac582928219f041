#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Files/Function/Function_String.h"
#include "Files/Function/Function_UTF8.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

struct TextCase {
    const char* name;
    std::vector<Arg> args;
    std::string expected;
};

struct NumberCase {
    const char* name;
    std::vector<Arg> args;
    double expected;
};

class StringBuiltins : public BuiltinTest {
protected:
    void ExpectTexts(const std::vector<TextCase>& cases) {
        for (const TextCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " -> '" + c.expected + "'");
            const RValue& result = CallWith(c.name, c.args);
            ASSERT_EQ(RValue_KindOf(&result), KIND_STRING);
            EXPECT_EQ(std::string(RValue_GetCString(&result)), c.expected);
        }
    }

    void ExpectNumbers(const std::vector<NumberCase>& cases) {
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " -> " + std::to_string(c.expected));
            const RValue& result = CallWith(c.name, c.args);
            ASSERT_EQ(RValue_KindOf(&result), KIND_NUMBER);
            EXPECT_EQ(result.real, c.expected);
        }
    }
};

}  // namespace

TEST_F(StringBuiltins, PositionsCountCharactersNotBytes) {
    ExpectTexts({
        {"string_char_at", {"héllo", 2}, "é"},
        {"string_char_at", {"abc", 0}, "a"},
        {"string_char_at", {"abc", 4}, ""},
        {"string_char_at", {"abc", -2147483647 - 1}, "a"},
        {"string_copy", {"abcdef", 0, 3}, "abc"},
        {"string_copy", {"abc", 2, 10}, "bc"},
        {"string_copy", {"abc", 5, 1}, ""},
        {"string_copy", {"abc", 1, 0}, ""},
        {"string_copy", {"héllo", 2, 2}, "él"},
        {"string_delete", {"abcdef", 2, 3}, "aef"},
        {"string_delete", {"abc", 0, 1}, "abc"},
        {"string_delete", {"abc", 4, 1}, "abc"},
        {"string_delete", {"abc", 2, 99}, "a"},
        {"string_delete", {"héllo", 2, 1}, "hllo"},
        {"string_insert", {"X", "abc", 1}, "Xabc"},
        {"string_insert", {"X", "abc", 10}, "abcX"},
        {"string_insert", {"X", "abc", -4}, "Xabc"},
        {"string_insert", {"X", "héllo", 3}, "héXllo"},
    });
    ExpectNumbers({
        {"string_length", {"héllo"}, 5},
        {"string_byte_length", {"héllo"}, 6},
        {"string_byte_at", {"héllo", 2}, 195},
        {"string_byte_at", {"abc", 0}, 97},
        {"string_byte_at", {"abc", 9}, 99},
        {"string_byte_at", {"", 1}, 0},
        {"string_ord_at", {"héllo", 2}, 0xE9},
        {"string_ord_at", {"abc", 4}, -1},
        {"string_ord_at", {"abc", 0}, 97},
        {"ord", {"€uro"}, 8364},
        {"ord", {""}, 0},
        {"ord", {5}, '5'},  // a number is read in its text form
    });
    EXPECT_EQ(String_ByteAtDirect("héllo", 3), 0xA9);
    EXPECT_EQ(String_ByteAtDirect("", 1), 0.0);
}

TEST_F(StringBuiltins, Searching) {
    ExpectNumbers({
        {"string_pos", {"", "abc"}, 0},
        {"string_pos", {"a", ""}, 0},
        {"string_pos", {"c", "abc"}, 3},
        {"string_pos", {"lo", "héllo"}, 4},
        {"string_pos", {"abcd", "abc"}, 0},
        {"string_pos_ext", {"a", "banana", 2}, 4},
        {"string_pos_ext", {"a", "banana", 0}, 2},
        {"string_pos_ext", {"a", "banana", -1}, 0},
        {"string_pos_ext", {"a", "banana", 6}, 0},
        {"string_pos_ext", {"", "banana", 3}, 4},
        {"string_last_pos", {"a", "banana"}, 6},
        {"string_last_pos", {"an", "banana"}, 4},
        {"string_last_pos", {"", "abc"}, 3},
        {"string_last_pos", {"a", ""}, 0},
        {"string_last_pos", {"é", "éaé"}, 3},
        {"string_last_pos_ext", {"a", "banana", 5}, 4},
        {"string_last_pos_ext", {"ana", "banana", 99}, 4},
        {"string_last_pos_ext", {"a", "banana", 0}, 0},
        {"string_last_pos_ext", {"bananas", "banana", 9}, 0},
        {"string_count", {"aa", "aaaa"}, 3},
        {"string_count", {"é", "éé"}, 2},
        {"string_count", {"x", "abc"}, 0},
    });
}

TEST_F(StringBuiltins, Replacing) {
    ExpectTexts({
        {"string_replace", {"a-b-c", "-", "+"}, "a+b-c"},
        {"string_replace_all", {"a-b-c", "-", ""}, "abc"},
        {"string_replace_all", {"aaa", "aa", "b"}, "ba"},
        {"string_replace_all", {"abc", "", "x"}, "abc"},
        {"string_replace_all", {"héé", "é", "e"}, "hee"},
        {"string_replace", {"abc", "z", "y"}, "abc"},
    });
}

TEST_F(StringBuiltins, FormattingSizesTheTextToTheNumber) {
    ExpectTexts({
        {"string_format", {3.14159, 5, 2}, "    3.14"},  // %8.2f
        {"string_format", {7, 3, 0}, "  7"},
        {"string_format", {7, -3, -1}, "7"},
        {"string_format", {"text", 9, 2}, "text"},
        {"string_format", {-2.5, 0, 1}, "-2.5"},
    });
    // Far beyond a 256-byte buffer: the text is complete.
    const std::string huge = Text("string_format", {1e300, 0, 2});
    EXPECT_EQ(huge.size(), 304u);
    EXPECT_EQ(huge.substr(0, 17), "10000000000000000");
    EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
    EXPECT_EQ(Text("string_format", {-1e300, 400, 3}).size(), 404u);
    EXPECT_EQ(Text("string_format", {1, 0, 1000}).size(), 1002u);
    // A width beyond what a text can hold fails cleanly.
    EXPECT_NE(Error("string_format", {1, 2147483647, 5}).find("Memory allocation failed"),
              std::string::npos);
}

TEST_F(StringBuiltins, CharactersAndBytes) {
    ExpectTexts({
        {"chr", {65}, "A"},
        {"chr", {0xE9}, "é"},
        {"chr", {8364}, "\xE2\x82\xAC"},
        {"chr", {0x1F600}, "\xF0\x9F\x98\x80"},
        {"chr", {0}, ""},
        {"ansi_char", {200}, "\xC8"},
        {"ansi_char", {256 + 65}, "A"},
        {"ansi_char", {0}, ""},
        {"string_set_byte_at", {"abc", 2, 90}, "aZc"},
        {"string_set_byte_at", {"abc", 1, 256 + 66}, "Bbc"},
        {"string_letters", {"a1-B2é_z"}, "aBz"},
        {"string_digits", {"a1-B2é_z"}, "12"},
        {"string_lettersdigits", {"a1-B2é_z"}, "a1B2z"},
        {"string_repeat", {"ab", 3}, "ababab"},
        {"string_repeat", {"ab", 0}, ""},
        {"string_repeat", {"ab", -2}, ""},
        {"string_repeat", {5, 2}, "55"},
        {"string_hash_to_newline", {"a#b"}, "a\r\nb"},
        {"string_hash_to_newline", {"#a\\#b#"}, "\r\na\\#b\r\n"},
        {"string_hash_to_newline", {12}, "12"},
        {"string", {5}, "5"},
        {"string", {1.5}, "1.50"},
        {"string", {"x"}, "x"},
        {"string", {Undefined()}, "undefined"},
    });
    EXPECT_EQ(Error("string_set_byte_at", {"abc", 4, 1}),
              "string_set_byte_at : index beyond end of string");
    EXPECT_EQ(Error("string_set_byte_at", {"abc", 0, 1}),
              "string_set_byte_at : index beyond end of string");
}

TEST_F(StringBuiltins, CaseMappingCoversLettersBeyondAscii) {
    ExpectTexts({
        {"string_upper", {"héllo wörld"}, "HÉLLO WÖRLD"},
        {"string_lower", {"ÀÉÎ Straße"}, "àéî straße"},
        {"string_upper", {"straße"}, "STRAßE"},  // no one-character upper case
        {"string_upper", {"\xF0\x90\x90\xA8"}, "\xF0\x90\x90\x80"},  // U+10428 beyond 16 bits
        {"string_upper", {"1+2=3"}, "1+2=3"},
        {"string_upper", {"a\xFF"}, "A\xFF"},  // undecodable bytes pass unchanged
    });
}

TEST_F(StringBuiltins, CaseMappingInAPlainCLocaleStillMapsUtf8) {
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Text("string_upper", {"é"}), "É");
    setenv("LC_ALL", "xx_NO.SUCH-LOCALE", 1);
    EXPECT_EQ(Text("string_lower", {"Ö"}), "ö");
    unsetenv("LC_ALL");
}

// Text whose last sequence claims more bytes than remain before the terminating NUL.
TEST_F(StringBuiltins, TruncatedSequencesStayWithinTheText) {
    const char* truncated[] = {"a\xF0", "a\xE2\x82", "\xC3", "\xF7\xBF", "ab\xE0"};
    for (const char* text : truncated) {
        SCOPED_TRACE(text);
        const int32_t length = static_cast<int32_t>(Real("string_length", {text}));
        EXPECT_LE(length, static_cast<int32_t>(std::string(text).size()));
        EXPECT_EQ(Text("string_copy", {text, 1, 100}), text);
        EXPECT_EQ(Text("string_char_at", {text, length + 1}), "");
        EXPECT_EQ(Real("string_last_pos", {"a", text}), text[0] == 'a' ? 1.0 : 0.0);
        EXPECT_EQ(Real("string_count", {"b", text}), text[1] == 'b' ? 1.0 : 0.0);
        EXPECT_EQ(Text("string_replace_all", {text, "b", "c"}),
                  String_Replace(text, "b", "c", true));
        Call("string_upper", {text});
        Call("string_delete", {text, 1, 1});
        Call("string_insert", {"x", text, 3});
        Call("string_pos", {"\xE2\x82\xAC", text});
        Call("string_last_pos_ext", {"", text, 5});
    }
    EXPECT_EQ(Real("string_length", {"a\xF0"}), 2.0);
    EXPECT_EQ(Real("ord", {"\xC3"}), 0xC0);  // missing bits read as 0
}
