// Per-frame layer animation.
#include "Files/Animation/Sequence_Layers.h"

#include <cmath>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_FrameRate.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

int32_t Sprite_GetFrameCount(int32_t spriteIndex) {
    const CSprite* sprite = Sprite_Get(spriteIndex);
    if (sprite == nullptr) return 0;
    if (sprite->IsSkeleton()) return 1;
    return sprite->m_frameCount;
}

namespace {

// The sprite-frames track a sequence-built sprite takes its frames from, or null.
CSequenceSpriteFramesTrack* SpriteFramesTrackOf(const CSequence* sequence) {
    if (sequence == nullptr) return nullptr;
    CSequenceBaseTrack* first = sequence->FirstTrack();
    if (first == nullptr || first->m_type != TRACK_TYPE_SPRITEFRAMES) return nullptr;
    return static_cast<CSequenceSpriteFramesTrack*>(first);
}

// Advances an image index by its speed and wraps it once into [0, frames).
void AdvanceLayerImage(float& imageIndex, float imageSpeed, int32_t speedType, double frameRate, int32_t frames) {
    if (speedType == 1) {
        imageIndex += imageSpeed;
    } else if (frameRate != 0.0) {
        imageIndex += static_cast<float>(imageSpeed / frameRate);
    }
    const float n = static_cast<float>(frames);
    if (imageIndex >= n) {
        imageIndex -= n;
    } else if (imageIndex < 0.0f) {
        imageIndex += n;
    }
}

void AnimateSequenceSprite(CLayerSpriteElement* element, const CSprite* sprite, double frameRate) {
    CSequence* sequence = sprite->m_sequence;
    const double perFrame = sprite->m_playbackSpeedType == SPRITE_SPEED_FRAMES_PER_GAME_FRAME ? 1.0 : frameRate;
    const float speed = sprite->m_playbackSpeed;
    const float oldHead = element->m_headPosition;
    element->m_headPosition +=
        static_cast<float>(speed / perFrame) * element->m_headDirection * element->m_imageSpeed;
    bool finished = false, wrapped = false;
    Sequence_WrapHeadPosition(sequence, element->m_headPosition, element->m_headDirection, finished, wrapped);
    if (CSequenceSpriteFramesTrack* frames = SpriteFramesTrackOf(sequence)) {
        CKeyFrameStore<CSpriteFramesTrackKey>& store = frames->m_store;
        if (store.GetKeyframeCount() > 0) {
            const int32_t index = store.GetKeyframeIndexAtTime(element->m_headPosition, sequence->m_length);
            const CSpriteFramesTrackKey* key = index < 0 ? nullptr : store.At(index)->FirstKey();
            element->m_imageIndex = key == nullptr ? -1.0f : static_cast<float>(key->m_imageIndex);
        }
    }
    Sequence_CollectSpriteMessages(sequence, element->m_id, frameRate, speed, element->m_headDirection, oldHead,
                                   element->m_headPosition);
}

}  // namespace

void Sequence_CollectSpriteMessages(const CSequence* sequence, int32_t owner, double frameRate, float speedFactor,
                                    float direction, float from, float to) {
    if (sequence == nullptr || sequence->m_messageEvents.GetKeyframeCount() == 0) return;
    double step = sequence->m_playbackSpeed;
    if (sequence->m_playbackSpeedType == 0 && frameRate != 0.0) step /= frameRate;
    if (speedFactor != 0.0f) step *= speedFactor;
    const float stepDistance = static_cast<float>(step);
    KeyframeRanges ranges;
    sequence->m_messageEvents.GetKeyframeIndexRanges(sequence->m_playbackMode, 1.0f / std::fabs(stepDistance),
                                                     sequence->m_length, from, to,
                                                     stepDistance < 0.0f ? -direction : direction, ranges, true, false);
    for (int r = 0; r < 2; ++r) {
        const int32_t first = ranges.first[r], last = ranges.last[r];
        if (first < 0 || last < 0) continue;
        const int32_t stepBy = first <= last ? 1 : -1;
        for (int32_t i = first;; i += stepBy) {
            SpriteEvents_QueueMessage(sequence->m_messageEvents.KeyframeAt(i), owner);
            if (i == last) break;
        }
    }
}

namespace {

// A tilemap's frame moves on by the tile set's animation: one frame per frame time (64-bit
// microseconds), wrapped by the tile set's frame count. A tile set without a frame time or
// frames, or a frame rate of 0, would make the frame infinite or not a number: it stays.
void AdvanceTilemapFrame(CLayerTilemapElement* tilemap, double frameRate) {
    const CBackground* tileset = Background_Get(tilemap->m_tileset);
    if (tileset == nullptr) return;
    const uint64_t frameTime = (uint64_t(tileset->m_frameTime[1]) << 32) | tileset->m_frameTime[0];
    if (frameTime == 0 || tileset->m_framesPerTile <= 0 || !(frameRate > 0.0)) return;
    const double frame = double(tilemap->m_frame) + 1000000.0 / double(frameTime) / frameRate;
    tilemap->m_frame = static_cast<float>(std::fmod(frame, double(tileset->m_framesPerTile)));
}

}  // namespace

