// Carrying out the pending object, depth and particle-system depth changes in one place, after
// the walks over instance and layer lists that recorded them have finished.
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

void Pending_ProcessObjectChanges() {
    PendingList& list = g_PendingInstanceLists.objectChanges;
    for (int32_t i = 0; i < list.count; ++i) {
        auto* instance = static_cast<CInstance*>(list.items[i]);
        instance->FinishObjectChange();
        instance->m_instanceFlags &= ~INSTANCE_FLAG_OBJECT_CHANGED;
    }
    list.Clear();
}

namespace {

// Active instances take part; one still on the deactivated list (its reactivation pending) does
// not, as its links are that list's.
bool TakesPart(const CInstance* instance) {
    return (instance->m_instanceFlags &
            (INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_IN_DEACTIVATED_LIST)) == 0;
}

bool Linked(const InstanceList& list, const CInstance* instance) {
    return instance->m_previous != nullptr || instance->m_next != nullptr || list.first == instance;
}

// Older games keep one depth-ordered list: every listed instance leaves it before any is
// inserted again, so the insertions see the final order of the others.
void ResortLegacyInstances(CRoom* room, PendingList& list) {
    InstanceList& active = room->m_active;
    for (int32_t i = 0; i < list.count; ++i) {
        auto* instance = static_cast<CInstance*>(list.items[i]);
        if (TakesPart(instance) && Linked(active, instance)) InstanceList_Remove(&active, instance);
    }
    for (int32_t i = 0; i < list.count; ++i) {
        auto* instance = static_cast<CInstance*>(list.items[i]);
        if (TakesPart(instance) && !Linked(active, instance)) {
            InstanceList_InsertSorted(&active, instance);
        }
    }
}

}  // namespace

void Pending_ProcessDepthChanges() {
    PendingList& list = g_PendingInstanceLists.depthChanges;
    CRoom* room = g_RunRoom;
    if (room != nullptr) {
        if (Room_UsesLayers()) {
            // Layer-format games move each listed instance to the layer of its new depth.
            for (int32_t i = 0; i < list.count; ++i) {
                Layer_UpdateInstanceDepth(room, static_cast<CInstance*>(list.items[i]));
            }
        } else {
            ResortLegacyInstances(room, list);
        }
    }
    list.Clear();
}

// Each listed particle system (its index stored as the pointer) moves to the automatic layer of
// its new depth.
void Pending_ProcessParticleDepthChanges() {
    PendingList& list = g_PendingInstanceLists.particleDepthChanges;
    for (int32_t i = 0; i < list.count; ++i) {
        ParticleSystem_ReattachAtDepth(int32_t(reinterpret_cast<intptr_t>(list.items[i])));
    }
    list.Clear();
}

void Run_ApplyActivationChanges() {
    PendingList& list = g_PendingInstanceLists.activationChanges;
    if (list.count == 0) return;
    if (g_RunRoom != nullptr) g_RunRoom->ProcessActivation();
    list.Clear();
    // The room's lists changed: the activation builtins' cached lists must be rebuilt.
    g_CachedInstanceListFlags.liveDirty = true;
    g_CachedInstanceListFlags.deactivatedDirty = true;
}

void Run_ApplyPendingChanges() {
    Run_ApplyActivationChanges();
    if (g_PendingInstanceLists.objectChanges.count != 0) Pending_ProcessObjectChanges();
    if (g_PendingInstanceLists.depthChanges.count != 0) Pending_ProcessDepthChanges();
    if (g_PendingInstanceLists.particleDepthChanges.count != 0) Pending_ProcessParticleDepthChanges();
}
