// Track evaluation: head wrapping, baked parameter rows, parameter application, parent
// combining, nested sequences and the node transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Object.h"

namespace {

struct RealKeyframeSpec {
    float frame;
    float length;
    std::vector<float> values;  // one key per channel
    bool stretch = false;
};

CSequenceRealTrack* AddRealTrack(CSequenceBaseTrack* holder, int32_t parameter,
                                 const std::vector<RealKeyframeSpec>& keyframes, int32_t interpolation = 0) {
    auto owned = std::make_unique<CSequenceRealTrack>();
    CSequenceRealTrack* track = owned.get();
    track->m_parameter = parameter;
    track->m_interpolation = interpolation;
    for (const RealKeyframeSpec& spec : keyframes) {
        KeyChannelMap<CRealTrackKey> channels;
        for (size_t c = 0; c < spec.values.size(); ++c) {
            auto key = std::make_unique<CRealTrackKey>();
            key->m_channel = static_cast<int32_t>(c);
            key->m_value = spec.values[c];
            channels[static_cast<int32_t>(c)] = std::move(key);
        }
        track->m_store.AddKeyframe(spec.frame, spec.length, spec.stretch, false, channels);
    }
    if (holder != nullptr) holder->AppendChild(std::move(owned));
    else owned.release();
    return track;
}

CSequenceColorTrack* AddColourTrack(CSequenceBaseTrack* holder, int32_t parameter,
                                    const std::vector<std::pair<float, uint32_t>>& keyframes, float length,
                                    int32_t interpolation) {
    auto owned = std::make_unique<CSequenceColorTrack>();
    CSequenceColorTrack* track = owned.get();
    track->m_parameter = parameter;
    track->m_interpolation = interpolation;
    for (auto [frame, colour] : keyframes) {
        KeyChannelMap<CColorTrackKey> channels;
        channels[0] = std::make_unique<CColorTrackKey>();
        channels[0]->m_colour = colour;
        track->m_store.AddKeyframe(frame, length, false, false, channels);
    }
    holder->AppendChild(std::move(owned));
    return track;
}

template <typename TrackClass, typename... Args>
TrackClass* AddTrack(std::vector<std::unique_ptr<CSequenceBaseTrack>>& list, Args... args) {
    auto owned = std::make_unique<TrackClass>(args...);
    TrackClass* track = owned.get();
    list.push_back(std::move(owned));
    return track;
}

// A sequence in the table with the given length.
CSequence* MakeEvalSequence(float length) {
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->m_length = length;
    return sequence;
}

struct SequenceEval : ::testing::Test {
    void TearDown() override { Sequences_FreeAll(); }

    // Evaluates the sequence's tracks for the instance at the head.
    void EvaluateAt(CSequence* sequence, CSequenceInstance& instance, float head, float previous) {
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        SequenceEvalContext context{nullptr, sequence, &instance};
        SequenceInstance_EvaluateTracks(context, sequence->m_tracks, instance.m_nodes, nullptr, matrix, head,
                                        previous, 1.0f, false);
    }
};

}  // namespace

TEST(SequenceWrap, PlaybackModes) {
    struct WrapCase {
        int32_t mode;
        float head, direction;
        float expectedHead, expectedDirection;
        bool finished, wrapped;
    };
    const WrapCase cases[] = {
        {0, 65, 1, 60, 1, true, true},     {0, -2, -1, 0, -1, true, true},  {0, 65, -1, 60, -1, false, false},
        {0, 30, 1, 30, 1, false, false},   {1, 62.5f, 1, 2.5f, 1, false, true}, {1, -1, -1, 59, -1, false, true},
        {2, 62, 1, 58, -1, false, true},   {2, 125, 1, 5, 1, false, true},  {2, -3, -1, 3, 1, false, true},
        {1, std::numeric_limits<float>::quiet_NaN(), 1, 0, 1, false, false},
    };
    CSequence sequence;
    sequence.m_length = 60;
    for (const WrapCase& test : cases) {
        sequence.m_playbackMode = test.mode;
        float head = test.head, direction = test.direction;
        bool finished = false, wrapped = false;
        Sequence_WrapHeadPosition(&sequence, head, direction, finished, wrapped);
        if (!std::isnan(test.head)) {
            EXPECT_FLOAT_EQ(head, test.expectedHead) << test.mode << " " << test.head;
        } else {
            EXPECT_EQ(head, 0.0f);
        }
        EXPECT_EQ(direction, test.expectedDirection) << test.mode << " " << test.head;
        EXPECT_EQ(finished, test.finished) << test.mode << " " << test.head;
        EXPECT_EQ(wrapped, test.wrapped) << test.mode << " " << test.head;
    }
}

