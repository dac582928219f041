// The pending instance lists.
#include "Files/Run/Run_PendingLists.h"

#include "Platform/MemoryManager.h"

PendingInstanceLists g_PendingInstanceLists;

void PendingList::Add(void* item) {
    if (count == capacity) {
        int32_t grown = capacity == 0 ? 16 : capacity * 2;
        items = static_cast<void**>(QK_REALLOC(items, sizeof(void*) * static_cast<size_t>(grown)));
        capacity = grown;
    }
    items[count++] = item;
}

void PendingList::AddOnce(void* item) {
    if (!Contains(item)) Add(item);
}

bool PendingList::Contains(const void* item) const {
    for (int32_t i = 0; i < count; ++i) {
        if (items[i] == item) return true;
    }
    return false;
}

void PendingList::Remove(const void* item) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (items[i] != item) items[kept++] = items[i];
    }
    count = kept;
}

void PendingList::Free() {
    QK_FREE(items);
    items = nullptr;
    count = capacity = 0;
}

void Instance_RemoveFromPendingLists(CInstance* instance) {
    g_PendingInstanceLists.objectChanges.Remove(instance);
    g_PendingInstanceLists.activationChanges.Remove(instance);
    g_PendingInstanceLists.depthChanges.Remove(instance);
    g_PendingInstanceLists.eventRebuilds.Remove(instance);
}

void PendingLists_FreeAll() {
    g_PendingInstanceLists.objectChanges.Free();
    g_PendingInstanceLists.activationChanges.Free();
    g_PendingInstanceLists.depthChanges.Free();
    g_PendingInstanceLists.particleDepthChanges.Free();
    g_PendingInstanceLists.eventRebuilds.Free();
}
