// One collection: incremental marking from the roots of the collected generations, the sweep
// of their slot range, promotion and compaction, and the policy that picks the generations of
// the next collection.
//
// Roots of a collection of generations 0..g: the remembered set of generation g (objects that
// older containers reference, and the older containers themselves), and the instances the
// engine keeps as self for its own scripts. A room's instances are collector roots from the
// moment they join the game until they leave it (GC_AddRootObject), so they are reached through
// the root container like every other engine root, not listed again at every step. There are
// no stack roots: collections run only between frames and at game end.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Debug/Debug_Link.h"
#include "Files/Room/Room_Main.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

// Tuning of the per-step marking and of the escalation between generations.
constexpr int32_t kTimeCheckInterval = 32;
constexpr float kGrowthFactor = 3.0f;
constexpr float kSmoothing = 0.02f;
constexpr float kSurvivorGrowthLimit = 2.0f;
constexpr int32_t kSmallTouched = 200;
constexpr int64_t kSmallTraversalTime = 500;
constexpr float kReclaimLimit = 4.0f;
constexpr float kReclaimDrop = 0.5f;
constexpr float kReclaimBaselineGrowth = 1.1f;
constexpr float kTimeGrowthLimit = 2.0f;
constexpr float kInitialReclaimRatio = 4096.0f;
constexpr int32_t kOldest = GC_GENERATION_COUNT - 1;

struct MarkEntry {
    QKObjectBase* object;
    bool force;
};

// Entries are never popped during a collection: the cursor walks them.
struct MarkStack {
    MarkEntry* items;
    int32_t count;
    int32_t capacity;
    int32_t cursor;
};
MarkStack g_markStack = {};

uint32_t* g_bitmap = nullptr;
int32_t g_bitmapWords = 0;
int32_t g_bitmapBits = 0;

// Arrays released on the main thread during the sweep, deleted when it ends.
struct ArrayList {
    RefDynamicArrayOfRValue** items;
    int32_t count;
    int32_t capacity;
};
ArrayList g_sweepArrays = {};
bool g_sweeping = false;

// Structs whose dispose method ran in this sweep.
struct ObjectList {
    QKObjectBase** items;
    int32_t count;
    int32_t capacity;
};
ObjectList g_disposed = {};

template <typename List, typename Item>
void Append(List& list, Item item) {
    if (list.count == list.capacity) {
        const int32_t capacity = list.capacity == 0 ? 1 : list.capacity * 2;
        list.items = static_cast<decltype(list.items)>(
            QK_REALLOC(list.items, sizeof(Item) * size_t(capacity)));
        list.capacity = capacity;
    }
    list.items[list.count++] = item;
}

bool IsMarked(const QKObjectBase* object) { return !(object->m_markStamp < g_GCMark.counter); }

void QueueRoot(QKObjectBase* object) {
    if (object != nullptr && !(object->m_flags & OBJECT_FLAG_QUEUED) && !IsMarked(object)) {
        GC_PushGrey(object, true);
    }
}

void ResetMarkStack() {
    for (int32_t i = g_markStack.cursor; i < g_markStack.count; ++i) {
        if (QKObjectBase* object = g_markStack.items[i].object) {
            object->m_flags &= ~OBJECT_FLAG_QUEUED;
        }
    }
    g_markStack.count = 0;
    g_markStack.cursor = 0;
}

// Sizes the bitmap to the table (which shrinks only between collections); clears it all, or
// only the words a growth added.
void ResizeBitmap(bool clearAll) {
    const int32_t words = (g_GCTable.capacity + 31) / 32;
    if (words > g_bitmapWords || (clearAll && words < g_bitmapWords)) {
        // The memory manager's resize zero-fills the added words.
        g_bitmap = static_cast<uint32_t*>(QK_REALLOC(g_bitmap, sizeof(uint32_t) * size_t(words)));
        g_bitmapWords = words;
    }
    g_bitmapBits = g_GCTable.capacity;
    if (clearAll && g_bitmap != nullptr) {
        std::memset(g_bitmap, 0, sizeof(uint32_t) * size_t(g_bitmapWords));
    }
}

void AddExplicitRoot(GCGeneration& generation, QKObjectBase* object) {
    if (object == nullptr) return;
    Append(generation.explicitRoots, object);
    QueueRoot(object);
}

