// Source lines of bytecode positions: line tables with "#line " directives and source-line text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Debug/Debug_Info.h"

namespace {

// A one-pair map {offset 0, position} for line lookups.
struct DebugInfoPair {
    explicit DebugInfoPair(uint32_t position) { words[1] = position; }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(words); }
    uint32_t words[2] = {0, 0};
};

TEST(DebugInfo, LinesCountFromOneAndDirectivesRenumberFromTheirSecondByte) {
    // Positions: "a\n" 0-1, "b\n" 2-3, " #line foo 10\n" 4-17, "c\n" 18-19, "#line bar 3\n" 20-31, "d" 32.
    static const char text[] = "a\nb\n #line foo 10\nc\n#line bar 3\nd";
    const struct {
        uint32_t position;
        int32_t line;
        const char* name;
    } cases[] = {
        {0, 1, nullptr}, {1, 2, nullptr},  // the newline ending line 1 belongs to line 2
        {2, 2, nullptr}, {5, 10, "foo"},   {18, 11, "foo"},
        {20, 12, "foo"},  // a directive at the line's first byte is not recognised
        {32, 13, "foo"},
    };
    for (const auto& entry : cases) {
        const DebugInfoPair pair(entry.position);
        char* name = nullptr;
        EXPECT_EQ(Debug_GetLineOf(pair.Bytes(), text, &name), entry.line) << entry.position;
        if (entry.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, entry.name);
        }
        std::free(name);
    }
    EXPECT_EQ(Debug_GetLineOf(nullptr, text, nullptr), -1);
}

TEST(DebugInfo, PairsAreFoundByOffsetAndSourceLinesAreCut) {
    const uint32_t words[] = {0, 0, 8, 4, 20, 9};
    VMBuffer map;
    map.code = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(words));
    map.size = sizeof words;
    EXPECT_EQ(Debug_FindPair(&map, 4), map.code);
    EXPECT_EQ(Debug_FindPair(&map, 8), map.code + 8);
    EXPECT_EQ(Debug_FindPair(&map, 100), map.code + 16);
    EXPECT_EQ(Debug_FindPair(nullptr, 4), nullptr);
    map.code = nullptr;  // not owned

    static const char text[] = "first\nsecond line\nlast";
    EXPECT_STREQ(Debug_GetSourceLine(DebugInfoPair(8).Bytes(), text), "second line");
    EXPECT_STREQ(Debug_GetSourceLine(DebugInfoPair(500).Bytes(), text), "last");
    EXPECT_STREQ(Debug_GetSourceLine(nullptr, text), "<unknown source line>");

    // A long line is cut to 255 bytes without splitting a character.
    const std::string wide = "x" + std::string(300, 'y');
    EXPECT_EQ(std::strlen(Debug_GetSourceLine(DebugInfoPair(3).Bytes(), wide.c_str())), 255u);
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(std::strlen(Debug_GetSourceLine(DebugInfoPair(3).Bytes(), accents.c_str())), 254u);
}

}  // namespace
