// Copying one instance's state into another.
#include <algorithm>
#include <cstring>

#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"

namespace {

float ClampCopiedPosition(float position) { return std::clamp(position, 0.0f, 1.0f); }

// The path origin is not copied: the copy follows the path from where it stands.
void CopyPathRecord(CPathAndTimeline* to, const CPathAndTimeline& from) {
    to->pathIndex = from.pathIndex;
    to->pathPosition = ClampCopiedPosition(from.pathPosition);
    to->pathSpeed = from.pathSpeed;
    to->pathScale = from.pathScale;
    to->pathOrientation = from.pathOrientation;
    to->pathEndAction = from.pathEndAction;
    to->pathPositionPrevious = ClampCopiedPosition(from.pathPositionPrevious);
    to->timelineIndex = from.timelineIndex;
    to->timelinePositionPrevious = from.timelinePositionPrevious;
    to->timelinePosition = from.timelinePosition;
    to->timelineSpeed = from.timelineSpeed;
}

}  // namespace

void CInstance::CopyFrom(CInstance* source, bool joinLists) {
    LeaveObjectLists();
    m_lastSkeletonFrameCount = -1.0f;

    m_id = source->m_id;
    m_spriteIndex = source->m_spriteIndex;
    m_sequencePosition = source->m_sequencePosition;
    m_imageSpeedFactor = source->m_imageSpeedFactor;
    m_imageIndex = source->m_imageIndex;
    m_imageSpeed = source->m_imageSpeed;
    m_imageXScale = source->m_imageXScale;
    m_imageYScale = source->m_imageYScale;
    m_imageAngle = source->m_imageAngle;
    m_imageAlpha = source->m_imageAlpha;
    m_imageBlend = source->m_imageBlend;
    m_maskIndex = source->m_maskIndex;
    m_depth = source->m_depth;
    m_x = source->m_x;
    m_y = source->m_y;
    m_xStart = source->m_xStart;
    m_yStart = source->m_yStart;
    m_xPrevious = source->m_xPrevious;
    m_yPrevious = source->m_yPrevious;
    m_direction = source->m_direction;
    m_speed = source->m_speed;
    m_friction = source->m_friction;
    m_gravityDirection = source->m_gravityDirection;
    m_gravity = source->m_gravity;
    m_hspeed = source->m_hspeed;
    m_vspeed = source->m_vspeed;

    if ((source->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) {
        m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
        Instance_QueueSpatialUpdate(this);
    } else {
        m_instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
    }
    m_bboxLeft = source->m_bboxLeft;
    m_bboxTop = source->m_bboxTop;
    m_bboxRight = source->m_bboxRight;
    m_bboxBottom = source->m_bboxBottom;

    m_objectIndex = source->m_objectIndex;
    m_object = source->m_object;
    if (joinLists && m_object != nullptr) m_object->AddInstance(this);

    std::memcpy(m_alarms, source->m_alarms, sizeof(m_alarms));
    if (source->m_vars != nullptr) CopyVariablesFrom(source);
    m_instanceFlags = source->m_instanceFlags;

    if (source->m_pathAndTimeline != nullptr) {
        CopyPathRecord(PathRecord(), *source->m_pathAndTimeline);
    }
    m_creationCode = source->m_creationCode;
    m_preCreationCode = source->m_preCreationCode;
    if (source->m_skeletonState != nullptr) {
        DestroySkeletonState();
        m_skeletonState = new CSkeletonInstance(nullptr);
        m_skeletonState->CopyFrom(*source->m_skeletonState);
    }
    m_layer = source->m_layer;
}
