// Sprites loaded from image files and saved to PNG files, and the texture builtins over sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Function/Function_Resource.h"
#include "Platform/MemoryManager.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "support/Test_GameFolders.h"
#include "tests/support/Test_SkeletonFixture.h"

namespace {

struct SpriteFiles : SpriteBuiltinTest {
    TestGameFolders folders;
    TestValues values;
};

// A PNG of width x height pixels whose column x is red x (so frames tell apart), opaque.
std::string SpriteFilePng(int32_t width, int32_t height) {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) pixels.insert(pixels.end(), {static_cast<uint8_t>(x), 0, 0, 255});
    }
    uint8_t* encoded = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(PNG_EncodeToMemory(pixels.data(), width, height, &encoded, &size));
    std::string bytes(reinterpret_cast<const char*>(encoded), size);
    QK_FREE(encoded);
    return bytes;
}

}  // namespace

TEST_F(SpriteFiles, AStripIsCutIntoFramesOfWidthOverCount) {
    folders.WriteProgram("strip.png", SpriteFilePng(96, 32));
    const struct {
        int32_t count;
        int32_t frames;
        int32_t width;
    } cases[] = {{3, 3, 32}, {0, 1, 96}, {5, 5, 19}};
    for (const auto& test : cases) {
        const int32_t index = Sprite_Add("strip.png", test.count, true, false, false, false, 4, 5);
        ASSERT_GE(index, 0) << test.count;
        const CSprite* sprite = Sprite_Get(index);
        EXPECT_EQ(sprite->m_frameCount, test.frames) << test.count;
        EXPECT_EQ(sprite->m_width, test.width) << test.count;
        EXPECT_EQ(sprite->m_height, 32);
        EXPECT_EQ(sprite->m_xOrigin, 4);
        EXPECT_STREQ(Sprite_GetName(index), ("__newsprite" + std::to_string(index)).c_str());
        // Frame 1 starts at column width: its first pixel's red is the width.
        if (test.frames > 1) {
            EXPECT_EQ(sprite->GetFrameBitmap(1)[0], 0xFF000000u | uint32_t(test.width) << 16);
        }
        EXPECT_TRUE(sprite->m_ownsEntries);
    }
}

TEST_F(SpriteFiles, RemovingTheBackgroundClearsTheBottomLeftColour) {
    folders.WriteProgram("strip.png", SpriteFilePng(4, 2));  // column 0 is black, like (0, 1)
    const int32_t kept = Sprite_Add("strip.png", 1, false, false, false, false, 0, 0);
    const int32_t removed = Sprite_Add("strip.png", 1, false, true, false, false, 0, 0);
    ASSERT_GE(kept, 0);
    ASSERT_GE(removed, 0);
    EXPECT_EQ(Sprite_Get(kept)->GetFrameBitmap(0)[0] >> 24, 0xFFu);
    EXPECT_EQ(Sprite_Get(removed)->GetFrameBitmap(0)[0] >> 24, 0u);
    EXPECT_EQ(Sprite_Get(removed)->GetFrameBitmap(0)[1] >> 24, 0xFFu);
    EXPECT_EQ(Sprite_Get(removed)->m_bboxLeft, 1);  // the box follows the cleared pixels
}

