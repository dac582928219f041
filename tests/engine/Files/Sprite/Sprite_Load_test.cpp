// The SPRT chunk and the sprite table: records of every header form, frames on texture-page
// items, packed masks, nine-slice data, names, and damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

struct SpriteChunk : ::testing::Test {
    void SetUp() override { Sprite_RegisterLoader(); }
    void TearDown() override {
        Sprite_Free();
        GameData_Free();
    }
};

// A game with two texture-page items on one page.
datafile::GameDataDescription SpriteGame(uint32_t majorVersion = 2) {
    datafile::GameDataDescription game;
    game.header.majorVersion = majorVersion;
    datafile::TexturePageItemDesc item;
    item.width = item.height = item.cropWidth = item.cropHeight = item.frameWidth = item.frameHeight = 4;
    game.texturePageItems = {item, item};
    game.texturePageItems[1].x = 4;
    datafile::TexturePageDesc page;
    page.image = datafile::DataFile_RawImage(8, 4, 0xFFFFFFFF);
    game.texturePages = {page};
    return game;
}

datafile::SpriteDesc SpriteOf(const char* name, int32_t width, int32_t height) {
    datafile::SpriteDesc sprite;
    sprite.name = name;
    sprite.width = width;
    sprite.height = height;
    return sprite;
}

}  // namespace

