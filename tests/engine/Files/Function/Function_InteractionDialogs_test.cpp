#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_LoadSave.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "layers/os/Os_Dialog.h"

namespace {

// What the scripted text query answers, and what it was shown.
struct ScriptedQuery {
    bool enter = true;
    std::string answer;
    std::string shownDefault;
    std::string shownPrompt;
};
ScriptedQuery g_dialogsQuery;

bool AnswerDialogsQuery(const std::string&, const std::string& prompt, const std::string& defaultText,
                        std::string& answer) {
    g_dialogsQuery.shownPrompt = prompt;
    g_dialogsQuery.shownDefault = defaultText;
    if (!g_dialogsQuery.enter) return false;
    answer = g_dialogsQuery.answer;
    return true;
}

class InteractionDialogTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Function_Interaction_Init();
        InputQuery_SetDialog(AnswerDialogsQuery);
        g_dialogsQuery = ScriptedQuery{};
    }
    void TearDown() override {
        InputQuery_SetDialog(nullptr);
        g_GameData.header.version2 = false;
        BuiltinTest::TearDown();
    }
};

}  // namespace

TEST_F(InteractionDialogTest, GetIntegerReadsTheLeadingNumberAndIsUndefinedWhenCancelled) {
    struct IntegerCase {
        const char* answer;
        double expected;
    };
    for (const IntegerCase& c : {IntegerCase{"12abc", 12}, IntegerCase{"abc", 0}, IntegerCase{" -3.5", -3.5}}) {
        g_dialogsQuery.answer = c.answer;
        const RValue& result = Call("get_integer", {"How many?", 7});
        ASSERT_EQ(RValue_KindOf(&result), KIND_NUMBER) << c.answer;
        EXPECT_EQ(result.real, c.expected) << c.answer;
    }
    EXPECT_EQ(g_dialogsQuery.shownDefault, "7");  // the default rendered as text
    g_dialogsQuery.enter = false;
    EXPECT_EQ(RValue_KindOf(&Call("get_integer", {"How many?", 7})), KIND_UNDEFINED);
}

TEST_F(InteractionDialogTest, GetStringGivesTheTextOrEmptyWhenCancelled) {
    g_dialogsQuery.answer = "Rogue";
    EXPECT_EQ(Text("get_string", {"Name", "Hero"}), "Rogue");
    EXPECT_EQ(g_dialogsQuery.shownPrompt, "Name");
    g_dialogsQuery.enter = false;
    EXPECT_EQ(Text("get_string", {"Name", "Hero"}), "");
}

// Defaults are converted like messages; prompts never are.
TEST_F(InteractionDialogTest, OlderGamesBreakDefaultTextsAtHashes) {
    Call("get_string", {"a#b", "c#d"});
    EXPECT_EQ(g_dialogsQuery.shownPrompt, "a#b");
    EXPECT_EQ(g_dialogsQuery.shownDefault, "c\nd");
    g_GameData.header.version2 = true;
    Call("get_string", {"a#b", "c#d"});
    EXPECT_EQ(g_dialogsQuery.shownDefault, "c#d");
}

TEST(InteractionDialogText, HashConversionOfOlderGames) {
    struct TextCase {
        const char* text;
        bool older;
        const char* shown;
    };
    const TextCase cases[] = {
        {"a#b", true, "a\nb"},      {"a#b", false, "a#b"},     {"a\\#b", true, "a#b"},
        {"##", true, "\n\n"},       {"end\\", true, "end\\"},  {"\\\\#", true, "\\#"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Interaction_ConvertDialogText(c.text, c.older), c.shown) << c.text << " " << c.older;
    }
}

// A default longer than the dialog's buffer is cut, never in the middle of a character, and so
// is the answer.
TEST_F(InteractionDialogTest, TheQueryBufferCutsLongTextsAtACharacter) {
    std::string longDefault(8192, 'x');
    longDefault += "\xC3\xA9tail";  // a two-byte character across the 8,193-byte limit
    std::string result = "unchanged";
    g_dialogsQuery.answer = std::string(9000, 'y');
    ASSERT_TRUE(InputQuery_Modal("caption", "prompt", longDefault, result));
    EXPECT_EQ(g_dialogsQuery.shownDefault, std::string(8192, 'x'));
    EXPECT_EQ(result.size(), 8193u);
    g_dialogsQuery.enter = false;
    EXPECT_FALSE(InputQuery_Modal("caption", "prompt", "d", result));
    EXPECT_EQ(result.size(), 8193u);  // a cancelled query leaves the result alone
}

