// The BGND chunk and the background table: plain backgrounds, tilesets read only in newer files
// from newer records, the tile table, and damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

struct BackgroundChunk : ::testing::Test {
    void SetUp() override { Background_RegisterLoader(); }
    void TearDown() override {
        Background_Shutdown();
        GameData_Free();
    }
};

// A game with one 8 x 4 texture-page item.
datafile::GameDataDescription BackgroundGame(uint32_t majorVersion) {
    datafile::GameDataDescription game;
    game.header.majorVersion = majorVersion;
    datafile::TexturePageItemDesc item;
    item.width = item.cropWidth = item.frameWidth = 8;
    item.height = item.cropHeight = item.frameHeight = 4;
    game.texturePageItems = {item};
    datafile::TexturePageDesc page;
    page.image = datafile::DataFile_RawImage(8, 4, 0xFFFFFFFF);
    game.texturePages = {page};
    return game;
}

datafile::BackgroundDesc TilesetOf(const char* name) {
    datafile::BackgroundDesc background;
    background.name = name;
    background.texturePageItem = 0;
    datafile::TilesetDesc tileset;
    tileset.tileWidth = tileset.tileHeight = 2;
    tileset.borderX = 1;
    tileset.columns = 2;
    tileset.framesPerTile = 2;
    tileset.tileCount = 3;
    tileset.frameTime = 0x100000002ull;
    tileset.tiles = {0, 0, 1, 2, 3, 1};
    background.tileset = tileset;
    return background;
}

}  // namespace

TEST_F(BackgroundChunk, TilesetsComeFromNewerRecordsOfNewerFilesOnly) {
    struct TilesetCase {
        uint32_t major;
        uint32_t recordVersion;
        int32_t tileCount;
    };
    for (const TilesetCase& c : {TilesetCase{2, 2, 3}, TilesetCase{1, 2, 0}, TilesetCase{2, 1, 0}}) {
        datafile::GameDataDescription game = BackgroundGame(c.major);
        datafile::BackgroundDesc tileset = TilesetOf("tsGround");
        tileset.tileset->version = c.recordVersion;
        datafile::BackgroundDesc plain;
        plain.name = "bgSky";
        plain.preload = 1;
        datafile::BackgroundDesc emptySlot;
        emptySlot.empty = true;
        game.backgrounds = {tileset, emptySlot, plain};
        ASSERT_TRUE(LoadGame(datafile::DataFile_Build(game)).loaded) << GameData_FailureText();
        ASSERT_EQ(Background_Count(), 3);
        const CBackground* loaded = Background_Get(0);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetWidth(), 8);
        EXPECT_EQ(loaded->GetHeight(), 4);
        EXPECT_EQ(loaded->m_tileCount, c.tileCount) << c.major << " " << c.recordVersion;
        if (c.tileCount > 0) {
            EXPECT_EQ(loaded->m_tileWidth, 2);
            EXPECT_EQ(loaded->m_borderX, 1);
            EXPECT_EQ(loaded->m_frameTime[0], 2u);
            EXPECT_EQ(loaded->m_frameTime[1], 1u);
            EXPECT_EQ(loaded->TileImage(1, 1), 2u);  // entry [frame + frames x tile]
            EXPECT_EQ(loaded->TileImage(0, 2), 3u);
            EXPECT_EQ(loaded->TileImage(0, 3), 0u);  // past the tiles
            EXPECT_EQ(loaded->TileImage(2, 1), 0u);  // past the frames
        } else {
            EXPECT_EQ(loaded->TileImage(0, 1), 0u);
        }
        EXPECT_EQ(Background_Get(1), nullptr);
        EXPECT_STREQ(Background_GetName(1), "<undefined>");
        EXPECT_STREQ(Background_GetName(-1), "<undefined>");
        EXPECT_EQ(Background_Find("bgSky"), 2);
        EXPECT_EQ(Background_Find("nothing"), -1);
        EXPECT_TRUE(Background_Get(2)->m_preload);
        EXPECT_EQ(Background_Get(2)->m_entry, nullptr);
        Background_Shutdown();
        GameData_Free();
    }
}

TEST_F(BackgroundChunk, DamagedRecordsFailTheLoadClearly) {
    struct DamageCase {
        const char* what;
        uint32_t recordWord;  // ~0: the first table offset
        uint32_t value;
        const char* expected;
    };
    const DamageCase cases[] = {
        {"record past the file", ~0u, 0x7FFFFFF0u, "record or name outside the file"},
        {"image not an item", 4, 12, "not a texture-page item"},
        {"tile table past the file", 12, 0x10000000u, "tile table that runs past the file"},
        {"negative frames", 11, 0xFFFFFFFFu, "negative tile count"},
    };
    for (const DamageCase& c : cases) {
        datafile::GameDataDescription game = BackgroundGame(2);
        game.backgrounds = {TilesetOf("tsDamaged")};
        auto bytes = datafile::DataFile_Build(game);
        const auto chunk = datafile::DataFile_FindChunk(bytes, "BGND");
        ASSERT_TRUE(chunk);
        const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
        const uint32_t at = c.recordWord == ~0u ? chunk->offset + 4 : record + c.recordWord * 4;
        uint32_t value = c.value;
        if (c.recordWord == 4) value = datafile::DataFile_ReadU32(bytes, at) + 2;
        datafile::DataFile_WriteU32(bytes, at, value);
        EXPECT_FALSE(LoadGame(bytes).loaded) << c.what;
        const std::string failure = GameData_FailureText();
        EXPECT_NE(failure.find("chunk BGND"), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.find(c.expected), std::string::npos) << c.what << ": " << failure;
        EXPECT_EQ(Background_Count(), 0) << c.what;
        GameData_Free();
    }
}
