// The walk over a sequence's track tree, parameter application, head wrapping and the
// graphic and nested-sequence handlers.
#include "Files/Animation/Sequence_Evaluate.h"

#include <cmath>
#include <cstring>

#include "Files/Animation/Sequence_Audio.h"
#include "Files/Animation/Sequence_Instances.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_SinglePi.h"

// ---- Matrices ----

namespace {

void SequenceMatrixApply(float* matrix, const float* by) {
    Matrix_MultiplyInPlace(matrix, matrix, by);
}

void SequenceMatrixTranslate(float* matrix, float x, float y) {
    float t[16];
    Matrix_SetIdentity(t);
    t[12] = x;
    t[13] = y;
    SequenceMatrixApply(matrix, t);
}

}  // namespace

void TrackEvalNode_BuildTransform(float* matrix, float x, float y, float xScale, float yScale, float rotation, float xOrigin,
                           float yOrigin) {
    if (xOrigin != 0.0f || yOrigin != 0.0f) SequenceMatrixTranslate(matrix, -xOrigin, -yOrigin);
    float s[16];
    Matrix_SetIdentity(s);
    s[0] = xScale;
    s[5] = yScale;
    SequenceMatrixApply(matrix, s);
    if (rotation != 0.0f) {
        const float radians = rotation * (kSinglePi / 180.0f);
        const float c = std::cos(radians), sn = std::sin(radians);
        float r[16];
        Matrix_SetIdentity(r);
        r[0] = c;
        r[1] = -sn;
        r[4] = sn;
        r[5] = c;
        SequenceMatrixApply(matrix, r);
    }
    SequenceMatrixTranslate(matrix, x, y);
}

// ---- Head wrapping ----

void Sequence_WrapHeadPosition(const CSequence* sequence, float& head, float& direction, bool& finished, bool& wrapped) {
    finished = false;
    if (sequence == nullptr) return;
    // A head set to NaN by game code would stay NaN under every mode.
    if (std::isnan(head)) head = 0.0f;
    const float length = sequence->m_length;
    switch (sequence->m_playbackMode) {
        case 0:
            if (head <= 0.0f) {
                head = 0.0f;
                if (direction < 0.0f) finished = wrapped = true;
            } else if (head >= length) {
                head = length;
                if (direction > 0.0f) finished = wrapped = true;
            }
            break;
        case 1:
            if (head < 0.0f || head >= length) {
                wrapped = true;
                if (length > 0.0f && std::isfinite(head)) {
                    head = std::fmod(head, length);
                    if (head < 0.0f) head += length;
                    if (head >= length) head = 0.0f;
                } else {
                    head = 0.0f;
                }
            }
            break;
        case 2:
            if (head < 0.0f || head >= length) {
                wrapped = true;
                if (!(length > 0.0f) || !std::isfinite(head)) {
                    head = 0.0f;
                    direction = 1.0f;
                    break;
                }
                if (head < 0.0f) head = -head;
                // The parity of the number of whole lengths, without an integer cast that
                // could overflow.
                const bool odd = std::fmod(std::floor(static_cast<double>(head) / length), 2.0) >= 1.0;
                head = std::fmod(head, length);
                if (odd) {
                    head = length - head;
                    direction = -1.0f;
                } else {
                    direction = 1.0f;
                }
            }
            break;
        default:
            break;
    }
}

// ---- Parameters ----

bool SequenceTrack_EvaluateParameter(CSequenceBaseTrack* track, int32_t channel, float head, float sequenceLength,
                                     float& out) {
    if (track == nullptr || !track->IsEnabled()) return false;
    if (track->m_type == TRACK_TYPE_REAL) {
        return static_cast<CSequenceRealTrack*>(track)->Evaluate(channel, head, sequenceLength, out);
    }
    if (track->m_type == TRACK_TYPE_COLOUR) {
        uint32_t colour = 0;
        if (!static_cast<CSequenceColorTrack*>(track)->Evaluate(head, sequenceLength, colour)) return false;
        out = static_cast<float>(colour);
        return true;
    }
    return false;
}