TEST_F(SpriteChunk, RecordsOfEveryHeaderFormLoad) {
    datafile::GameDataDescription game = SpriteGame();
    datafile::SpriteDesc plain = SpriteOf("sPlain", 3, 2);
    plain.xOrigin = 1;
    plain.yOrigin = 1;
    plain.bboxLeft = 1;
    plain.bboxRight = 2;
    plain.bboxBottom = 3;
    plain.bboxTop = 4;
    plain.maskType = 2;
    plain.frames = {1, -1, 0};
    datafile::SpriteDesc speed = SpriteOf("sSpeed", 4, 4);
    speed.headerVersion = 1;
    speed.playbackSpeed = 12.5f;
    speed.playbackSpeedType = 1;
    speed.frames = {0};
    datafile::SpriteDesc sliced = speed;
    sliced.name = "sSliced";
    sliced.headerVersion = 3;
    sliced.nineSlice = datafile::NineSliceDesc{1, 2, 3, 4, true, {0, 1, 2, 3, 4}};
    datafile::SpriteDesc vector = SpriteOf("sVector", 4, 4);
    vector.headerVersion = 1;
    vector.kind = 1;
    vector.vector = datafile::VectorBodyDesc{};  // a block without items or frames
    datafile::SpriteDesc empty;
    empty.empty = true;
    game.sprites = {plain, empty, speed, sliced, vector};
    const LoadResult result = LoadGame(game);
    ASSERT_TRUE(result.loaded) << GameData_FailureText();

    ASSERT_EQ(Sprite_Count(), 5);
    EXPECT_EQ(Sprite_CountExisting(), 4);
    EXPECT_EQ(Sprite_Get(1), nullptr);
    EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
    EXPECT_EQ(Sprite_Find("sSliced"), 3);

    const CSprite* first = Sprite_Get(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_index, 0);
    EXPECT_STREQ(first->m_name, "sPlain");
    EXPECT_EQ(first->m_frameCount, 3);
    // Stored left, right, bottom, top.
    EXPECT_EQ(first->m_bboxLeft, 1);
    EXPECT_EQ(first->m_bboxRight, 2);
    EXPECT_EQ(first->m_bboxBottom, 3);
    EXPECT_EQ(first->m_bboxTop, 4);
    EXPECT_TRUE(first->m_rotatedRectMask);
    EXPECT_FALSE(first->m_precise);
    // Corner distances 1.414, 2.236, 1.414, 2.236 round up to 2, 3, 2, 3.
    EXPECT_EQ(first->m_cullRadius, 3);
    EXPECT_TRUE(first->UsesSharedEntries());
    EXPECT_EQ(first->GetTexture(1).entry, nullptr);
    ASSERT_NE(first->GetTexture(0).entry, nullptr);
    EXPECT_EQ(first->GetTexture(0).entry->x, 4);  // item 1
    EXPECT_EQ(first->GetTexture(-1).entry, first->GetTexture(2).entry);
    EXPECT_EQ(first->GetTexture(-1).entry->x, 0);

    const CSprite* timed = Sprite_Get(2);
    EXPECT_EQ(timed->m_playbackSpeed, 12.5f);
    EXPECT_EQ(timed->m_playbackSpeedType, 1);
    EXPECT_EQ(timed->m_frameCount, 1);
    EXPECT_EQ(timed->m_nineSlice, nullptr);

    const CSprite* withSlices = Sprite_Get(3);
    ASSERT_NE(withSlices->m_nineSlice, nullptr);
    EXPECT_EQ(withSlices->m_nineSlice->m_left, 1);
    EXPECT_EQ(withSlices->m_nineSlice->m_bottom, 4);
    EXPECT_TRUE(withSlices->m_nineSlice->m_enabled);
    EXPECT_EQ(withSlices->m_nineSlice->m_tileModes[4], 4);
    EXPECT_TRUE(withSlices->NineSliceEnabled());
    EXPECT_EQ(withSlices->m_frameCount, 1);

    // A vector body without frames: the sprite has no frames and no frame textures.
    EXPECT_EQ(Sprite_Get(4)->m_kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(Sprite_Get(4)->m_frameCount, 0);
    EXPECT_FALSE(Sprite_Get(4)->GetTexture(0).Valid());
}

TEST_F(SpriteChunk, OlderGamesSkipTheVersionTwoWords) {
    datafile::GameDataDescription game = SpriteGame(1);
    datafile::SpriteDesc extended = SpriteOf("sOld", 4, 4);
    extended.headerVersion = 3;  // the version-2 words exist only in version-2 games
    extended.playbackSpeed = 5.0f;
    extended.masks = {std::vector<uint8_t>(16, 1)};
    game.sprites = {extended};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    // The extended header starts the frame count at 0 and older games read no count word: the
    // mask count follows the kind.
    EXPECT_EQ(Sprite_Get(0)->m_frameCount, 0);
    EXPECT_EQ(Sprite_Get(0)->m_fileMaskCount, 1);
    EXPECT_EQ(Sprite_Get(0)->m_playbackSpeed, 30.0f);
}

TEST_F(SpriteChunk, PackedMasksDecodeOnFirstUse) {
    datafile::GameDataDescription game = SpriteGame();
    datafile::SpriteDesc sprite = SpriteOf("sMasked", 9, 2);
    sprite.maskType = 1;
    sprite.frames = {0, 1};
    std::vector<uint8_t> mask(18, 0);
    mask[0] = mask[8] = mask[9 + 4] = 1;  // a 9-pixel row spans two bytes
    sprite.masks = {mask, std::vector<uint8_t>(18, 1)};
    datafile::SpriteDesc oneMask = sprite;
    oneMask.name = "sOneMask";
    oneMask.masks = {mask};
    game.sprites = {sprite, oneMask};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();

    CSprite* masked = Sprite_Get(0);
    EXPECT_EQ(masked->m_maskCount, 0);
    masked->EnsureMasks(0);
    ASSERT_EQ(masked->m_maskCount, 2);
    EXPECT_TRUE(masked->m_masksPerFrame);
    const uint8_t* pixels = masked->m_masks[0].pixels;
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 18), mask);
    EXPECT_EQ(masked->m_masks[1].pixels[17], 1);

    CSprite* single = Sprite_Get(1);
    single->EnsureMasks(0);
    EXPECT_EQ(single->m_maskCount, 1);
    EXPECT_FALSE(single->m_masksPerFrame);
    // The game data's sprites keep their record's masks: a rebuild leaves them to be decoded.
    single->SetCollisionMask(true, SPRITE_BBOX_FULL, {0, 0, 0, 0}, 1, 0);
    EXPECT_EQ(single->m_maskCount, 0);
    single->EnsureMasks(0);
    EXPECT_EQ(single->m_maskCount, 1);
}

