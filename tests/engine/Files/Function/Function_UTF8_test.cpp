#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Function/Function_UTF8.h"

namespace {

// A copy of text in a block of exactly its size, so that the address sanitizer catches any read
// past the terminating NUL.
class ExactText {
public:
    explicit ExactText(const std::string& text) {
        m_chars = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(m_chars, text.c_str(), text.size() + 1);
    }
    ~ExactText() { std::free(m_chars); }
    ExactText(const ExactText&) = delete;
    ExactText& operator=(const ExactText&) = delete;
    char* get() const { return m_chars; }

private:
    char* m_chars;
};

}  // namespace

TEST(UTF8, DecodeAndEncodeRoundTripEverySequenceLength) {
    for (uint32_t codePoint : {0x41u, 0xE9u, 0x7FFu, 0x800u, 0x20ACu, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        SCOPED_TRACE(codePoint);
        char bytes[5] = {};
        char* write = bytes;
        UTF8_Encode(&write, codePoint);
        EXPECT_EQ(write - bytes, UTF8_EncodedLength(codePoint));
        const char* read = bytes;
        EXPECT_EQ(UTF8_Decode(&read), static_cast<int32_t>(codePoint));
        EXPECT_EQ(read, write);
    }
    // Beyond Unicode the lead byte keeps bits 18-20 only.
    std::string text;
    UTF8_Append(text, 0xFFFFFFFFu);
    EXPECT_EQ(text, "\xF7\xBF\xBF\xBF");
}

TEST(UTF8, TruncatedSequencesEndAtTheTerminatingNul) {
    struct Case {
        const char* text;
        int32_t length;
    };
    const Case cases[] = {
        {"\xF0", 1}, {"a\xF0\x9F", 2}, {"\xE2\x82", 1}, {"\xC3", 1}, {"\xFF", 1}, {"\x80\x80", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExactText text(c.text);
        EXPECT_EQ(UTF8_Length(text.get()), c.length);
        const char* end = UTF8_Skip(text.get(), 100);
        EXPECT_EQ(*end, '\0');
        EXPECT_EQ(end, text.get() + std::strlen(c.text));
        const char* at = end;
        EXPECT_EQ(UTF8_Decode(&at), 0);
        EXPECT_EQ(at, end);  // the end stays the end
        UTF8_FindSubstring(text.get(), "\xE2\x82\xAC");
        UTF8_FindLastOf2(text.get(), '/', '\\');
        UTF8_IndexOf("x", text.get());
        UTF8_StrNCmp(text.get(), "\xF0\x9F\x98\x80", 4);
        UTF8_StrCaseCmp(text.get(), text.get());
        String_Replace(text.get(), "\x82", "-", true);
        UTF8_DeleteChars(text.get(), 1, 5);
        EXPECT_EQ(text.get()[0], '\0');
    }
}

TEST(UTF8, ComparisonsWorkOnCharacters) {
    EXPECT_EQ(UTF8_StrNCmp("héllo", "hélp", 3), 0);
    EXPECT_EQ(UTF8_StrNCmp("héllo", "hélp", 4), 'l' - 'p');
    EXPECT_EQ(UTF8_StrNCmp("ab", "abc", 3), -'c');  // an ended string counts as 0
    EXPECT_EQ(UTF8_StrNCmp("x", "y", 0), 0);
    EXPECT_EQ(UTF8_StrNCmp("ab", "ab", 9), 0);
    EXPECT_EQ(UTF8_StrCaseCmp("Hello", "hELLO"), 0);
    EXPECT_EQ(UTF8_StrCaseCmp("ABC", "abd"), 'C' - 'd');  // raw code points at the stop
    EXPECT_EQ(UTF8_StrCaseCmp("ab", "ABC"), -'C');
    EXPECT_EQ(UTF8_StrCaseCmp("É", "é"), 0xC9 - 0xE9);  // only ASCII folds
}

TEST(UTF8, FindingCharacters) {
    const char* path = "dir/sub\\fé";
    EXPECT_EQ(UTF8_FindLastOf2(path, '/', '\\'), path + 7);
    EXPECT_EQ(UTF8_FindLastOf2(path, '/', 'x'), path + 3);
    EXPECT_EQ(UTF8_FindLastOf2(path, 0xE9, 'x'), path + 9);
    EXPECT_EQ(UTF8_FindLastOf2(path, 0, '/'), path + std::strlen(path));  // the NUL matches 0
    EXPECT_EQ(UTF8_FindLastOf2("abc", '/', '\\'), nullptr);
    EXPECT_EQ(UTF8_FindLastOf2("", '/', '\\'), nullptr);

    const char* text = "éaéb";
    EXPECT_EQ(UTF8_FindSubstring(text, "éb"), text + 3);
    EXPECT_EQ(UTF8_FindSubstring(text, "x"), nullptr);
    EXPECT_EQ(UTF8_FindSubstring("", ""), nullptr);
    EXPECT_EQ(UTF8_IndexOf("éb", text), 2);
    EXPECT_EQ(UTF8_IndexOf("", text), -1);
    EXPECT_EQ(UTF8_IndexOf("a", ""), -1);
}

TEST(UTF8, DeleteCharsInPlace) {
    struct Case {
        const char* text;
        int32_t position, count;
        const char* expected;
    };
    const Case cases[] = {
        {"héllo", 2, 2, "hlo"}, {"abc", 3, 5, "ab"}, {"abc", 0, 1, "abc"},   {"abc", 4, 1, "abc"},
        {"abc", 1, 0, "abc"},   {"", 1, 1, ""},      {"abc", -2147483647 - 1, 1, "abc"},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        UTF8_DeleteChars(text.get(), c.position, c.count);
        EXPECT_STREQ(text.get(), c.expected) << c.text << " " << c.position << " " << c.count;
    }
}
