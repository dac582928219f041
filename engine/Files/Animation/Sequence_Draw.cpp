// Sequence element drawing.
#include "Files/Animation/Sequence_Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_FrameRate.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

void StencilStateSnapshot::Clear() {
    for (uint32_t& value : values) value = kUnset;
}

void StencilStateSnapshot::Capture() {
    for (int i = 0; i < 9; ++i) values[i] = static_cast<uint32_t>(RenderState::GetRenderState(kStates[i]));
}

void StencilStateSnapshot::Restore() const {
    for (int i = 0; i < 9; ++i) {
        if (values[i] != kUnset) RenderState::SetRenderState(kStates[i], static_cast<int32_t>(values[i]));
    }
}

uint32_t& StencilStateSnapshot::Field(int32_t state) {
    for (int i = 0; i < 9; ++i) {
        if (kStates[i] == state) return values[i];
    }
    return values[0];
}

namespace {

struct SequenceDrawContext {
    const DrawRect* rect;
    CLayer* layer;
    CLayerSequenceElement* element;
};

StencilStateSnapshot g_clipMaskBase;
std::vector<StencilStateSnapshot> g_openClipMasks;

// Multiplies the world matrix by `local` on the left, returning the previous one in `saved`.
void PushWorldMatrix(const float* local, float* saved) {
    GR_GetMatrix(kMatrixWorld, saved);
    float world[16];
    Matrix_Multiply(world, local, saved);
    GR_SetMatrix(kMatrixWorld, world);
}

void DrawSequenceTracks(const SequenceDrawContext& context, TrackEvalNode* nodes, float head, float previousHead,
                        float direction, const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                        const CSequence* sequence);

void DrawSequence(const SequenceDrawContext& context, TrackEvalNode* nodes, float head, float previousHead,
                  float direction, const CSequence* sequence, bool noOrigin) {
    float saved[16];
    const bool moved = !noOrigin && (sequence->m_xOrigin != 0.0f || sequence->m_yOrigin != 0.0f);
    if (moved) {
        float origin[16];
        Matrix_SetIdentity(origin);
        origin[12] = -sequence->m_xOrigin;
        origin[13] = -sequence->m_yOrigin;
        PushWorldMatrix(origin, saved);
    }
    DrawSequenceTracks(context, nodes, head, previousHead, direction, sequence->m_tracks, sequence);
    if (moved) GR_SetMatrix(kMatrixWorld, saved);
}

// How many frames of the sprite pass per frame of the sequence being drawn.
double SpriteFrameFactor(const CSprite* sprite, const CSequence* drawn) {
    const double drawnSpeed = drawn->m_playbackSpeed;
    double factor;
    if (sprite->m_sequence != nullptr) {
        const CSequence* frames = sprite->m_sequence;
        factor = frames->m_playbackSpeedType == 0 ? frames->m_playbackSpeed / drawnSpeed
                                                   : frames->m_playbackSpeed * (FrameRate_Result() / drawnSpeed);
    } else {
        const double speed = sprite->m_playbackSpeed == 0.0f ? 1.0 : sprite->m_playbackSpeed;
        factor = sprite->m_playbackSpeedType == SPRITE_SPEED_FRAMES_PER_SECOND ? speed / drawnSpeed : speed;
    }
    return std::isfinite(factor) ? factor : 0.0;
}

double GraphicTrackFrame(const CSprite* sprite, const TrackEvalNode* node, const CKeyframeBase* keyframe,
                         float head, float previousHead, const CSequence* drawn) {
    const int32_t frames = sprite->m_frameCount;
    if (frames < 2) return 0.0;
    double t = std::clamp(head, keyframe->m_frame, keyframe->m_frame + keyframe->m_length) - keyframe->m_frame;
    const double factor = SpriteFrameFactor(sprite, drawn);
    t *= factor;
    if ((node->m_frameFlags & NODE_FRAME_IMAGE_SPEED) && node->m_imageIndexFromSpeed >= 0.0f) {
        t = node->m_imageIndexFromSpeed * factor;
    }
    if (node->m_frameFlags & NODE_FRAME_IMAGE_INDEX) {
        return std::clamp(static_cast<double>(node->m_imageIndex), 0.0, static_cast<double>(frames - 1));
    }
    if (const CSequence* frameSequence = sprite->m_sequence) {
        float local = static_cast<float>(t);
        float direction = head < previousHead ? -1.0f : 1.0f;
        bool finished = false, wrapped = false;
        Sequence_WrapHeadPosition(frameSequence, local, direction, finished, wrapped);
        const CSequenceBaseTrack* first = frameSequence->FirstTrack();
        if (first == nullptr || first->m_type != TRACK_TYPE_SPRITEFRAMES) return 0.0;
        const auto& store = static_cast<const CSequenceSpriteFramesTrack*>(first)->m_store;
        const int32_t index = store.GetKeyframeIndexAtTime(local, frameSequence->m_length);
        const CSpriteFramesTrackKey* key = index < 0 ? nullptr : store.At(index)->FirstKey();
        return key == nullptr ? -1.0 : key->m_imageIndex;
    }
    if (!std::isfinite(t)) return 0.0;
    int64_t frame = static_cast<int64_t>(std::clamp(t, -1e15, 1e15)) % frames;
    if (frame < 0) frame += frames;
    return static_cast<double>(frame);
}

void DrawGraphicTrack(const SequenceDrawContext& context, const TrackEvalNode* node, CSequenceBaseTrack* track,
                      float head, float previousHead, const CSequence* sequence) {
    auto* store = static_cast<CSequenceGraphicTrack*>(track)->TypedStore();
    if (store == nullptr) return;
    const int32_t index = store->GetKeyframeIndexAtTime(head, sequence->m_length);
    if (index < 0) return;
    const CGraphicTrackKey* key = store->At(index)->FirstKey();
    CSprite* sprite = key == nullptr ? nullptr : Sprite_Get(key->m_spriteIndex);
    if (sprite == nullptr) return;
    const double frame = GraphicTrackFrame(sprite, node, store->At(index), head, previousHead, sequence);
    const CLayerSequenceElement* element = context.element;
    const uint32_t blend = static_cast<uint32_t>(element->m_blend);
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
        const double component = (node->m_colourMultiply[c] + node->m_colourAdd[c]) * ((blend >> (8 * c)) & 0xFF);
        const double limited = std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 255.0);
        colour |= static_cast<uint32_t>(limited) << (8 * c);
    }
    const double alphaValue = (node->m_colourMultiply[3] + node->m_colourAdd[3]) * element->m_alpha;
    const float alpha = std::isnan(alphaValue) ? 0.0f : static_cast<float>(std::clamp(alphaValue, 0.0, 1.0));
    float xScale = 1.0f, yScale = 1.0f;
    float xOffset = static_cast<float>(sprite->m_xOrigin), yOffset = static_cast<float>(sprite->m_yOrigin);
    if (node->m_frameFlags & NODE_FRAME_WIDTH) {
        xScale = node->m_width / (sprite->m_width > 0 ? static_cast<float>(sprite->m_width) : 1.0f);
        xOffset = static_cast<float>(sprite->m_xOrigin) * xScale;
    }
    if (node->m_frameFlags & NODE_FRAME_HEIGHT) {
        yScale = node->m_height / (sprite->m_height > 0 ? static_cast<float>(sprite->m_height) : 1.0f);
        yOffset = static_cast<float>(sprite->m_yOrigin) * yScale;
    }
    const float layerX = context.layer != nullptr ? context.layer->m_x : 0.0f;
    const float layerY = context.layer != nullptr ? context.layer->m_y : 0.0f;
    sprite->Draw(frame, layerX + xOffset, layerY + yOffset, xScale, yScale, 0.0f, colour, alpha);
}

