// CInstance: an instance of an object placed in the current room, the self and other of every
// event. Its user variables live in the collected-object variable storage; its builtin state
// (position, motion, sprite and image state, bounding box, alarms, path and timeline state,
// depth, layer, flags) is held in the fields below.
#pragma once

#include <cstdint>

#include "Platform/QKObjectBase.h"

class CCode;
class CObjectTS;
class CPhysicsObject;
class CRoom;
class CSkeletonInstance;
class CSprite;
class IBuffer;
struct InstanceQuad;

// Instance flags.
constexpr uint32_t INSTANCE_FLAG_DESTROYED = 0x1;        // marked for destruction
constexpr uint32_t INSTANCE_FLAG_DEACTIVATED = 0x2;
constexpr uint32_t INSTANCE_FLAG_CREATED = 0x4;          // creation finished
constexpr uint32_t INSTANCE_FLAG_BBOX_DIRTY = 0x8;       // bounding box out of date
constexpr uint32_t INSTANCE_FLAG_VISIBLE = 0x10;
constexpr uint32_t INSTANCE_FLAG_SOLID = 0x20;
constexpr uint32_t INSTANCE_FLAG_PERSISTENT = 0x40;
constexpr uint32_t INSTANCE_FLAG_DESTRUCTION_STARTED = 0x80;  // its destroy event has begun
constexpr uint32_t INSTANCE_FLAG_PRECISE_MASK = 0x200;
constexpr uint32_t INSTANCE_FLAG_ON_LAYER = 0x400;
constexpr uint32_t INSTANCE_FLAG_TIMELINE_RUNNING = 0x800;
constexpr uint32_t INSTANCE_FLAG_TIMELINE_LOOPS = 0x1000;
constexpr uint32_t INSTANCE_FLAG_OUTSIDE_ROOM = 0x2000;  // its outside-room event has run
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

// A link of one of the process-wide intrusive instance lists (the with loop's gathering list, the
// spatial index's stale list and collision-candidate list).
struct WithListLink {
    CInstance* next = nullptr;
    CInstance* previous = nullptr;
    void* owner = nullptr;  // the list the instance is on, or null
};


// What an instance does at either end of its path.
constexpr int32_t PATH_END_STOP = 0;
constexpr int32_t PATH_END_RESTART = 1;
constexpr int32_t PATH_END_CONTINUE = 2;
constexpr int32_t PATH_END_REVERSE = 3;

class CInstance : public QKObjectBase {
public:
    // A new instance at (x, y) with its id and object (CInstance_Construct): every field at its
    // default, the object's settings applied (joining the object's instance lists when asked),
    // registered with the collector, with the shared "[[Instance]]" prototype.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinObjectLists);
    // An instance at (0, 0) without an object.
    explicit CInstance(int32_t id) : CInstance(0.0f, 0.0f, id, -1, false) {}
    // Leaves the pending lists, the physics world, the spatial index, its object's lists and the
    // collector's object table.
    ~CInstance() override;

    // Collector operations.
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;
    void PreFree() override;

    // Leaves the pending lists, the spatial index and its object's instance lists.
    void UnlinkFromRoom();

    // The object link. SetObjectIndex takes the object's mask, depth, solid, visible, persistent
    // and sprite settings. ChangeObject does the same for instance_change but joins the new
    // object's lists only when FinishObjectChange completes the change at the end of the frame.
    void SetObjectIndex(int32_t index, bool joinLists);
    void ChangeObject(int32_t index);
    void FinishObjectChange();

    // Setters with coupled effects: motion fields stay consistent with each other, transform
    // fields mark the bounding box out of date and queue a spatial-index update.
    void SetPosition(float x, float y);
    void SetDirection(float direction);
    void SetSpeed(float speed);
    void SetHSpeed(float hspeed);
    void SetVSpeed(float vspeed);
    void SetImageAngle(float angle);
    void SetImageXScale(float scale);
    void SetImageYScale(float scale);
    void SetSpriteIndex(int32_t sprite);
    void SetMaskIndex(int32_t sprite);
    void SetImageIndex(float index);
    void SetDeactivated(bool deactivated);
    // Alarms 0..11; other numbers read -1 and ignore writes.
    void SetAlarm(int32_t n, int32_t value);
    int32_t GetAlarm(int32_t n) const;
    // The plain-transform flag: xscale 1, yscale 1, angle 0, blend 0xFFFFFF, alpha 1.
    void UpdateTransformFlag();
    // hspeed and vspeed from speed and direction, and the reverse.
    void UpdateHVFromSpeed();
    void UpdateSpeedFromHV();

    // Image queries.
    int32_t GetImageNumber();
    float GetImageIndex();
    CSkeletonInstance* GetSkeletonState();

