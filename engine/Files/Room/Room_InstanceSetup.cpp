// Instances as the room makes and lets go of them.
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

CInstance* Room_ConstructBlankInstance(int32_t id) { return new CInstance(id); }

CInstance* Room_ConstructInstance(float x, float y, int32_t id, int32_t objectIndex) {
    CInstance* instance = new CInstance(id);
    instance->m_x = instance->m_xStart = instance->m_xPrevious = x;
    instance->m_y = instance->m_yStart = instance->m_yPrevious = y;
    instance->m_objectIndex = objectIndex < 0 ? 0 : objectIndex;
    CObjectTS* object = Object_FindByIndex(objectIndex);
    instance->m_object = object;
    if (object == nullptr) return instance;
    object->AddInstance(instance);
    instance->m_maskIndex = object->m_maskIndex;
    instance->m_depth = static_cast<float>(object->m_depth);
    instance->m_spriteIndex = object->m_spriteIndex;
    uint32_t flags = instance->m_instanceFlags | INSTANCE_FLAG_BBOX_DIRTY;
    flags = object->IsSolid() ? flags | INSTANCE_FLAG_SOLID : flags & ~INSTANCE_FLAG_SOLID;
    flags = object->IsVisible() ? flags | INSTANCE_FLAG_VISIBLE : flags & ~INSTANCE_FLAG_VISIBLE;
    flags = object->IsPersistent() ? flags | INSTANCE_FLAG_PERSISTENT : flags & ~INSTANCE_FLAG_PERSISTENT;
    instance->m_instanceFlags = flags;
    return instance;
}

void Room_UnlinkInstanceFromRoom(CInstance* instance, CRoom*) {
    Instance_RemoveFromPendingLists(instance);
    const RoomServices& services = Room_Services();
    if (services.removeFromSpatialIndex != nullptr) services.removeFromSpatialIndex(instance);
    if (instance->m_object != nullptr) instance->m_object->RemoveInstance(instance);
    instance->m_object = nullptr;
}

CInstance* Room_CopyInstance(const CInstance* source, bool joinObjectLists) {
    CInstance* copy = new CInstance(source->m_id);
    copy->m_spriteIndex = source->m_spriteIndex;
    copy->m_sequencePosition = source->m_sequencePosition;
    copy->m_imageSpeedFactor = source->m_imageSpeedFactor;
    copy->m_imageIndex = source->m_imageIndex;
    copy->m_imageSpeed = source->m_imageSpeed;
    copy->m_imageXScale = source->m_imageXScale;
    copy->m_imageYScale = source->m_imageYScale;
    copy->m_imageAngle = source->m_imageAngle;
    copy->m_imageAlpha = source->m_imageAlpha;
    copy->m_imageBlend = source->m_imageBlend;
    copy->m_maskIndex = source->m_maskIndex;
    copy->m_depth = source->m_depth;
    copy->m_x = source->m_x;
    copy->m_y = source->m_y;
    copy->m_xStart = source->m_xStart;
    copy->m_yStart = source->m_yStart;
    copy->m_xPrevious = source->m_xPrevious;
    copy->m_yPrevious = source->m_yPrevious;
    copy->m_direction = source->m_direction;
    copy->m_speed = source->m_speed;
    copy->m_friction = source->m_friction;
    copy->m_gravityDirection = source->m_gravityDirection;
    copy->m_gravity = source->m_gravity;
    copy->m_hspeed = source->m_hspeed;
    copy->m_vspeed = source->m_vspeed;
    copy->m_bboxLeft = source->m_bboxLeft;
    copy->m_bboxTop = source->m_bboxTop;
    copy->m_bboxRight = source->m_bboxRight;
    copy->m_bboxBottom = source->m_bboxBottom;
    copy->m_objectIndex = source->m_objectIndex;
    copy->m_object = source->m_object;
    if (joinObjectLists && copy->m_object != nullptr) copy->m_object->AddInstance(copy);
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i) copy->m_alarms[i] = source->m_alarms[i];
    copy->CopyVariablesFrom(const_cast<CInstance*>(source));
    copy->m_instanceFlags = source->m_instanceFlags;
    copy->m_creationCode = source->m_creationCode;
    copy->m_preCreationCode = source->m_preCreationCode;
    copy->m_layer = source->m_layer;
    return copy;
}

void Room_SetInstanceScale(CInstance* instance, float xscale, float yscale) {
    instance->m_imageXScale = xscale;
    instance->m_imageYScale = yscale;
    instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
}

void Room_SetInstanceAngle(CInstance* instance, float angle) {
    instance->m_imageAngle = angle;
    instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
}
