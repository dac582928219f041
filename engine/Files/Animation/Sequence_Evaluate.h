// Evaluation of a sequence's track tree at a play head.
//
// Each evaluated track (not the parameter tracks, which write into the node of the track that
// holds them) keeps a TrackEvalNode per playing instance with its current values and its
// transform relative to its parent. Matrices are 4x4 floats, row-major, points as row vectors
// (translation in elements 12 and 13).
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Animation/Sequence_Object.h"

struct CLayerSequenceElement;

// Frame flags of a node.
constexpr uint8_t NODE_FRAME_X_ORIGIN_GIVEN = 0x1;
constexpr uint8_t NODE_FRAME_Y_ORIGIN_GIVEN = 0x2;
constexpr uint8_t NODE_FRAME_IMAGE_SPEED = 0x4;
constexpr uint8_t NODE_FRAME_IMAGE_INDEX = 0x8;
constexpr uint8_t NODE_FRAME_WIDTH = 0x10;
constexpr uint8_t NODE_FRAME_HEIGHT = 0x20;

// matrix := matrix x T(-origin) x S(scale) x R(rotation degrees about z) x T(x, y); the origin
// translation is skipped when both origins are 0.
void TrackEvalNode_BuildTransform(float* matrix, float x, float y, float xScale, float yScale, float rotation, float xOrigin,
                           float yOrigin);

// Applies a sequence's playback mode to a head position.
void Sequence_WrapHeadPosition(const CSequence* sequence, float& head, float& direction, bool& finished, bool& wrapped);

// Applies the parameter tracks among the track's children to the node.
void SequenceTrack_ApplyParameters(CSequenceBaseTrack* track, float head, float sequenceLength, TrackEvalNode* node,
                                   uint32_t mask);
// A parameter track's value of one channel at the head; false (out unchanged) when the track
// gives none. A colour track gives its packed colour as a number.
bool SequenceTrack_EvaluateParameter(CSequenceBaseTrack* track, int32_t channel, float head, float sequenceLength,
                                     float& out);
// The image of a sprite-frames track at a time, -1 when no keyframe is active.
float SequenceTrack_GetFrameAt(CSequenceBaseTrack* track, float time);

struct SequenceEvalContext {
    CLayerSequenceElement* element = nullptr;
    CSequence* sequence = nullptr;
    CSequenceInstance* instance = nullptr;
};

// Evaluates a track list for an instance. `slot` holds the first node of the list;
// `parentNode` is null at the top level; `matrix` is the parent's world matrix (restored
// before returning).
void SequenceInstance_EvaluateTracks(const SequenceEvalContext& context,
                                     const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                     std::unique_ptr<TrackEvalNode>& slot, TrackEvalNode* parentNode, float* matrix,
                                     float head, float previousHead, float direction, bool force);

// The node in the slot, made when the slot is empty.
TrackEvalNode* TrackEvalNode_Next(std::unique_ptr<TrackEvalNode>& slot, TrackEvalNode* parentNode);

// The keyframes of a sequence track crossed between two heads.
bool SequenceTrack_GetCrossedKeyframes(float head, float previousHead, float direction, float factor,
                                       CSequenceBaseTrack* track, const CSequence* sequence, KeyframeRanges& ranges);