    // Copies another instance's state (its id included) into this one.
    void CopyFrom(CInstance* source, bool joinLists);
    // The saved form of the instance; Deserialise answers false for damaged input.
    void Serialise(IBuffer* buffer);
    bool Deserialise(IBuffer* buffer, bool joinLists);

    // Bounding box and collisions.
    // The sprite collisions are tested against: the mask when set, else the sprite; null when
    // neither exists.
    CSprite* MaskSprite() const;
    void ComputeBoundingBox(bool updateSpatialIndex);
    InstanceQuad GetQuad() const;
    bool QuadHitsInstance(const CInstance* other) const;
    bool QuadHitsRect(float x1, float y1, float x2, float y2) const;
    bool QuadHitsEllipse(float x1, float y1, float x2, float y2) const;
    bool QuadHitsLine(float x1, float y1, float x2, float y2) const;
    bool QuadHitsPoint(float x, float y) const;
    bool CollideInstance(CInstance* other, bool precise, bool refreshBoxes);
    bool CollidePoint(float x, float y, bool precise);
    bool CollideLine(float x1, float y1, float x2, float y2, bool precise);
    bool CollideRectangle(float x1, float y1, float x2, float y2, bool precise);
    bool CollideEllipse(float x1, float y1, float x2, float y2, bool precise);
    bool CollideSkeleton(CInstance* other, bool precise);

    // Motion and paths.
    void ApplyFrictionGravity();
    void AddMotion(float direction, float speed);
    void StartPath(int32_t path, float speed, float scale, float orientation, bool relative,
                   int32_t endAction);
    // True when the step reached an end of the path while moving along it.
    bool FollowPath();
    // The path and timeline record, made with its defaults on first use.
    CPathAndTimeline* PathRecord();

    // Physics: builds the instance's body from its object's physics settings in the room's
    // world; RecreatePhysics destroys an existing body first.
    void CreatePhysicsFixture(CRoom* room);
    void RecreatePhysics(CRoom* room);

    int64_t m_creationPass = 0;               // the event-pass counter when the instance was made
    int64_t m_collisionPass = 0;  // the last collision pass that searched from this instance
    CObjectTS* m_object = nullptr;            // the instance's object record, or null
    CPhysicsObject* m_physicsBody = nullptr;  // its body in the physics world, or null
    CSkeletonInstance* m_skeletonState = nullptr;  // skeleton-animation state, made on first use
    QKObjectBase* m_sequenceInstance = nullptr;    // the sequence instance playing it, or null
    // False only for an instance created without its create events, which the sequence player
    // that owns it runs later.
    bool m_createEventsRun = true;
    // Whether the mouse is over the instance: bits 0-1 now (1 under the mouse, 2 not), bits 2-3
    // what changed in the last update (old XOR new).
    uint8_t m_mouseOverState = 2;
    uint32_t m_instanceFlags = 0;                  // INSTANCE_FLAG_*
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
    WithListLink m_withLink;            // the with loop's gathering list
    WithListLink m_spatialStaleLink;    // the spatial index's stale-entry list
    WithListLink m_collisionCheckLink;  // the next collision pass's candidate list

private:
    // The object settings shared by SetObjectIndex and ChangeObject.
    void ApplyObject(int32_t index, bool joinLists, bool takeDepth);
    void MarkBoxDirty();
    // Everything that ties the instance to the running game, in the order the destructor, PreFree
    // and UnlinkFromRoom share.
    void LeaveObjectLists();
    void DestroyPhysicsBody();
    void DestroySkeletonState();
    // The box recomputed when out of date, before a shape test.
    void RefreshBoxForTest();

    // Set once the collector has detached the instance (PreFree): the deletion that follows may
    // run on the collector's thread and must not touch the engine's lists again.
    bool m_detached = false;
};

// The path and timeline record's setters; each makes the record when missing.
void PathState_Init(CPathAndTimeline* record);
void PathRec_SetIndex(CInstance* instance, int32_t path);
void PathRec_SetPosition(CInstance* instance, float position);          // clamped to [0, 1]
void PathRec_SetPositionPrevious(CInstance* instance, float position);  // clamped to [0, 1]
void PathRec_SetSpeed(CInstance* instance, float speed);
void PathRec_SetScale(CInstance* instance, float scale);
void PathRec_SetOrientation(CInstance* instance, float degrees);
void PathRec_SetEndAction(CInstance* instance, int32_t action);
void PathRec_SetOriginX(CInstance* instance, float x);
void PathRec_SetOriginY(CInstance* instance, float y);

// At game end: deletes every instance of the instance-id table and empties the table.
void Instance_DeleteAll();

// The prototype every instance shares: a struct of class "[[Instance]]" whose "toString"
// renders the instance's own variables, made on first use and kept among the collector's roots.
QKObjectBase* Instance_Prototype();
// Forgets the shared prototype; the collector's global roots are being released.
void Instance_ReleasePrototype();