TEST_F(SpriteChunk, DamagedRecordsFailNamingTheChunk) {
    struct DamageCase {
        const char* what;
        uint32_t recordWord;  // word of the first record to overwrite, or ~0u for the table
        uint32_t value;
        const char* expected;
    };
    const DamageCase cases[] = {
        {"record offset outside the file", ~0u, 0x7FFFFFF0u, "record or name outside the file"},
        {"negative size", 1, 0xFFFFFFFFu, "has a size of -1 x 4"},
        {"side above 16384", 2, 16385, "has a size of 4 x 16385"},
        {"negative frame count", 14, 0xFFFFFFFEu, "has a frame count of -2"},
        {"frame count past the file", 14, 0x10000000u, "frames that run past the file"},
        {"frame entry inside an item", 15, 0, "not a texture-page item"},
        {"masks past the file", 17, 0x100000u, "masks that run past the file"},
    };
    for (const DamageCase& test : cases) {
        datafile::GameDataDescription game = SpriteGame(1);
        datafile::SpriteDesc sprite = SpriteOf("sDamaged", 4, 4);
        sprite.frames = {0, 1};
        game.sprites = {sprite};
        auto bytes = datafile::DataFile_Build(game);
        const auto chunk = datafile::DataFile_FindChunk(bytes, "SPRT");
        ASSERT_TRUE(chunk);
        const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
        uint32_t value = test.value;
        if (test.recordWord == 15) value = datafile::DataFile_ReadU32(bytes, record + 60) + 2;
        datafile::DataFile_WriteU32(bytes, test.recordWord == ~0u ? chunk->offset + 4 : record + test.recordWord * 4,
                                    value);
        EXPECT_FALSE(LoadGame(bytes).loaded) << test.what;
        const std::string failure = GameData_FailureText();
        EXPECT_NE(failure.find("chunk SPRT"), std::string::npos) << test.what << ": " << failure;
        EXPECT_NE(failure.find(test.expected), std::string::npos) << test.what << ": " << failure;
        EXPECT_EQ(Sprite_Count(), 0) << test.what;
    }

    datafile::GameDataDescription game = SpriteGame();
    datafile::SpriteDesc kind = SpriteOf("sKind", 4, 4);
    kind.headerVersion = 1;
    kind.kind = 7;
    datafile::SpriteDesc sliced = SpriteOf("sSliced", 4, 4);
    sliced.headerVersion = 3;
    sliced.nineSlice = datafile::NineSliceDesc{};
    for (const datafile::SpriteDesc& sprite : {kind, sliced}) {
        game.sprites = {sprite};
        auto bytes = datafile::DataFile_Build(game);
        if (sprite.nineSlice) {
            const auto chunk = datafile::DataFile_FindChunk(bytes, "SPRT");
            const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
            datafile::DataFile_WriteU32(bytes, record + 80, static_cast<uint32_t>(bytes.size()) - 8);
        }
        EXPECT_FALSE(LoadGame(bytes).loaded) << *sprite.name;
        const std::string failure = GameData_FailureText();
        EXPECT_NE(failure.find(sprite.nineSlice ? "nine-slice data" : "sprite kind 7"), std::string::npos) << failure;
    }
}

TEST(SpriteTable, SlotsNamesAndDeletion) {
    const int32_t first = Sprite_AddEmpty();
    const int32_t second = Sprite_AddEmpty();
    EXPECT_EQ(second, first + 1);
    EXPECT_STREQ(Sprite_GetName(first), ("__newsprite" + std::to_string(first)).c_str());
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(second)).c_str()), second);
    EXPECT_EQ(Sprite_Get(-1), nullptr);
    EXPECT_EQ(Sprite_Get(Sprite_Count()), nullptr);
    EXPECT_EQ(Sprite_Find(nullptr), -1);

    EXPECT_TRUE(Sprite_Delete(first));
    EXPECT_FALSE(Sprite_Delete(first));
    EXPECT_EQ(Sprite_Get(first), nullptr);
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(first)).c_str()), -1);
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(second)).c_str()), second);
    EXPECT_EQ(Sprite_Count(), second + 1);  // the slot stays, empty

    // Assigning into the empty slot fills it again; assigning a sprite to itself keeps it.
    Sprite_Get(second)->m_width = 7;
    Sprite_Get(second)->m_frameCount = 2;
    EXPECT_TRUE(Sprite_Assign(first, second));
    EXPECT_EQ(Sprite_Get(first)->m_width, 7);
    EXPECT_EQ(Sprite_Get(first)->m_index, first);
    EXPECT_TRUE(Sprite_Assign(second, second));
    EXPECT_EQ(Sprite_Get(second)->m_frameCount, 2);
    EXPECT_FALSE(Sprite_Assign(Sprite_Count(), second));
    EXPECT_EQ(Sprite_Duplicate(Sprite_Count()), -1);
    const int32_t copy = Sprite_Duplicate(second);
    EXPECT_EQ(copy, second + 1);
    EXPECT_EQ(Sprite_Get(copy)->m_width, 7);
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(copy)).c_str()), copy);
    Sprite_Free();
    EXPECT_EQ(Sprite_Count(), 0);
}
