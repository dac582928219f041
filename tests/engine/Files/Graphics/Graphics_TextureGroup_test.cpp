// Texture groups and embedded images read from game-data files the writer made: page numbers
// become texture ids whichever of TGIN and TXTR comes first, versions the engine does not know
// are ignored, damaged records fail the load naming the chunk; and the texture debug messages.
#include <cstring>
#include <string>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "engine/Files/IO/IO_TestSupport.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "support/Graphics_TestSupport.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

using datafile::GameDataDescription;

class TextureGroupTest : public ::testing::Test {
protected:
    void SetUp() override { TextureGroup_RegisterLoaders(); }
    void TearDown() override {
        GR_Texture_FreeAll();
        ResetLoadState();
    }

    static GameDataDescription GroupedGame() {
        GameDataDescription game = datafile::DataFile_SampleGame(17);
        game.textureGroups = {{"Default", {1}, {0, 2}, {}, {3}, {}}, {"UI", {0, 1}, {}, {}, {}, {4, 5}}};
        game.embeddedImages = {{"prefix_pt_shape_disk", 1}, {"pt_shape_pixel", 0}, {"none", -1}};
        return game;
    }
};

TEST_F(TextureGroupTest, PageNumbersBecomeTextureIdsWhicheverChunkComesFirst) {
    const std::vector<std::string> orders[] = {
        {"GEN8", "OPTN", "SCPT", "GLOB", "GMEN", "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR", "TGIN", "EMBI"},
        {"GEN8", "OPTN", "TGIN", "SCPT", "GLOB", "GMEN", "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR", "EMBI"},
    };
    for (const std::vector<std::string>& order : orders) {
        GameDataDescription game = GroupedGame();
        game.chunkOrder = order;
        const LoadResult result = LoadGame(game);
        ASSERT_TRUE(result.loaded) << GameData_FailureText();
        ASSERT_EQ(TextureGroup_Count(), 2);
        const TextureGroup* ui = TextureGroup_Find("UI");
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(ui->textureCount, 2);
        EXPECT_EQ(ui->textures[0], g_GameData.pageTextureIds[0]) << order[2];
        EXPECT_EQ(ui->textures[1], g_GameData.pageTextureIds[1]) << order[2];
        EXPECT_EQ(ui->tilesetCount, 2);
        EXPECT_EQ(TextureGroup_ListValue(ui->tilesets, 1), 5);
        EXPECT_EQ(TextureGroup_FindByTexture(g_GameData.pageTextureIds[1])->name, std::string("Default"));
        EXPECT_EQ(TextureGroup_Find("ui"), nullptr);
        EXPECT_EQ(TextureGroup_Find(nullptr), nullptr);
    }
}

// The sprites are read after the groups: the skeleton's two atlas pages still join the group's
// list after its page, as texture ids the page fix-up leaves alone. A skeleton whose data did
// not load adds nothing.
TEST_F(TextureGroupTest, SkeletalSpritesAddTheirAtlasPagesAfterThePageList) {
    Sprite_RegisterLoader();
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.header.majorVersion = 2;
    datafile::SpriteDesc skeleton;
    skeleton.name = "sKnight";
    skeleton.headerVersion = 1;
    skeleton.kind = 2;
    datafile::SkeletonBodyDesc body;
    body.json = test_skeleton::kJson;
    body.atlas = std::string("page a.png\nsize 8 4\nregion body\nxy 0 0\nsize 4 4\n") +
                 "page b.png\nsize 8 4\nregion arm\nxy 4 0\nsize 4 4\n";
    body.pages = {{8, 4, std::vector<uint8_t>(8 * 4 * 4, 0xFF)}, {8, 4, std::vector<uint8_t>(8 * 4 * 4, 0x80)}};
    skeleton.skeleton = body;
    datafile::SpriteDesc broken = skeleton;
    broken.name = "sBroken";
    broken.skeleton->json = R"({"bones": [{"name": "a", "parent": "a"}]})";
    game.sprites = {skeleton, broken};
    game.textureGroups = {{"Knights", {1}, {}, {1, 0}, {}, {}}};
    const LoadResult result = LoadGame(game);
    ASSERT_TRUE(result.loaded) << GameData_FailureText();
    const CSkeletonSprite* loaded = Sprite_Get(0)->m_skeleton;
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetAtlasPageCount(), 2);
    const TextureGroup* group = TextureGroup_Find("Knights");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->textureCount, 3);
    EXPECT_EQ(group->textures[0], g_GameData.pageTextureIds[1]);
    EXPECT_EQ(group->textures[1], loaded->GetAtlasPageTexture(0));
    EXPECT_EQ(group->textures[2], loaded->GetAtlasPageTexture(1));
    EXPECT_NE(group->textures[1], group->textures[2]);
    EXPECT_EQ(TextureGroup_FindByTexture(loaded->GetAtlasPageTexture(1)), group);
    Sprite_Free();
}

TEST_F(TextureGroupTest, EmbeddedImagesNameTexturePageItemsBySubstringOrWholeName) {
    ASSERT_TRUE(LoadGame(GroupedGame()).loaded) << GameData_FailureText();
    const EmbeddedImage* disk = EmbeddedImage_Find("pt_shape_disk", true);
    ASSERT_NE(disk, nullptr);
    EXPECT_STREQ(disk->name, "prefix_pt_shape_disk");
    ASSERT_NE(disk->entry, nullptr);
    EXPECT_EQ(disk->entry->textureId, g_GameData.pageTextureIds[1]);
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_disk", false), nullptr);
    EXPECT_EQ(EmbeddedImage_Find("none", false)->entry, nullptr);
    EXPECT_EQ(EmbeddedImage_Find(nullptr, true), nullptr);
}

