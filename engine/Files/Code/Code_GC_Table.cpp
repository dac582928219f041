// The collector's object table: one slot per registered object.
//
// New objects never land inside the range an incremental collection is sweeping, so a
// collection never frees an object made while it runs.
#include <algorithm>

#include "Files/Code/Code_GC_State.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int32_t kInitialCapacity = 128;

// Reserves the first capacity: every slot empty, the free stack holding all slot numbers with
// 0 on top, so slots are handed out in ascending order at first.
void EnsureTable() {
    if (g_GCTable.slots != nullptr) return;
    g_GCTable.capacity = kInitialCapacity;
    g_GCTable.slots =
        static_cast<QKObjectBase**>(QK_ALLOC_ZERO(sizeof(QKObjectBase*) * kInitialCapacity));
    g_GCTable.freeSlots = static_cast<int32_t*>(QK_ALLOC(sizeof(int32_t) * kInitialCapacity));
    for (int32_t i = 0; i < kInitialCapacity; ++i) {
        g_GCTable.freeSlots[i] = kInitialCapacity - 1 - i;
    }
    g_GCTable.freeCount = kInitialCapacity;
}

void Grow(int32_t reserved) {
    const int32_t oldCapacity = g_GCTable.capacity;
    const int32_t newCapacity = (oldCapacity + reserved) * 3 / 2;
    g_GCTable.slots = static_cast<QKObjectBase**>(
        QK_REALLOC(g_GCTable.slots, sizeof(QKObjectBase*) * size_t(newCapacity)));
    g_GCTable.freeSlots = static_cast<int32_t*>(
        QK_REALLOC(g_GCTable.freeSlots, sizeof(int32_t) * size_t(newCapacity)));
    for (int32_t slot = oldCapacity; slot < newCapacity; ++slot) g_GCTable.slots[slot] = nullptr;
    // Highest first, so the lowest new slot is popped first.
    for (int32_t slot = newCapacity - 1; slot >= oldCapacity; --slot) {
        g_GCTable.freeSlots[g_GCTable.freeCount++] = slot;
    }
    g_GCTable.capacity = newCapacity;
}

bool IsFree(int32_t slot) { return g_GCTable.slots[slot] == nullptr; }

int32_t FindFreeSlot() {
    const int32_t begin = g_GC.inProgress ? g_GC.sweepBegin : 0;
    const int32_t end = g_GC.inProgress ? g_GC.sweepEnd : 0;
    const auto inSweep = [&](int32_t slot) { return slot >= begin && slot < end; };

    while (g_GCTable.freeCount > 0) {
        const int32_t slot = g_GCTable.freeSlots[--g_GCTable.freeCount];
        if (slot < g_GCTable.capacity && !inSweep(slot) && IsFree(slot)) return slot;
    }
    const int32_t capacity = g_GCTable.capacity;
    const int32_t scan = g_GCTable.scanPosition;
    // Below the sweep range.
    for (int32_t slot = scan; slot < std::min(capacity, begin); ++slot) {
        if (IsFree(slot)) return slot;
    }
    // From above the sweep range, wrapping to 0, over every slot outside it.
    const int32_t outside = capacity - (end - begin);
    int32_t slot = std::max(scan, end);
    for (int32_t visited = 0; visited < outside; ++visited, ++slot) {
        if (slot >= capacity) slot = 0;
        if (inSweep(slot)) slot = end < capacity ? end : 0;
        if (IsFree(slot)) return slot;
    }
    for (slot = end; slot < std::min(scan, capacity); ++slot) {
        if (IsFree(slot)) return slot;
    }
    return -1;
}

}  // namespace

GCObjectTable g_GCTable = {};

int32_t GCObjectTable_Add(QKObjectBase* object) {
    EnsureTable();
    const int32_t reserved = g_GC.inProgress ? g_GC.sweepEnd - g_GC.sweepBegin : 0;
    if (g_GCTable.count >= g_GCTable.capacity - reserved) Grow(reserved);
    int32_t slot = FindFreeSlot();
    if (slot < 0) {
        // Every slot outside the sweep range was taken: make room.
        Grow(reserved);
        slot = FindFreeSlot();
    }
    g_GCTable.slots[slot] = object;
    ++g_GCTable.count;
    g_GCTable.scanPosition = slot;
    return slot;
}

void GCObjectTable_ReleaseSlot(QKObjectBase* object) {
    const int32_t slot = object->m_gcSlot;
    object->m_gcSlot = -1;
    if (slot < 0 || slot >= g_GCTable.capacity || g_GCTable.slots[slot] != object) return;
    g_GCTable.slots[slot] = nullptr;
    if (g_GCTable.freeCount < g_GCTable.capacity) g_GCTable.freeSlots[g_GCTable.freeCount++] = slot;
    g_GCTable.scanPosition = std::min(g_GCTable.scanPosition, slot);
    --g_GCTable.count;
}