TEST_F(SequenceEval, RealRowsHoldInterpolateAndIntegrate) {
    struct RowCase {
        const char* what;
        std::vector<RealKeyframeSpec> keyframes;
        int32_t interpolation;
        float time;
        float expected;
    };
    const RowCase cases[] = {
        {"one short keyframe holds everywhere", {{0, 1, {5}}}, 1, 40, 5},
        {"before the first point", {{10, 1, {5}}}, 1, 0, 5},
        {"a short first keyframe blends to the next", {{0, 1, {0}}, {10, 1, {10}}}, 1, 5, 5},
        {"a long first keyframe holds to its end", {{0, 10, {0}}, {10, 1, {10}}}, 1, 5, 0},
        {"hold interpolation keeps the earlier value", {{0, 1, {0}}, {10, 1, {10}}}, 0, 9.9f, 0},
        {"a stretched last keyframe holds past the end", {{0, 1, {0}}, {10, 1, {4}, true}}, 1, 61, 4},
    };
    for (const RowCase& test : cases) {
        CSequenceRealTrack* track = AddRealTrack(nullptr, 0, test.keyframes, test.interpolation);
        float value = -1;
        EXPECT_TRUE(track->Evaluate(0, test.time, 60, value)) << test.what;
        EXPECT_FLOAT_EQ(value, test.expected) << test.what;
        delete track;
    }
    CSequenceRealTrack* held = AddRealTrack(nullptr, 0, {{0, 10, {2}}});
    float value = 0;
    ASSERT_TRUE(held->Evaluate(0, 0, 60, value));
    EXPECT_EQ(held->m_rows[0].size(), 2u);
    float area = -1;
    ASSERT_TRUE(held->IntegrateChannel(0, 0, 10, area));
    EXPECT_FLOAT_EQ(area, 20.0f);
    ASSERT_TRUE(held->IntegrateChannel(0, 10, 0, area));
    EXPECT_EQ(area, 0.0f);
    EXPECT_FALSE(held->Evaluate(3, 0, 60, value));  // no key for channel 3
    // A changed key is baked again.
    held->m_store.At(0)->KeyAt(0)->m_value = 6;
    held->m_store.At(0)->KeyAt(0)->MarkChanged();
    ASSERT_TRUE(held->Evaluate(0, 5, 60, value));
    EXPECT_EQ(value, 6.0f);
    held->m_tags[TRACK_TAG_DISABLE] = 1;
    EXPECT_FALSE(held->Evaluate(0, 5, 60, value));
    delete held;
}

TEST_F(SequenceEval, ColourRowsHoldOneFrameShortAndPackByTruncation) {
    CSequence* sequence = MakeEvalSequence(60);
    auto* group = AddTrack<CSequencePlainTrack>(sequence->m_tracks, TRACK_TYPE_GROUP);
    CSequenceColorTrack* blend =
        AddColourTrack(group, TRACK_PARAM_BLEND_MULTIPLY, {{0, 0xFF0000FFu}, {10, 0xFF00FF00u}}, 10, 1);
    uint32_t colour = 0;
    ASSERT_TRUE(blend->Evaluate(9, 60, colour));
    EXPECT_EQ(colour, 0xFF0000FFu);  // held to frame 9
    ASSERT_TRUE(blend->Evaluate(9.5f, 60, colour));
    EXPECT_EQ(colour, 0xFF007F7Fu);  // half-way: 127.5 truncates to 127
    ASSERT_TRUE(blend->Evaluate(10, 60, colour));
    EXPECT_EQ(colour, 0xFF00FF00u);
    // Components above 1 (a curve's values are scaled by 1/255) saturate; NaN reads as 0.
    struct CurveColourCase {
        float curveValue;
        uint32_t expected;
    };
    for (const CurveColourCase& test : {CurveColourCase{510, 0xFFFFFFFFu},
                                        {std::numeric_limits<float>::quiet_NaN(), 0}}) {
        CSequenceColorTrack* curved = AddColourTrack(group, TRACK_PARAM_BLEND_ADD, {{0, 0}}, 10, 1);
        auto* curve = new CAnimCurve();
        auto channel = std::make_unique<CAnimCurveChannel>();
        for (float x : {0.0f, 1.0f}) {
            auto point = std::make_unique<CCurvePoint>();
            point->m_position = x;
            point->m_value = test.curveValue;
            channel->m_points.push_back(std::move(point));
        }
        curve->m_channels.push_back(std::move(channel));
        curved->m_store.At(0)->FirstKey()->m_embeddedCurve = curve;
        ASSERT_TRUE(curved->Evaluate(5, 60, colour));
        EXPECT_EQ(colour, test.expected) << test.curveValue;
    }
}

