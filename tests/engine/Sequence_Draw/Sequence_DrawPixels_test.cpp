// Sequence elements drawn on an offscreen window and read back: a graphic track placed by its
// position and scale tracks, a nested sequence, and clip masks (nested too).
#include <tuple>

#include "Files/Animation/Sequence_Draw.h"
#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Run/Run_Step.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "engine/Files/Sprite/Sprite_TestSupport.h"
#include "engine/Graphics_Draw/Graphics_DrawTestSupport.h"

namespace {

constexpr int32_t kSeqWidth = 32;
constexpr int32_t kSeqHeight = 24;
constexpr uint32_t kSeqBlue = 0xFFFF0000u;  // 0xAABBGGRR
constexpr uint32_t kSeqWhite = 0xFFFFFFFFu;

// A parameter track of the holder with one keyframe holding the values over the sequence.
void AddHeldParameter(CSequenceBaseTrack* holder, int32_t parameter, std::vector<float> values) {
    auto track = std::make_unique<CSequenceRealTrack>();
    track->m_parameter = parameter;
    KeyChannelMap<CRealTrackKey> channels;
    for (size_t c = 0; c < values.size(); ++c) {
        channels[static_cast<int32_t>(c)] = std::make_unique<CRealTrackKey>();
        channels[static_cast<int32_t>(c)]->m_value = values[c];
    }
    track->m_store.AddKeyframe(0, 100, false, false, channels);
    holder->AppendChild(std::move(track));
}

// A graphic track showing the sprite over the whole sequence, at a position.
CSequenceGraphicTrack* AddSpriteTrack(std::vector<std::unique_ptr<CSequenceBaseTrack>>& list, int32_t sprite,
                                      float x, float y) {
    auto track = std::make_unique<CSequenceGraphicTrack>();
    KeyChannelMap<CGraphicTrackKey> channels;
    channels[0] = std::make_unique<CGraphicTrackKey>();
    channels[0]->m_spriteIndex = sprite;
    track->m_store.AddKeyframe(0, 100, false, false, channels);
    AddHeldParameter(track.get(), TRACK_PARAM_POSITION, {x, y});
    CSequenceGraphicTrack* added = track.get();
    list.push_back(std::move(track));
    return added;
}

CSequence* MakeDrawnSequence() {
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->m_length = 100;
    sequence->m_playbackSpeed = 1;  // a frame per game frame: the head moves onto 1
    sequence->m_playbackSpeedType = 1;
    return sequence;
}

class SequencePixels : public drawtest::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(kSeqWidth, kSeqHeight);
        m_room.m_width = kSeqWidth;
        m_room.m_height = kSeqHeight;
        m_room.m_colour = 0xFF0000;  // blue
        m_room.m_showColour = true;
        Layer_InitPools();
        Sequence_Install();
        square = SpriteTestMake({{"####", "####", "####", "####"}})->m_index;
        big = SpriteTestMake({std::vector<std::string>(12, std::string(12, '#'))})->m_index;
        layer = AddLayer(0);
    }
    void TearDown() override {
        Layer_RemoveAll(&m_room);
        Sequences_FreeAll();
        Sprite_Free();
        GR_Surface_FreeAll();
        Room_SetServices({});
        Run_ClearStepHooks();
        Variable_ClearEventMapSources();
        graphics_test::StopOffscreenGL();
        DrawWorld::TearDown();
    }

    // Plays the sequence on an element of the layer, evaluates it once and draws the room.
    std::vector<uint32_t> DrawPlaying(CSequence* sequence) {
        auto* element = static_cast<CLayerSequenceElement*>(Layer_NewElement(LAYER_ELEMENT_SEQUENCE));
        element->m_sequence = sequence->m_index;
        Layer_AddElement(&m_room, layer, element, true);
        SequenceManager_UpdateSequences(&m_room, 60.0);
        GR_D3D_Clear(kSeqBlue, 1.0f, 0, kClearColour | kClearDepth);
        Graphics_Draw(&m_room);
        return graphics_test::ReadScreen(kSeqWidth, kSeqHeight);
    }

    static uint32_t At(const std::vector<uint32_t>& screen, int32_t x, int32_t y) {
        return screen.empty() ? 0xDEADBEEFu : screen[static_cast<size_t>(y) * kSeqWidth + x];
    }

    int32_t square = -1;
    int32_t big = -1;
    CLayer* layer = nullptr;
};

}  // namespace