// The instances the engine keeps as self for layer scripts, camera scripts and the debugger are
// roots of every step. They stay roots also between rooms and games: their holders keep them
// for later rooms.
void RebuildExplicitRoots(GCGeneration& generation) {
    generation.explicitRoots.count = 0;
    AddExplicitRoot(generation, g_LayerScriptSelf);
    AddExplicitRoot(generation, g_CameraScriptSelf);
    AddExplicitRoot(generation, g_DebuggerSelf);
}

// The sweep and the compaction are bound by memory latency: they read the collector's fields of
// the object in each slot they visit, which lie on up to three cache lines (the class's virtual
// table pointer, the flags, the generation and slot). The objects of the next 32-slot word are
// fetched while this word's are handled.
void PrefetchCollectorFields(const QKObjectBase* object) {
    if (object == nullptr) return;  // a listed slot emptied since
    __builtin_prefetch(object);
    __builtin_prefetch(&object->m_flags);
    __builtin_prefetch(&object->m_gcSlot);
}

void PrefetchSlotObjects(int32_t word, uint32_t bits) {
    for (; bits != 0; bits &= bits - 1) {
        PrefetchCollectorFields(g_GCTable.slots[word * 32 + std::countr_zero(bits)]);
    }
}

// Calls visit(slot) for each slot of the sweep range that holds an object and whose mark bit is
// clear, in ascending order, reading the occupancy and mark bitmaps 32 slots at a time. Marked
// slots and occupied slots count as seen; after each 32-slot word the walk stops once it has
// seen stopAfterSeen slots. visit may empty slots further on: it reads each slot again.
template <typename Visit>
void ForEachUnmarkedSlot(int32_t stopAfterSeen, Visit visit) {
    const int32_t begin = g_GC.sweepBegin;
    const int32_t end = std::min(g_GC.sweepEnd, g_GCTable.capacity);
    const auto unmarkedOf = [&](int32_t word, uint32_t* seenBits) {
        const uint32_t inRange = GCSlotWordMask(word, begin, end);
        const uint32_t marked = (word < g_bitmapWords ? g_bitmap[word] : 0u) & inRange;
        const uint32_t occupied = GCObjectTable_OccupiedWord(word) & inRange;
        *seenBits = occupied | marked;
        return occupied & ~marked;
    };
    int32_t seen = 0;
    uint32_t seenBits = 0;
    int32_t word = begin >> 5;
    uint32_t unmarked = word * 32 < end ? unmarkedOf(word, &seenBits) : 0u;
    PrefetchSlotObjects(word, unmarked);
    while (word * 32 < end) {
        uint32_t nextSeenBits = 0;
        const uint32_t nextUnmarked = (word + 1) * 32 < end ? unmarkedOf(word + 1, &nextSeenBits) : 0u;
        PrefetchSlotObjects(word + 1, nextUnmarked);
        for (; unmarked != 0; unmarked &= unmarked - 1) visit(word * 32 + std::countr_zero(unmarked));
        seen += std::popcount(seenBits);
        if (seen >= stopAfterSeen) break;
        ++word;
        unmarked = nextUnmarked;
        seenBits = nextSeenBits;
    }
}

// Marking is bound by memory latency: an object, its variable map, the map's entries and the
// value cells are separate blocks. Entries further down the stack are fetched ahead in stages,
// each stage reading what the previous one brought in.
void PrefetchAhead(int32_t cursor) {
    constexpr int32_t kObjectDistance = 16;
    constexpr int32_t kMapDistance = 8;
    constexpr int32_t kCellDistance = 4;
    const int32_t count = g_markStack.count;
    if (cursor + kObjectDistance < count) {
        const QKObjectBase* far = g_markStack.items[cursor + kObjectDistance].object;
        if (far != nullptr) {
            __builtin_prefetch(far);
            __builtin_prefetch(reinterpret_cast<const char*>(far) + 64);
            __builtin_prefetch(&far->m_generation);
        }
    }
    if (cursor + kMapDistance < count) {
        const QKObjectBase* near = g_markStack.items[cursor + kMapDistance].object;
        if (near != nullptr && near->m_vars != nullptr) {
            __builtin_prefetch(near->m_vars->m_elements);
            __builtin_prefetch(reinterpret_cast<const char*>(near->m_vars->m_elements) + 64);
        }
    }
    if (cursor + kCellDistance < count) {
        const QKObjectBase* next = g_markStack.items[cursor + kCellDistance].object;
        // Small maps only: a large one is read slot by slot anyway.
        if (next != nullptr && next->m_vars != nullptr && next->m_vars->m_capacity <= 8) {
            const QKVariableMap& map = *next->m_vars;
            for (int32_t slot = 0; slot < map.m_capacity; ++slot) {
                if (map.m_elements[slot].hash > 0) __builtin_prefetch(map.m_elements[slot].value);
            }
        }
    }
}

