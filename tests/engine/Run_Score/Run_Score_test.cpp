// The high-score table: ordering of equal values, the file's bytes, damaged files and a round
// trip through the file system.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Files/Run/Run_Score.h"
#include "support/Test_Files.h"

namespace {

std::string ScoreTest_U32(uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A file of ten entries, each given as a name (empty for none) and a value.
std::string ScoreTest_File(const std::vector<std::pair<std::string, int32_t>>& entries, int32_t storedLengthChange = 0) {
    std::string body;
    for (const auto& [name, value] : entries) {
        body += ScoreTest_U32(static_cast<uint32_t>(name.size())) + name;
        body.append((4 - name.size() % 4) % 4, static_cast<char>(0xF0));
        body += ScoreTest_U32(static_cast<uint32_t>(value));
    }
    return "HISC" + ScoreTest_U32(static_cast<uint32_t>(8 + body.size() + storedLengthChange)) + body;
}

std::vector<std::pair<std::string, int32_t>> ScoreTest_Unnamed() { return std::vector<std::pair<std::string, int32_t>>(10, {"", 0}); }

class HighScores : public testing::Test {
protected:
    void SetUp() override {
        HighScore_Init();
        HighScore_Decode("");  // clears the changed flag
    }
    std::vector<std::pair<std::string, int32_t>> Table() {
        std::vector<std::pair<std::string, int32_t>> table;
        for (int32_t p = 1; p <= HIGHSCORE_ENTRIES; ++p) table.emplace_back(HighScore_GetName(p), HighScore_GetValue(p));
        return table;
    }
};

TEST_F(HighScores, EqualValuesGoAfterAndZeroOnAFreshTableChangesNothing) {
    HighScore_Add("zero", 0);
    EXPECT_FALSE(HighScore_Changed());
    EXPECT_EQ(HighScore_GetName(1), std::string("<nobody>"));
    HighScore_Add("first", 500);
    HighScore_Add("second", 500);
    EXPECT_TRUE(HighScore_Changed());
    EXPECT_EQ(HighScore_GetName(1), std::string("first"));
    EXPECT_EQ(HighScore_GetName(2), std::string("second"));
    EXPECT_EQ(HighScore_GetValue(3), 0);
    EXPECT_EQ(HighScore_GetName(10), std::string("<nobody>"));
    EXPECT_EQ(HighScore_GetName(11), std::string(""));
}

TEST_F(HighScores, FileOfOneNamedEntryIs92Bytes) {
    HighScore_Decode(ScoreTest_File(ScoreTest_Unnamed()));
    HighScore_Add("abc", 7);
    std::vector<std::pair<std::string, int32_t>> expected = ScoreTest_Unnamed();
    expected[0] = {"abc", 7};
    const std::string bytes = HighScore_Encode();
    EXPECT_EQ(bytes.size(), 92u);
    EXPECT_EQ(bytes, ScoreTest_File(expected));
    EXPECT_EQ(bytes.substr(12, 4), std::string("abc\xF0"));
    EXPECT_FALSE(HighScore_Changed());
}

TEST_F(HighScores, DamagedFilesLeaveTheTable) {
    HighScore_Add("kept", 9);
    const auto before = Table();
    std::vector<std::pair<std::string, int32_t>> entries = ScoreTest_Unnamed();
    entries[0] = {"other", 1};
    const std::string good = ScoreTest_File(entries);
    struct DamageCase {
        const char* what;
        std::string bytes;
    };
    const DamageCase cases[] = {
        {"foreign magic", "HISX" + good.substr(4)},
        {"stored length beyond the file", ScoreTest_File(entries, 4)},
        {"cut inside an entry", good.substr(0, 30)},
        {"entries past the stored length", good.substr(0, 4) + ScoreTest_U32(24) + good.substr(8)},
        {"name length past the end", good.substr(0, 8) + ScoreTest_U32(200) + good.substr(12)},
        {"empty", ""},
    };
    for (const DamageCase& c : cases) {
        HighScore_Init();
        HighScore_Decode("");
        HighScore_Add("kept", 9);  // changed until the load
        HighScore_Decode(c.bytes);
        EXPECT_EQ(Table(), before) << c.what;
        EXPECT_FALSE(HighScore_Changed()) << c.what;
    }
    // A name longer than 256 ends the reading; the entries before it are taken.
    std::vector<std::pair<std::string, int32_t>> overlong = entries;
    overlong[1] = {std::string(300, 'x'), 5};
    HighScore_Decode(ScoreTest_File(overlong));
    EXPECT_EQ(HighScore_GetName(1), std::string("other"));
    EXPECT_EQ(HighScore_GetName(2), std::string("<nobody>"));
}

TEST_F(HighScores, SavedFileLoadsBack) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tsl_scores_" + std::to_string(::getpid()));
    const std::string path = (folder / "sub" / "hiscore.dat").string();
    HighScore_Add("Ada", 1200);
    HighScore_Add("Bo", 80);
    ASSERT_TRUE(HighScore_SaveFile(path.c_str()));
    const auto saved = Table();
    HighScore_Init();
    ASSERT_TRUE(HighScore_LoadFile(path.c_str()));
    EXPECT_EQ(Table(), saved);
    EXPECT_FALSE(HighScore_LoadFile((folder / "missing.dat").string().c_str()));
    EXPECT_EQ(Table(), saved);
    std::filesystem::remove_all(folder);
}

}  // namespace
