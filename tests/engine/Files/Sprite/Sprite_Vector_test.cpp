// Vector sprites: the block reader (from SPRT records and ".qks" files), gradient colours, the
// bitmaps of each kind, and damaged blocks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "engine/Files/IO/IO_TestSupport.h"
#include "engine/Files/Sprite/Sprite_VectorTestSupport.h"
#include "support/Graphics_TestSupport.h"
#include "support/Image_TestEncoders.h"
#include "support/Test_GameFolders.h"

namespace {

struct VectorSprites : graphics_test::NullGraphicsTest {
    void SetUp() override {
        NullGraphicsTest::SetUp();
        Sprite_RegisterLoader();
    }
    void TearDown() override {
        Sprite_Free();
        GameData_Free();
        NullGraphicsTest::TearDown();
    }
};

datafile::VectorItemDesc VectorLoadBitmapItem(int32_t id, int32_t kind, int32_t width, int32_t height,
                                              std::vector<uint8_t> image) {
    datafile::VectorItemDesc item;
    item.kind = 2;
    item.id = id;
    item.bitmap.bitmapKind = kind;
    item.bitmap.width = width;
    item.bitmap.height = height;
    item.bitmap.image = std::move(image);
    return item;
}

// A block of version 7 (bitmaps carried in the block) holding one bitmap item.
datafile::VectorBlockDesc VectorLoadBitmapBlock(const datafile::VectorItemDesc& bitmap) {
    datafile::VectorBlockDesc block = VectorTestBlock({bitmap}, {}, 4, 4);
    block.version = 7;
    return block;
}

std::vector<uint8_t> VectorLoadDeflate(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, bytes.data(), bytes.size());
    out.resize(size);
    return out;
}

}  // namespace

TEST(VectorGradient, ColoursBlendTheStopsAroundTheRatio) {
    VectorGradient gradient;
    gradient.stops = {{0, 0xFF000000u}, {255, 0xFFFFFFFFu}};
    VectorGradient threeStops;
    threeStops.stops = {{10, 0xFF0000FFu}, {10, 0xFF00FF00u}, {200, 0x00FF0000u}};
    const struct {
        const VectorGradient* gradient;
        int32_t ratio;
        uint32_t expected;
    } cases[] = {
        {&gradient, 128, 0xFE7F7F7Fu},   // e = 128: 127 on each colour byte, 127 + 127 alpha
        {&gradient, 0, 0xFF000000u},     // at the first stop
        {&gradient, 360, 0xFFFFFFFFu},   // clamped to 255: the last colour
        {&threeStops, 5, 0xFF0000FFu},   // before the first stop
        {&threeStops, -20, 0xFF0000FFu},
        {&threeStops, 10, 0xFF00FF00u},  // stops at one ratio: the later one's colour from there on
        {&threeStops, 105, 0x7F7F7F00u}, // halfway between the second and third stops
        {&threeStops, 250, 0x00FF0000u},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CSprite::GradientColour(*test.gradient, test.ratio), test.expected) << test.ratio;
    }
    EXPECT_EQ(CSprite::GradientColour(VectorGradient{}, 100), 0u);
}

