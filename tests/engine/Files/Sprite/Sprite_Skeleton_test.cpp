// Skeletal sprite records: both body versions load their skeleton; damaged bodies leave an
// invalid skeleton with the error banner's line, and loading goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/IO/IO_TestSupport.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

struct SpriteSkeletonChunk : ::testing::Test {
    void SetUp() override { Sprite_RegisterLoader(); }
    void TearDown() override {
        Sprite_Free();
        GameData_Free();
    }
};

datafile::SpriteDesc SpriteSkeletonOf(const char* name, uint32_t version, std::string json) {
    datafile::SpriteDesc sprite;
    sprite.name = name;
    sprite.headerVersion = 1;
    sprite.kind = 2;
    datafile::SkeletonBodyDesc body;
    body.version = version;
    body.json = std::move(json);
    body.atlas = test_skeleton::kAtlas;
    body.pages = {{8, 4, std::vector<uint8_t>(8 * 4 * 4, 0xFF)}};
    if (version == 2) body.pages.push_back(body.pages[0]);
    sprite.skeleton = body;
    return sprite;
}

TEST_F(SpriteSkeletonChunk, BothBodyVersionsLoadAndDamagedOnesAreReported) {
    datafile::GameDataDescription game;
    game.header.majorVersion = 2;
    game.sprites = {
        SpriteSkeletonOf("sOne", 1, test_skeleton::kJson),
        SpriteSkeletonOf("sTwo", 2, test_skeleton::kJson),
        SpriteSkeletonOf("sBroken", 2, R"({"bones": [{"name": "a", "parent": "a"}]})"),
    };
    datafile::SpriteDesc unknown = SpriteSkeletonOf("sFuture", 2, test_skeleton::kJson);
    unknown.skeleton->version = 3;
    game.sprites.push_back(unknown);
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    for (int32_t i = 0; i < 2; ++i) {
        const CSprite* sprite = Sprite_Get(i);
        ASSERT_NE(sprite->m_skeleton, nullptr);
        EXPECT_TRUE(sprite->m_skeleton->IsValid()) << sprite->m_skeleton->ErrorText();
        EXPECT_EQ(sprite->m_frameCount, 2147483647);
    }
    EXPECT_EQ(Sprite_Get(1)->m_skeleton->GetAtlasPageCount(), 1);
    for (int32_t i = 2; i < 4; ++i) {
        const CSprite* sprite = Sprite_Get(i);
        ASSERT_NE(sprite->m_skeleton, nullptr);
        EXPECT_TRUE(sprite->IsSkeleton());
        EXPECT_FALSE(sprite->m_skeleton->IsValid());
        const std::string prefix = std::string("Spine Error Detected: ") + sprite->m_name + " - ";
        EXPECT_EQ(sprite->m_skeleton->ErrorText().rfind(prefix, 0), 0u) << sprite->m_skeleton->ErrorText();
    }
}

TEST_F(SpriteSkeletonChunk, TextLengthsPastTheFileAreRefused) {
    datafile::GameDataDescription game;
    game.header.majorVersion = 2;
    game.sprites = {SpriteSkeletonOf("sLong", 2, test_skeleton::kJson)};
    auto bytes = datafile::DataFile_Build(game);
    const auto chunk = datafile::DataFile_FindChunk(bytes, "SPRT");
    const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 4);
    datafile::DataFile_WriteU32(bytes, record + 76 + 4, 0x7FFFFFFF);  // the JSON length
    ASSERT_TRUE(LoadGame(bytes).loaded) << GameData_FailureText();
    ASSERT_NE(Sprite_Get(0)->m_skeleton, nullptr);
    EXPECT_FALSE(Sprite_Get(0)->m_skeleton->IsValid());
}

}  // namespace
