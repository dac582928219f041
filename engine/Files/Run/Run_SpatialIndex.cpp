// Upkeep of the spatial index of instances.
#include "Files/Run/Run_SpatialIndex.h"

#include <algorithm>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_RTree.h"

InstanceLinkList g_SpatialStaleList(&CInstance::m_spatialStaleLink);
InstanceLinkList g_CollisionCandidateList(&CInstance::m_collisionCheckLink);
bool g_SpatialIndexAllInstances = false;

namespace {

SpatialTreeFactory g_treeFactory = nullptr;
bool g_indexMade = false;
ISpatialTree* g_tree = nullptr;

void MakeIndexOnFirstUse() {
    if (g_indexMade) return;
    g_indexMade = true;
    g_tree = g_treeFactory != nullptr ? g_treeFactory() : RTree_MakeInstanceIndex();
}

SpatialRect Normalised(const SpatialRect& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
            std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

SpatialRect CurrentBox(const CInstance* instance) {
    return {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
            instance->m_bboxBottom};
}

// Removes the instance's entry under the rectangle; an entry recorded under an older box is
// found again under the cover of the whole tree.
void RemoveEntry(CInstance* instance, const SpatialRect& rect) {
    if (g_tree != nullptr && g_tree->Remove(rect, instance)) {
        g_tree->Remove(g_tree->RootCover(), instance);
    }
}

constexpr uint32_t kTakesPartInCollisions = OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET;

}  // namespace

void SpatialIndex_SetTreeFactory(SpatialTreeFactory factory) { g_treeFactory = factory; }

ISpatialTree* SpatialIndex_Tree() { return g_tree; }

ISpatialTree* SpatialIndex_Make() {
    MakeIndexOnFirstUse();
    return g_tree;
}

void InstanceLinkList::MoveToFront(CInstance* instance) {
    if (first == instance) return;
    Unlink(instance);
    WithListLink& node = instance->*link;
    node.owner = this;
    node.previous = nullptr;
    node.next = first;
    if (first != nullptr) (first->*link).previous = instance;
    first = instance;
    ++count;
}

void InstanceLinkList::Unlink(CInstance* instance) {
    WithListLink& node = instance->*link;
    if (node.owner != this) return;
    if (node.previous != nullptr) {
        (node.previous->*link).next = node.next;
    } else {
        first = node.next;
    }
    if (node.next != nullptr) (node.next->*link).previous = node.previous;
    node = WithListLink{};
    --count;
}

bool SpatialIndex_IsEligible(const CInstance* instance) {
    const CObjectTS* object = instance->m_object;
    if (object == nullptr) return false;
    if ((object->m_flags & OBJECT_INDEXABLE) != 0 && g_SpatialIndexAllInstances) return true;
    if ((object->m_flags & kTakesPartInCollisions) != 0) return true;
    return (instance->m_instanceFlags & INSTANCE_FLAG_SOLID) != 0;
}

void Instance_QueueSpatialUpdate(CInstance* instance) {
    const CObjectTS* object = instance->m_object;
    if (object == nullptr) return;
    if ((object->m_flags & kTakesPartInCollisions) != 0 ||
        (instance->m_instanceFlags & INSTANCE_FLAG_SOLID) != 0) {
        g_SpatialStaleList.MoveToFront(instance);
    }
    Instance_QueueCollisionCheck(instance);
}

void Instance_QueueCollisionCheck(CInstance* instance) {
    const CObjectTS* object = instance->m_object;
    if (object != nullptr && (object->m_flags & OBJECT_COLLISIONS) != 0) {
        g_CollisionCandidateList.MoveToFront(instance);
    }
}

void SpatialIndex_UpdateEntry(CInstance* instance, const SpatialRect& previous) {
    const uint32_t flags = instance->m_instanceFlags;
    const bool inIndex = (flags & INSTANCE_FLAG_IN_SPATIAL_INDEX) != 0;
    if (!inIndex && (flags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) != 0) return;
    if (!SpatialIndex_IsEligible(instance)) return;
    MakeIndexOnFirstUse();
    const SpatialRect now = Normalised(CurrentBox(instance));
    const SpatialRect before = Normalised(previous);
    if (inIndex) {
        if (now == before) return;
        RemoveEntry(instance, before);
    }
    if (g_tree != nullptr) g_tree->Insert(now, instance);
    instance->m_instanceFlags |= INSTANCE_FLAG_IN_SPATIAL_INDEX;
}

void Instance_RemoveFromSpatialIndex(CInstance* instance) {
    if (g_indexMade && (instance->m_instanceFlags & INSTANCE_FLAG_IN_SPATIAL_INDEX) != 0) {
        RemoveEntry(instance, Normalised(CurrentBox(instance)));
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
    }
    g_SpatialStaleList.Unlink(instance);
    g_CollisionCandidateList.Unlink(instance);
}

void SpatialIndex_Flush() {
    while (CInstance* instance = g_SpatialStaleList.first) {
        g_SpatialStaleList.Unlink(instance);
        // Skeleton sprites would ask their skeleton for the box here; no skeleton runtime
        // exists, so every instance takes its box from its sprite.
        if ((instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) ==
            0) {
            instance->ComputeBoundingBox(true);
        }
    }
}

void SpatialIndex_Reset() {
    delete g_tree;
    g_tree = nullptr;
    g_indexMade = false;
    MakeIndexOnFirstUse();
    while (g_SpatialStaleList.first != nullptr) g_SpatialStaleList.Unlink(g_SpatialStaleList.first);
    while (g_CollisionCandidateList.first != nullptr) {
        g_CollisionCandidateList.Unlink(g_CollisionCandidateList.first);
    }
}

void SpatialIndex_Rebuild(bool clearMarks) {
    SpatialIndex_Reset();
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    if (clearMarks) {
        for (int32_t i = 0; i < Object_LoadedCount(); ++i) {
            if (CObjectTS* object = Object_FindByIndex(i)) object->m_flags &= ~OBJECT_COLLISION_TARGET;
        }
    }
    for (CInstance* instance = room->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
        instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
        Instance_QueueSpatialUpdate(instance);
        const bool live =
            (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) == 0;
        if (live && instance->m_object != nullptr &&
            (instance->m_object->m_flags & OBJECT_INDEXABLE) != 0) {
            instance->ComputeBoundingBox(true);
        }
    }
    for (CInstance* instance = room->m_deactivated.first; instance != nullptr;
         instance = instance->m_next) {
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
    }
}
