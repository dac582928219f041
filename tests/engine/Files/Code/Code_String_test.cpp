#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Code_TestSupport.h"

namespace {

TEST(String, SetStringCopiesTheTextWithCountOneAndClearsFlags) {
    char text[] = "abc";
    RValue value = Number(5);
    value.flags = RVALUE_FLAGS_PROPERTY_DEFAULT;
    RValue_SetString(&value, text);
    text[0] = 'X';  // the value holds its own copy
    EXPECT_EQ(value.kind, KIND_STRING);
    EXPECT_EQ(value.flags, 0u);
    EXPECT_EQ(value.str->refCount, 1);
    EXPECT_EQ(value.str->length, 3);
    EXPECT_STREQ(RValue_GetCString(&value), "abc");

    // A null text gives a record without text, which reads as no text.
    RValue_SetString(&value, nullptr);
    ASSERT_NE(value.str, nullptr);
    EXPECT_EQ(value.str->text, nullptr);
    EXPECT_EQ(value.str->length, 0);
    EXPECT_EQ(RValue_GetCString(&value), nullptr);
    RValue_Free(&value);

    RValue noRecord = TestValues::StringWithoutRecord();
    EXPECT_EQ(RValue_GetCString(&noRecord), nullptr);
    RValue number = Number(1);
    EXPECT_EQ(RValue_GetCString(&number), nullptr);
}

TEST(String, SettingAStringFromItsOwnTextIsSafe) {
    RValue value = Undefined();
    RValue_SetString(&value, "self-made");
    RValue_SetString(&value, RValue_GetCString(&value));
    EXPECT_STREQ(RValue_GetCString(&value), "self-made");

    RValue_SetStringFromRef(&value, value.str);
    EXPECT_STREQ(RValue_GetCString(&value), "self-made");
    EXPECT_EQ(value.str->refCount, 1);
    RValue_Free(&value);
}

TEST(String, SetStringFromRefMakesAnOwnCopy) {
    TestValues values;
    RValue kept = values.String("caption");
    RValue value = Int32(3);
    RValue_SetStringFromRef(&value, kept.str);
    EXPECT_NE(value.str, kept.str);
    EXPECT_EQ(kept.str->refCount, 1);
    EXPECT_STREQ(RValue_GetCString(&value), "caption");
    RValue_Free(&value);
}

TEST(String, InitStringKeepsFlags) {
    RValue value = MakeValue(KIND_UNSET);
    value.flags = RVALUE_FLAG_WRITABLE;
    RValue_InitString(&value, "fresh");
    EXPECT_EQ(value.flags, RVALUE_FLAG_WRITABLE);
    EXPECT_STREQ(RValue_GetCString(&value), "fresh");
    RValue_Free(&value);
}

TEST(String, DupAndConcat) {
    EXPECT_EQ(QKStrDup(nullptr), nullptr);
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    const struct {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {{"ab", "cd", "abcd"}, {nullptr, "cd", "cd"}, {"ab", nullptr, "ab"}, {"", "", ""}};
    for (const auto& c : cases) {
        char* joined = String_Concat(c.a, c.b);
        EXPECT_STREQ(joined, c.joined);
        QK_FREE(joined);
    }
}

TEST(TextBuffer, ReserveGrowsByHalfAndAlwaysLeavesRoomForTheNul) {
    TextBuffer buffer = {};
    ASSERT_NE(TextBuffer_Reserve(&buffer, 10), nullptr);
    EXPECT_EQ(buffer.capacity, 15);
    TextBuffer_Free(&buffer);
    EXPECT_EQ(buffer.chars, nullptr);
    EXPECT_EQ(buffer.capacity, 0);

    // Small requests on an empty buffer still fit with their NUL.
    for (int32_t n : {0, 1, 2}) {
        char* write = TextBuffer_Reserve(&buffer, n);
        ASSERT_NE(write, nullptr);
        EXPECT_GE(buffer.capacity - buffer.length - 1, n) << n;
        TextBuffer_Free(&buffer);
    }
}

TEST(TextBuffer, AppendKeepsTextAcrossGrowth) {
    TextBuffer buffer = {};
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        const std::string fragment = std::to_string(i) + ";";
        TextBuffer_AppendCString(&buffer, fragment.c_str());
        expected += fragment;
    }
    TextBuffer_AppendCString(&buffer, nullptr);
    EXPECT_EQ(buffer.length, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(std::string(buffer.chars), expected);
    TextBuffer_Free(&buffer);
}

TEST(ScratchString, BlocksStayValidUntilTheReset) {
    ScratchString_Reset();
    char* first = ScratchString_Alloc(6);
    std::memcpy(first, "first", 6);
    // Far more than the area holds: it must grow while first stays readable.
    for (int i = 0; i < 50; ++i) {
        char* block = ScratchString_Alloc(1000);
        std::memset(block, 'x', 1000);
    }
    EXPECT_STREQ(first, "first");
    ScratchString_Reset();
    char* again = ScratchString_Alloc(6);
    EXPECT_NE(again, nullptr);
    ScratchString_Reset();
}

TEST(String, RepeatByNumber) {
    TestValues values;
    const RValue twoLetters = values.String("ab");
    const struct {
        RValue count;
        RValue text;
        const char* expected;
    } cases[] = {
        {Number(3), twoLetters, "ababab"},
        {Number(2.9), twoLetters, "abab"},
        {Int32(2), twoLetters, "abab"},
        {Int64(1), twoLetters, "ab"},
        {Bool(1), twoLetters, "ab"},
        {Number(0), twoLetters, ""},
        {Number(-3), twoLetters, ""},
        {Number(std::nan("")), twoLetters, ""},
        {Number(1e30), twoLetters, ""},
        {Number(3), TestValues::StringWithoutRecord(), ""},
        {Number(3), Number(4), ""},
    };
    for (const auto& c : cases) {
        RValue value = c.count;
        String_RepeatByNumber(&value, &c.text);
        ASSERT_EQ(value.kind, KIND_STRING);
        EXPECT_STREQ(RValue_GetCString(&value), c.expected);
        EXPECT_EQ(value.str->length, static_cast<int32_t>(std::strlen(c.expected)));
        RValue_Free(&value);
    }
    EXPECT_EQ(twoLetters.str->refCount, 1);
}

TEST(String, RepeatBeyondTheLargestTextRaisesInsteadOfOverflowing) {
    TestValues values;
    const RValue text = values.String("abcdefgh");
    RValue value = Number(400000000);
    EXPECT_EQ(ErrorOf([&] { String_RepeatByNumber(&value, &text); }),
              "Memory allocation failed: Attempting to allocate 3200000001 bytes\n");
}

}  // namespace