// The message is the text exactly: format directives in it are not expanded.
TEST_F(InteractionDialogTest, ShowErrorRaisesTheTextUnchanged) {
    EXPECT_EQ(Error("show_error", {"bad %s %d%n", 1}), "bad %s %d%n");
    EXPECT_EQ(Error("show_error", {42, 0}), "42");
}

TEST(InteractionConsoleQuery, ReadsALineKeepsTheDefaultOnEmptyAndCancelsAtTheEnd) {
    struct ConsoleCase {
        const char* input;
        bool entered;
        const char* answer;
    };
    const ConsoleCase cases[] = {
        {"Rogue\n", true, "Rogue"},
        {"Rogue\r\n", true, "Rogue"},
        {"\n", true, "Hero"},
        {"", false, "before"},
    };
    for (const ConsoleCase& c : cases) {
        std::FILE* in = std::tmpfile();
        ASSERT_NE(in, nullptr);
        std::fputs(c.input, in);
        std::rewind(in);
        std::FILE* out = std::tmpfile();
        std::string answer = "before";
        EXPECT_EQ(Os_ConsoleTextInput(in, out, "Title", "Name", "Hero", answer), c.entered) << c.input;
        EXPECT_EQ(answer, c.answer) << c.input;
        std::fclose(in);
        std::fclose(out);
    }
    std::string answer = "before";
    EXPECT_FALSE(Os_ConsoleTextInput(nullptr, nullptr, "Title", "Name", "Hero", answer));
    EXPECT_EQ(answer, "before");
}

namespace {

struct ScriptedChooser {
    bool confirm = true;
    std::string path;
    bool save = false;
    std::string filter, name, folder, title;
};
ScriptedChooser g_dialogsChooser;

bool AnswerDialogsChooser(bool save, const std::string& filter, const std::string& name, const std::string& folder,
                          const std::string& title, std::string& chosen) {
    g_dialogsChooser.save = save;
    g_dialogsChooser.filter = filter;
    g_dialogsChooser.name = name;
    g_dialogsChooser.folder = folder;
    g_dialogsChooser.title = title;
    if (!g_dialogsChooser.confirm) return false;
    chosen = g_dialogsChooser.path;
    return true;
}

class FileChooserTest : public InteractionDialogTest {
protected:
    void SetUp() override {
        InteractionDialogTest::SetUp();
        FileChooser_SetDialog(AnswerDialogsChooser);
        g_dialogsChooser = ScriptedChooser{};
    }
    void TearDown() override {
        FileChooser_SetDialog(nullptr);
        FileWhitelist_Reset();
        InteractionDialogTest::TearDown();
    }
};

TEST_F(FileChooserTest, ChosenFilesJoinTheirWhitelistAndSavesGetTheFiltersExtension) {
    g_dialogsChooser.path = "/home/player/notes";
    EXPECT_EQ(Text("get_save_filename", {"Text files|*.txt|", "notes"}), "/home/player/notes.txt");
    EXPECT_TRUE(g_dialogsChooser.save);
    EXPECT_TRUE(FileWhitelist_Allows(FileWhitelistSide::Save, "/home/player/notes.txt"));
    EXPECT_FALSE(FileWhitelist_Allows(FileWhitelistSide::Read, "/home/player/notes.txt"));
    g_dialogsChooser.path = "/home/player/map.dat";
    EXPECT_EQ(Text("get_open_filename_ext", {"Maps|*.dat|", "", "/home/player", "Pick"}), "/home/player/map.dat");
    EXPECT_EQ(g_dialogsChooser.folder, "/home/player");
    EXPECT_EQ(g_dialogsChooser.title, "Pick");
    EXPECT_TRUE(FileWhitelist_Allows(FileWhitelistSide::Read, "/home/player/map.dat"));
    g_dialogsChooser.confirm = false;
    EXPECT_EQ(Text("get_open_filename", {"", ""}), "");
}

TEST_F(FileChooserTest, ALongPathIsCutAtACharacter) {
    g_dialogsChooser.path = "/x";
    for (int i = 0; i < 200; ++i) g_dialogsChooser.path += "\xC3\xA9";
    // Byte 259 would split a character: the path keeps the whole characters before it.
    const std::string chosen = Text("get_open_filename", {"", ""});
    EXPECT_EQ(chosen.size(), 258u);
    EXPECT_EQ(chosen.back(), '\xA9');
}

}  // namespace
