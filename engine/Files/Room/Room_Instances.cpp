// The room's two instance lists: creating instances into the room, removing destroyed ones and
// carrying out activation changes.
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"

namespace {

// Above this many removals in one pass the spatial index is rebuilt once instead of being
// updated instance by instance.
constexpr int32_t kRebuildIndexAbove = 250;

bool TakesPartInCollisions(const CObjectTS* object) {
    return (object->m_flags & (OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET)) != 0;
}

// An object whose instances take no part in collisions themselves but whose ancestor's do
// stays in the spatial index for the ancestor's sake.
void InheritCollisionTarget(CObjectTS* object) {
    if (object == nullptr || TakesPartInCollisions(object)) return;
    int32_t guard = 0;
    for (const CObjectTS* ancestor = object->m_parent; ancestor != nullptr && guard < 10000;
         ancestor = ancestor->m_parent, ++guard) {
        if (TakesPartInCollisions(ancestor)) {
            object->m_flags |= OBJECT_COLLISION_TARGET;
            return;
        }
    }
}

bool InDeactivatedList(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0;
}

bool ListHolds(const InstanceList& list, const CInstance* instance) {
    for (const CInstance* held = list.first; held != nullptr; held = held->m_next) {
        if (held == instance) return true;
    }
    return false;
}

// The activation builtins' cached instance lists hold the room's instances: an instance that
// joins or leaves the room makes both out of date.
void MarkCachedInstanceListsDirty() {
    g_CachedInstanceListFlags.liveDirty = true;
    g_CachedInstanceListFlags.deactivatedDirty = true;
}

}  // namespace

void Room_DropSpatialIndex(CRoom* room) {
    SpatialIndex_Reset();
    for (const InstanceList* list : {&room->m_active, &room->m_deactivated}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
        }
    }
}

void Room_RebuildSpatialIndex(CRoom* room) {
    for (CInstance* instance = room->m_active.first; instance != nullptr; instance = instance->m_next) {
        if (instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(false);
        const SpatialRect box{instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom};
        SpatialIndex_UpdateEntry(instance, box);
    }
}

bool Room_HoldsInstance(const CRoom* room, const CInstance* instance) {
    return ListHolds(room->m_active, instance) || ListHolds(room->m_deactivated, instance);
}

void InstanceList_Append(InstanceList* list, CInstance* instance) {
    instance->m_next = nullptr;
    instance->m_previous = list->last;
    (list->last ? list->last->m_next : list->first) = instance;
    list->last = instance;
    ++list->count;
}

// Steps shared by every way an instance enters the room: collector root, depth-ordered active
// list, id table, layer, collision flag of its object, spatial index.
void CRoom::LinkCreatedInstance(CInstance* instance, CLayer* layer) {
    GC_AddRootObject(instance);
    InstanceList_InsertSorted(&m_active, instance);
    Instance_AddToTable(instance);
    if (layer != nullptr) {
        Layer_AddInstanceToLayer(this, layer, instance);
    } else {
        Layer_AddInstance(this, instance);
    }
    InheritCollisionTarget(instance->m_object);
    Instance_QueueSpatialUpdate(instance);
    MarkCachedInstanceListsDirty();
}

CInstance* CRoom::CreateInstance(float x, float y, float depth, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, Room_NextInstanceId(), objectIndex, true);
    instance->m_depth = depth;
    instance->CreatePhysicsFixture(this);
    LinkCreatedInstance(instance, nullptr);
    return instance;
}

CInstance* CRoom::CreateInstanceOnLayer(float x, float y, CLayer* layer, int32_t objectIndex) {
    if (layer == nullptr) return nullptr;
    auto* instance = new CInstance(x, y, Room_NextInstanceId(), objectIndex, true);
    instance->m_depth = static_cast<float>(layer->m_depth);
    instance->CreatePhysicsFixture(this);
    LinkCreatedInstance(instance, layer);
    return instance;
}

void CRoom::AddInstance(CInstance* instance) {
    if (instance != nullptr) LinkCreatedInstance(instance, nullptr);
}

void CRoom::RemoveInstance(CInstance* instance, bool dropRoot) { Remove(instance, dropRoot, false); }

void CRoom::DetachInstance(CInstance* instance) { Remove(instance, false, true); }

void CRoom::Remove(CInstance* instance, bool dropRoot, bool keepObjectLink) {
    if (instance == nullptr) return;
    Layer_RemoveInstance(this, instance);
    Instance_RemoveFromTable(instance);
    if (keepObjectLink) {
        Instance_RemoveFromPendingLists(instance);
        Instance_RemoveFromSpatialIndex(instance);
    } else {
        instance->UnlinkFromRoom();
    }
    if (dropRoot) GC_RemoveRootObject(instance);
    MarkCachedInstanceListsDirty();
    // The list flag says where the instance is; the deactivated flag may already say where it is
    // going.
    if (InDeactivatedList(instance)) {
        InstanceList_Remove(&m_deactivated, instance);
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    } else {
        InstanceList_Remove(&m_active, instance);
    }
}

void CRoom::UnlinkInstance(CInstance* instance) {
    if (ListHolds(m_active, instance)) {
        InstanceList_Remove(&m_active, instance);
    } else if (ListHolds(m_deactivated, instance)) {
        InstanceList_Remove(&m_deactivated, instance);
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_DEACTIVATED_LIST;
    } else {
        return;
    }
    GC_RemoveRootObject(instance);
    MarkCachedInstanceListsDirty();
}

void CRoom::RemoveDestroyedInstances() {
    const int32_t pending = g_RoomPendingDeletions;
    const bool rebuild = pending > kRebuildIndexAbove;
    if (rebuild) Room_DropSpatialIndex(this);
    int32_t remaining = pending;
    for (InstanceList* list : {&m_active, &m_deactivated}) {
        CInstance* instance = remaining > 0 ? list->first : nullptr;
        while (instance != nullptr) {
            CInstance* next = instance->m_next;
            if (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) {
                g_PendingInstanceLists.depthChanges.Remove(instance);
                RemoveInstance(instance, true);
                --remaining;
            }
            instance = next;
        }
    }
    if (rebuild) Room_RebuildSpatialIndex(this);
    g_RoomPendingDeletions = 0;
}

void CRoom::ProcessActivation() {
    for (CInstance* instance = m_deactivated.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (!(instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED)) {
            InstanceList_Remove(&m_deactivated, instance);
            InstanceList_InsertSorted(&m_active, instance);
            instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_DEACTIVATED_LIST;
            if (instance->m_object != nullptr) instance->m_object->AddInstance(instance);
            Layer_RepositionInstanceElement(this, instance);
        }
        instance = next;
    }
    for (CInstance* instance = m_active.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) {
            InstanceList_Remove(&m_active, instance);
            InstanceList_Append(&m_deactivated, instance);
            if (instance->m_object != nullptr) instance->m_object->RemoveInstance(instance);
            instance->m_instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
            Layer_RepositionInstanceElement(this, instance);
        }
        instance = next;
    }
}

void CRoom::CleanUpPersistentInstances() {
    for (CInstance* instance = m_active.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (instance->m_instanceFlags & INSTANCE_FLAG_PERSISTENT) Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
        instance = next;
    }
}

void CRoom::DeleteActiveInstances() {
    while (CInstance* instance = m_active.first) {
        Instance_RemoveFromPendingLists(instance);
        RemoveInstance(instance, true);
    }
    m_active = InstanceList{};
}

void CRoom::DeleteDeactivatedInstances() {
    while (CInstance* instance = m_deactivated.first) RemoveInstance(instance, true);
    m_deactivated = InstanceList{};
}
