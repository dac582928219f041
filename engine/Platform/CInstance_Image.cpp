// Position, transform, sprite and image state of an instance, its alarms and its activation.
// Changes that move the instance's box mark it out of date and queue a spatial-index update.
#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Code/Code_Value.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

#include "Files/Animation/SkeletonAnimation_Class.h"

void CInstance::SetPosition(float x, float y) {
    if (x == m_x && y == m_y && m_skeletonState == nullptr) return;
    m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    m_x = x;
    m_y = y;
    Instance_QueueSpatialUpdate(this);
}

void CInstance::UpdateTransformFlag() {
    const bool plain = m_imageXScale == 1.0f && m_imageYScale == 1.0f && m_imageAngle == 0.0f &&
                       m_imageBlend == 0xFFFFFF && m_imageAlpha == 1.0f;
    m_instanceFlags = plain ? (m_instanceFlags | INSTANCE_FLAG_PLAIN_TRANSFORM)
                            : (m_instanceFlags & ~INSTANCE_FLAG_PLAIN_TRANSFORM);
}

namespace {

// The shared pattern of the transform setters: only a real change recomputes the plain-transform
// flag, marks the box out of date and queues the spatial-index update.
void SetTransformField(CInstance* instance, float* field, float value) {
    if (*field == value) return;
    *field = value;
    instance->UpdateTransformFlag();
    instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    Instance_QueueSpatialUpdate(instance);
}

}  // namespace

void CInstance::SetImageAngle(float angle) { SetTransformField(this, &m_imageAngle, angle); }
void CInstance::SetImageXScale(float scale) { SetTransformField(this, &m_imageXScale, scale); }
void CInstance::SetImageYScale(float scale) { SetTransformField(this, &m_imageYScale, scale); }

void CInstance::SetSpriteIndex(int32_t sprite) {
    if (sprite == m_spriteIndex) return;
    m_lastSkeletonFrameCount = -1.0f;
    m_spriteIndex = sprite;
    int32_t frames = 0;
    if (CSprite* record = Sprite_Get(sprite)) {
        frames = record->m_frameCount;
        DestroySkeletonState();
        GetSkeletonState();
    }
    if (Real_TruncateToInt32(m_imageIndex) >= frames) SetImageIndex(0.0f);
    m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    Instance_QueueSpatialUpdate(this);
}

void CInstance::SetMaskIndex(int32_t sprite) {
    if (sprite == m_maskIndex) return;
    m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    m_maskIndex = sprite;
    Instance_QueueSpatialUpdate(this);
}

// Sprites animated by a sequence would also place the sequence position on their frame track's
// keyframes here; sprites carry no sequence yet, so only the index is stored (not wrapped).
void CInstance::SetImageIndex(float index) { m_imageIndex = index; }

void CInstance::SetDeactivated(bool deactivated) {
    const bool was = (m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
    if (!deactivated && was) Instance_QueueSpatialUpdate(this);
    m_instanceFlags = deactivated ? (m_instanceFlags | INSTANCE_FLAG_DEACTIVATED)
                                  : (m_instanceFlags & ~INSTANCE_FLAG_DEACTIVATED);
    if (was != deactivated) {
        g_CachedInstanceListFlags.liveDirty = true;
        g_CachedInstanceListFlags.deactivatedDirty = true;
    }
}

void CInstance::SetAlarm(int32_t n, int32_t value) {
    if (n >= 0 && n < INSTANCE_ALARM_COUNT) m_alarms[n] = value;
}

int32_t CInstance::GetAlarm(int32_t n) const {
    return n >= 0 && n < INSTANCE_ALARM_COUNT ? m_alarms[n] : -1;
}

// A skeletal sprite counts the frames of its current animation (through the instance's state).
int32_t CInstance::GetImageNumber() {
    CSprite* sprite = Sprite_Get(m_spriteIndex);
    if (sprite == nullptr) return 0;
    if (sprite->IsSkeleton()) {
        if (CSkeletonInstance* state = GetSkeletonState()) return int32_t(state->GetTrackFrameCount(sprite, 0));
    }
    return sprite->m_frameCount;
}

// With a skeleton state, image_index follows a change of the animation's frame count: it and the
// state's frame are rescaled by new count / last count, so the pose keeps its place in time.
float CInstance::GetImageIndex() {
    if (m_kind != OBJECT_KIND_INSTANCE) return 0.0f;
    if (m_skeletonState == nullptr) return m_imageIndex;
    const int32_t n = GetImageNumber();
    if (n > 0) {
        if (m_lastSkeletonFrameCount > 0 && float(n) != m_lastSkeletonFrameCount) {
            const float ratio = float(n) / m_lastSkeletonFrameCount;
            m_imageIndex *= ratio;
            m_skeletonState->ScaleFrame(ratio);
        }
        m_lastSkeletonFrameCount = float(n);
    }
    return m_imageIndex;
}

// Made on first use when the instance's sprite is a skeletal sprite with skeleton data.
CSkeletonInstance* CInstance::GetSkeletonState() {
    if (m_skeletonState != nullptr) return m_skeletonState;
    CSprite* sprite = Sprite_Get(m_spriteIndex);
    if (sprite == nullptr || !sprite->IsSkeleton() || sprite->m_skeleton == nullptr || !sprite->m_skeleton->IsValid())
        return nullptr;
    m_skeletonState = new CSkeletonInstance(sprite->m_skeleton);
    return m_skeletonState;
}
