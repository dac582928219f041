// Line splitting and measuring with the draw font: newline pairs, word wrap with its unmeasured
// leading spaces and unbroken words, the width that fits nothing, the older games' "#" newlines
// and the heights and widths of texts.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/Files/Font/Font_TestSupport.h"

namespace {

struct TextLayout : ::testing::Test {
    void SetUp() override { Font_RegisterLoader(); }
    void Load(uint32_t majorVersion = 2) {
        ASSERT_TRUE(LoadGame(FontTestGame(majorVersion)).loaded) << GameData_FailureText();
        GR_Text_SetFont(0);
        ASSERT_EQ(GR_Text_GetFont(), 0);
    }
    void TearDown() override {
        GR_Text_Shutdown();
        Font_FreeAll();
        GameData_Free();
    }
};

// The lines as text, characters above 0x7F shown as '?'.
std::vector<std::string> TextLayoutLines(const char* text, int32_t width) {
    TStringList list;
    GR_Text_SplitLines(text, width, list);
    std::vector<std::string> lines;
    for (size_t k = 0; k < list.Count(); ++k) {
        std::string line;
        for (const uint32_t* c = list.Line(k); *c != 0; ++c) line += *c < 0x80 ? static_cast<char>(*c) : '?';
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST_F(TextLayout, SplitsAtNewlinesAndWrapsAtSpaces) {
    Load();
    using Lines = std::vector<std::string>;
    // Every glyph advances 3 pixels ('W' 5).
    const struct {
        const char* text;
        int32_t width;
        Lines lines;
    } cases[] = {
        {"a\r\nb", -1, {"a", "b"}},
        {"a\n\rb", -1, {"a", "b"}},
        {"a\n\nb", -1, {"a", "", "b"}},
        {"a\r\n\r\nb", -1, {"a", "", "b"}},
        {"a\n", -1, {"a"}},
        {"", -1, {}},
        {"a#b", -1, {"a#b"}},
        {"hello world", -1, {"hello world"}},
        {"hello world", 21, {"hello", "world"}},       // fits "hello w"
        {"hello   world", 15, {"hello", "  world"}},   // fits exactly "hello"
        {"hello world", 16, {"hello", "world"}},       // "hello " overshoots: one back
        {"extraordinary", 9, {"extraordinary"}},       // a word is never broken
        {"ab extraordinary cd", 9, {"ab", "extraordinary", "cd"}},
        {"a\xC2\xA0" "b c", 11, {"a?b", "c"}},         // no break at a no-break space
        {"ab\ncd ef", 9, {"ab", "cd", "ef"}},
        {"ab\r\ncd", 30, {"ab", "cd"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(TextLayoutLines(test.text, test.width), test.lines) << test.text << " / " << test.width;
    }
}

TEST_F(TextLayout, AWidthThatFitsNothingReportsAndKeepsTheLinesBefore) {
    Load();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(TextLayoutLines("abc", 0).empty());
    const std::vector<std::string> before = TextLayoutLines("ab\ncd", 2);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("string \"abc\" with width 0 - unable to fit\ncallstack - "), std::string::npos) << console;
    EXPECT_NE(console.find("string \"ab\ncd\" with width 2 - unable to fit"), std::string::npos) << console;
    EXPECT_TRUE(before.empty());
    // A first line that fits is kept when a later one does not.
    testing::internal::CaptureStdout();
    EXPECT_EQ(TextLayoutLines("a\nW", 3), std::vector<std::string>{"a"});
    testing::internal::GetCapturedStdout();
}

TEST_F(TextLayout, OlderGamesReadHashAsNewlineInACopy) {
    Load(1);
    EXPECT_EQ(TextLayoutLines("a#b", -1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TextLayoutLines("a\\#b", -1), std::vector<std::string>{"a#b"});
    const char text[] = "x#y";
    TextLayoutLines(text, -1);
    EXPECT_STREQ(text, "x#y");
}

TEST_F(TextLayout, HeightsAndWidths) {
    Load();
    EXPECT_EQ(GR_Text_Height("", -1, -1), 0);
    EXPECT_EQ(GR_Text_Height("a", -1, -1), 4);        // the height of "M"
    EXPECT_EQ(GR_Text_Height("a\nb\nc", 10, -1), 24);  // 4 + 10 x 2
    EXPECT_EQ(GR_Text_Height("a\nb", -1, -1), 8);
    EXPECT_EQ(GR_Text_Width("ab\nWWW\nc", -1), 15);
    EXPECT_EQ(GR_Text_Width("hello world", 21), 15);
    EXPECT_EQ(GR_Text_Width("", -1), 0);
}

TEST_F(TextLayout, StateSettersKeepOnlyKnownValues) {
    Load();
    GR_Text_SetHAlign(2);
    GR_Text_SetVAlign(7);
    EXPECT_EQ(GR_Text_GetHAlign(), 2);
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
    GR_Text_SetFont(3);
    EXPECT_EQ(GR_Text_GetFont(), -1);
    EXPECT_NE(GR_Text_CurrentFont(), nullptr);
    GR_Text_SetFont(0);
    Font_Delete(0);
    EXPECT_EQ(GR_Text_GetFont(), 0);  // the index stays; drawing falls back to the default font
    EXPECT_NE(GR_Text_CurrentFont(), nullptr);
    GR_Text_ResetState();
    EXPECT_EQ(GR_Text_GetFont(), -1);
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
}

TEST_F(TextLayout, ScalesAndSeparationsFromOutsideStayInRange) {
    datafile::GameDataDescription game = FontTestGame();
    game.fonts[0].scaleX = 3e38f;
    game.fonts[0].scaleY = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    GR_Text_SetFont(0);
    EXPECT_EQ(Font_Get(0)->TextWidth(FontTestRun("AB").data()), 2147483520);
    EXPECT_EQ(GR_Text_Height("a", -1, -1), 0);  // a NaN scale gives no height
    EXPECT_EQ(GR_Text_Height("a\nb\nc", INT32_MAX, -1), INT32_MAX);
    GR_Text_SetHAlign(2);
    GR_Text_SetVAlign(1);
    GR_Text_Draw(0, 0, "a\nb\nc", INT32_MAX, -1);  // no device: placement only
}