// Traces queued entries. Unless forced, the clock is read every 32 entries once the step has
// traced its minimum; past the deadline the step ends with marking unfinished (false).
bool Trace(bool forced, int64_t stepStart, int32_t minimum, GCGeneration& generation) {
    int32_t traced = 0;
    while (g_markStack.cursor < g_markStack.count) {
        PrefetchAhead(g_markStack.cursor);
        const MarkEntry entry = g_markStack.items[g_markStack.cursor];
        if (entry.object != nullptr) {
            g_GCMark.forceNext = entry.force;
            entry.object->Mark(g_bitmap, g_bitmapBits);
            g_GCMark.forceNext = false;
            entry.object->m_flags &= ~OBJECT_FLAG_QUEUED;
        }
        ++g_markStack.cursor;
        ++traced;
        if (!forced && traced >= minimum && traced % kTimeCheckInterval == 0) {
            const int64_t now = GC_ClockMicroseconds();
            if (now > g_GC.deadline) {
                generation.traversalTime += now - stepStart;
                return false;
            }
        }
    }
    return true;
}

// Unreachable structs with a dispose method get it called before anything is released. Each
// one, and everything it references, is then marked so that nothing the method could reach
// (or make reachable again) is freed by this sweep; the struct is released by a later
// collection that finds it unreachable with its dispose done.
void DisposeUnreachable(int32_t g, GCGeneration& generation) {
    if (!g_GameData.header.newerRuntime) return;  // no dispose methods outside that runtime
    g_disposed.count = 0;
    ForEachUnmarkedSlot(INT32_MAX, [&](int32_t slot) {
        QKObjectBase* object = g_GCTable.slots[slot];
        if (object == nullptr || IsMarked(object) || object->m_generation > g) return;
        if (GC_CallDisposeIfAny(object)) {
            Append(g_disposed, object);
            ++generation.collected;
        }
    });
    if (g_disposed.count == 0) return;
    g_GCMark.generationLimit = g;
    for (int32_t i = 0; i < g_disposed.count; ++i) QueueRoot(g_disposed.items[i]);
    Trace(true, 0, 0, generation);
    // Marking clears the dispose flag (a reachable object may be disposed again later);
    // these were unreachable when their dispose ran.
    for (int32_t i = 0; i < g_disposed.count; ++i) {
        g_disposed.items[i]->m_flags |= OBJECT_FLAG_DISPOSED;
    }
}

void SweepObject(QKObjectBase* object, int32_t slot, int32_t g) {
    if (object->m_gcSlot != slot) {
        std::printf("Entry in wrong slot - entry = %d, actual = %d\n", object->m_gcSlot, slot);
        std::fflush(stdout);
        object->m_gcSlot = slot;
    }
    GC_ForgetUpTo(object, g);
    if (object->m_kind != OBJECT_KIND_METHOD && g_GC.multithreadInEffect) {
        object->PreFree();
        GCObjectTable_ReleaseSlot(object);
        GCThread_AppendHandOver(object);
    } else {
        GC_FreeObject(object, true);  // a pooled struct keeps its small map for reuse
    }
}

// Releases every unmarked object of generations 0..g in the sweep range.
void Sweep(int32_t g, GCGeneration& generation, int32_t tableCount) {
    g_sweeping = true;
    ForEachUnmarkedSlot(tableCount, [&](int32_t slot) {
        QKObjectBase* object = g_GCTable.slots[slot];
        if (object == nullptr || object->m_generation > g) return;
        SweepObject(object, slot, g);
        ++generation.collected;
    });
    g_sweeping = false;
    for (int32_t i = 0; i < g_sweepArrays.count; ++i) delete g_sweepArrays.items[i];
    g_sweepArrays.count = 0;
}