void DrawNestedSequenceTrack(const SequenceDrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* track,
                             float head, float previousHead, float direction, const CSequence* sequence) {
    SequenceTrack_ForActiveNested(track, sequence, head, previousHead, direction,
                                  [&](const CSequence* nested, float start, float length) {
        double factor = 1.0;
        if (sequence->m_playbackSpeed != 0.0f) {
            factor = nested->m_playbackSpeed;
            if (sequence->m_playbackSpeedType == 0) factor /= sequence->m_playbackSpeed;
        }
        if (node->m_frameFlags & NODE_FRAME_IMAGE_SPEED) factor *= node->m_imageSpeed;
        const float last = start + length - 1.0f;
        float localHead = static_cast<float>((std::fmin(std::fmax(head, start), last) - start) * factor);
        const float localPrevious = static_cast<float>((std::fmin(std::fmax(previousHead, start), last) - start) * factor);
        float localDirection = head < previousHead ? -1.0f : 1.0f;
        bool finished = false, wrapped = false;
        Sequence_WrapHeadPosition(nested, localHead, localDirection, finished, wrapped);
        DrawSequence(context, node->m_firstChild.get(), localHead, localPrevious, localDirection, nested, true);
    });
}

// The first sub-track of a type with its node (children and nodes walked in step).
CSequenceBaseTrack* ClipMaskPart(CSequenceBaseTrack* track, TrackEvalNode* nodes, int32_t type, TrackEvalNode*& node) {
    node = nullptr;
    TrackEvalNode* current = nodes;
    for (const auto& child : track->m_children) {
        if (TrackType_IsParameter(child->m_type) || !child->IsEnabled()) continue;
        if (child->m_type == type) {
            node = current;
            return child.get();
        }
        if (current != nullptr) current = current->m_next.get();
    }
    return nullptr;
}