TEST_F(SpriteFiles, AJsonFileWithItsAtlasIsASkeleton) {
    folders.WriteSave("hero.atlas", test_skeleton::kAtlas);  // the save folder's copy first
    folders.WriteProgram("hero.json", test_skeleton::kJson);
    folders.WriteProgram("tex.png", SpriteFilePng(8, 4));
    folders.WriteProgram("lonely.json", test_skeleton::kJson);  // no atlas beside it
    folders.WriteProgram("broken.atlas", test_skeleton::kAtlas);
    folders.WriteProgram("broken.json", R"({"bones": [{"name": "a", "parent": "b"}]})");

    testing::internal::CaptureStdout();
    const int32_t index = Sprite_Add("hero.json", 1, false, false, false, false, 0, 0);
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_GE(index, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_TRUE(sprite->IsSkeleton());
    EXPECT_EQ(sprite->m_frameCount, 2147483647);
    ASSERT_NE(sprite->m_skeleton, nullptr);
    EXPECT_TRUE(sprite->m_skeleton->IsValid());
    EXPECT_EQ(console,
              "First region name: body, x: 0, y: 0\n"
              "First page name: tex.png, size: 8, 4\n"
              "Default skin name: default\n");

    const int32_t before = Sprite_Count();
    testing::internal::CaptureStdout();
    EXPECT_EQ(Sprite_Add("lonely.json", 1, false, false, false, false, 0, 0), -1);  // then no image either
    EXPECT_EQ(Sprite_Add("broken.json", 1, false, false, false, false, 0, 0), -1);
    const std::string failures = testing::internal::GetCapturedStdout();
    EXPECT_NE(failures.find("Error: "), std::string::npos) << failures;
    EXPECT_EQ(Sprite_Count(), before);
}

TEST_F(SpriteFiles, FailedAddsGiveTheirSlotBack) {
    folders.WriteProgram("broken.jpg", std::string("\xFF\xD8\xFF\xE0 not a jpeg", 15));
    folders.WriteSave("good.png", SpriteFilePng(8, 8));
    const int32_t before = Sprite_Count();
    EXPECT_EQ(Sprite_Add("missing.png", 1, false, false, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_Add("broken.jpg", 1, false, false, false, false, 0, 0), -1);  // JPEG, then PNG, fail
    EXPECT_EQ(Sprite_Count(), before);
    EXPECT_EQ(Real_TruncateToInt32(RValue_ToReal(&Call(
                  F_sprite_add, {values.String("good.png"), Number(1), Number(0), Number(0), Number(0), Number(0)}))),
              before);

    // sprite_replace: a missing sprite gives -1, a good file 1.
    EXPECT_EQ(RValue_ToReal(&Call(F_sprite_replace, {Number(before + 1), values.String("good.png"), Number(1),
                                                     Number(0), Number(0), Number(0), Number(0)})),
              -1.0);
    EXPECT_EQ(RValue_ToReal(&Call(F_sprite_replace, {Number(before), values.String("strip.png"), Number(1), Number(0),
                                                     Number(0), Number(0), Number(0)})),
              0.0);
    folders.WriteProgram("strip.png", SpriteFilePng(16, 4));
    EXPECT_EQ(RValue_ToReal(&Call(F_sprite_replace, {Number(before), values.String("strip.png"), Number(2), Number(0),
                                                     Number(0), Number(0), Number(0)})),
              1.0);
    EXPECT_EQ(Sprite_Get(before)->m_width, 8);
    EXPECT_EQ(Sprite_Find(("__newsprite" + std::to_string(before)).c_str()), before);
}

TEST_F(SpriteFiles, SavedStripsAndFramesArePngFiles) {
    const std::vector<std::string> frame(16, std::string(16, '#'));
    CSprite* sprite = SpriteTestMake({frame, frame, frame});
    Call(F_sprite_save_strip, {Number(sprite->m_index), values.String("strip.png")});
    Call(F_sprite_save, {Number(sprite->m_index), Number(1), values.String("frame.png")});
    for (const auto& [name, width] : {std::pair<const char*, int32_t>{"strip.png", 48}, {"frame.png", 16}}) {
        ASSERT_TRUE(folders.InSave(name)) << name;
        const std::string bytes = folders.ReadSave(name);
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_TRUE(PNG_GetSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                                &w, &h));
        EXPECT_EQ(w, width) << name;
        EXPECT_EQ(h, 16) << name;
    }
}

TEST_F(SpriteFiles, FlushMultiHandlesEveryElement) {
    const int32_t first = SpriteTestMake({{"#"}})->m_index;
    CSprite* vector = Sprite_Get(Sprite_AddEmpty());
    vector->m_kind = SPRITE_KIND_VECTOR;
    const int32_t third = SpriteTestMake({{"#"}})->m_index;
    testing::internal::CaptureStdout();
    Call(F_sprite_flush_multi,
         {ArrayValue(values.Array({Number(first), Number(vector->m_index), Number(third)}))});
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(RValue_ToReal(&result), 0.0);
    EXPECT_NE(text.find("sprite_flush_multi: not supported for vector sprites (sprite id " +
                        std::to_string(vector->m_index) + ")"),
              std::string::npos);
    testing::internal::CaptureStdout();
    Call(F_sprite_prefetch, {Number(999)});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("sprite_prefetch: Sprite id 999 not found"),
              std::string::npos);
    EXPECT_EQ(RValue_ToReal(&result), 0.0);

    ASSERT_EQ(RValue_KindOf(&Call(F_texturegroup_get_sprites, {values.String("nothing")})), KIND_ARRAY);
    EXPECT_EQ(result.array->length, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RValue_ToReal(&Call(F_texture_is_ready, {values.String("nothing")})), 0.0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("texture_is_ready(): Texture group nothing not found"),
              std::string::npos);
}