// Objects of generation k's remembered set move up with the promotion of generation k.
void ShiftRememberedSets(int32_t g) {
    for (int32_t k = g - 2; k >= 0; --k) {
        GCRememberedSet& from = g_GCGenerations[k].rememberedSet;
        for (int32_t slot = 0; slot < from.m_capacity; ++slot) {
            // Already flagged as remembered: insert without touching the object.
            QKObjectBase* member = from.m_elements[slot].key;
            if (from.m_elements[slot].hash > 0) g_GCGenerations[k + 1].rememberedSet.Insert(member, member);
        }
        GCRememberedSet_Clear(&from);
    }
}

// Moves an object down to the first empty slot at or after the cursor, when there is one below
// it. The cursor only moves up.
void CompactSlotDown(QKObjectBase* object, int32_t& cursor) {
    const int32_t slot = object->m_gcSlot;
    const int32_t empty = GCObjectTable_FindEmpty(cursor, slot);
    if (empty >= 0) {
        GCObjectTable_Move(object, empty);
        cursor = empty + 1;
    } else {
        cursor = std::max(cursor, slot);
    }
}

// A survivor of generation g-2 or younger moves one generation up.
void PromoteSurvivor(QKObjectBase* object, int32_t g) {
    if (object->m_generation < g - 1) ++object->m_generation;
}

// After a collection of generation 2 or more: survivors of generations below g-1 move one
// generation up, and the swept range is compacted towards its start so each generation's
// slot range stays tight. Only occupied slots are visited.
void PromoteAndCompact(int32_t g) {
    const int32_t oldLowest = g_GC.sweepBegin;
    const int32_t oldEnd = std::min(g_GC.sweepEnd, g_GCTable.capacity);
    for (int32_t k = 0; k <= g; ++k) g_GCGenerations[k].EmptySlotRange();
    int32_t cursor = oldLowest;
    const auto occupiedOf = [&](int32_t word) {
        return word * 32 < oldEnd
                   ? GCObjectTable_OccupiedWord(word) & GCSlotWordMask(word, oldLowest, oldEnd)
                   : 0u;
    };
    uint32_t nextOccupied = occupiedOf(oldLowest >> 5);
    PrefetchSlotObjects(oldLowest >> 5, nextOccupied);
    for (int32_t word = oldLowest >> 5; word * 32 < oldEnd; ++word) {
        // Moves go to lower slots only, so the bits still to visit in this word stay as read,
        // and the next word's bits are read before any move into it.
        uint32_t occupied = nextOccupied;
        nextOccupied = occupiedOf(word + 1);
        PrefetchSlotObjects(word + 1, nextOccupied);
        for (; occupied != 0; occupied &= occupied - 1) {
            QKObjectBase* object = g_GCTable.slots[word * 32 + std::countr_zero(occupied)];
            PromoteSurvivor(object, g);
            CompactSlotDown(object, cursor);
            g_GCGenerations[object->m_generation].UpdateSlotRange(object->m_gcSlot);
        }
    }
    // Objects made while the collection ran lie outside the swept range. They move up with the
    // rest of their generation, as their remembered-set entries did, and their generations'
    // ranges must cover them, or no later sweep would visit them. They are compacted after the
    // others, so that the table can shrink below them.
    if (g_GCNewSlots.mayRepeat) GCNewSlots_SortUnique();
    constexpr int32_t kNewSlotPrefetchDistance = 16;
    for (int32_t i = 0; i < g_GCNewSlots.count; ++i) {
        if (i + kNewSlotPrefetchDistance < g_GCNewSlots.count) {
            PrefetchCollectorFields(g_GCTable.slots[g_GCNewSlots.items[i + kNewSlotPrefetchDistance]]);
        }
        QKObjectBase* object = g_GCTable.slots[g_GCNewSlots.items[i]];
        if (object == nullptr || object->m_generation > g) continue;
        PromoteSurvivor(object, g);
        CompactSlotDown(object, cursor);
        g_GCGenerations[object->m_generation].UpdateSlotRange(object->m_gcSlot);
    }
    g_GCTable.freeCount = 0;
    g_GCTable.scanPosition = std::min(g_GCTable.scanPosition, cursor);
    GCObjectTable_ShrinkIfSparse();
}