void DrawClipMaskPart(const SequenceDrawContext& context, CSequenceBaseTrack* part, TrackEvalNode* node, float head,
                      float previousHead, float direction, const CSequence* sequence) {
    if (part == nullptr || node == nullptr) return;
    SequenceStack_Push(part);
    float saved[16];
    PushWorldMatrix(node->m_matrix, saved);
    DrawSequenceTracks(context, node->m_firstChild.get(), head, previousHead, direction, part->m_children, sequence);
    GR_SetMatrix(kMatrixWorld, saved);
    SequenceStack_Pop();
}

void DrawClipMaskTrack(const SequenceDrawContext& context, TrackEvalNode* node, CSequenceBaseTrack* track, float head,
                       float previousHead, float direction, const CSequence* sequence) {
    TrackEvalNode* maskNode = nullptr;
    TrackEvalNode* subjectNode = nullptr;
    CSequenceBaseTrack* mask = ClipMaskPart(track, node->m_firstChild.get(), TRACK_TYPE_CLIPMASK_MASK, maskNode);
    CSequenceBaseTrack* subject =
        ClipMaskPart(track, node->m_firstChild.get(), TRACK_TYPE_CLIPMASK_SUBJECT, subjectNode);
    // The states this mask found, given back when it closes: an enclosing mask goes on with
    // the pass it was in (re-applying an open snapshot would put it back into mask writing).
    StencilStateSnapshot found;
    found.Capture();
    if (g_openClipMasks.empty()) {
        g_clipMaskBase = found;
        RenderState::SetRenderState(RS_STENCILENABLE, 1);
    }
    StencilStateSnapshot open;
    open.Clear();
    open.Field(RS_STENCILREF) = static_cast<uint32_t>(g_openClipMasks.size() + 1);
    open.Field(RS_STENCILFUNC) = 5;
    open.Field(RS_STENCILPASS) = 3;
    open.Field(RS_COLORWRITEENABLE) = 0;
    open.Field(RS_ZWRITEENABLE) = 0;
    g_openClipMasks.push_back(open);
    open.Restore();
    const bool alphaTestWasOff = g_clipMaskBase.Field(RS_ALPHATESTENABLE) == 0;
    auto alphaTestForMask = [] {
        RenderState::SetRenderState(RS_ALPHATESTENABLE, 1);
        RenderState::SetRenderState(RS_ALPHAREF, 0);
        RenderState::SetRenderState(RS_ALPHAFUNC, 5);
    };
    if (alphaTestWasOff) alphaTestForMask();
    DrawClipMaskPart(context, mask, maskNode, head, previousHead, direction, sequence);

    const size_t openCount = g_openClipMasks.size();
    RenderState::SetRenderState(RS_STENCILPASS, 7);
    RenderState::SetRenderState(RS_STENCILFUNC, openCount < 2 ? 4 : 3);
    RenderState::SetRenderState(RS_COLORWRITEENABLE,
                                openCount <= 1 ? static_cast<int32_t>(g_clipMaskBase.Field(RS_COLORWRITEENABLE)) : 0);
    RenderState::SetRenderState(RS_ZWRITEENABLE,
                                openCount <= 1 ? static_cast<int32_t>(g_clipMaskBase.Field(RS_ZWRITEENABLE)) : 0);
    if (alphaTestWasOff) {
        RenderState::SetRenderState(RS_ALPHATESTENABLE, 0);
        RenderState::SetRenderState(RS_ALPHAREF, static_cast<int32_t>(g_clipMaskBase.Field(RS_ALPHAREF)));
        RenderState::SetRenderState(RS_ALPHAFUNC, static_cast<int32_t>(g_clipMaskBase.Field(RS_ALPHAFUNC)));
    }
    DrawClipMaskPart(context, subject, subjectNode, head, previousHead, direction, sequence);

    if (alphaTestWasOff) alphaTestForMask();
    RenderState::SetRenderState(RS_STENCILPASS, 2);
    RenderState::SetRenderState(RS_STENCILFUNC, 3);
    RenderState::SetRenderState(RS_COLORWRITEENABLE, 0);
    RenderState::SetRenderState(RS_ZWRITEENABLE, 0);
    DrawClipMaskPart(context, mask, maskNode, head, previousHead, direction, sequence);

    g_openClipMasks.pop_back();
    found.Restore();
}

