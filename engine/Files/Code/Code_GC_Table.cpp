// The collector's object table: one slot per registered object.
//
// New objects never land inside the range an incremental collection is sweeping, so a
// collection never frees an object made while it runs. An occupancy bitmap (one bit per slot)
// lets the sweep, the compaction and the searches for an empty slot pass over empty slots 32 at
// a time, and the table shrinks again when a compaction leaves it mostly empty.
#include <algorithm>
#include <bit>

#include "Files/Code/Code_GC_State.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int32_t kGCTableInitialCapacity = 128;
// A compaction that leaves every object below a quarter of the table halves it (or more).
constexpr int32_t kGCTableShrinkWhenUsedBelow = 4;
constexpr int32_t kGCTableHeadroomAfterShrink = 2;

int32_t GCTableWords(int32_t capacity) { return (capacity + 31) / 32; }

// Resizes the slot array, the free-slot stack and the occupancy bitmap; added slots are empty.
void ResizeGCTable(int32_t newCapacity) {
    const size_t slots = size_t(newCapacity);
    g_GCTable.slots = static_cast<QKObjectBase**>(
        QK_REALLOC(g_GCTable.slots, sizeof(QKObjectBase*) * slots));
    g_GCTable.freeSlots =
        static_cast<int32_t*>(QK_REALLOC(g_GCTable.freeSlots, sizeof(int32_t) * slots));
    // The memory manager's resize zero-fills what it adds.
    g_GCTable.occupied = static_cast<uint32_t*>(
        QK_REALLOC(g_GCTable.occupied, sizeof(uint32_t) * size_t(GCTableWords(newCapacity))));
    g_GCTable.capacity = newCapacity;
}

// Reserves the first capacity: every slot empty, the free stack holding all slot numbers with
// 0 on top, so slots are handed out in ascending order at first.
void EnsureGCTable() {
    if (g_GCTable.slots != nullptr) return;
    ResizeGCTable(kGCTableInitialCapacity);
    for (int32_t i = 0; i < kGCTableInitialCapacity; ++i) {
        g_GCTable.freeSlots[i] = kGCTableInitialCapacity - 1 - i;
    }
    g_GCTable.freeCount = kGCTableInitialCapacity;
}

void GrowGCTable(int32_t reserved) {
    const int32_t oldCapacity = g_GCTable.capacity;
    ResizeGCTable((oldCapacity + reserved) * 3 / 2);
    // Highest first, so the lowest new slot is popped first.
    for (int32_t slot = g_GCTable.capacity - 1; slot >= oldCapacity; --slot) {
        g_GCTable.freeSlots[g_GCTable.freeCount++] = slot;
    }
}

void SetGCSlotOccupied(int32_t slot) { g_GCTable.occupied[slot >> 5] |= 1u << (slot & 31); }
void ClearGCSlotOccupied(int32_t slot) { g_GCTable.occupied[slot >> 5] &= ~(1u << (slot & 31)); }

int32_t FindFreeGCSlot() {
    const int32_t begin = g_GC.inProgress ? g_GC.sweepBegin : 0;
    const int32_t end = g_GC.inProgress ? g_GC.sweepEnd : 0;
    const auto inSweep = [&](int32_t slot) { return slot >= begin && slot < end; };

    while (g_GCTable.freeCount > 0) {
        const int32_t slot = g_GCTable.freeSlots[--g_GCTable.freeCount];
        if (slot < g_GCTable.capacity && !inSweep(slot) && g_GCTable.slots[slot] == nullptr) {
            return slot;
        }
    }
    const int32_t capacity = g_GCTable.capacity;
    const int32_t scan = std::min(g_GCTable.scanPosition, capacity);
    // Below the sweep range, then from above it to the end, wrapping to slot 0 and on up to
    // where the scan began: every slot outside the range once.
    const int32_t above = std::max(scan, end);
    for (const auto& [from, to] : {std::pair{scan, std::min(capacity, begin)},
                                   std::pair{above, capacity}, std::pair{0, begin},
                                   std::pair{end, above}}) {
        const int32_t slot = GCObjectTable_FindEmpty(from, to);
        if (slot >= 0) return slot;
    }
    return -1;
}

}  // namespace

GCObjectTable g_GCTable = {};
GCNewSlotList g_GCNewSlots = {};

