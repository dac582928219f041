// The collector's own state, shared by its files (object table, generations, collection).
#pragma once

#include <climits>
#include <cstdint>

#include "Files/Code/Code_GC.h"
#include "Platform/HashMap.h"

struct RefDynamicArrayOfRValue;

using GCRememberedSet = CHashMap<QKObjectBase*, QKObjectBase*>;

// Every registered object by slot. Free slots are found through a stack of slot numbers (which
// may hold stale entries, tested when popped) and linear scans that skip the range being swept.
struct GCObjectTable {
    QKObjectBase** slots;
    uint32_t* occupied;  // one bit per slot, set while the slot holds an object
    int32_t capacity;
    int32_t count;
    int32_t scanPosition;
    int32_t* freeSlots;
    int32_t freeCount;
};
extern GCObjectTable g_GCTable;

// Stores the object in a free slot outside the sweep range and returns the slot.
int32_t GCObjectTable_Add(QKObjectBase* object);
// Empties the object's slot (the table position it occupies) and sets its slot to -1.
void GCObjectTable_ReleaseSlot(QKObjectBase* object);
// Moves a registered object to an empty slot.
void GCObjectTable_Move(QKObjectBase* object, int32_t to);
// The first empty slot of [from, to), or -1.
int32_t GCObjectTable_FindEmpty(int32_t from, int32_t to);
// After a compaction: when every object lies in the lowest quarter of the table, the table
// shrinks to twice what is used (never below its first capacity).
void GCObjectTable_ShrinkIfSparse();
// The bits of 32-slot word `word` that lie in the slot range [begin, end).
uint32_t GCSlotWordMask(int32_t word, int32_t begin, int32_t end);
inline uint32_t GCObjectTable_OccupiedWord(int32_t word) { return g_GCTable.occupied[word]; }

// The slots handed out while a collection is in progress, in order: the objects made during it,
// which lie outside its sweep range. The promotion and compaction at its end visit these
// instead of the whole table. A slot released and handed out again during the collection is
// listed twice (mayRepeat tells when that can have happened).
struct GCNewSlotList {
    int32_t* items;
    int32_t count;
    int32_t capacity;
    bool mayRepeat;
};
extern GCNewSlotList g_GCNewSlots;
void GCNewSlots_Append(int32_t slot);
void GCNewSlots_Clear();
// Ascending, each slot once.
void GCNewSlots_SortUnique();

// Objects the engine roots for one collection step.
struct GCInstanceList {
    QKObjectBase** items;
    int32_t count;
    int32_t capacity;
};

struct GCGeneration {
    GCRememberedSet rememberedSet{16};
    GCInstanceList explicitRoots = {};
    int32_t index = 0;
    int32_t lowestSlot = INT_MAX;
    int32_t highestSlot = -1;
    int32_t lastCollectionFrame = -1;
    int32_t baselineTouched = 0;
    int32_t baselineCollected = 0;
    int32_t touched = 0;
    int32_t collected = 0;
    float reclaimRatio = 4096.0f;
    int64_t traversalTime = 0;

    void UpdateSlotRange(int32_t slot) {
        if (slot < lowestSlot) lowestSlot = slot;
        if (slot > highestSlot) highestSlot = slot;
    }
    void EmptySlotRange() {
        lowestSlot = INT_MAX;
        highestSlot = -1;
    }
    void Reset();
};
extern GCGeneration g_GCGenerations[GC_GENERATION_COUNT];

// Collection state and policy.
struct GCCollectorState {
    bool inProgress = false;
    int32_t collectedGeneration = 0;
    int32_t sweepBegin = 0;  // the sweep range [begin, end) of the collection in progress
    int32_t sweepEnd = 0;
    int64_t deadline = 0;
    int32_t newObjectGeneration = 0;
    bool automatic = true;
    bool requested = false;
    int32_t nextGeneration = 0;
    int32_t gcFrame = 0;
    int32_t lastCollectedGeneration = 0;
    bool statsValid = false;
    int64_t stepBudget = 100;       // microseconds of marking per step
    float minimumEstimate = 0.0f;   // smoothed entries to trace before the first time check
    int32_t previousObjectCount = -1;
    bool multithreadRequested = true;
    bool multithreadInEffect = true;
};
extern GCCollectorState g_GC;

inline bool GC_InSweepRange(int32_t slot) {
    return g_GC.inProgress && slot >= g_GC.sweepBegin && slot < g_GC.sweepEnd;
}

// Lists an object in generation k's remembered set.
void GC_Remember(int32_t generation, QKObjectBase* object);
// Takes an object out of every remembered set that lists it; objects never listed are skipped
// without a lookup.
void GC_Forget(QKObjectBase* object);

// Shrinks a sparse set to the smallest power of two >= max(minimum, count x 1.6666666) when
// that is smaller than its capacity.
void GCRememberedSet_Shrink(GCRememberedSet* set, int32_t minimum);
// Empties a set, keeping its capacity.
void GCRememberedSet_Clear(GCRememberedSet* set);

// Calls the dispose method of an object that has one (GC_GetDisposeMethod) and marks its
// dispose done; false when there was none.
bool GC_CallDisposeIfAny(QKObjectBase* object);

// One collection step of generations 0..g (see GC_Collect).
void GC_MarkAndSweep(int32_t g, int32_t frame, bool forced);
// Drops the collection in progress.
void GC_AbandonCollection();
// Takes an object off the mark stack (it is being released while queued).
void GC_DropFromMarkStack(QKObjectBase* object);

// During a sweep, arrays released on the main thread are deleted when the sweep ends, so the
// arrays released together never release references into one another after deletion. True
// when the array was taken; false outside a sweep (the caller deletes it).
bool GCSweep_DeferArrayDelete(RefDynamicArrayOfRValue* array);