void RecordStatistics(int32_t g, int32_t frame, int64_t stepStart) {
    GCGeneration& generation = g_GCGenerations[g];
    const int32_t touched = g_GCMark.touched;
    if (generation.lastCollectionFrame == -1) {
        generation.baselineTouched = touched;
        generation.baselineCollected = generation.collected;
    } else if (frame > generation.lastCollectionFrame + 1) {
        for (int32_t k = g + 1; k <= kOldest; ++k) {
            if (g_GCGenerations[k].lastCollectionFrame > generation.lastCollectionFrame) {
                generation.baselineTouched = touched;
                generation.reclaimRatio = touched > 0 ? float(generation.collected) / float(touched)
                                                      : kInitialReclaimRatio;
            }
        }
    }
    generation.lastCollectionFrame = frame;
    generation.touched = touched;
    generation.traversalTime += GC_ClockMicroseconds() - stepStart;
    g_GC.inProgress = false;
    g_GC.sweepBegin = g_GC.sweepEnd = 0;
    g_GC.statsValid = true;
    GCNewSlots_Clear();
}

void StartCollection(int32_t g, int64_t stepStart) {
    ++g_GCMark.counter;
    g_GC.collectedGeneration = g;
    GCGeneration& generation = g_GCGenerations[g];
    generation.traversalTime = 0;
    g_GC.deadline = stepStart + g_GC.stepBudget;
    int32_t lowest = INT32_MAX;
    int32_t highest = -1;
    for (int32_t k = 0; k <= g; ++k) {
        lowest = std::min(lowest, g_GCGenerations[k].lowestSlot);
        highest = std::max(highest, g_GCGenerations[k].highestSlot);
    }
    g_GC.sweepBegin = highest >= lowest ? lowest : 0;
    g_GC.sweepEnd = highest >= lowest ? highest + 1 : 0;
    ResetMarkStack();
    GCNewSlots_Clear();
    g_GC.inProgress = true;
    g_GCMark.touched = 0;
    g_GCMark.generationLimit = g;
    GCRememberedSet& roots = generation.rememberedSet;
    for (int32_t slot = 0; slot < roots.m_capacity; ++slot) {
        if (roots.m_elements[slot].hash > 0) QueueRoot(roots.m_elements[slot].key);
    }
}

// Smoothed object growth between steps: the number of entries a step traces before its first
// look at the clock.
int32_t MinimumBeforeTimeChecks() {
    int32_t minimum = 0;
    if (g_GC.previousObjectCount >= 0) {
        const int32_t growth = std::max(0, g_GCTable.count - g_GC.previousObjectCount);
        g_GC.minimumEstimate = (1.0f - kSmoothing) * g_GC.minimumEstimate +
                               kGrowthFactor * kSmoothing * float(growth);
        minimum = int32_t(g_GC.minimumEstimate);
    }
    g_GC.previousObjectCount = g_GCTable.count;
    return minimum;
}

}  // namespace

void GC_PushGrey(QKObjectBase* object, bool force) {
    if (object == nullptr || (object->m_flags & OBJECT_FLAG_QUEUED) || IsMarked(object)) return;
    if (!force && object->m_generation > g_GCMark.generationLimit) return;
    object->m_flags |= OBJECT_FLAG_QUEUED;
    Append(g_markStack, MarkEntry{object, force});
}

void GC_DropFromMarkStack(QKObjectBase* object) {
    for (int32_t i = g_markStack.cursor; i < g_markStack.count; ++i) {
        if (g_markStack.items[i].object == object) g_markStack.items[i].object = nullptr;
    }
    object->m_flags &= ~OBJECT_FLAG_QUEUED;
}

bool GCSweep_DeferArrayDelete(RefDynamicArrayOfRValue* array) {
    if (!g_sweeping) return false;
    Append(g_sweepArrays, array);
    return true;
}

void GC_AbandonCollection() {
    g_GC.inProgress = false;
    g_GC.sweepBegin = g_GC.sweepEnd = 0;
    GCNewSlots_Clear();
}