uint32_t GCSlotWordMask(int32_t word, int32_t begin, int32_t end) {
    const int32_t first = word * 32;
    const int32_t from = std::clamp(begin - first, 0, 32);
    const int32_t to = std::clamp(end - first, 0, 32);
    if (from >= to) return 0;
    const uint32_t upToEnd = to == 32 ? 0xFFFFFFFFu : (1u << to) - 1;
    return upToEnd & (0xFFFFFFFFu << from);
}

int32_t GCObjectTable_FindEmpty(int32_t from, int32_t to) {
    to = std::min(to, g_GCTable.capacity);
    if (from < 0) from = 0;
    for (int32_t word = from >> 5; word * 32 < to; ++word) {
        const uint32_t empty = ~g_GCTable.occupied[word] & GCSlotWordMask(word, from, to);
        if (empty != 0) return word * 32 + std::countr_zero(empty);
    }
    return -1;
}

int32_t GCObjectTable_Add(QKObjectBase* object) {
    EnsureGCTable();
    const int32_t reserved = g_GC.inProgress ? g_GC.sweepEnd - g_GC.sweepBegin : 0;
    if (g_GCTable.count >= g_GCTable.capacity - reserved) GrowGCTable(reserved);
    int32_t slot = FindFreeGCSlot();
    if (slot < 0) {
        // Every slot outside the sweep range was taken: make room.
        GrowGCTable(reserved);
        slot = FindFreeGCSlot();
    }
    g_GCTable.slots[slot] = object;
    SetGCSlotOccupied(slot);
    ++g_GCTable.count;
    g_GCTable.scanPosition = slot;
    if (g_GC.inProgress) GCNewSlots_Append(slot);
    return slot;
}

void GCObjectTable_ReleaseSlot(QKObjectBase* object) {
    const int32_t slot = object->m_gcSlot;
    object->m_gcSlot = -1;
    if (slot < 0 || slot >= g_GCTable.capacity || g_GCTable.slots[slot] != object) return;
    g_GCTable.slots[slot] = nullptr;
    ClearGCSlotOccupied(slot);
    if (g_GCTable.freeCount < g_GCTable.capacity) g_GCTable.freeSlots[g_GCTable.freeCount++] = slot;
    g_GCTable.scanPosition = std::min(g_GCTable.scanPosition, slot);
    --g_GCTable.count;
    // A slot outside the sweep range may be handed out again during this collection.
    if (g_GC.inProgress && !GC_InSweepRange(slot)) g_GCNewSlots.mayRepeat = true;
}

void GCObjectTable_Move(QKObjectBase* object, int32_t to) {
    const int32_t from = object->m_gcSlot;
    g_GCTable.slots[to] = object;
    g_GCTable.slots[from] = nullptr;
    SetGCSlotOccupied(to);
    ClearGCSlotOccupied(from);
    object->m_gcSlot = to;
}

void GCObjectTable_ShrinkIfSparse() {
    const int32_t capacity = g_GCTable.capacity;
    if (capacity <= kGCTableInitialCapacity) return;
    int32_t used = 0;  // one past the highest occupied slot
    for (int32_t word = GCTableWords(capacity) - 1; word >= 0; --word) {
        if (const uint32_t bits = g_GCTable.occupied[word]) {
            used = word * 32 + 32 - std::countl_zero(bits);
            break;
        }
    }
    if (used >= capacity / kGCTableShrinkWhenUsedBelow) return;
    ResizeGCTable(std::max(kGCTableInitialCapacity, used * kGCTableHeadroomAfterShrink));
    // The compaction emptied the free-slot stack; the scans find the empty slots.
    g_GCTable.freeCount = 0;
    g_GCTable.scanPosition = std::min(g_GCTable.scanPosition, g_GCTable.capacity);
}

void GCNewSlots_Append(int32_t slot) {
    GCNewSlotList& list = g_GCNewSlots;
    if (list.count == list.capacity) {
        list.capacity = list.capacity == 0 ? 64 : list.capacity * 2;
        list.items = static_cast<int32_t*>(
            QK_REALLOC(list.items, sizeof(int32_t) * size_t(list.capacity)));
    }
    list.items[list.count++] = slot;
}

void GCNewSlots_Clear() {
    g_GCNewSlots.count = 0;
    g_GCNewSlots.mayRepeat = false;
}

void GCNewSlots_SortUnique() {
    GCNewSlotList& list = g_GCNewSlots;
    std::sort(list.items, list.items + list.count);
    list.count = int32_t(std::unique(list.items, list.items + list.count) - list.items);
    list.mayRepeat = false;
}
