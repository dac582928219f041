#include <gtest/gtest.h>

#include <cstring>

#include "Files/Function/Function_GameData.h"
#include "Files/Graphics/Graphics_TexturePages.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "IO_TestSupport.h"
#include "Win32/Win32_Platform.h"

namespace {

using datafile::GameDataDescription;
using datafile::RawChunk;

TEST(Chunks, FirstPassAnnouncesEachChunkInFileOrder) {
    // The gamepad registration looks for its mapping file in the save folder, which logs the
    // folder the first time it is needed.
    Platform_ResetGamePaths();
    LoadResult result = LoadGame(datafile::DataFile_SampleGame(17));
    ASSERT_TRUE(result.early) << result.earlyText;
    const std::vector<std::string> expected = {
        "Get Header Information",
        "InitTSLFunctions",
        "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound.."
        "Physics..Gamepad..SavePrePend = " + GetSavePrePend(),
        "Buffers..Networking..Shaders..InitPushFunctions...Vantor..Fini",
        "Code_Load()",
        "VARI_Load()",
        "got 2 global variables",
        "got 3 instance variables",
        "got 2 local variables",
        "ID_STRG"};
    EXPECT_EQ(Lines(result.earlyText), expected);
}

TEST(Chunks, SecondPassAnnouncesEveryChunkWithItsSize) {
    const auto bytes = datafile::DataFile_Build(datafile::DataFile_SampleGame(17));
    LoadResult result = LoadGame(bytes);
    ASSERT_TRUE(result.loaded) << result.loadText;
    std::vector<std::string> expected = {"LoadGameData()", "initialise everything!"};
    for (const char* tag : {"GEN8", "OPTN", "SCPT", "GLOB", "GMEN", "TPAG", "CODE", "VARI", "FUNC", "STRG", "TXTR"}) {
        auto chunk = datafile::DataFile_FindChunk(bytes, tag);
        ASSERT_TRUE(chunk) << tag;
        expected.push_back(std::string("Process Chunk: ") + tag + "   " + std::to_string(chunk->size));
    }
    EXPECT_EQ(Lines(result.loadText), expected);
    EXPECT_EQ(g_GameData.globalInitCodes, std::vector<int32_t>{0});
    EXPECT_EQ(g_GameData.gameEndCodes, std::vector<int32_t>{1});
}

TEST(Chunks, NineSliceChunkOnlyWritesItsMessage) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.extraChunks = {{"NINE", {1, 2, 3, 4}, "CODE"}};
    LoadResult result = LoadGame(game);
    ASSERT_TRUE(result.loaded);
    EXPECT_NE(result.loadText.find("Process Chunk: NINE   4\nNine-slice resource type not handled yet\n"),
              std::string::npos);
}

TEST(Chunks, ZeroSizeChunksAreSkippedSilently) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.extraChunks = {{"ZZZZ", {}, "GEN8"}, {"SPRT", {}, "CODE"}, {"TXTR", {}, "STRG"}, {"XYZW", {}, ""}};
    LoadResult result = LoadGame(game);
    EXPECT_TRUE(result.early);
    EXPECT_TRUE(result.loaded) << result.loadText;
    EXPECT_EQ(result.loadText.find("ZZZZ"), std::string::npos);
    EXPECT_EQ(result.loadText.find("XYZW"), std::string::npos);
    EXPECT_EQ(result.loadText.find("Process Chunk: SPRT"), std::string::npos);
}

TEST(Chunks, UnknownTagFailsTheLoadAfterTheWholeWalk) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.extraChunks = {{"ABCD", {0, 0, 0, 0}, "GLOB"}};
    LoadResult result = LoadGame(game);
    ASSERT_TRUE(result.early);
    EXPECT_FALSE(result.loaded);
    const uint32_t tagValue = 'A' | 'B' << 8 | 'C' << 16 | 'D' << 24;
    EXPECT_NE(result.loadText.find("unknown Chunk ABCD:" + std::to_string(static_cast<int32_t>(tagValue)) + "\n"),
              std::string::npos);
    EXPECT_EQ(GameData_FailureText(), "the game-data file has a chunk of unknown kind, ABCD");
    // The chunks after it were still read.
    EXPECT_EQ(g_GameData.globalInitCodes, std::vector<int32_t>{0});
    EXPECT_TRUE(g_GameData.texturesLoaded);
}

