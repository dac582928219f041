// Destroying instances: the events that run, the flags that keep an instance from being
// destroyed twice and the count of destroyed instances the frame removes.
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Iterator.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

namespace {

// Flags the instance for the frame's removal of destroyed instances.
void MarkDestroyed(CInstance* instance) {
    instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    ++g_RoomPendingDeletions;
}

// The live instances a target denotes, gathered before any of their events run: an event may
// change an instance's object, which frees the object-list entry a live walk would stand on.
std::vector<CInstance*> LiveInstancesOf(int32_t target, CInstance* self, CInstance* other) {
    std::vector<CInstance*> instances;
    InstanceIterator iterator;
    iterator.Init(target, self, other);
    for (CInstance* instance = iterator.Current(); instance != nullptr;
         iterator.Advance(), instance = iterator.Current()) {
        if (Self_IsInstance(instance) && Instance_IsLive(instance)) instances.push_back(instance);
    }
    return instances;
}

}  // namespace

void Instance_Destroy(CInstance* instance) {
    if (!Self_IsInstance(instance)) {
        Code_Error("not an instance");
        return;
    }
    if (instance->m_instanceFlags & INSTANCE_FLAG_DESTRUCTION_STARTED) return;
    instance->m_instanceFlags |= INSTANCE_FLAG_DESTRUCTION_STARTED;
    Perform_Event(instance, instance, EVENT_DESTROY, 0);
    Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
    MarkDestroyed(instance);
    if (instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) {
        g_CachedInstanceListFlags.deactivatedDirty = true;
    } else {
        g_CachedInstanceListFlags.liveDirty = true;
    }
}

void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target,
                            bool runDestroyEvent) {
    for (CInstance* instance : LiveInstancesOf(target, self, other)) {
        // An earlier instance's event may have destroyed or deactivated this one meanwhile.
        if (!Instance_IsLive(instance)) continue;
        if (runDestroyEvent) {
            Instance_Destroy(instance);
        } else {
            Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
            MarkDestroyed(instance);
        }
    }
}

void Instance_DestroyAtPosition(float x, float y) {
    if (g_RunRoom == nullptr) return;
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (Instance_IsLive(instance) && instance->CollidePoint(x, y, true)) {
            Instance_Destroy(instance);
        }
        instance = next;
    }
}

void Instance_InstallCommands() {
    RoomServices services = Room_Services();
    if (services.destroyInstance == nullptr) {
        services.destroyInstance = Instance_Destroy;
        Room_SetServices(services);
    }
}
