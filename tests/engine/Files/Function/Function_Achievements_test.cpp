#include <gtest/gtest.h>

#include "Files/Function/Function_Achievements.h"
#include "Files/Function/Function_Vantor.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Test_GameFolders.h"

namespace {

// One cache record in the file's form: type, text and its zero, value, little-endian.
std::string AchievementTestRecord(uint32_t type, const std::string& text, uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((type >> shift) & 0xFF);
    bytes += text;
    bytes += '\0';
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

class AchievementCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        AchievementCache_Clear();
        Vantor_ResetState();
    }
    void TearDown() override {
        AchievementCache_Clear();
        Vantor_ResetState();
    }
    const std::string m_name = "playerachievementcache.dat";
    TestGameFolders m_folders;
};

TEST_F(AchievementCacheTest, LoadKeepsFileOrderAndRewritesTheSameBytes) {
    const std::string file = AchievementTestRecord(1, "first", 7) + AchievementTestRecord(2, "board", 0x40490FDB);
    m_folders.WriteSave(m_name, file);
    AchievementCache_Load();
    const std::vector<AchievementCacheRecord> records = AchievementCache_Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "first");
    EXPECT_EQ(records[0].value, 7u);
    EXPECT_EQ(records[1].type, 2u);
    EXPECT_EQ(m_folders.ReadSave(m_name), file);
    AchievementCache_Flush();
    EXPECT_EQ(m_folders.ReadSave(m_name), file);
}

TEST_F(AchievementCacheTest, ARecordCutShortEndsTheParse) {
    const std::string whole = AchievementTestRecord(1, "kept", 1);
    const std::string cut = AchievementTestRecord(1, "lost", 2);
    for (size_t keep : {size_t{2}, size_t{6}, cut.size() - 1}) {
        AchievementCache_Clear();
        m_folders.WriteSave(m_name, whole + cut.substr(0, keep));
        AchievementCache_Load();
        ASSERT_EQ(AchievementCache_Records().size(), 1u) << keep;
        EXPECT_EQ(AchievementCache_Records()[0].text, "kept");
    }
}

TEST_F(AchievementCacheTest, AnEmptyListWritesAnEmptyFile) {
    m_folders.WriteSave(m_name, AchievementTestRecord(1, "sent", 1));
    AchievementCache_Flush();
    EXPECT_TRUE(m_folders.InSave(m_name));
    EXPECT_EQ(m_folders.ReadSave(m_name), "");
}

TEST_F(AchievementCacheTest, TheListStopsTakingRecordsPastItsLimit) {
    for (int i = 0; i <= kAchievementCacheLimit + 1; ++i) AchievementCache_Add(1, "a", static_cast<uint32_t>(i));
    EXPECT_EQ(AchievementCache_Records().size(), static_cast<size_t>(kAchievementCacheLimit + 1));
}

TEST_F(AchievementCacheTest, TheStepPostsTheHeadAndRetriesARefusedOneLast) {
    AchievementCache_Add(1, "a", 1);
    AchievementCache_Add(9, "bad", 2);
    AchievementCache_Add(3, "c", 3);
    AchievementCache_Step();  // not available: nothing
    AchievementCache_PostAnswered(true);
    EXPECT_EQ(AchievementCache_Records().size(), 3u);
    Vantor_State().achievementsAvailable = true;
    AchievementCache_Step();  // posts "a"
    AchievementCache_PostAnswered(false);
    AchievementCache_Step();  // refused: "a" goes last, then a wait
    std::vector<AchievementCacheRecord> records = AchievementCache_Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].text, "a");
    for (int frame = 0; frame < 600; ++frame) AchievementCache_Step();
    AchievementCache_Step();  // the unknown type is dropped
    records = AchievementCache_Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "c");
    for (int frame = 0; frame < 600; ++frame) AchievementCache_Step();
    AchievementCache_Step();  // posts "c"
    AchievementCache_PostAnswered(true);
    AchievementCache_Step();
    EXPECT_EQ(AchievementCache_Records().size(), 1u);
    EXPECT_EQ(m_folders.ReadSave(m_name), AchievementTestRecord(1, "a", 1));
}

class AchievementBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        Achievements_RegisterBuiltins();
        LiveTiles_Register();
        PushFunctions_Register();
    }
    void TearDown() override {
        AchievementCache_Clear();
        BuiltinTest::TearDown();
    }
    // The debug output of one call.
    std::string Output(const char* name, std::initializer_list<Arg> args) {
        testing::internal::CaptureStdout();
        Call(name, args);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(AchievementBuiltinTest, ArgumentErrors) {
    struct ErrorCase {
        const char* name;
        std::vector<Arg> args;
        const char* error;
    };
    const ErrorCase cases[] = {
        {"achievement_post", {1, 2}, "Illegal argument type"},
        {"achievement_post", {"a", "b"}, "Illegal argument type"},
        {"achievement_post", {"a", 1, 2}, "Illegal argument count"},
        {"achievement_post_score", {"a", 5}, ""},
        {"ads_disable", {5}, "Illegal advertising slot number"},
        {"ads_disable", {4}, ""},
        {"ads_move", {0, 0, 7}, "Illegal advertising slot number"},
        {"ads_get_display_width", {-1}, "Illegal advertising slot number"},
        {"analytics_event_ext", {"ev", "key", "text"}, "malformed analytics parameter must be string, number pair"},
        {"analytics_event_ext", {"ev", "key", 1, "extra"}, ""},
        {"cloud_string_save", {"data"}, "Illegal argument count"},
        {"cloud_string_save", {1, 2}, "Illegal argument type"},
        {"winphone_tile_cycle_images", {}, "Illegal argument count"},
    };
    for (const ErrorCase& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(ErrorOf([&] { CallWith(c.name, c.args); }), c.error) << c.name;
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(AchievementBuiltinTest, FixedAnswers) {
    EXPECT_EQ(Real("achievement_available", {}), 0.0);
    EXPECT_EQ(Real("ads_get_display_height", {4}), 0.0);
    EXPECT_EQ(Real("push_get_application_badge_number", {}), -1.0);
    const double id = Real("cloud_string_save", {"data", "description"});
    EXPECT_EQ(id, Async_PeekNextId());
    EXPECT_EQ(Real("cloud_string_save", {"data", "description"}), id);
    EXPECT_EQ(Real("cloud_synchronise", {}), id);
}

TEST_F(AchievementBuiltinTest, CloudFileSaveReadsTheFileFirst) {
    TestGameFolders folders;
    EXPECT_EQ(Output("cloud_file_save", {"absent.txt", "d"}), "ERROR!!! :: Failed to open file: absent.txt\n");
    EXPECT_EQ(Real("cloud_file_save", {"absent.txt", "d"}), 0.0);
    folders.WriteProgram("present.txt", "x");
    EXPECT_EQ(Real("cloud_file_save", {"present.txt", "d"}), Async_PeekNextId());
}

TEST_F(AchievementBuiltinTest, NotSupportedLines) {
    const std::string phone = "Windows Phone functionality not supported on this platform\n";
    EXPECT_EQ(Output("winphone_tile_title", {1}), "incorrect arguments to winphone_tile_title( title )\n");
    EXPECT_EQ(Output("winphone_tile_back_image_wide", {}), "incorrect arguments to winphone_tile_back_image_wide( filename )\n");
    EXPECT_EQ(Output("winphone_tile_title", {"t"}), phone);
    EXPECT_EQ(Output("winphone_tile_cycle_images", {"a", "b"}), phone);
    EXPECT_EQ(Output("win8_search_enable", {1}), "Windows8 functionality not supported\n");
    EXPECT_EQ(Output("uwp_appbar_enable", {1}), "Windows UWP functionality not supported\n");
    EXPECT_EQ(Output("push_local_notification", {1, 2, 3, 4}), "Push notification functionality not supported on this platform\n");
    EXPECT_EQ(Output("achievement_event", {"e"}), "Calling F_Vantor_AchievementEvent\n");
}

}  // namespace