TEST_F(VectorSprites, GradientTexturesHoldTheirColours) {
    VectorGradient linear;
    linear.stops = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
    VectorGradient radial = linear;
    radial.kind = VECTOR_GRADIENT_RADIAL;
    CSprite::CreateGradientTexture(linear);
    CSprite::CreateGradientTexture(radial);
    const DeviceTexture* line = GR_Texture_GetHandle(linear.textureId);
    const DeviceTexture* square = GR_Texture_GetHandle(radial.textureId);
    ASSERT_TRUE(line != nullptr && line->pixels != nullptr);
    ASSERT_TRUE(square != nullptr && square->pixels != nullptr);
    EXPECT_EQ(line->width, 256);
    EXPECT_EQ(square->width, 64);
    for (int32_t i : {0, 100, 255}) EXPECT_EQ(line->pixels[i], CSprite::GradientColour(linear, i)) << i;
    // The centre is ratio 0; a corner's ratio sqrt(31^2 + 31^2) / 31 x 255 = 360 is held to 255;
    // (31, 0) is 255 exactly.
    EXPECT_EQ(square->pixels[31 * 64 + 31], 0xFF0000FFu);
    EXPECT_EQ(square->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(square->pixels[31], 0xFFFF0000u);
    EXPECT_EQ(square->pixels[31 * 64 + 47], CSprite::GradientColour(radial, 16 * 255 / 31));
    GR_Texture_Free(linear.textureId);
    GR_Texture_Free(radial.textureId);
}

TEST_F(VectorSprites, RecordsOfKindOneReadTheirBlockAndEntries) {
    datafile::GameDataDescription game;
    game.header.majorVersion = 2;
    datafile::TexturePageItemDesc pageItem;
    pageItem.width = pageItem.height = pageItem.cropWidth = pageItem.cropHeight = 4;
    pageItem.frameWidth = pageItem.frameHeight = 4;
    game.texturePageItems = {pageItem, pageItem};
    game.texturePageItems[1].x = 4;
    datafile::TexturePageDesc page;
    page.image = datafile::DataFile_RawImage(8, 4, 0xFFFFFFFF);
    game.texturePages = {page};

    datafile::VectorBlockDesc block =
        VectorTestBlock({VectorTestRectShape(0, 0, 3, 2, VectorTestSolid(0xFF0000FFu))}, {VectorTestObject(0, 1)}, 3, 2);
    block.bounds = {-1.5f, 3.9f, 0, 2.2f};
    block.frames.push_back(block.frames[0]);
    block.frames[1].bounds = {1.7f, 2.9f, 0.5f, 1.5f};
    block.masks = {{0x82, 0x03}};  // three solid pixels, then four clear ones: rows "###", "..."
    datafile::SpriteDesc sprite;
    sprite.name = "sVector";
    sprite.headerVersion = 1;
    sprite.kind = 1;
    sprite.maskType = 1;
    sprite.xOrigin = 1;
    sprite.yOrigin = 1;
    sprite.vector = datafile::VectorBodyDesc{8, {1, -1}, block};
    datafile::SpriteDesc older = sprite;
    older.name = "sOlder";
    older.maskType = 0;
    older.vector->version = 4;
    older.vector->entries.clear();
    older.vector->block.version = 4;
    older.vector->block.negativeHeader = false;
    older.vector->block.masks.clear();
    game.sprites = {sprite, older};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();

    const CSprite* loaded = Sprite_Get(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(loaded->m_frameCount, 2);
    EXPECT_EQ(loaded->m_width, 3);  // the timeline's size, as there are masks
    EXPECT_EQ(loaded->m_height, 2);
    // The box is the timeline's bounds truncated; the radius reaches its farthest corner from
    // the origin (1, 1): each is sqrt(5) away, truncated to 2.
    EXPECT_EQ((std::vector<int32_t>{loaded->m_bboxLeft, loaded->m_bboxTop, loaded->m_bboxRight, loaded->m_bboxBottom}),
              (std::vector<int32_t>{-1, 0, 3, 2}));
    EXPECT_EQ(loaded->m_cullRadius, 2);
    EXPECT_EQ(loaded->m_maskCount, 1);
    EXPECT_EQ(SpriteTestMaskRows(loaded, 0), (std::vector<std::string>{"###", "..."}));
    const SpriteRect frame = loaded->GetFrameBounds(1);
    EXPECT_EQ((std::vector<int32_t>{frame.left, frame.top, frame.right, frame.bottom}),
              (std::vector<int32_t>{1, 0, 2, 1}));
    ASSERT_EQ(loaded->m_vector->entries.size(), 2u);
    ASSERT_NE(loaded->m_vector->entries[0], nullptr);
    EXPECT_EQ(loaded->m_vector->entries[0]->x, 4);
    EXPECT_EQ(loaded->m_vector->entries[1], nullptr);
    ASSERT_EQ(loaded->m_vector->items.size(), 1u);
    EXPECT_EQ(loaded->m_vector->items[0].groups[0].meshes[0].fillTriangles.size(), 6u);

    // A version-4 block: no entries, the size from the bounds without masks.
    const CSprite* old = Sprite_Get(1);
    EXPECT_EQ(old->m_kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(old->m_vector->version, 4);
    EXPECT_EQ(old->m_frameCount, 2);
    EXPECT_EQ(old->m_width, 3);
    EXPECT_EQ(old->m_height, 2);
    EXPECT_EQ(old->m_maskCount, 0);
    EXPECT_TRUE(old->m_vector->entries.empty());
}

TEST_F(VectorSprites, DamagedRecordsFailTheChunk) {
    datafile::GameDataDescription game;
    game.header.majorVersion = 2;
    datafile::SpriteDesc sprite;
    sprite.name = "sDamaged";
    sprite.headerVersion = 1;
    sprite.kind = 1;
    sprite.vector = datafile::VectorBodyDesc{4, {}, VectorTestBlock({}, {}, 2, 2)};
    sprite.vector->block.itemCount = 4000;
    game.sprites = {sprite};
    EXPECT_FALSE(LoadGame(game).loaded);
    const std::string failure = GameData_FailureText();
    EXPECT_NE(failure.find("chunk SPRT"), std::string::npos) << failure;
    EXPECT_NE(failure.find("has a count of 4000"), std::string::npos) << failure;
    EXPECT_EQ(Sprite_Count(), 0);
}

TEST_F(VectorSprites, DamagedBlocksFailWithAClearProblem) {
    const std::vector<uint8_t> png = image_test::EncodeRgbaPng({0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}, 2, 2);
    const std::vector<uint8_t> jpeg = image_test::EncodeJpeg(std::vector<uint8_t>(2 * 2 * 3, 200), 2, 2, 3);
    datafile::VectorItemDesc badAlpha = VectorLoadBitmapItem(1, 2, 2, 2, jpeg);
    badAlpha.bitmap.alpha = VectorLoadDeflate({1, 2, 3});
    datafile::VectorItemDesc badPalette = VectorLoadBitmapItem(1, 5, 2, 2, {0, 1, 0, 0, 1, 2, 0, 0});
    badPalette.bitmap.colourTable = {1, 2, 3, 4, 5, 6, 7, 8};  // two entries; index 2 is past them
    datafile::VectorBlockDesc hugeMasks = VectorTestBlock({}, {}, 20000, 2);
    hugeMasks.masks = {{0x7F}};
    datafile::VectorBlockDesc manyItems = VectorTestBlock({}, {}, 2, 2);
    manyItems.itemCount = 100000;
    datafile::VectorBlockDesc negativeFrames = VectorTestBlock({}, {}, 2, 2);
    negativeFrames.frameCount = -1;
    datafile::VectorBlockDesc manyMasks = VectorTestBlock({}, {}, 2, 2);
    manyMasks.maskCount = 5000;
    const struct {
        const char* what;
        datafile::VectorBlockDesc block;
        const char* expected;
    } cases[] = {
        {"items past the block", manyItems, "has a count of 100000"},
        {"a negative frame count", negativeFrames, "has a count of -1"},
        {"masks past the block", manyMasks, "has a count of 5000"},
        {"masks too large to decode", hugeMasks, "has 1 masks of 20000 x 2"},
        {"an alpha block of 3 bytes for 2 x 2", VectorLoadBitmapBlock(badAlpha), "alpha block is not 2 x 2 bytes"},
        {"a PNG that does not decode", VectorLoadBitmapBlock(VectorLoadBitmapItem(1, 3, 2, 2, {1, 2, 3, 4})),
         "kind 3 that does not decode"},
        {"a colour index past the table", VectorLoadBitmapBlock(badPalette), "colour 2 past its table of 2"},
        {"raw pixels short of the size", VectorLoadBitmapBlock(VectorLoadBitmapItem(1, 6, 2, 2, {1, 2, 3})),
         "2 x 2 bitmap of only 3 bytes"},
    };
    for (const auto& test : cases) {
        CSprite sprite;
        EXPECT_NE(VectorTestLoad(sprite, test.block).find(test.expected), std::string::npos) << test.what;
        EXPECT_EQ(sprite.m_vector, nullptr) << test.what;
    }
    // Every cut of a sound block fails with the place it ran out.
    datafile::VectorBlockDesc sound = VectorTestBlock(
        {VectorLoadBitmapItem(7, 3, 2, 2, png), VectorTestRectShape(0, 0, 2, 2, VectorTestSolid(0xFFFFFFFFu))},
        {VectorTestObject(1, 1)}, 2, 2);
    sound.version = 7;
    sound.masks = {{0x83}};
    const std::vector<uint8_t> bytes = datafile::BuildVectorBlock(sound);
    for (size_t length = 0; length < bytes.size(); ++length) {
        CSprite sprite;
        std::string problem;
        EXPECT_FALSE(sprite.LoadVector(bytes.data(), static_cast<uint32_t>(length), 0, 0, problem)) << length;
        EXPECT_NE(problem.find("past"), std::string::npos) << length << ": " << problem;
    }
    CSprite whole;
    std::string problem;
    EXPECT_TRUE(whole.LoadVector(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 0, problem)) << problem;
    EXPECT_FALSE(whole.LoadVector(nullptr, 0, 0, 0, problem));
}

TEST_F(VectorSprites, BitmapsOfEachKindBecomeTextures) {
    const std::vector<uint8_t> png = image_test::EncodeRgbaPng({0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu}, 2, 2);
    const std::vector<uint8_t> jpeg = image_test::EncodeJpeg(std::vector<uint8_t>(3 * 2 * 3, 200), 3, 2, 3);
    datafile::VectorItemDesc alphaJpeg = VectorLoadBitmapItem(1, 2, 0, 0, jpeg);
    alphaJpeg.bitmap.alpha = VectorLoadDeflate({0, 50, 100, 150, 200, 250});
    datafile::VectorItemDesc palette = VectorLoadBitmapItem(1, 5, 3, 2, {1, 0, 1, 0, 0, 0, 1, 0});
    palette.bitmap.colourTable = {10, 20, 30, 40, 50, 60, 70, 80};
    const struct {
        const char* what;
        datafile::VectorItemDesc item;
        int32_t width, height;
        bool textured;
    } cases[] = {
        {"JPEG with an alpha block", alphaJpeg, 3, 2, true},
        {"PNG", VectorLoadBitmapItem(1, 3, 0, 0, png), 2, 2, true},
        {"palette rows padded to 4", palette, 3, 2, true},
        {"raw pixels", VectorLoadBitmapItem(1, 9, 1, 1, {1, 2, 3, 4}), 1, 1, true},
        {"a kind above 9", VectorLoadBitmapItem(1, 10, 1, 1, {}), 0, 0, false},
    };
    for (const auto& test : cases) {
        CSprite sprite;
        ASSERT_EQ(VectorTestLoad(sprite, VectorLoadBitmapBlock(test.item)), "") << test.what;
        const VectorItem& item = sprite.m_vector->items[0];
        EXPECT_EQ(item.width, test.width) << test.what;
        EXPECT_EQ(item.height, test.height) << test.what;
        EXPECT_EQ(GR_Texture_Exists(item.textureId), test.textured) << test.what;
        // Clear frees the item's texture.
        const int32_t texture = item.textureId;
        sprite.Clear();
        if (test.textured) {
            EXPECT_FALSE(GR_Texture_Exists(texture)) << test.what;
        }
    }
}

TEST_F(VectorSprites, VectorFilesLoadThroughSpriteAdd) {
    TestGameFolders folders;
    datafile::VectorBlockDesc block =
        VectorTestBlock({VectorTestRectShape(0, 0, 4, 4, VectorTestSolid(0xFFFFFFFFu))}, {VectorTestObject(0, 1)}, 4, 4);
    const std::vector<uint8_t> bytes = datafile::BuildVectorBlock(block);
    folders.WriteProgram("shape.QKS", std::string(bytes.begin(), bytes.end()));
    const int32_t index = Sprite_Add("shape.QKS", 1, true, true, false, false, 2, 3);
    ASSERT_GE(index, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->m_kind, SPRITE_KIND_VECTOR);
    EXPECT_EQ(sprite->m_frameCount, 1);
    EXPECT_EQ(sprite->m_xOrigin, 2);
    EXPECT_EQ(sprite->m_yOrigin, 3);
    EXPECT_FALSE(sprite->m_precise);  // no masks
    EXPECT_EQ(sprite->m_bboxRight, 4);

    const int32_t count = Sprite_Count();
    folders.WriteProgram("cut.qks", std::string(bytes.begin(), bytes.begin() + 40));
    testing::internal::CaptureStdout();
    EXPECT_EQ(Sprite_Add("cut.qks", 1, true, true, false, false, 0, 0), -1);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Vector sprite"), std::string::npos) << output;
    EXPECT_NE(output.find("cut.qks has"), std::string::npos) << output;
    EXPECT_EQ(Sprite_Count(), count);
}
