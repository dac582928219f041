#include <gtest/gtest.h>

#include "Files/Code/Code_Function.h"
#include "IO_TestSupport.h"

namespace {

using datafile::GameDataDescription;

GameDataDescription HeaderOnly(uint8_t version, uint32_t major, std::vector<int32_t> rooms) {
    GameDataDescription game;
    game.header.bytecodeVersion = version;
    game.header.majorVersion = major;
    game.header.roomOrder = std::move(rooms);
    game.header.gameSpeed = 45.5f;
    game.header.value26 = 0x1122334455667788ull;
    game.header.functionCategories = 0x0200000000000004ull;
    game.header.storeAppId = 4242;
    game.header.word31 = 31;
    game.header.windowWidth = 1280;
    game.header.windowHeight = 720;
    game.header.optionFlags = kHeaderNewerRuntime | kHeaderFullScreen;
    game.writeCode = false;
    return game;
}

struct VersionCase {
    uint8_t version;
    uint32_t major;
    uint32_t roomWord;
    double gameSpeed;  // 0: none read
};

class HeaderVersions : public testing::TestWithParam<VersionCase> {};

// Where the room order lies, and whether the game speed, the 64-bit words, the application id
// and word 31 are read, depends on the bytecode version.
TEST_P(HeaderVersions, RoomOrderAndLaterWordsFollowTheVersion) {
    const VersionCase& c = GetParam();
    const std::vector<int32_t> rooms = c.version <= 7 ? std::vector<int32_t>{} : std::vector<int32_t>{4, 2, 9};
    auto bytes = datafile::DataFile_Build(HeaderOnly(c.version, c.major, rooms));
    auto header = datafile::DataFile_FindChunk(bytes, "GEN8");
    ASSERT_TRUE(header);
    EXPECT_EQ(datafile::DataFile_ReadU32(bytes, header->offset + c.roomWord * 4), rooms.size());

    LoadResult result = LoadGame(bytes);
    ASSERT_TRUE(result.early) << result.earlyText;
    ASSERT_TRUE(result.loaded) << result.loadText;
    const GameHeader& read = g_GameData.header;
    EXPECT_EQ(read.bytecodeVersion, c.version);
    EXPECT_EQ(read.roomOrder, rooms);
    EXPECT_EQ(read.gameSpeed, c.gameSpeed);
    EXPECT_EQ(FrameTimer_Game().GetFPSSetting(), c.gameSpeed);  // a rate of 0 when none is read
    EXPECT_EQ(read.version2, c.major >= 2);
    EXPECT_EQ(read.newerCodeFormats, c.version >= 15);
    EXPECT_EQ(read.value26, c.version >= 11 ? 0x1122334455667788ull : 0);
    EXPECT_EQ(read.functionCategories, c.version >= 12 ? 0x0200000000000004ull : ~0ull);
    EXPECT_EQ(read.storeAppId, c.version >= 13 ? 4242u : 0u);
    EXPECT_EQ(read.word31, c.version >= 14 ? 31u : 0u);
    EXPECT_EQ(read.windowWidth, c.version >= 8 ? 1280u : 0u);
    EXPECT_EQ(read.newerRuntime, c.version >= 8);
    EXPECT_EQ(read.kind, 800u);
    EXPECT_TRUE(read.read);
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, HeaderVersions,
                         testing::Values(VersionCase{7, 2, 9, 0}, VersionCase{8, 2, 25, 0}, VersionCase{9, 2, 25, 0},
                                         VersionCase{10, 2, 26, 0}, VersionCase{11, 2, 28, 0},
                                         VersionCase{12, 2, 30, 0}, VersionCase{13, 2, 31, 0},
                                         VersionCase{14, 2, 32, 45.5}, VersionCase{14, 1, 32, 0},
                                         VersionCase{17, 2, 32, 45.5}, VersionCase{17, 1, 32, 0}));

TEST(Header, ConfigurationNameDefaultsAndIsKept) {
    GameDataDescription game = HeaderOnly(17, 2, {});
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(g_GameData.header.configName, "Default");
    EXPECT_EQ(g_GameData.header.gameName, "game");

    game.header.configName = "Release";
    game.header.gameName = "Knight";
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(g_GameData.header.configName, "Release");
    EXPECT_EQ(g_GameData.header.gameName, "Knight");
}

TEST(Header, InAWindowClearsFullScreenInBothPasses) {
    const auto bytes = datafile::DataFile_Build(HeaderOnly(17, 2, {}));
    for (bool inAWindow : {false, true}) {
        SCOPED_TRACE(inAWindow);
        ResetLoadState();
        uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        GameLoadSwitches switches;
        switches.inAWindow = inAWindow;
        ASSERT_TRUE(Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), switches));
        EXPECT_EQ((g_GameData.header.optionFlags & kHeaderFullScreen) != 0, !inAWindow);
        // The second pass reads the flags again, and clears the bit again.
        g_GameData.header.optionFlags |= kHeaderFullScreen;
        ASSERT_TRUE(LoadGameData(switches));
        EXPECT_EQ((g_GameData.header.optionFlags & kHeaderFullScreen) != 0, !inAWindow);
        EXPECT_TRUE(g_GameData.header.optionFlags & kHeaderNewerRuntime);
    }
}

TEST(Header, SecondPassKeepsIdsAndGameIdBlock) {
    GameDataDescription game = HeaderOnly(17, 2, {});
    game.header.lastInstanceId = 123456;
    game.header.lastTileId = 10000042;
    game.header.gameId = 0xCAFEF00D;
    for (uint8_t i = 0; i < 16; ++i) game.header.gameIdBlock[i] = i;
    game.header.tag = "GEN7";
    game.chunkOrder = {"GEN7", "OPTN", "STRG"};
    ASSERT_TRUE(LoadGame(game).loaded);
    const GameHeader& header = g_GameData.header;
    EXPECT_EQ(header.kind, 700u);
    EXPECT_EQ(header.lastInstanceId, 123456u);
    EXPECT_EQ(header.lastTileId, 10000042u);
    EXPECT_EQ(header.gameId, 0xCAFEF00Du);
    EXPECT_EQ(header.gameIdBlock[0], 0x0D);
    EXPECT_EQ(header.gameIdBlock[4], 0);
    EXPECT_EQ(header.gameIdBlock[19], 15);
}

TEST(Header, StorePlatformFlagIsReadForEveryVersion) {
    GameDataDescription game = HeaderOnly(7, 2, {});
    game.header.optionFlags = kHeaderStorePlatform;
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_TRUE(g_GameData.header.usesStorePlatform);
    EXPECT_EQ(g_GameData.header.optionFlags, 0u);  // the rest of the word needs version 8
}

// The builtin table lives until shutdown frees it: another header chunk in the file, or another
// file read in between, finds the builtins there and registers none of them again.
TEST(Header, TheBuiltinsAreRegisteredOnceForTheirTable) {
    GameDataDescription game = HeaderOnly(17, 2, {});
    ASSERT_TRUE(LoadGame(game).loaded);
    const int32_t registered = Function_Count();
    EXPECT_GT(registered, 0);
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Function_Count(), registered);
    game.chunkOrder = {"GEN8", "OPTN", "STRG", "GEN8"};
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Function_Count(), registered);
    // A freed table is filled again by the next header.
    Function_FreeTable();
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Function_Count(), registered);
}

}  // namespace