TEST_F(SequencePixels, GraphicTrackAtItsPositionAndScale) {
    CSequence* sequence = MakeDrawnSequence();
    CSequenceGraphicTrack* track = AddSpriteTrack(sequence->m_tracks, square, 10, 6);
    AddHeldParameter(track, TRACK_PARAM_SCALE, {2, 2});
    const std::vector<uint32_t> screen = DrawPlaying(sequence);
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 10, 6), kSeqWhite)) << graphics_test::Hex(At(screen, 10, 6));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 17, 13), kSeqWhite)) << graphics_test::Hex(At(screen, 17, 13));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 18, 6), kSeqBlue)) << graphics_test::Hex(At(screen, 18, 6));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 9, 6), kSeqBlue)) << graphics_test::Hex(At(screen, 9, 6));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 10, 14), kSeqBlue)) << graphics_test::Hex(At(screen, 10, 14));
}

TEST_F(SequencePixels, NestedSequenceDrawsAtItsTrackPosition) {
    CSequence* inner = MakeDrawnSequence();
    AddSpriteTrack(inner->m_tracks, square, 0, 0);
    CSequence* outer = MakeDrawnSequence();
    auto nested = std::make_unique<CSequenceSequenceTrack>();
    KeyChannelMap<CSequenceTrackKey> channels;
    channels[0] = std::make_unique<CSequenceTrackKey>();
    channels[0]->m_sequence = inner->m_index;
    nested->m_store.AddKeyframe(0, 100, false, false, channels);
    AddHeldParameter(nested.get(), TRACK_PARAM_POSITION, {20, 4});
    outer->m_tracks.push_back(std::move(nested));
    const std::vector<uint32_t> screen = DrawPlaying(outer);
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 20, 4), kSeqWhite)) << graphics_test::Hex(At(screen, 20, 4));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 23, 7), kSeqWhite)) << graphics_test::Hex(At(screen, 23, 7));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 24, 4), kSeqBlue)) << graphics_test::Hex(At(screen, 24, 4));
    EXPECT_TRUE(graphics_test::NearColour(At(screen, 0, 0), kSeqBlue)) << graphics_test::Hex(At(screen, 0, 0));
}

