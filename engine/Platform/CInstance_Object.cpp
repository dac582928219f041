// The link between an instance and its object: taking the object's settings, changing object
// during a frame and completing that change at the frame's end.
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"

namespace {

void SetFlag(uint32_t* flags, uint32_t flag, bool on) {
    *flags = on ? (*flags | flag) : (*flags & ~flag);
}

// True when the instance is linked into the room's active list: it has links (or is the list's
// only member) and they are not those of the deactivated list.
bool ActiveListHolds(const InstanceList& list, const CInstance* instance) {
    if ((instance->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0) return false;
    return instance->m_previous != nullptr || instance->m_next != nullptr ||
           list.first == instance;
}

}  // namespace

void CInstance::MarkBoxDirty() {
    m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    Instance_QueueSpatialUpdate(this);
}

void CInstance::ApplyObject(int32_t index, bool joinLists, bool takeDepth) {
    LeaveObjectLists();
    m_objectIndex = index == -1 ? 0 : index;
    m_object = Object_FindByIndex(index);
    CObjectTS* object = m_object;
    if (object == nullptr) return;
    if (joinLists) object->AddInstance(this);

    m_maskIndex = object->m_maskIndex;
    if (takeDepth) m_depth = static_cast<float>(object->m_depth);

    if (object->IsSolid()) {
        m_instanceFlags |= INSTANCE_FLAG_SOLID;
        MarkBoxDirty();
    } else {
        m_instanceFlags &= ~INSTANCE_FLAG_SOLID;
        const bool staysIndexed =
            g_SpatialIndexAllInstances ||
            (object->m_flags & (OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET)) != 0;
        if (!staysIndexed) Instance_RemoveFromSpatialIndex(this);
    }
    SetFlag(&m_instanceFlags, INSTANCE_FLAG_VISIBLE, object->IsVisible());
    SetFlag(&m_instanceFlags, INSTANCE_FLAG_PERSISTENT, object->IsPersistent());

    SetSpriteIndex(object->m_spriteIndex);
    MarkBoxDirty();
}

void CInstance::SetObjectIndex(int32_t index, bool joinLists) {
    ApplyObject(index, joinLists, true);
}

// The instance leaves its old object's lists at once and is found through the pending
// object-change list until the end of the frame. Games of the layer format keep the depth.
void CInstance::ChangeObject(int32_t index) {
    const bool legacyFormat = !g_GameData.header.version2;
    g_PendingInstanceLists.objectChanges.AddOnce(this);
    m_instanceFlags |= INSTANCE_FLAG_OBJECT_CHANGED;
    if (m_previousObject == nullptr) m_previousObject = m_object;
    ApplyObject(index, false, legacyFormat);
    if (legacyFormat) g_PendingInstanceLists.eventRebuilds.AddOnce(this);
    RecreatePhysics(g_RunRoom);
    MarkBoxDirty();
}

void CInstance::FinishObjectChange() {
    if (m_previousObject != nullptr) {
        m_previousObject->RemoveInstance(this);
        m_previousObject = nullptr;
    }
    if (m_object != nullptr) m_object->AddInstance(this);
    if ((m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0 || g_RunRoom == nullptr) return;
    InstanceList& active = g_RunRoom->m_active;
    if (!ActiveListHolds(active, this)) return;
    InstanceList_Remove(&active, this);
    InstanceList_InsertSorted(&active, this);
}