TEST_F(SequenceEval, SpriteFramesImageAtTime) {
    CSequencePlainTrack holder(TRACK_TYPE_GROUP);
    auto frames = std::make_unique<CSequenceSpriteFramesTrack>();
    for (auto [frame, length, image] : {std::tuple{0.0f, 2.0f, 1}, std::tuple{10.0f, 4.0f, 3}}) {
        KeyChannelMap<CSpriteFramesTrackKey> channels;
        channels[0] = std::make_unique<CSpriteFramesTrackKey>();
        channels[0]->m_imageIndex = image;
        frames->m_store.AddKeyframe(frame, length, false, false, channels);
    }
    EXPECT_FLOAT_EQ(SequenceTrack_GetFrameAt(frames.get(), 12), 3.5f);
    EXPECT_FLOAT_EQ(SequenceTrack_GetFrameAt(frames.get(), 1), 1.2f);  // towards the next keyframe
    EXPECT_EQ(SequenceTrack_GetFrameAt(frames.get(), 5), -1.0f);      // a gap
    EXPECT_EQ(SequenceTrack_GetFrameAt(&holder, 1), -1.0f);
}

TEST_F(SequenceEval, ParametersCombineWithTheParentNode) {
    CSequence* sequence = MakeEvalSequence(60);
    auto* parent = AddTrack<CSequencePlainTrack>(sequence->m_tracks, TRACK_TYPE_GROUP);
    AddRealTrack(parent, TRACK_PARAM_GAIN, {{0, 60, {0.5f}}});
    AddRealTrack(parent, TRACK_PARAM_ORIGIN, {{0, 60, {4, 4}}});
    AddRealTrack(parent, 40, {{0, 60, {9}}});  // an id beyond the 32 parameter bits does nothing
    auto withGain = std::make_unique<CSequencePlainTrack>(TRACK_TYPE_GROUP);
    AddRealTrack(withGain.get(), TRACK_PARAM_GAIN, {{0, 60, {0.5f}}});
    AddRealTrack(withGain.get(), TRACK_PARAM_POSITION, {{0, 60, {10, 0}}});
    auto plain = std::make_unique<CSequencePlainTrack>(TRACK_TYPE_GROUP);
    plain->m_traits = 1;  // not offset by the parent's origin
    AddRealTrack(plain.get(), TRACK_PARAM_POSITION, {{0, 60, {10, 0}}});
    auto disabled = std::make_unique<CSequencePlainTrack>(TRACK_TYPE_GROUP);
    disabled->m_tags[TRACK_TAG_DISABLE] = 1;
    parent->AppendChild(std::move(withGain));
    parent->AppendChild(std::move(plain));
    parent->AppendChild(std::move(disabled));

    CSequenceInstance instance;
    EvaluateAt(sequence, instance, 1, 0);
    TrackEvalNode* parentNode = instance.m_nodes.get();
    ASSERT_NE(parentNode, nullptr);
    EXPECT_EQ(parentNode->m_gain, 0.5f);
    EXPECT_EQ(parentNode->m_xOrigin, 4.0f);
    EXPECT_EQ(parentNode->m_setFlags & ~0x10020u, 0u);
    TrackEvalNode* gainNode = parentNode->m_firstChild.get();
    ASSERT_NE(gainNode, nullptr);
    TrackEvalNode* plainNode = gainNode->m_next.get();
    ASSERT_NE(plainNode, nullptr);
    EXPECT_EQ(plainNode->m_next, nullptr);  // the disabled track gets no node
    EXPECT_FLOAT_EQ(gainNode->m_gain, 0.25f);
    EXPECT_FLOAT_EQ(plainNode->m_gain, 0.5f);  // taken from the parent
    // The parent's origin moves the child unless its traits say otherwise.
    EXPECT_FLOAT_EQ(gainNode->m_matrix[12], 14.0f);
    EXPECT_FLOAT_EQ(gainNode->m_matrix[13], 4.0f);
    EXPECT_FLOAT_EQ(plainNode->m_matrix[12], 10.0f);
    EXPECT_FLOAT_EQ(plainNode->m_matrix[13], 0.0f);

    // An unchanged head re-applies nothing: a value changed on the node stays.
    gainNode->m_gain = 3;
    EvaluateAt(sequence, instance, 1, 1);
    EXPECT_EQ(gainNode->m_gain, 3.0f);
    EvaluateAt(sequence, instance, 2, 1);
    EXPECT_FLOAT_EQ(gainNode->m_gain, 0.25f);
}