void Room_UpdateLayersAt(CRoom* room, double frameRate) {
    if (room == nullptr) return;
    for (CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        layer->m_x += layer->m_hspeed;
        layer->m_y += layer->m_vspeed;
        for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
            if (element->m_type == LAYER_ELEMENT_BACKGROUND) {
                CLayerBackground* background = static_cast<CLayerBackgroundElement*>(element)->m_background;
                if (background == nullptr) continue;
                AdvanceLayerImage(background->imageIndex, background->imageSpeed, background->speedType, frameRate,
                                  Sprite_GetFrameCount(background->sprite));
            } else if (element->m_type == LAYER_ELEMENT_SPRITE) {
                auto* sprite = static_cast<CLayerSpriteElement*>(element);
                const CSprite* asset = Sprite_Get(sprite->m_sprite);
                if (asset != nullptr && asset->m_sequence != nullptr) {
                    AnimateSequenceSprite(sprite, asset, frameRate);
                } else {
                    AdvanceLayerImage(sprite->m_imageIndex, sprite->m_imageSpeed, sprite->m_speedType, frameRate,
                                      Sprite_GetFrameCount(sprite->m_sprite));
                }
            } else if (element->m_type == LAYER_ELEMENT_TILEMAP) {
                AdvanceTilemapFrame(static_cast<CLayerTilemapElement*>(element), frameRate);
            } else if (element->m_type == LAYER_ELEMENT_INSTANCE) {
                const CInstance* instance = static_cast<CLayerInstanceElement*>(element)->m_instance;
                // Deactivated instances' elements come last in a layer.
                if (instance != nullptr && (instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED)) break;
            }
        }
    }
}

bool Sequence_InstanceImage(CInstance* instance, CSprite* sprite) {
    const CSequence* sequence = sprite == nullptr ? nullptr : sprite->m_sequence;
    CSequenceSpriteFramesTrack* frames = SpriteFramesTrackOf(sequence);
    if (frames == nullptr || frames->m_store.GetKeyframeCount() == 0) return false;
    const double frameRate = static_cast<double>(FrameRate_Result());
    const double perFrame = sprite->m_playbackSpeedType == SPRITE_SPEED_FRAMES_PER_GAME_FRAME ? 1.0 : frameRate;
    const float oldHead = instance->m_sequencePosition;
    float direction = instance->m_imageSpeed < 0.0f ? -1.0f : 1.0f;
    float head = oldHead + static_cast<float>(sprite->m_playbackSpeed / perFrame) * instance->m_imageSpeed;
    bool finished = false, wrapped = false;
    Sequence_WrapHeadPosition(sequence, head, direction, finished, wrapped);
    instance->m_sequencePosition = head;
    const int32_t index = frames->m_store.GetKeyframeIndexAtTime(head, sequence->m_length);
    const CSpriteFramesTrackKey* key = index < 0 ? nullptr : frames->m_store.At(index)->FirstKey();
    if (key != nullptr) instance->m_imageIndex = static_cast<float>(key->m_imageIndex);
    Sequence_CollectSpriteMessages(sequence, instance->m_id, frameRate, sprite->m_playbackSpeed, direction, oldHead,
                                   head);
    return true;
}

void Room_UpdateLayers(CRoom* room) {
    if (!g_GameData.header.version2) return;
    Room_UpdateLayersAt(room, static_cast<double>(FrameRate_Result()));
}

void Layer_SetSpriteFrame(CLayerSpriteElement* element, float frame) {
    if (element == nullptr) return;
    const CSprite* sprite = Sprite_Get(element->m_sprite);
    CSequenceSpriteFramesTrack* frames = sprite == nullptr ? nullptr : SpriteFramesTrackOf(sprite->m_sequence);
    const int32_t count = frames == nullptr ? 0 : frames->m_store.GetKeyframeCount();
    if (count == 0) {
        element->m_imageIndex = frame;
        return;
    }
    frame = std::fmod(frame, static_cast<float>(count));
    if (frame < 0.0f) frame += static_cast<float>(count);
    if (!(frame >= 0.0f && frame < static_cast<float>(count))) frame = 0.0f;
    const int32_t k = static_cast<int32_t>(frame);
    const CKeyframeBase* keyframe = frames->m_store.KeyframeAt(k);
    element->m_imageIndex = frame;
    element->m_headPosition = (frame - static_cast<float>(k)) * keyframe->m_length + keyframe->m_frame;
}
