#include <gtest/gtest.h>

#include <climits>

#include "Files/Base/Base_IniFile.h"

namespace {

struct Lookup {
    const char* section;
    const char* key;
    const char* value;  // null: absent
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Lookup> lookups;
};

TEST(IniFile, Parsing) {
    const ParseCase cases[] = {
        {"spaces around the equals sign", "[a]\nx = 1\n", {{"a", "x", "1"}}},
        {"quoted value keeps a semicolon", "[a]\nq=\"x;y\" trailing\nu=x;y\n", {{"a", "q", "x;y"}, {"a", "u", "x"}}},
        {"apostrophe quotes", "[a]\nq='it' # c\n", {{"a", "q", "it"}}},
        {"trailing blanks go", "[a]\nk=v \t\r\nn=2", {{"a", "k", "v"}, {"a", "n", "2"}}},
        {"only a comment after the equals sign", "[a]\nk= ; nothing\nm=1\n", {{"a", "k", nullptr}, {"a", "m", "1"}}},
        {"comments and text before the first section", "x=1\n# c\n[a]\n; c\nk=v\n", {{"a", "k", "v"}, {"", "x", nullptr}}},
        {"byte-order mark", "\xEF\xBB\xBF[a]\nk=v\n", {{"a", "k", "v"}}},
        {"a line without equals sign joins the next key", "[s]\nfoo\nbar=1\n", {{"s", "foo\nbar", "1"}}},
        {"unclosed section ends the text", "[a]\nk=v\n[b\nj=w\n", {{"a", "k", "v"}, {"b", "j", nullptr}}},
        {"the last of a repeated section counts", "[a]\nx=1\n[a]\ny=2\n", {{"a", "x", nullptr}, {"a", "y", "2"}}},
        {"the last of a repeated key counts", "[a]\nx=1\nx=2\n", {{"a", "x", "2"}}},
        {"names compare exactly", "[A b]\nKey=v\n", {{"A b", "Key", "v"}, {"a b", "Key", nullptr}, {"A b", "key", nullptr}}},
        {"value at the very end", "[a]\nk=", {{"a", "k", ""}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto ini = IniFile_OpenFromText(c.text.data(), c.text.size());
        for (const Lookup& lookup : c.lookups) {
            const IniFile::Key* key = ini->FindKey(lookup.section, lookup.key);
            if (lookup.value == nullptr) {
                EXPECT_EQ(key, nullptr) << lookup.key;
            } else {
                ASSERT_NE(key, nullptr) << lookup.key;
                EXPECT_EQ(key->value, lookup.value);
            }
        }
    }
    // NUL bytes are ordinary characters of a value.
    auto ini = IniFile_OpenFromText("[a]\nk=x\0y\n", 11);
    EXPECT_EQ(ini->FindKey("a", "k")->value, std::string("x\0y", 3));
}

TEST(IniFile, Reading) {
    auto ini = IniFile_OpenFromString("[n]\na= -12abc\nb=abc\nc=+7\nd=99999999999\n");
    EXPECT_EQ(ini->ReadInt("n", "a", 5), -12);
    EXPECT_EQ(ini->ReadInt("n", "b", 5), 0);
    EXPECT_EQ(ini->ReadInt("n", "c", 5), 7);
    EXPECT_EQ(ini->ReadInt("n", "d", 5), INT32_MAX);
    EXPECT_EQ(ini->ReadInt("n", "missing", 5), 5);
    EXPECT_STREQ(ini->ReadString("n", "b", "x"), "abc");
    EXPECT_STREQ(ini->ReadString("m", "b", "x"), "x");
    EXPECT_TRUE(IniFile_OpenFromString(nullptr)->Sections().empty());
    EXPECT_TRUE(IniFile_OpenFromPath("/nonexistent/options.ini")->Sections().empty());
}

}  // namespace