TEST_F(SequenceEval, CreationTracksGiveAnInitialValueOnce) {
    CSequence* sequence = MakeEvalSequence(60);
    auto* overridden = AddTrack<CSequencePlainTrack>(sequence->m_tracks, TRACK_TYPE_GROUP);
    AddRealTrack(overridden, TRACK_PARAM_POSITION, {{0, 60, {5, 5}}})->m_creation = true;
    AddRealTrack(overridden, TRACK_PARAM_POSITION, {{0, 60, {7, 8}}});
    auto* initial = AddTrack<CSequencePlainTrack>(sequence->m_tracks, TRACK_TYPE_GROUP);
    AddRealTrack(initial, TRACK_PARAM_POSITION, {{0, 60, {5, 6}}})->m_creation = true;
    CSequenceInstance instance;
    EvaluateAt(sequence, instance, 1, 0);
    TrackEvalNode* first = instance.m_nodes.get();
    TrackEvalNode* second = first->m_next.get();
    EXPECT_EQ(first->m_x, 7.0f);
    EXPECT_EQ(first->m_y, 8.0f);
    EXPECT_EQ(second->m_x, 5.0f);
    EXPECT_TRUE(second->m_initialisedMask & (1u << TRACK_PARAM_POSITION));
    second->m_x = 42;
    EvaluateAt(sequence, instance, 2, 1);
    EXPECT_EQ(second->m_x, 42.0f);  // recorded as applied: not applied again
}

TEST_F(SequenceEval, NestedSequencesRunInTheirKeyframesTimeAndNeverNestThemselves) {
    CSequence* outer = MakeEvalSequence(60);
    outer->m_playbackSpeed = 30;
    CSequence* inner = MakeEvalSequence(100);
    inner->m_playbackSpeed = 60;
    auto* innerTrack = AddTrack<CSequencePlainTrack>(inner->m_tracks, TRACK_TYPE_GROUP);
    AddRealTrack(innerTrack, TRACK_PARAM_POSITION, {{0, 1, {0, 0}}, {100, 1, {100, 0}}}, 1);
    auto* nestedTrack = AddTrack<CSequenceSequenceTrack>(outer->m_tracks);
    auto* selfTrack = AddTrack<CSequenceSequenceTrack>(outer->m_tracks);
    for (auto [track, index, start] : {std::tuple{nestedTrack, inner->m_index, 10.0f},
                                       std::tuple{selfTrack, outer->m_index, 0.0f}}) {
        KeyChannelMap<CSequenceTrackKey> channels;
        channels[0] = std::make_unique<CSequenceTrackKey>();
        channels[0]->m_sequence = index;
        track->m_store.AddKeyframe(start, 20, false, false, channels);
    }
    CSequenceInstance instance;
    EvaluateAt(outer, instance, 15.7f, 15.6f);
    TrackEvalNode* node = instance.m_nodes.get();
    ASSERT_EQ(node->m_sequence, inner);
    ASSERT_NE(node->m_firstChild, nullptr);
    // (15.7 - 10) x (60 / 30) frames into the nested sequence.
    EXPECT_NEAR(node->m_firstChild->m_x, 11.4f, 1e-3f);
    EXPECT_EQ(node->m_next->m_sequence, nullptr);  // the sequence naming itself is skipped
    EvaluateAt(outer, instance, 30, 29.9f);
    EXPECT_EQ(node->m_sequence, nullptr);  // 30 lies outside [10, 30)
}