TEST_F(SequencePixels, ClipMasksShowTheirSubjectOnlyInsideTheMaskAndNest) {
    // Outer clip: mask = the square at (2, 2); subject = the big sprite, then an inner clip whose
    // mask lies outside the outer one (so it shows nothing), then the square at (4, 4), which
    // must still show once the inner clip has closed.
    auto makeClip = [&](float maskX, float maskY) {
        auto clip = std::make_unique<CSequencePlainTrack>(TRACK_TYPE_CLIPMASK);
        auto mask = std::make_unique<CSequencePlainTrack>(TRACK_TYPE_CLIPMASK_MASK);
        AddSpriteTrack(mask->m_children, square, maskX, maskY);
        auto subject = std::make_unique<CSequencePlainTrack>(TRACK_TYPE_CLIPMASK_SUBJECT);
        CSequenceBaseTrack* subjectTrack = subject.get();
        clip->AppendChild(std::move(mask));
        clip->AppendChild(std::move(subject));
        return std::pair{std::move(clip), subjectTrack};
    };
    CSequence* sequence = MakeDrawnSequence();
    auto [outer, outerSubject] = makeClip(2, 2);
    auto [inner, innerSubject] = makeClip(20, 20);
    AddSpriteTrack(innerSubject->m_children, big, 0, 0);
    AddSpriteTrack(outerSubject->m_children, big, 8, 8);  // outside the outer mask: hidden
    outerSubject->AppendChild(std::move(inner));
    AddSpriteTrack(outerSubject->m_children, square, 4, 4);
    sequence->m_tracks.push_back(std::move(outer));
    const int32_t stencilBefore = RenderState::GetRenderState(RS_STENCILENABLE);
    // The screen has no stencil buffer: the element is drawn into a surface that has one, and the
    // surface onto the screen.
    GR_Surface_SetDepthEnabled(true);
    const int32_t surface = GR_Surface_Create(kSeqWidth, kSeqHeight, -1);
    ASSERT_GE(surface, 0);
    auto* element = static_cast<CLayerSequenceElement*>(Layer_NewElement(LAYER_ELEMENT_SEQUENCE));
    element->m_sequence = sequence->m_index;
    Layer_AddElement(&m_room, layer, element, true);
    SequenceManager_UpdateSequences(&m_room, 60.0);
    ASSERT_TRUE(Surface_SetTargetDirect(surface));
    GR_D3D_Clear(kSeqBlue, 1.0f, 0, kClearColour | kClearDepth);
    Draw_SequenceElement(kRect, layer, element);
    Surface_ResetTargetDirect();
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, kClearColour);
    GR_Surface_Draw(surface, 0, 0);
    GR_Batch_Flush();
    const std::vector<uint32_t> screen = graphics_test::ReadScreen(kSeqWidth, kSeqHeight);
    ASSERT_FALSE(screen.empty());
    struct ClipPixel {
        int32_t x, y;
        uint32_t expected;
    };
    // The outer mask covers (2, 2)-(5, 5) and the last square (4, 4)-(7, 7): only their overlap
    // shows.
    for (const ClipPixel& pixel : {ClipPixel{4, 4, kSeqWhite}, {5, 5, kSeqWhite}, {2, 2, kSeqBlue},
                                   {6, 6, kSeqBlue}, {9, 9, kSeqBlue}, {21, 21, kSeqBlue}, {1, 1, kSeqBlue}}) {
        EXPECT_TRUE(graphics_test::NearColour(At(screen, pixel.x, pixel.y), pixel.expected))
            << pixel.x << "," << pixel.y << " " << graphics_test::Hex(At(screen, pixel.x, pixel.y));
    }
    EXPECT_EQ(Sequence_OpenClipMaskCount(), 0);
    EXPECT_EQ(RenderState::GetRenderState(RS_STENCILENABLE), stencilBefore);
}

// The instance a sequence created is drawn by its instance track (its own layer element leaves
// it out), where the track's position put it.
TEST_F(SequencePixels, InstanceTrackDrawsItsInstance) {
    AddObject(0, "oSquare")->m_spriteIndex = square;
    PrepareObjects();
    CSequence* sequence = MakeDrawnSequence();
    auto track = std::make_unique<CSequenceInstanceTrack>();
    KeyChannelMap<CInstanceTrackKey> channels;
    channels[0] = std::make_unique<CInstanceTrackKey>();
    channels[0]->m_objectIndex = 0;
    track->m_store.AddKeyframe(0, 100, false, false, channels);
    AddHeldParameter(track.get(), TRACK_PARAM_POSITION, {12, 8});
    sequence->m_tracks.push_back(std::move(track));
    const std::vector<uint32_t> screen = DrawPlaying(sequence);
    ASSERT_FALSE(screen.empty());
    for (auto [x, y, expected] : {std::tuple{12, 8, kSeqWhite}, {15, 11, kSeqWhite}, {16, 8, kSeqBlue},
                                  {11, 8, kSeqBlue}, {0, 0, kSeqBlue}}) {
        EXPECT_TRUE(graphics_test::NearColour(At(screen, x, y), expected))
            << x << "," << y << " " << graphics_test::Hex(At(screen, x, y));
    }
}