// The instances the active keyframe's keys drive, drawn as their layer elements would draw them
// (an instance a sequence created is left out by its element). They already stand where the
// evaluation put them, so the world matrix is identity while they draw.
void DrawInstanceTrack(const SequenceDrawContext& context, CSequenceBaseTrack* track, float head,
                       const CSequence* sequence) {
    auto* store = static_cast<CSequenceInstanceTrack*>(track)->TypedStore();
    if (store == nullptr) return;
    const int32_t active = store->GetKeyframeIndexAtTime(head, sequence->m_length);
    const CSequenceInstance* instance = SequenceManager::GetInstance(context.element->m_sequenceInstance);
    if (active < 0 || instance == nullptr) return;
    float saved[16];
    GR_GetMatrix(kMatrixWorld, saved);
    float identity[16];
    Matrix_SetIdentity(identity);
    GR_SetMatrix(kMatrixWorld, identity);
    Keyframe<CInstanceTrackKey>* keyframe = store->At(active);
    // The path is built as the evaluation built it: the keyframe, then the key.
    SequenceStack_Push(keyframe);
    for (const auto& [channel, key] : keyframe->m_channels) {
        SequenceStack_Push(key.get());
        auto found = instance->m_instanceMap.find(SequenceStack_CopyPath());
        SequenceStack_Pop();
        if (found == instance->m_instanceMap.end() || found->second.instanceId < 0) continue;
        CInstance* driven = Instance_FindByID(found->second.instanceId);
        if (driven != nullptr && Instance_IsDrawable(driven)) Draw_Instance(driven);
    }
    SequenceStack_Pop();
    GR_SetMatrix(kMatrixWorld, saved);
}

void DrawSequenceTracks(const SequenceDrawContext& context, TrackEvalNode* nodes, float head, float previousHead,
                        float direction, const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks,
                        const CSequence* sequence) {
    TrackEvalNode* node = nodes;
    for (const auto& owned : tracks) {
        CSequenceBaseTrack* track = owned.get();
        if (TrackType_IsParameter(track->m_type) || !track->IsEnabled()) continue;
        if (track->HasTag(TRACK_TAG_INVISIBLE)) {
            if (node != nullptr) node = node->m_next.get();
            continue;
        }
        SequenceStack_Push(track);
        const int32_t type = track->m_type;
        if (node != nullptr && type != TRACK_TYPE_CLIPMASK_MASK && type != TRACK_TYPE_CLIPMASK_SUBJECT) {
            float saved[16];
            PushWorldMatrix(node->m_matrix, saved);
            if (type == TRACK_TYPE_GRAPHIC) DrawGraphicTrack(context, node, track, head, previousHead, sequence);
            if (type == TRACK_TYPE_SEQUENCE) {
                DrawNestedSequenceTrack(context, node, track, head, previousHead, direction, sequence);
            }
            if (type == TRACK_TYPE_INSTANCE) DrawInstanceTrack(context, track, head, sequence);
            if (type == TRACK_TYPE_CLIPMASK) {
                DrawClipMaskTrack(context, node, track, head, previousHead, direction, sequence);
            } else if (!track->m_children.empty()) {
                DrawSequenceTracks(context, node->m_firstChild.get(), head, previousHead, direction, track->m_children,
                                   sequence);
            }
            GR_SetMatrix(kMatrixWorld, saved);
        }
        SequenceStack_Pop();
        if (node != nullptr) node = node->m_next.get();
    }
}

}  // namespace

int32_t Sequence_OpenClipMaskCount() { return static_cast<int32_t>(g_openClipMasks.size()); }

void Draw_SequenceElement(const DrawRect& rect, CLayer* layer, CLayerElement* base) {
    auto* element = static_cast<CLayerSequenceElement*>(base);
    CSequenceInstance* instance = SequenceManager::GetInstance(element->m_sequenceInstance);
    if (instance == nullptr || !instance->m_nodes) return;
    const CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence);
    if (sequence == nullptr) return;
    float saved[16];
    const bool placed = element->m_x != 0.0f || element->m_y != 0.0f || element->m_angle != 0.0f ||
                        element->m_xscale != 1.0f || element->m_yscale != 1.0f;
    if (placed) {
        float placement[16];
        Matrix_SetIdentity(placement);
        TrackEvalNode_BuildTransform(placement, element->m_x, element->m_y, element->m_xscale, element->m_yscale,
                                     element->m_angle, 0.0f, 0.0f);
        PushWorldMatrix(placement, saved);
    }
    SequenceStack_Push(sequence);
    SequenceDrawContext context{&rect, layer, element};
    DrawSequence(context, instance->m_nodes.get(), instance->m_headPosition, instance->m_previousHeadPosition,
                 instance->m_headDirection, sequence, false);
    SequenceStack_Pop();
    if (placed) GR_SetMatrix(kMatrixWorld, saved);
}
