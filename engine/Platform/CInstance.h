// CInstance: an instance of an object placed in the current room, the self and other of every
// event. Its user variables live in the collected-object variable storage; its builtin state
// (position, motion, sprite and image state, bounding box, alarms, path and timeline state,
// depth, layer, flags) is held in the fields below.
#pragma once

#include <cstdint>

#include "Platform/QKObjectBase.h"

class CObjectTS;
class CCode;

// Instance flags.
constexpr uint32_t INSTANCE_FLAG_DESTROYED = 0x1;        // marked for destruction
constexpr uint32_t INSTANCE_FLAG_DEACTIVATED = 0x2;
constexpr uint32_t INSTANCE_FLAG_CREATED = 0x4;          // creation finished
constexpr uint32_t INSTANCE_FLAG_BBOX_DIRTY = 0x8;       // bounding box out of date
constexpr uint32_t INSTANCE_FLAG_VISIBLE = 0x10;
constexpr uint32_t INSTANCE_FLAG_SOLID = 0x20;
constexpr uint32_t INSTANCE_FLAG_PERSISTENT = 0x40;
constexpr uint32_t INSTANCE_FLAG_PRECISE_MASK = 0x200;
constexpr uint32_t INSTANCE_FLAG_ON_LAYER = 0x400;
constexpr uint32_t INSTANCE_FLAG_TIMELINE_RUNNING = 0x800;
constexpr uint32_t INSTANCE_FLAG_TIMELINE_LOOPS = 0x1000;
constexpr uint32_t INSTANCE_FLAG_PLAIN_TRANSFORM = 0x4000;
constexpr uint32_t INSTANCE_FLAG_IN_SPATIAL_INDEX = 0x8000;
constexpr uint32_t INSTANCE_FLAG_SEQUENCE_CREATED = 0x10000;
constexpr uint32_t INSTANCE_FLAG_SEQUENCE_PLAYED = 0x20000;
constexpr uint32_t INSTANCE_FLAG_OBJECT_CHANGED = 0x40000;

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

// The path and timeline state of an instance, made on first use.
struct CPathAndTimeline {
    int32_t pathIndex = -1;
    float pathPosition = 0.0f;          // clamped to [0, 1]
    float pathPositionPrevious = 0.0f;  // clamped to [0, 1]
    float pathSpeed = 0.0f;
    float pathScale = 0.0f;
    float pathOrientation = 0.0f;  // degrees
    int32_t pathEndAction = 0;
    float pathOriginX = 0.0f;
    float pathOriginY = 0.0f;
    int32_t timelineIndex = -1;
    float timelinePositionPrevious = 0.0f;
    float timelinePosition = 0.0f;
    float timelineSpeed = 1.0f;
};

// A link of the process-wide with-list that gathers the targets of a with loop.
struct WithListLink {
    CInstance* next = nullptr;
    CInstance* previous = nullptr;
    void* owner = nullptr;  // the list the instance is on, or null
};

class CInstance : public QKObjectBase {
public:
    // A new instance with its id, registered with the collector.
    explicit CInstance(int32_t id);
    // Leaves the collector's object table.
    ~CInstance() override;

    // Marks the instance and queues the sequence instance that plays it.
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    // Clears the weak references, releases the variables and deletes the instance.
    void Free(bool keepMap) override;
    // Releases the variables for the main thread and deletes the instance.
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;
    // Detaches the instance from the engine before release.
    void PreFree() override;

    int64_t m_creationPass = 0;               // the event-pass counter when the instance was made
    CObjectTS* m_object = nullptr;            // the instance's object record, or null
    void* m_physicsBody = nullptr;            // its body in the physics world, or null
    void* m_skeletonState = nullptr;          // skeleton-animation state, made on first use
    QKObjectBase* m_sequenceInstance = nullptr;  // the sequence instance playing it, or null
    uint32_t m_instanceFlags = 0;                 // INSTANCE_FLAG_*
    int32_t m_id;
    int32_t m_objectIndex = 0;
    int32_t m_spriteIndex = -1;
    float m_sequencePosition = 0.0f;
    float m_imageSpeedFactor = 1.0f;
    float m_imageIndex = 0.0f;
    float m_imageSpeed = 1.0f;
    float m_imageXScale = 1.0f;
    float m_imageYScale = 1.0f;
    float m_imageAngle = 0.0f;
    float m_imageAlpha = 1.0f;
    uint32_t m_imageBlend = 0xFFFFFF;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_xStart = 0.0f;
    float m_yStart = 0.0f;
    float m_xPrevious = 0.0f;
    float m_yPrevious = 0.0f;
    float m_direction = 0.0f;  // degrees in [0, 360)
    float m_speed = 0.0f;
    float m_friction = 0.0f;
    float m_gravityDirection = 270.0f;
    float m_gravity = 0.0f;
    float m_hspeed = 0.0f;
    float m_vspeed = 0.0f;
    int32_t m_bboxLeft = 0;  // inclusive pixel bounds
    int32_t m_bboxTop = 0;
    int32_t m_bboxRight = 0;
    int32_t m_bboxBottom = 0;
    int32_t m_alarms[INSTANCE_ALARM_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    CPathAndTimeline* m_pathAndTimeline = nullptr;  // made on first use
    CCode* m_creationCode = nullptr;     // the room's creation code for this instance, or null
    CCode* m_preCreationCode = nullptr;  // the room's pre-creation code, or null
    CObjectTS* m_previousObject = nullptr;  // before an object change still in progress
    int32_t m_layer = -1;                   // -1: none
    int32_t m_maskIndex = -1;               // -1: the sprite is the mask
    CInstance* m_next = nullptr;      // links in the room's depth-ordered instance list
    CInstance* m_previous = nullptr;
    float m_depth = 0.0f;
    float m_sortDepth = 0.0f;  // the depth the instance is sorted under in the room's list
    float m_lastSkeletonFrameCount = -1.0f;
    WithListLink m_withLink;  // the with loop's gathering list
};