void GC_MarkAndSweep(int32_t g, int32_t frame, bool forced) {
    const int64_t stepStart = GC_ClockMicroseconds();
    const int32_t tableCount = g_GCTable.count;
    ResizeBitmap(!g_GC.inProgress);
    if (!g_GC.inProgress) {
        if (g > kOldest) return;
        StartCollection(g, stepStart);
    } else {
        g_GC.deadline = stepStart + g_GC.stepBudget;
    }
    GCGeneration& generation = g_GCGenerations[g];
    RebuildExplicitRoots(generation);

    const int32_t minimum = MinimumBeforeTimeChecks();
    if (!Trace(forced, stepStart, minimum, generation)) return;

    // Marking is complete. The thread's previous batch must be flushed before this sweep.
    if (g_GC.multithreadInEffect) {
        if (!forced && GCThread_Busy()) {
            generation.traversalTime += GC_ClockMicroseconds() - stepStart;
            return;
        }
        GCThread_WaitAndFlush();
    }
    // Never hand work to a thread that is not running.
    g_GC.multithreadInEffect = g_GC.multithreadRequested && GC_ThreadRunning();
    generation.collected = 0;
    DisposeUnreachable(g, generation);
    g_GCMark.generationLimit = GC_GENERATION_COUNT;

    Sweep(g, generation, tableCount);
    if (g_GC.multithreadInEffect) GCThread_PostHandOver();

    ShiftRememberedSets(g);
    if (g > 1) PromoteAndCompact(g);
    RecordStatistics(g, frame, stepStart);
}

void GC_Collect(int32_t generations) {
    g_GC.statsValid = false;
    GCThread_PublishFrameRate(FrameTimer_Game().GetFPS());
    if (!g_GC.automatic && !g_GC.requested) return;
    const bool restart = g_GC.requested || generations >= 0;
    if (restart && g_GC.inProgress) GC_AbandonCollection();
    g_GC.requested = false;

    int32_t g = g_GC.collectedGeneration;
    if (!g_GC.inProgress) {
        g = generations >= 0 ? generations : g_GC.nextGeneration;
        if (g > kOldest) return;
        g_GC.nextGeneration = g;
        for (int32_t k = 0; k < g; ++k) {
            GCRememberedSet& set = g_GCGenerations[k].rememberedSet;
            if (set.m_capacity > 16 && set.m_capacity > 16 * set.m_count) {
                const int32_t wanted = int32_t(float(set.m_count) * 1.6666666f);
                GCRememberedSet_Shrink(&set, std::max(16, wanted));
            }
        }
    }
    GC_MarkAndSweep(g, g_GC.gcFrame, restart);
    if (g_GC.inProgress) return;

    // Choose the generations of the next collection.
    g_GC.lastCollectedGeneration = g;
    const GCGeneration& done = g_GCGenerations[g];
    GCGeneration& record = g_GCGenerations[g];
    int32_t next = 0;
    const bool small = done.touched <= kSmallTouched && done.traversalTime <= kSmallTraversalTime;
    if (done.baselineTouched != 0 && !small) {
        bool escalate = false;
        const int32_t baselineSurvivors = done.baselineTouched - done.baselineCollected;
        const float survivorGrowth =
            baselineSurvivors > 0 ? float(done.touched - done.collected) / float(baselineSurvivors)
                                  : 0.0f;
        if (survivorGrowth > kSurvivorGrowthLimit) escalate = true;
        if (!escalate && g < 3 && done.touched > 0) {
            const float ratio = record.reclaimRatio;
            if (ratio == 0.0f) {
                escalate = true;
            } else if (ratio > 0.0f) {
                const float reclaim = float(done.collected) / float(done.touched);
                escalate = reclaim < kReclaimLimit && reclaim / ratio < kReclaimDrop;
            }
        }
        if (record.reclaimRatio > 0.0f) record.reclaimRatio *= kReclaimBaselineGrowth;
        if (!escalate && (g == 1 || g == 2) && g_GCGenerations[g - 1].traversalTime > 0) {
            escalate = float(done.traversalTime) / float(g_GCGenerations[g - 1].traversalTime) >
                       kTimeGrowthLimit;
        }
        if (escalate) next = g + 1;
    }
    if (next >= kOldest) {
        next = 3;
        g_GCGenerations[3].baselineTouched = g_GCGenerations[3].touched;
    }
    g_GC.nextGeneration = next;
    ++g_GC.gcFrame;
}

void GC_CollectNow() {
    if (Options_Get().headless) return;
    const bool automatic = g_GC.automatic;
    g_GC.automatic = true;
    GC_Collect(kOldest);
    if (g_GC.multithreadInEffect) GCThread_WaitAndFlush();
    g_GC.automatic = automatic;
}
