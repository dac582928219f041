#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Files/Support/Support_Text.h"
#include "Files/Support/Support_Various.h"
#include "Platform/MemoryManager.h"

namespace {

// Takes a returned text and frees it.
std::string Take(char* text) {
    std::string copy = text ? text : "<null>";
    if (text) QK_FREE(text);
    return copy;
}

}  // namespace

TEST(SupportText, AssignTrimmedDropsControlAndSpaceCharacters) {
    char* target = nullptr;
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {{"  x y  ", "x y"}, {"   ", ""}, {"\t\r\nabc\x01", "abc"}, {"", ""}, {nullptr, ""},
                 {"\xC3\xA9 ", "\xC3\xA9"}};
    for (const auto& c : cases) {
        String_AssignTrimmed(&target, c.text);
        ASSERT_NE(target, nullptr);
        EXPECT_STREQ(target, c.stored);
    }
    QK_FREE(target);
}

TEST(SupportText, WideToNarrowKeepsTheLowByte) {
    EXPECT_EQ(Take(Common_WideToNarrow(u"Ab\u00E9")), "Ab\xE9");
    EXPECT_EQ(Take(Common_WideToNarrow(u"\u0141")), "\x41");
    EXPECT_EQ(Common_WideToNarrow(nullptr), nullptr);
}

TEST(SupportText, DirectoryOfAPath) {
    const struct {
        const char* path;
        bool withSeparator;
        const char* directory;
    } cases[] = {
        {"C:\\games\\data.win", false, "C:\\games"}, {"C:\\games\\data.win", true, "C:\\games\\"},
        {"a/b\\c/d.txt", true, "a/b\\c/"},           {"file.txt", true, ""},
        {"/root", false, ""},                        {"/root", true, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Take(Path_GetDirectory(c.path, c.withSeparator)), c.directory);
    }
}

TEST(SupportText, HashNewlinesInOlderGamesOnly) {
    char older[] = "one#two\\#three#";
    EXPECT_EQ(Text_ConvertHashNewlines(older, false), 14);
    EXPECT_STREQ(older, "one\ntwo#three\n");

    char newer[] = "one#two\\#";
    EXPECT_EQ(Text_ConvertHashNewlines(newer, true), 9);
    EXPECT_STREQ(newer, "one#two\\#");
}

TEST(SupportVarious, NextPowerOfTwo) {
    const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {17, 32}, {32, 32}, {0x80000000u, 0x80000000u}};
    for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(SupportVarious, EnvironmentVariableCopy) {
    setenv("QK_SUPPORT_TEST_VALUE", "caf\xC3\xA9", 1);
    EXPECT_EQ(Take(Platform_GetEnv("QK_SUPPORT_TEST_VALUE")), "caf\xC3\xA9");
    unsetenv("QK_SUPPORT_TEST_VALUE");
    EXPECT_EQ(Platform_GetEnv("QK_SUPPORT_TEST_VALUE"), nullptr);
}