// TXTR rewrites the page number of every TPAG item with the page's texture id.
TEST(Chunks, TexturePageItemsBeforeTexturePagesGetTextureIds) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    const auto bytes = datafile::DataFile_Build(game);
    const auto items = datafile::DataFile_FindChunk(bytes, "TPAG");
    ASSERT_TRUE(LoadGame(bytes).loaded);
    ASSERT_EQ(g_GameData.pageTextureIds.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t item = ImageWord(items->offset + 4 + i * 4);
        int16_t texture;
        std::memcpy(&texture, g_GameData.file.Base() + item + 20, 2);
        EXPECT_EQ(texture, g_GameData.pageTextureIds[i]);
    }
}

TEST(Chunks, TexturePageItemsAfterTexturePagesAreRejected) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.chunkOrder = {"GEN8", "OPTN", "CODE", "VARI", "FUNC", "STRG", "TXTR", "TPAG"};
    LoadResult result = LoadGame(game);
    ASSERT_TRUE(result.early);
    EXPECT_FALSE(result.loaded);
    EXPECT_NE(GameData_FailureText().find("chunk TPAG"), std::string::npos) << GameData_FailureText();
}

TEST(Chunks, OutOfRangeTexturePageIsRejected) {
    for (int16_t page : {int16_t{2}, int16_t{-1}}) {
        GameDataDescription game = datafile::DataFile_SampleGame(17);
        game.texturePageItems[1].page = page;
        LoadResult result = LoadGame(game);
        EXPECT_FALSE(result.loaded) << page;
        EXPECT_NE(result.loadText.find("what!!!!\n"), std::string::npos);
        EXPECT_NE(GameData_FailureText().find("names page " + std::to_string(page)), std::string::npos);
    }
}

TEST(Chunks, TexturePagesKeepFlagsAndVersion2ExtraValues) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    ASSERT_TRUE(LoadGame(game).loaded);
    ASSERT_EQ(GR_Texture_Pages().size(), 2u);
    EXPECT_FALSE(GR_Texture_Pages()[0].fullSize);
    EXPECT_TRUE(GR_Texture_Pages()[1].fullSize);
    EXPECT_EQ(GR_Texture_Pages()[1].flags, kTextureHasExtra);
    EXPECT_EQ(GR_Texture_Pages()[1].extra, 7u);
    EXPECT_EQ(GR_Texture_Pages()[0].size, 16u + 4 * 4 * 4);
    EXPECT_EQ(std::memcmp(GR_Texture_Pages()[0].data, "RAW ", 4), 0);

    // Older-format games have no extra value in their page entries.
    game.header.majorVersion = 1;
    ASSERT_TRUE(LoadGame(game).loaded);
    ASSERT_EQ(GR_Texture_Pages().size(), 2u);
    EXPECT_EQ(GR_Texture_Pages()[1].flags, 0u);
    EXPECT_TRUE(GR_Texture_Pages()[1].fullSize);
}

TEST(Chunks, ContainerSizeMismatchFailsBothPasses) {
    auto bytes = datafile::DataFile_Build(datafile::DataFile_SampleGame(17));
    bytes.push_back(0);
    LoadResult result = LoadGame(bytes);
    EXPECT_FALSE(result.early);
    EXPECT_NE(result.earlyText.find("Damaged game data in chunk FORM"), std::string::npos);

    ResetLoadState();
    bytes.pop_back();
    datafile::DataFile_WriteU32(bytes, 4, datafile::DataFile_ReadU32(bytes, 4) + 4);
    uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Chunks_LoadAll(image, static_cast<uint32_t>(bytes.size()), {}));
    testing::internal::GetCapturedStdout();
}

bool g_spritesLoaded = false;
bool g_audioGroupsLoaded = false;
int g_resets = 0;

