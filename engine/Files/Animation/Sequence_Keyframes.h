// Keyframes, keyframe stores and the keys of sequence tracks.
//
// A store keeps its keyframes sorted by frame, no two at the same frame. A keyframe spans
// [frame, frame + length), or, when stretched, up to the next keyframe's frame (the last one
// without end). Each keyframe holds one key per channel; the first key is the one of the
// lowest channel. The searches here serve evaluation (the keyframe under the play head) and
// event firing (the keyframes the head crossed in one step under a playback mode).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Files/Animation/Sequence_Stamp.h"

class CAnimCurve;

// ---- Keys ----

class CTrackKeyBase : public CSequenceBaseClass {
public:
    CTrackKeyBase() : CSequenceBaseClass(SEQUENCE_KIND_KEY) {}
    int32_t m_channel = -1;
};

struct CGraphicTrackKey : CTrackKeyBase {
    int32_t m_spriteIndex = -1;
};
struct CAudioTrackKey : CTrackKeyBase {
    int32_t m_soundIndex = -1;
    int32_t m_emitterIndex = -1;
    int32_t m_playbackMode = 0;
};
// A key of a real or colour track: a constant, or a curve that shapes the value over the
// keyframe (an embedded curve the key owns, or a curve of the curve table by index).
struct CCurveKeyBase : CTrackKeyBase {
    CCurveKeyBase();
    ~CCurveKeyBase() override;
    bool HasCurve() const { return m_embeddedCurve != nullptr || m_curveIndex != -1; }
    // The curve the key refers to, or null (an index naming no curve of the table).
    CAnimCurve* Curve() const;
    void ClearCurve();
    int32_t m_curveIndex = -1;
    CAnimCurve* m_embeddedCurve = nullptr;  // owned
};
struct CRealTrackKey : CCurveKeyBase {
    float m_value = 0.0f;
};
struct CColorTrackKey : CCurveKeyBase {
    uint32_t m_colour = 0xFFFFFFFFu;  // alpha in the top byte, then blue, green, red
};
struct CBoolTrackKey : CTrackKeyBase {
    bool m_value = false;
};
struct CStringTrackKey : CTrackKeyBase {
    std::string m_value;
    bool m_hasValue = false;
};
struct CSequenceTrackKey : CTrackKeyBase {
    int32_t m_sequence = -1;
};
struct CSpriteFramesTrackKey : CTrackKeyBase {
    int32_t m_imageIndex = 0;
};
struct CInstanceTrackKey : CTrackKeyBase {
    int32_t m_objectIndex = -1;
};
struct CMessageEventKey : CTrackKeyBase {
    std::vector<std::string> m_messages;
};
struct CMomentEventKey : CTrackKeyBase {
    std::string m_eventName;
    bool m_hasEventName = false;
    int32_t m_function = -1;  // the bound script function, -1 when none
};

// ---- Keyframes ----

class CKeyframeBase : public CSequenceBaseClass {
public:
    CKeyframeBase() : CSequenceBaseClass(SEQUENCE_KIND_KEYFRAME) {}
    virtual CTrackKeyBase* FirstKey() const = 0;
    virtual CTrackKeyBase* KeyAt(int32_t channel) const = 0;
    virtual int32_t KeyCount() const = 0;
    void UpdateChangeStamp() override;
    virtual void VisitKeys(void (*visit)(CTrackKeyBase* key, void* context), void* context) const = 0;

    float m_frame = 0.0f;
    float m_length = 0.0f;
    bool m_stretch = false;
    bool m_disabled = false;
};

template <typename K>
using KeyChannelMap = std::map<int32_t, std::unique_ptr<K>>;

template <typename K>
class Keyframe : public CKeyframeBase {
public:
    K* FirstKey() const override { return m_channels.empty() ? nullptr : m_channels.begin()->second.get(); }
    K* KeyAt(int32_t channel) const override {
        auto found = m_channels.find(channel);
        return found == m_channels.end() ? nullptr : found->second.get();
    }
    int32_t KeyCount() const override { return static_cast<int32_t>(m_channels.size()); }
    void VisitKeys(void (*visit)(CTrackKeyBase* key, void* context), void* context) const override {
        for (const auto& entry : m_channels) visit(entry.second.get(), context);
    }
    KeyChannelMap<K> m_channels;
};

// ---- Stores ----

// One step's crossed keyframes: up to two ranges of indices, in playing order, -1 when unused.
struct KeyframeRanges {
    int32_t first[2] = {-1, -1};
    int32_t last[2] = {-1, -1};
};

class IKeyframeStore : public CSequenceBaseClass {
public:
    IKeyframeStore() : CSequenceBaseClass(SEQUENCE_KIND_KEYFRAME_STORE) {}
    int32_t GetKeyframeCount() const { return static_cast<int32_t>(m_keyframes.size()); }
    CKeyframeBase* KeyframeAt(int32_t index) const {
        return index < 0 || index >= GetKeyframeCount() ? nullptr : m_keyframes[static_cast<size_t>(index)].get();
    }
    void UpdateChangeStamp() override;

    // The keyframe whose span holds the time, or -1. A head resting exactly on the end of the
    // last keyframe's span finds it when that end is endTime.
    int32_t GetKeyframeIndexAtTime(float time, float endTime) const;
    // The keyframe holding the time (without the end rule) and the one after it; either null.
    void GetKeyframeAndNextAtTime(float time, CKeyframeBase*& found, CKeyframeBase*& next) const;
    // Length of a keyframe; a stretched one lasts to the next frame (or the sequence end) - 1.
    float GetKeyframeLength(int32_t index, float sequenceLength) const;
    // The keyframes crossed from `from` to `to`, in playing order.
    bool GetKeyframeIndexRange(float from, float to, int32_t& first, int32_t& last, float direction,
                               bool inclusiveAtEnds, float sequenceLength) const;
    // The keyframes crossed in one step under a playback mode (0 once, 1 loop, 2 ping-pong).
    bool GetKeyframeIndexRanges(int32_t playbackMode, float stepReciprocal, float sequenceLength, float from,
                                float to, float direction, KeyframeRanges& ranges, bool inclusiveAtEnds,
                                bool headWrapped) const;

protected:
    // Inserts at the frame's sorted place; false (nothing taken) when the frame exists.
    bool InsertKeyframe(std::unique_ptr<CKeyframeBase> keyframe);
    float SpanEnd(int32_t index) const;

    std::vector<std::unique_ptr<CKeyframeBase>> m_keyframes;
};

template <typename K>
class CKeyFrameStore : public IKeyframeStore {
public:
    Keyframe<K>* At(int32_t index) const { return static_cast<Keyframe<K>*>(KeyframeAt(index)); }
    // Adds a keyframe holding the channels; false when a keyframe at the same frame exists, in
    // which case the channels stay with the caller.
    bool AddKeyframe(float frame, float length, bool stretch, bool disabled, KeyChannelMap<K>& channels) {
        for (const auto& existing : m_keyframes) {
            if (existing->m_frame == frame) return false;
        }
        auto keyframe = std::make_unique<Keyframe<K>>();
        keyframe->m_frame = frame;
        keyframe->m_length = length;
        keyframe->m_stretch = stretch;
        keyframe->m_disabled = disabled;
        keyframe->m_channels = std::move(channels);
        channels.clear();
        Keyframe<K>* added = keyframe.get();
        InsertKeyframe(std::move(keyframe));
        added->MarkChanged();
        MarkChanged();
        return true;
    }
    // Removes every keyframe (a script replacing the list).
    void Clear() {
        m_keyframes.clear();
        MarkChanged();
    }
};
