// Keyframe stores: sorted insertion and the searches over spans and crossed keyframes.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Animation/Sequence_Keyframes.h"

namespace {

struct KeyframeSpec {
    float frame;
    float length;
    bool stretch = false;
};

// A store of moment keyframes with one key each.
void FillMomentStore(CKeyFrameStore<CMomentEventKey>& store, const std::vector<KeyframeSpec>& specs) {
    for (const KeyframeSpec& spec : specs) {
        KeyChannelMap<CMomentEventKey> channels;
        channels[0] = std::make_unique<CMomentEventKey>();
        ASSERT_TRUE(store.AddKeyframe(spec.frame, spec.length, spec.stretch, false, channels));
    }
}

std::vector<float> StoreFrames(const IKeyframeStore& store) {
    std::vector<float> frames;
    for (int32_t i = 0; i < store.GetKeyframeCount(); ++i) frames.push_back(store.KeyframeAt(i)->m_frame);
    return frames;
}

}  // namespace

TEST(SequenceKeyframes, AddKeepsFrameOrderAndRefusesAnExistingFrame) {
    CKeyFrameStore<CMomentEventKey> store;
    FillMomentStore(store, {{10, 1}, {0, 1}, {5, 1}});
    EXPECT_EQ(StoreFrames(store), (std::vector<float>{0, 5, 10}));
    KeyChannelMap<CMomentEventKey> channels;
    channels[3] = std::make_unique<CMomentEventKey>();
    const int32_t stamp = store.m_modified;
    EXPECT_FALSE(store.AddKeyframe(5, 2, true, true, channels));
    EXPECT_EQ(channels.size(), 1u);  // the refused keys stay with the caller
    EXPECT_EQ(store.GetKeyframeCount(), 3);
    EXPECT_EQ(store.m_modified, stamp);
    // The disabled flag is kept.
    EXPECT_TRUE(store.AddKeyframe(7, 2, false, true, channels));
    EXPECT_TRUE(store.At(2)->m_disabled);
    EXPECT_GT(store.m_modified, stamp);
}

TEST(SequenceKeyframes, KeyframeAtTimeAndLengths) {
    CKeyFrameStore<CMomentEventKey> plain;
    FillMomentStore(plain, {{0, 10}, {10, 5}});
    struct AtTimeCase {
        float time;
        float endTime;
        int32_t expected;
    };
    for (const AtTimeCase& test : {AtTimeCase{10, 60, 1}, {9.5f, 60, 0}, {15, 60, -1}, {15, 15, 1}, {-1, 60, -1}}) {
        EXPECT_EQ(plain.GetKeyframeIndexAtTime(test.time, test.endTime), test.expected) << test.time;
    }
    CKeyFrameStore<CMomentEventKey> stretched;
    FillMomentStore(stretched, {{4, 1, true}, {12, 2}});
    EXPECT_EQ(stretched.GetKeyframeIndexAtTime(11.9f, 60), 0);
    EXPECT_EQ(stretched.GetKeyframeIndexAtTime(12, 60), 1);
    EXPECT_EQ(stretched.GetKeyframeLength(0, 60), 7.0f);
    EXPECT_EQ(stretched.GetKeyframeLength(1, 60), 2.0f);
    EXPECT_EQ(stretched.GetKeyframeLength(2, 60), 0.0f);
    EXPECT_EQ(stretched.GetKeyframeLength(-1, 60), 0.0f);
    CKeyFrameStore<CMomentEventKey> empty;
    EXPECT_EQ(empty.GetKeyframeIndexAtTime(0, 0), -1);
}

TEST(SequenceKeyframes, CrossedKeyframesUnderEachPlaybackMode) {
    struct RangeCase {
        const char* what;
        std::vector<KeyframeSpec> keyframes;
        int32_t mode;
        float step;
        float from, to, direction;
        bool inclusive, wrapped;
        bool expected;
        KeyframeRanges ranges;
    };
    const RangeCase cases[] = {
        {"once: the lower end is included going forward", {{0, 0}}, 0, 1, 0, 1, 1, true, false, true, {{0, -1}, {0, -1}}},
        {"once: a keyframe at the upper end waits", {{0, 0}, {2, 0}}, 0, 1, 1, 2, 1, true, false, false, {}},
        {"once: at the sequence end with inclusive ends", {{0, 0}, {60, 0}}, 0, 1, 59.5f, 60, 1, true, false, true,
         {{1, -1}, {1, -1}}},
        {"once: backwards gives the range in playing order", {{1, 0}, {2, 0}, {3, 0}}, 0, 1, 3.5f, 0.5f, -1, true,
         false, true, {{2, -1}, {0, -1}}},
        {"loop: a wrap gives the end part, then the start part", {{1, 0}, {59, 0}}, 1, 1, 58, 2, 1, true, true, true,
         {{1, 0}, {1, 0}}},
        // 59.5 -> 60 forward crosses 59.6; 60 -> 59.7 backward does not.
        {"ping-pong: a bounce off the end", {{59.6f, 0}}, 2, 1, 59.5f, 59.7f, -1, true, false, true,
         {{0, -1}, {0, -1}}},
        {"an unknown mode finds nothing", {{0, 0}}, 7, 1, 0, 1, 1, true, false, false, {}},
    };
    for (const RangeCase& test : cases) {
        CKeyFrameStore<CMomentEventKey> store;
        FillMomentStore(store, test.keyframes);
        KeyframeRanges ranges;
        EXPECT_EQ(store.GetKeyframeIndexRanges(test.mode, test.step, 60, test.from, test.to, test.direction, ranges,
                                               test.inclusive, test.wrapped),
                  test.expected)
            << test.what;
        if (!test.expected) continue;
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(ranges.first[r], test.ranges.first[r]) << test.what << " range " << r;
            EXPECT_EQ(ranges.last[r], test.ranges.last[r]) << test.what << " range " << r;
        }
    }
}