namespace {

// A packed colour from a parameter track: a colour track's word, or a real track's value.
uint32_t ParameterColourWord(CSequenceBaseTrack* track, float head, float sequenceLength, uint32_t none) {
    if (track->m_type == TRACK_TYPE_COLOUR) {
        uint32_t colour = none;
        if (static_cast<CSequenceColorTrack*>(track)->Evaluate(head, sequenceLength, colour)) return colour;
        return none;
    }
    float value = 0.0f;
    if (!SequenceTrack_EvaluateParameter(track, 0, head, sequenceLength, value)) return none;
    return Sequence_FloatLowBits(value);
}

void UnpackColour(uint32_t colour, float* out) {
    out[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[3] = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
}

uint32_t ParameterFlagBits(int32_t parameter) {
    switch (parameter) {
        case TRACK_PARAM_GAIN: return 0x20;
        case TRACK_PARAM_PITCH: return 0x40;
        case TRACK_PARAM_FALLOFF: return 0x80;
        case TRACK_PARAM_ROTATION:
        case TRACK_PARAM_IMAGE_ANGLE: return 0x80100;
        case TRACK_PARAM_BLEND_ADD: return 0x200;
        case TRACK_PARAM_BLEND_MULTIPLY:
        case TRACK_PARAM_IMAGE_BLEND: return 0x100400;
        case TRACK_PARAM_POSITION: return 0x4000;
        case TRACK_PARAM_SCALE: return 0x8000;
        case TRACK_PARAM_ORIGIN: return 0x10000;
        case TRACK_PARAM_IMAGE_SPEED: return 0x20000;
        case TRACK_PARAM_IMAGE_INDEX: return 0x40000;
        case TRACK_PARAM_WIDTH: return 0x400000;
        case TRACK_PARAM_HEIGHT: return 0x800000;
        default: return 0;
    }
}

bool ParameterIsRealOnly(int32_t parameter) {
    return parameter == TRACK_PARAM_GAIN || parameter == TRACK_PARAM_PITCH || parameter == TRACK_PARAM_FALLOFF ||
           parameter == TRACK_PARAM_IMAGE_SPEED || parameter == TRACK_PARAM_IMAGE_INDEX;
}

// The frame reached from the holding track's keyframe start to the head at the image speed
// the parameter track gives.
void ApplyFrameFromImageSpeed(CSequenceBaseTrack* holder, CSequenceBaseTrack* speedTrack, float head,
                              float sequenceLength, TrackEvalNode* node) {
    node->m_imageIndexFromSpeed = -1.0f;
    if (holder->m_type != TRACK_TYPE_GRAPHIC && holder->m_type != TRACK_TYPE_INSTANCE) return;
    IKeyframeStore* store = holder->Store();
    if (store == nullptr) return;
    const int32_t index = store->GetKeyframeIndexAtTime(head, sequenceLength);
    if (index < 0) return;
    float frame = 0.0f;
    CSequenceBaseTrack* owner = speedTrack;
    if (owner->m_type != TRACK_TYPE_REAL) return;
    if (static_cast<CSequenceParameterTrack*>(owner)->IntegrateChannel(0, store->KeyframeAt(index)->m_frame, head, frame)) {
        node->m_imageIndexFromSpeed = frame;
    }
}

void ApplyOneParameter(CSequenceBaseTrack* holder, CSequenceBaseTrack* child, int32_t parameter, float head,
                       float sequenceLength, TrackEvalNode* node) {
    auto channel = [&](int32_t ch, float& out) { SequenceTrack_EvaluateParameter(child, ch, head, sequenceLength, out); };
    switch (parameter) {
        case TRACK_PARAM_GAIN: channel(0, node->m_gain); break;
        case TRACK_PARAM_PITCH: channel(0, node->m_pitch); break;
        case TRACK_PARAM_FALLOFF: channel(0, node->m_falloff); break;
        case TRACK_PARAM_ROTATION:
        case TRACK_PARAM_IMAGE_ANGLE: channel(0, node->m_rotation); break;
        case TRACK_PARAM_BLEND_ADD: UnpackColour(ParameterColourWord(child, head, sequenceLength, 0), node->m_colourAdd); break;
        case TRACK_PARAM_BLEND_MULTIPLY:
        case TRACK_PARAM_IMAGE_BLEND:
            UnpackColour(ParameterColourWord(child, head, sequenceLength, 0xFFFFFFFFu), node->m_colourMultiply);
            break;
        case TRACK_PARAM_POSITION:
            channel(0, node->m_x);
            channel(1, node->m_y);
            break;
        case TRACK_PARAM_SCALE:
            channel(0, node->m_xScale);
            channel(1, node->m_yScale);
            break;
        case TRACK_PARAM_ORIGIN:
            channel(0, node->m_xOrigin);
            channel(1, node->m_yOrigin);
            break;
        case TRACK_PARAM_IMAGE_SPEED:
            channel(0, node->m_imageSpeed);
            node->m_frameFlags |= NODE_FRAME_IMAGE_SPEED;
            ApplyFrameFromImageSpeed(holder, child, head, sequenceLength, node);
            break;
        case TRACK_PARAM_IMAGE_INDEX:
            channel(0, node->m_imageIndex);
            node->m_frameFlags |= NODE_FRAME_IMAGE_INDEX;
            break;
        case TRACK_PARAM_WIDTH:
            channel(0, node->m_width);
            node->m_frameFlags |= NODE_FRAME_WIDTH;
            break;
        case TRACK_PARAM_HEIGHT:
            channel(0, node->m_height);
            node->m_frameFlags |= NODE_FRAME_HEIGHT;
            break;
        default: break;
    }
}

}  // namespace

void SequenceTrack_ApplyParameters(CSequenceBaseTrack* track, float head, float sequenceLength, TrackEvalNode* node,
                                   uint32_t mask) {
    mask &= ~(1u << TRACK_PARAM_ORIGIN);
    uint32_t initialised = node->m_initialisedMask & mask;
    node->m_xOrigin = node->m_yOrigin = 0.0f;
    node->m_setFlags = 0;
    node->m_frameFlags = 0;
    for (const auto& childOwner : track->m_children) {
        CSequenceBaseTrack* child = childOwner.get();
        if (!TrackType_IsParameter(child->m_type) || !child->IsEnabled()) continue;
        const int32_t parameter = child->m_parameter;
        // An id outside the 32 bits of the masks names no parameter.
        if (parameter < 0 || parameter > 31) continue;
        const uint32_t bit = 1u << parameter;
        if (child->m_creation) {
            if (initialised & bit) continue;
            if (!(node->m_setFlags & bit)) initialised |= bit;
        } else {
            initialised &= ~bit;
        }
        const uint32_t flags = ParameterFlagBits(parameter);
        if (flags == 0) continue;
        if (child->m_creation && (node->m_setFlags & flags) == flags) continue;
        if (ParameterIsRealOnly(parameter) && child->m_type != TRACK_TYPE_REAL) continue;
        ApplyOneParameter(track, child, parameter, head, sequenceLength, node);
        node->m_setFlags |= flags;
    }
    node->m_initialisedMask = mask & initialised;
}

// ---- Nodes ----

TrackEvalNode* TrackEvalNode_Next(std::unique_ptr<TrackEvalNode>& slot, TrackEvalNode* parentNode) {
    if (!slot) {
        slot = std::make_unique<TrackEvalNode>();
        slot->m_parentNode = parentNode;
    }
    return slot.get();
}

namespace {

// Combines a re-evaluated node's values with its parent node's.
void CombineWithParentNode(TrackEvalNode* node, const TrackEvalNode* parent) {
    const uint32_t own = node->m_setFlags;
    const uint32_t parents = parent->m_setFlags;
    auto combine = [&](uint32_t flag, float& value, float parentValue, bool multiply) {
        if (own & flag) {
            value = multiply ? value * parentValue : value + parentValue;
        } else if (parents & flag) {
            value = parentValue;
        }
    };
    for (int i = 0; i < 4; ++i) {
        combine(0x400, node->m_colourMultiply[i], parent->m_colourMultiply[i], true);
        combine(0x200, node->m_colourAdd[i], parent->m_colourAdd[i], false);
    }
    combine(0x20, node->m_gain, parent->m_gain, true);
    combine(0x40, node->m_pitch, parent->m_pitch, true);
    combine(0x80, node->m_falloff, parent->m_falloff, true);
    combine(0x20000, node->m_imageSpeed, parent->m_imageSpeed, true);
    combine(0x40000, node->m_imageIndex, parent->m_imageIndex, false);
    node->m_setFlags = own | parents;
}

void GraphicTrackEvaluate(TrackEvalNode* node, CSequenceBaseTrack* track, float head, float sequenceLength) {
    node->m_spriteIndex = -1;
    auto* store = static_cast<CSequenceGraphicTrack*>(track)->TypedStore();
    if (store == nullptr) return;
    const int32_t index = store->GetKeyframeIndexAtTime(head, sequenceLength);
    if (index < 0) return;
    const CGraphicTrackKey* key = store->At(index)->FirstKey();
    if (key == nullptr || !Sprite_Exists(key->m_spriteIndex)) return;
    node->m_spriteIndex = key->m_spriteIndex;
    const CSprite* sprite = Sprite_Get(key->m_spriteIndex);
    if (!(node->m_frameFlags & NODE_FRAME_X_ORIGIN_GIVEN)) node->m_xOrigin += static_cast<float>(sprite->m_xOrigin);
    if (!(node->m_frameFlags & NODE_FRAME_Y_ORIGIN_GIVEN)) node->m_yOrigin += static_cast<float>(sprite->m_yOrigin);
}

constexpr int32_t kNestedOriginPass = 0;
constexpr int32_t kNestedEvaluationPass = 1;

void NestedSequenceEvaluate(const SequenceEvalContext& context, TrackEvalNode* node, float* matrix,
                            CSequenceBaseTrack* track, float head, float previousHead, float direction, int32_t pass,
                            bool force) {
    node->m_sequence = nullptr;
    node->m_sequenceId = -1;
    const CSequence* outer = context.sequence;
    SequenceTrack_ForActiveNested(track, outer, head, previousHead, direction,
                                  [&](CSequence* nested, float start, float length) {
        if (pass == kNestedOriginPass) {
            if (!(node->m_frameFlags & NODE_FRAME_X_ORIGIN_GIVEN)) node->m_xOrigin += nested->m_xOrigin;
            if (!(node->m_frameFlags & NODE_FRAME_Y_ORIGIN_GIVEN)) node->m_yOrigin += nested->m_yOrigin;
            return;
        }
        node->m_sequence = nested;
        node->m_sequenceId = nested->m_index;
        float factor = 1.0f;
        if (outer->m_playbackSpeed != 0.0f) {
            factor = nested->m_playbackSpeed;
            if (outer->m_playbackSpeedType == 0) factor /= outer->m_playbackSpeed;
        }
        float localHead = (std::fmin(std::fmax(head, start), start + length) - start) * factor;
        const float localPrevious = (std::fmin(std::fmax(previousHead, start), start + length) - start) * factor;
        float localDirection = head < previousHead ? -1.0f : 1.0f;
        bool finished = false, wrapped = false;
        Sequence_WrapHeadPosition(nested, localHead, localDirection, finished, wrapped);
        SequenceEvalContext inner = context;
        inner.sequence = nested;
        SequenceInstance_EvaluateTracks(inner, nested->m_tracks, node->m_firstChild, node, matrix, localHead,
                                        localPrevious, localDirection, force);
    });
}

}  // namespace

bool SequenceTrack_GetCrossedKeyframes(float head, float previousHead, float direction, float factor,
                                       CSequenceBaseTrack* track, const CSequence* sequence, KeyframeRanges& ranges) {
    if (track == nullptr || sequence == nullptr) return false;
    IKeyframeStore* store = track->Store();
    if (store == nullptr) return false;
    const float speed = sequence->m_playbackSpeed * factor;
    return store->GetKeyframeIndexRanges(sequence->m_playbackMode, std::fabs(speed), sequence->m_length, previousHead,
                                         head, speed < 0.0f ? -direction : direction, ranges, false, false);
}

void SequenceInstance_EvaluateTracks(const SequenceEvalContext& context,
                                     const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                                     std::unique_ptr<TrackEvalNode>& slot, TrackEvalNode* parentNode, float* matrix,
                                     float head, float previousHead, float direction, bool force) {
    std::unique_ptr<TrackEvalNode>* nodeSlot = &slot;
    const float sequenceLength = context.sequence->m_length;
    for (const auto& trackOwner : tracks) {
        CSequenceBaseTrack* track = trackOwner.get();
        if (TrackType_IsParameter(track->m_type) || !track->IsEnabled()) continue;
        SequenceStack_Push(track);
        TrackEvalNode* node = TrackEvalNode_Next(*nodeSlot, parentNode);
        nodeSlot = &node->m_next;
        node->m_track = track;
        node->m_trackId = track->m_id;
        const bool reevaluated = force || head != node->m_lastHead;
        if (reevaluated) {
            const uint32_t mask = parentNode ? (parentNode->m_initialisedMask | ~parentNode->m_setFlags) : 0xFFFFFFFFu;
            SequenceTrack_ApplyParameters(track, head, sequenceLength, node, mask);
            node->m_lastHead = head;
        }
        if (track->m_type == TRACK_TYPE_GRAPHIC) GraphicTrackEvaluate(node, track, head, sequenceLength);
        if (track->m_type == TRACK_TYPE_SEQUENCE) {
            NestedSequenceEvaluate(context, node, matrix, track, head, previousHead, direction, kNestedOriginPass, force);
        }
        if (reevaluated) {
            Matrix_SetIdentity(node->m_matrix);
            TrackEvalNode_BuildTransform(node->m_matrix, node->m_x, node->m_y, node->m_xScale, node->m_yScale,
                                  node->m_rotation, node->m_xOrigin, node->m_yOrigin);
            if (parentNode != nullptr) {
                if (!(track->m_traits & 1)) {
                    SequenceMatrixTranslate(node->m_matrix, parentNode->m_xOrigin, parentNode->m_yOrigin);
                }
                CombineWithParentNode(node, parentNode);
            }
        }
        float parentMatrix[16];
        std::memcpy(parentMatrix, matrix, sizeof(parentMatrix));
        Matrix_Multiply(matrix, node->m_matrix, parentMatrix);
        if (track->m_type == TRACK_TYPE_AUDIO) {
            AudioTrack_Evaluate(context, node, matrix, track, head, previousHead, direction);
        } else if (track->m_type == TRACK_TYPE_SEQUENCE) {
            NestedSequenceEvaluate(context, node, matrix, track, head, previousHead, direction, kNestedEvaluationPass,
                                   force);
        }
        if (track->m_type == TRACK_TYPE_INSTANCE) InstanceTrack_Evaluate(context, node, matrix, track, head);
        if (!track->m_children.empty()) {
            SequenceInstance_EvaluateTracks(context, track->m_children, node->m_firstChild, node, matrix, head,
                                            previousHead, direction, reevaluated);
        }
        std::memcpy(matrix, parentMatrix, sizeof(parentMatrix));
        SequenceStack_Pop();
    }
}

void SequenceInstance_CollectCrossed(const CSequenceInstance& instance, const CSequence& sequence,
                                     const IKeyframeStore& store, double frameRate, int32_t owner,
                                     std::vector<SequenceQueuedEvent>& out) {
    if (store.GetKeyframeCount() == 0) return;
    double step = sequence.m_playbackSpeed;
    if (sequence.m_playbackSpeedType == 0) step /= frameRate;
    if (instance.m_speedScale != 0.0f) step *= instance.m_speedScale;
    const float stepDistance = static_cast<float>(step);
    const float direction = stepDistance < 0.0f ? -instance.m_headDirection : instance.m_headDirection;
    KeyframeRanges ranges;
    store.GetKeyframeIndexRanges(sequence.m_playbackMode, 1.0f / std::fabs(stepDistance), sequence.m_length,
                                 instance.m_previousHeadPosition, instance.m_headPosition, direction, ranges, true,
                                 instance.m_wrapped);
    for (int r = 0; r < 2; ++r) {
        const int32_t first = ranges.first[r], last = ranges.last[r];
        if (first < 0 || last < 0) continue;
        const int32_t stepBy = first <= last ? 1 : -1;
        for (int32_t i = first;; i += stepBy) {
            out.push_back({store.KeyframeAt(i), owner});
            if (i == last) break;
        }
    }
}
