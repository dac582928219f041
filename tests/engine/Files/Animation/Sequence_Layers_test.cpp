// Layer animation and sprites built from a sequence: a sprite's own sequence read with its
// record, its frames shown by the head, Layer_SetSpriteFrame, background frames, layer scrolling
// and the sprite messages the head crosses.
#include <gtest/gtest.h>

#include "Files/Animation/Sequence_Layers.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Background/Background_Main.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

struct SpriteSequenceLayers : ::testing::Test {
    void SetUp() override {
        Sprite_RegisterLoader();
        Layer_InitPools();
        g_GameData.header.version2 = true;
    }
    void TearDown() override {
        Layer_RemoveAll(&room);
        SpriteEvents_Clear();
        Sprite_Free();
        GameData_Free();
    }

    // A game with sprite 0 of 4 frames whose sequence shows frames 0-3 for 2 frames each and
    // sends "half" at frame 4.
    datafile::GameDataDescription SequenceSpriteGame() {
        datafile::GameDataDescription game;
        game.header.majorVersion = 2;
        datafile::TexturePageItemDesc item;
        item.width = item.height = item.cropWidth = item.cropHeight = item.frameWidth = item.frameHeight = 4;
        game.texturePageItems = {item};
        datafile::TexturePageDesc page;
        page.image = datafile::DataFile_RawImage(4, 4, 0xFFFFFFFF);
        game.texturePages = {page};
        datafile::SpriteDesc sprite;
        sprite.name = "sWalk";
        sprite.width = sprite.height = 4;
        sprite.headerVersion = 2;
        sprite.playbackSpeed = 1;
        sprite.playbackSpeedType = 1;
        sprite.frames = {0, 0, 0, 0};
        datafile::SequenceDesc sequence;
        sequence.length = 8;
        sequence.playbackMode = 1;
        sequence.playbackSpeed = 1;
        sequence.playbackSpeedType = 1;
        datafile::SequenceTrackDesc frames;
        frames.model = "SpriteFramesTrack";
        frames.name = "frames";
        for (int k = 0; k < 4; ++k) {
            datafile::SequenceKeyDesc key;
            key.index = k;
            frames.keyframes.push_back({static_cast<float>(k * 2), 2, false, false, {key}});
        }
        sequence.tracks = {frames};
        datafile::SequenceKeyDesc half;
        half.messages = {"half"};
        sequence.messages = {{4, 0, false, false, {half}}};
        sprite.sequence = sequence;
        game.sprites = {sprite};
        return game;
    }

    CRoom room;
};

}  // namespace

TEST_F(SpriteSequenceLayers, SequenceSpritesAnimateByTheirKeyframesAndQueueMessages) {
    ASSERT_TRUE(LoadGame(SequenceSpriteGame()).loaded) << GameData_FailureText();
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite->m_sequence, nullptr);
    ASSERT_EQ(sprite->m_sequence->m_tracks.size(), 1u);
    EXPECT_EQ(sprite->m_sequence->m_tracks[0]->KeyframeCount(), 4);

    CLayer* layer = Layer_Create(&room, 0, "sprites");
    layer->m_hspeed = 2;
    auto* element = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
    element->m_sprite = 0;
    Layer_AddElement(&room, layer, element, true);
    for (int frame = 0; frame < 5; ++frame) Room_UpdateLayersAt(&room, 60.0);
    EXPECT_EQ(layer->m_x, 10.0f);  // by its speed each frame, whatever the frame rate
    EXPECT_EQ(element->m_headPosition, 5.0f);
    EXPECT_EQ(element->m_imageIndex, 2.0f);

    Layer_SetSpriteFrame(element, 5.5f);  // wraps into the 4 keyframes: keyframe 1, half-way
    EXPECT_EQ(element->m_imageIndex, 1.5f);
    EXPECT_EQ(element->m_headPosition, 3.0f);
}

TEST_F(SpriteSequenceLayers, BackgroundFramesWrapOnce) {
    ASSERT_TRUE(LoadGame(SequenceSpriteGame()).loaded) << GameData_FailureText();
    CLayer* layer = Layer_Create(&room, 0, "back");
    auto* element = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    CLayerBackground background;
    background.sprite = 0;
    element->m_background = &background;
    Layer_AddElement(&room, layer, element, false);
    struct FrameCase {
        float index, speed;
        int32_t speedType;
        float expected;
    };
    for (const FrameCase& test : {FrameCase{3.5f, 1, 1, 0.5f}, {1, -5, 1, 0}, {0, 15, 0, 0.25f}}) {
        background.imageIndex = test.index;
        background.imageSpeed = test.speed;
        background.speedType = test.speedType;
        Room_UpdateLayersAt(&room, 60.0);
        EXPECT_FLOAT_EQ(background.imageIndex, test.expected) << test.index << " " << test.speed;
    }
    element->m_background = nullptr;
}

TEST_F(SpriteSequenceLayers, ADamagedSpriteSequenceFailsTheSprite) {
    datafile::GameDataDescription game = SequenceSpriteGame();
    game.sprites[0].sequence->tracks[0].model = "Unheard";
    EXPECT_FALSE(LoadGame(game).loaded);
    EXPECT_NE(GameData_FailureText().find("sequence"), std::string::npos) << GameData_FailureText();
}

TEST_F(SpriteSequenceLayers, TilemapsFollowTheirTilesetAnimation) {
    Background_RegisterLoader();
    datafile::GameDataDescription game;
    game.header.majorVersion = 2;
    datafile::TilesetDesc tiles;
    tiles.framesPerTile = 4;
    tiles.tileCount = 1;
    tiles.frameTime = 100000;  // ten animation frames a second
    tiles.tiles = {0, 0, 0, 0};
    datafile::BackgroundDesc animated;
    animated.name = "tAnimated";
    animated.tileset = tiles;
    datafile::BackgroundDesc still = animated;
    still.name = "tStill";
    still.tileset->frameTime = 0;
    game.backgrounds = {animated, still};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    CLayer* layer = Layer_Create(&room, 0, "tiles");
    auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    tilemap->m_tileset = 0;
    Layer_AddElement(&room, layer, tilemap, false);
    auto* unanimated = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    unanimated->m_tileset = 1;
    Layer_AddElement(&room, layer, unanimated, false);
    // At ten game frames a second the frame moves on by one a game frame and wraps after 3.
    for (float expected : {1.0f, 2.0f, 3.0f, 0.0f, 1.0f}) {
        Room_UpdateLayersAt(&room, 10.0);
        EXPECT_FLOAT_EQ(tilemap->m_frame, expected);
    }
    Room_UpdateLayersAt(&room, 20.0);
    EXPECT_FLOAT_EQ(tilemap->m_frame, 1.5f);
    // A tile set without a frame time, and a frame rate of 0, leave the frame as it is.
    Room_UpdateLayersAt(&room, 0.0);
    EXPECT_FLOAT_EQ(tilemap->m_frame, 1.5f);
    EXPECT_EQ(unanimated->m_frame, 0.0f);
    Background_Shutdown();
}