// Visits the keyframes of a sequence track that the step crossed and whose span holds the head
// (truncated to a whole frame), each naming an existing sequence not already being walked (a
// sequence containing itself would never end). The keyframe, its key and the nested sequence are
// on the evaluation stack during the visit; `length` is the keyframe's span (a stretched one runs
// to the next keyframe or the outer sequence's end).
template <typename Visit>
void SequenceTrack_ForActiveNested(CSequenceBaseTrack* track, const CSequence* outer, float head, float previousHead,
                                   float direction, Visit visit) {
    KeyframeRanges ranges;
    if (!SequenceTrack_GetCrossedKeyframes(head, previousHead, direction, 1.0f, track, outer, ranges)) return;
    auto* store = static_cast<CSequenceSequenceTrack*>(track)->TypedStore();
    if (store == nullptr) return;
    for (int r = 0; r < 2; ++r) {
        if (ranges.first[r] < 0) continue;
        for (int32_t i = ranges.first[r]; i <= ranges.last[r]; ++i) {
            Keyframe<CSequenceTrackKey>* keyframe = store->At(i);
            const CSequenceTrackKey* key = keyframe->FirstKey();
            CSequence* nested = key == nullptr ? nullptr : SequenceManager::GetSequence(key->m_sequence);
            if (nested == nullptr || nested == outer || SequenceStack_Contains(nested)) continue;
            const float start = keyframe->m_frame;
            float length = keyframe->m_length;
            if (keyframe->m_stretch) {
                length = (i + 1 < store->GetKeyframeCount() ? store->At(i + 1)->m_frame : outer->m_length) - start;
            }
            const float truncated = std::trunc(head);
            if (!(truncated >= start && truncated < start + length)) continue;
            SequenceStack_Push(keyframe);
            SequenceStack_Push(key);
            SequenceStack_Push(nested);
            visit(nested, start, length);
            SequenceStack_Pop();
            SequenceStack_Pop();
            SequenceStack_Pop();
        }
    }
}

// Visits every key of the tracks of type `trackType` (store type `TrackClass`) in the tracks, their
// sub-tracks (clip masks hold their mask and subject tracks there) and every sequence nested through
// a sequence track, whole, whatever the head. Each key's track, keyframe and the key itself are on
// the evaluation stack during the visit; a nested sequence already being walked is skipped (one
// containing itself would never end).
template <typename TrackClass, typename Visit>
void SequenceTracks_ForEachKeyDeep(const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                   int32_t trackType, Visit visit) {
    for (const auto& owned : tracks) {
        CSequenceBaseTrack* track = owned.get();
        SequenceStack_Push(track);
        if (track->m_type == trackType) {
            auto* store = static_cast<TrackClass*>(track)->TypedStore();
            for (int32_t k = 0; store != nullptr && k < store->GetKeyframeCount(); ++k) {
                auto* keyframe = store->At(k);
                SequenceStack_Push(keyframe);
                for (const auto& [channel, key] : keyframe->m_channels) {
                    SequenceStack_Push(key.get());
                    visit(key.get());
                    SequenceStack_Pop();
                }
                SequenceStack_Pop();
            }
        } else if (track->m_type == TRACK_TYPE_SEQUENCE) {
            auto* store = static_cast<CSequenceSequenceTrack*>(track)->TypedStore();
            for (int32_t k = 0; store != nullptr && k < store->GetKeyframeCount(); ++k) {
                Keyframe<CSequenceTrackKey>* keyframe = store->At(k);
                SequenceStack_Push(keyframe);
                for (const auto& [channel, key] : keyframe->m_channels) {
                    CSequence* nested = SequenceManager::GetSequence(key->m_sequence);
                    if (nested == nullptr || SequenceStack_Contains(nested)) continue;
                    SequenceStack_Push(key.get());
                    SequenceStack_Push(nested);
                    SequenceTracks_ForEachKeyDeep<TrackClass>(nested->m_tracks, trackType, visit);
                    SequenceStack_Pop();
                    SequenceStack_Pop();
                }
                SequenceStack_Pop();
            }
        }
        SequenceTracks_ForEachKeyDeep<TrackClass>(track->m_children, trackType, visit);
        SequenceStack_Pop();
    }
}

// ---- Crossed events ----

struct SequenceQueuedEvent {
    const CKeyframeBase* keyframe;
    int32_t owner;  // element id for messages, sequence-instance index for moments
};

// Queues the broadcast messages of a sprite's own sequence crossed between two heads.
void Sequence_CollectSpriteMessages(const CSequence* sequence, int32_t owner, double frameRate, float speedFactor,
                                    float direction, float from, float to);

// The keyframes of the store crossed by one step of an instance, appended in crossing order.
void SequenceInstance_CollectCrossed(const CSequenceInstance& instance, const CSequence& sequence,
                                     const IKeyframeStore& store, double frameRate, int32_t owner,
                                     std::vector<SequenceQueuedEvent>& out);