// The file's page items are the page entries scripts may hold; any other address is refused.
TEST_F(TextureGroupTest, PageItemsOfTheLoadedFileAreTheTextureReferencesTheEngineHolds) {
    const std::vector<uint8_t> bytes = datafile::DataFile_Build(GroupedGame());
    ASSERT_TRUE(LoadGame(bytes).loaded);
    const auto items = datafile::DataFile_FindChunk(bytes, "TPAG");
    ASSERT_TRUE(items);
    const uint8_t* item = g_GameData.file.Base() + ImageWord(items->offset + 4);
    const intptr_t reference = reinterpret_cast<intptr_t>(item);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(TextureRef_ToEntry(reference)), item);
    EXPECT_EQ(TextureRef_ToEntry(reference + 2), nullptr);
    EXPECT_EQ(TextureRef_ToEntry(3), nullptr);
    ResetLoadState();
    EXPECT_EQ(TextureRef_ToEntry(reference), nullptr);
}

TEST_F(TextureGroupTest, UnknownVersionsAreIgnoredAndTheLoadGoesOn) {
    GameDataDescription game = GroupedGame();
    game.textureGroupVersion = 2;
    game.embeddedImageVersion = 0;
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    EXPECT_EQ(TextureGroup_Count(), 0);
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_pixel", false), nullptr);
    game.textureGroupVersion = 0;
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(TextureGroup_Count(), 2);
}

// Counts and offsets that leave the file fail the load with the chunk named, never read wild.
TEST_F(TextureGroupTest, DamagedRecordsFailTheLoadNamingTheChunk) {
    struct Damage {
        const char* tag;
        uint32_t at;  // byte inside the chunk
        uint32_t value;
    };
    const Damage cases[] = {
        {"TGIN", 4, 1000},          // group count past the chunk
        {"TGIN", 8, 0x7FFFFFF0},    // a group record far outside the file
        {"TGIN", 16 + 4 + 4, 0},    // placeholder, replaced below by the first list's count
        {"EMBI", 4, 0x10000000},    // image count past the chunk
        {"EMBI", 12, 0x7FFFFFF0},   // a page entry outside the file
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<uint8_t> bytes = datafile::DataFile_Build(GroupedGame());
        const auto chunk = datafile::DataFile_FindChunk(bytes, cases[i].tag);
        ASSERT_TRUE(chunk);
        uint32_t at = chunk->offset + cases[i].at, value = cases[i].value;
        if (i == 2) {
            // The first group's page list: a count that runs past the end of the file.
            uint32_t record, list;
            std::memcpy(&record, &bytes[chunk->offset + 8], 4);
            std::memcpy(&list, &bytes[record + 4], 4);
            at = list;
            value = 0x40000000;
        }
        std::memcpy(&bytes[at], &value, 4);
        const LoadResult result = LoadGame(bytes);
        EXPECT_FALSE(result.loaded) << i;
        EXPECT_NE(GameData_FailureText().find(cases[i].tag), std::string::npos) << i << ": " << GameData_FailureText();
    }
}

class TextureMessageTest : public graphics_test::NullGraphicsTest {
protected:
    void TearDown() override {
        Texture_SetDebugLevel(0);
        NullGraphicsTest::TearDown();
        ResetLoadState();
    }
};

// A texture of a group reports at level 1; one of no group only at level 2 and above.
TEST_F(TextureMessageTest, UnpackedAndFlushedMessagesNameTheGroup) {
    TextureGroup_RegisterLoaders();
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.textureGroups = {{"Sprites", {0}, {}, {}, {}, {}}};
    ASSERT_TRUE(LoadGame(game).loaded);
    DeviceTexture* grouped = GR_Texture_GetHandle(g_GameData.pageTextureIds[0]);
    DeviceTexture* loose = GR_Texture_GetHandle(g_GameData.pageTextureIds[1]);
    ASSERT_NE(grouped, nullptr);
    Texture_SetDebugLevel(1);
    testing::internal::CaptureStdout();
    GR_D3D_PrefetchTexture(grouped);
    GR_D3D_PrefetchTexture(loose);
    GR_D3D_FreeTexture(grouped);
    GR_D3D_FreeTexture(loose);
    const std::string quiet = testing::internal::GetCapturedStdout();
    const std::string id = std::to_string(grouped->textureId);
    EXPECT_NE(quiet.find("Texture unpacked - Group: \"Sprites\", Texture ID: " + id + ", Width: 4, Height 4\n"),
              std::string::npos)
        << quiet;
    EXPECT_NE(quiet.find("Texture flushed - Group: \"Sprites\", Texture ID: " + id), std::string::npos);
    EXPECT_EQ(quiet.find("Group: None"), std::string::npos);

    Texture_SetDebugLevel(2);
    testing::internal::CaptureStdout();
    GR_D3D_PrefetchTexture(loose);
    GR_D3D_FreeTexture(loose);
    const std::string all = testing::internal::GetCapturedStdout();
    EXPECT_NE(all.find("Texture flushed - Group: None, Texture ID: " + std::to_string(loose->textureId)),
              std::string::npos)
        << all;
}

}  // namespace