TEST(Chunks, RegisteredLoadersAndResetsRun) {
    g_spritesLoaded = g_audioGroupsLoaded = false;
    g_resets = 0;
    ASSERT_TRUE(Chunks_SetLoader(GameFile_Tag("SPRT"), [](const GameFileImage& file, const GameChunk& chunk) {
        g_spritesLoaded = chunk.size == 8 && file.U32(chunk.offset) == 77;
        return true;
    }));
    ASSERT_TRUE(Chunks_SetLoader(GameFile_Tag("AGRP"), [](const GameFileImage&, const GameChunk&) {
        g_audioGroupsLoaded = true;
        return true;
    }));
    ASSERT_TRUE(Chunks_SetReset(GameFile_Tag("ROOM"), [] { ++g_resets; }));
    EXPECT_FALSE(Chunks_SetLoader(GameFile_Tag("CODE"), nullptr));
    EXPECT_FALSE(Chunks_SetLoader(GameFile_Tag("QQQQ"), nullptr));
    EXPECT_FALSE(Chunks_SetReset(GameFile_Tag("CODE"), nullptr));

    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.extraChunks = {{"SPRT", {77, 0, 0, 0, 0, 0, 0, 0}, "TPAG"}, {"AGRP", {1, 0, 0, 0}, "TPAG"}};
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_TRUE(g_spritesLoaded);
    EXPECT_EQ(g_resets, 1);
    // Audio groups are read only when the options say the game has them.
    EXPECT_FALSE(g_audioGroupsLoaded);
    game.options->flags |= kOptionAudioGroups;
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_TRUE(g_audioGroupsLoaded);
    Chunks_SetLoader(GameFile_Tag("SPRT"), nullptr);
    Chunks_SetLoader(GameFile_Tag("AGRP"), nullptr);
    Chunks_SetReset(GameFile_Tag("ROOM"), nullptr);
}

TEST(Chunks, StringTableGivesTextsByIndex) {
    ASSERT_TRUE(LoadGame(datafile::DataFile_SampleGame(17)).loaded);
    uint32_t length = 0;
    ASSERT_STREQ(GameData_GetString(0, &length), "hello");
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(GameData_GetString(1), "world");
    EXPECT_EQ(GameData_GetString(g_GameData.stringCount), nullptr);
    EXPECT_TRUE(GameData_Contains(GameData_GetString(0)));
    EXPECT_FALSE(GameData_Contains(&length));
}

}  // namespace

namespace {

CodeLinkSlot g_alpha{"alpha", -1};
CodeLinkSlot g_beta{"beta", -1};
CodeLinkSlot g_call{"show_debug_message", -1};
CodeLinkSlot* g_variableSlots[] = {&g_alpha, &g_beta, nullptr};
CodeLinkSlot* g_functionSlots[] = {&g_call, nullptr};
int32_t g_globalObjectSlots = -1;
int g_scriptObjectSteps = 0;

TEST(Chunks, CodeLinkSlotsAndLoadHooks) {
    g_globalObjectSlots = -1;
    g_scriptObjectSteps = 0;
    g_alpha.id = g_beta.id = -1;
    CodeLink_SetProvider([](CodeLinkRecord& link) {
        link.globalCount = 1;
        link.instanceCount = 2;
        link.variableSlots = g_variableSlots;
        link.functionSlots = g_functionSlots;
    });
    GameDataHooks hooks;
    hooks.createGlobalObject = [](int32_t slots) { g_globalObjectSlots = slots; };
    hooks.prepareScriptObjectTables = [] { ++g_scriptObjectSteps; };
    hooks.initScriptObjectBuiltins = [] { g_scriptObjectSteps += 10; };
    GameData_SetHooks(hooks);

    datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.header.optionFlags = kHeaderNewerRuntime;
    const auto bytes = datafile::DataFile_Build(game);
    ResetLoadState();
    CodeLink_Fetch();
    uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), {}));
    ASSERT_TRUE(LoadGameData({}));
    EXPECT_EQ(g_globalObjectSlots, 2);
    EXPECT_EQ(g_scriptObjectSteps, 11);
    // Variable slots hold the ids of their names; the function slots went to the function table.
    EXPECT_GE(g_alpha.id, 100000);
    EXPECT_GE(g_beta.id, 100000);
    EXPECT_NE(g_alpha.id, g_beta.id);
    ASSERT_EQ(Function_LinkSlots(), &g_GameData.link);
    EXPECT_EQ(Function_LinkSlots()->functionSlots[0], &g_call);
    CodeLink_SetProvider(nullptr);
    GameData_SetHooks({});
}

}  // namespace
