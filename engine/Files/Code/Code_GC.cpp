// The collector's interface to the rest of the engine: the context stack and write barrier,
// registration, roots, immediate release, the game-data load and end-of-run hooks, controls
// and statistics.
#include "Files/Code/Code_GC.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Files/Code/Code_GC_State.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Room/Room_StructView.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_CommandLine.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"
#include "Platform/GCObjectContainer.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

GCMarkState g_GCMark = {1u, 0, false, 0};
GCGeneration g_GCGenerations[GC_GENERATION_COUNT];
GCCollectorState g_GC;

namespace {

struct GCContextStack {
    QKObjectBase** items;
    int32_t count;
    int32_t capacity;
};
GCContextStack g_contextStack = {};

QKObjectBase* g_globalObject = nullptr;
GCObjectContainer* g_rootContainer = nullptr;

bool IsUnmarked(const QKObjectBase* object) { return object->m_markStamp < g_GCMark.counter; }

// An object the collection in progress could still free.
bool CouldBeSwept(const QKObjectBase* object) {
    return GC_InSweepRange(object->m_gcSlot) && IsUnmarked(object) &&
           object->m_generation <= g_GC.collectedGeneration;
}

int32_t SmallestPowerOfTwoAtLeast(int32_t n) {
    int32_t power = 1;
    while (power < n) power *= 2;
    return power;
}

}  // namespace

// ---- Context stack and write barrier ---------------------------------------------------------

QKObjectBase* GCContext_Push(QKObjectBase* container) {
    if (g_contextStack.count == g_contextStack.capacity) {
        const int32_t capacity = g_contextStack.capacity == 0 ? 1 : g_contextStack.capacity * 2;
        g_contextStack.items = static_cast<QKObjectBase**>(
            QK_REALLOC(g_contextStack.items, sizeof(QKObjectBase*) * size_t(capacity)));
        g_contextStack.capacity = capacity;
    }
    g_contextStack.items[g_contextStack.count++] = container;
    return container;
}

void GCContext_Pop(int32_t count) {
    g_contextStack.count = count < g_contextStack.count ? g_contextStack.count - count : 0;
}

void GCContext_PopOne() { GCContext_Pop(1); }

QKObjectBase* GCContext_Top() {
    return g_contextStack.count > 0 ? g_contextStack.items[g_contextStack.count - 1] : nullptr;
}

void GC_WriteBarrier(QKObjectBase* container, QKObjectBase* object) {
    if (container == nullptr || object == nullptr) return;
    bool queued = false;
    // Incremental marking: an object stored into a container the marking has already passed
    // (or one the sweep will not visit) must be traced, or the sweep would free it.
    if (CouldBeSwept(object) &&
        (!IsUnmarked(container) || !GC_InSweepRange(container->m_gcSlot))) {
        GC_PushGrey(object, false);
        queued = true;
    }
    if (container->m_generation > object->m_generation) {
        GC_Remember(object->m_generation, object);
        if (!queued && CouldBeSwept(object)) GC_PushGrey(object, false);
        for (int32_t k = object->m_generation + 1; k < container->m_generation; ++k) {
            GC_Remember(k, container);
        }
    }
}

// ---- Registration and roots ------------------------------------------------------------------

int32_t GC_NewObjectGeneration() { return g_GC.newObjectGeneration; }

void GC_RegisterObject(QKObjectBase* object) {
    object->m_gcSlot = GCObjectTable_Add(object);
    object->m_generation = g_GC.newObjectGeneration;
    object->m_creationStamp = g_GCMark.counter;
    g_GCGenerations[object->m_generation].UpdateSlotRange(object->m_gcSlot);
}

void GC_UnregisterObject(QKObjectBase* object) {
    if (object->m_gcSlot >= 0) GCObjectTable_ReleaseSlot(object);
}

QKObjectBase* GC_RootContainer() {
    if (g_rootContainer == nullptr) {
        // Made like the objects of the game data: in the oldest generation, a root of the
        // collections of that generation; its members reach younger collections through the
        // write barrier.
        const int32_t saved = g_GC.newObjectGeneration;
        g_GC.newObjectGeneration = GC_GENERATION_COUNT - 1;
        g_rootContainer = new GCObjectContainer();
        g_GC.newObjectGeneration = saved;
        GC_Remember(GC_GENERATION_COUNT - 1, g_rootContainer);
    }
    return g_rootContainer;
}

void GC_AddRootObject(QKObjectBase* object) {
    if (object == nullptr) return;
    auto* root = static_cast<GCObjectContainer*>(GC_RootContainer());
    root->m_members->Insert(object, object);
    GC_WriteBarrier(root, object);
}

void GC_RemoveRootObject(QKObjectBase* object) {
    if (object == nullptr || g_rootContainer == nullptr) return;
    QKObjectSet* members = g_rootContainer->m_members;
    members->Remove(object);
    if (members->m_capacity > 4 * members->m_count) {
        const int32_t wanted = int32_t(float(members->m_count) * 1.6666666f);
        GCRememberedSet_Shrink(members, wanted > 8 ? wanted : 8);
    }
}

void GC_RemoveFromRememberedSets(QKObjectBase* object) {
    GC_ForgetUpTo(object, object->m_generation);
}

void GC_Remember(int32_t generation, QKObjectBase* object) {
    g_GCGenerations[generation].rememberedSet.Insert(object, object);
    object->m_flags |= generation == object->m_generation ? OBJECT_FLAG_REMEMBERED_OWN
                                                          : OBJECT_FLAG_REMEMBERED_BELOW;
}

void GC_ForgetUpTo(QKObjectBase* object, int32_t g) {
    const uint32_t flags = object->m_flags;
    if (!(flags & (OBJECT_FLAG_REMEMBERED_OWN | OBJECT_FLAG_REMEMBERED_BELOW))) return;
    // An object is listed only in sets up to its own generation, but an entry made for its own
    // generation can stay in a lower set when the object is promoted without that set being
    // shifted: every set up to its generation is searched, or a freed object would stay listed
    // and be marked at the next collection.
    const int32_t generation = object->m_generation;
    const int32_t last = std::min({g, generation, GC_GENERATION_COUNT - 1});
    for (int32_t k = 0; k <= last; ++k) g_GCGenerations[k].rememberedSet.Remove(object);
    if (g >= generation) {
        object->m_flags &= ~(OBJECT_FLAG_REMEMBERED_OWN | OBJECT_FLAG_REMEMBERED_BELOW);
    }
}

void GCRememberedSet_Shrink(GCRememberedSet* set, int32_t minimum) {
    const int32_t capacity = SmallestPowerOfTwoAtLeast(minimum);
    if (capacity >= set->m_capacity) return;
    const int32_t count = set->m_count;
    auto** members = static_cast<QKObjectBase**>(QK_ALLOC(sizeof(QKObjectBase*) * size_t(count + 1)));
    int32_t n = 0;
    for (int32_t slot = 0; slot < set->m_capacity; ++slot) {
        if (set->m_elements[slot].hash > 0) members[n++] = set->m_elements[slot].key;
    }
    set->Init(capacity);
    for (int32_t i = 0; i < n; ++i) set->Insert(members[i], members[i]);
    QK_FREE(members);
}

void GCRememberedSet_Clear(GCRememberedSet* set) {
    if (set->m_elements == nullptr || set->m_valueHook != nullptr) {
        set->Init(set->m_capacity);
        return;
    }
    // Emptied in place at the same capacity: no release and zeroed allocation through the
    // allocator's lock at every shift.
    std::memset(static_cast<void*>(set->m_elements), 0,
                sizeof(GCRememberedSet::Element) * size_t(set->m_capacity));
    set->m_count = 0;
}

void GCGeneration::Reset() {
    GCRememberedSet_Clear(&rememberedSet);
    explicitRoots.count = 0;
    EmptySlotRange();
    lastCollectionFrame = -1;
    baselineTouched = baselineCollected = touched = collected = 0;
    reclaimRatio = 4096.0f;
    traversalTime = 0;
}

// ---- Marking helpers used by every class's Mark ----------------------------------------------

void GC_MarkRValue(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    if ((kind == KIND_ARRAY || kind == KIND_OBJECT || kind == KIND_ACCESSOR) &&
        value->ptr != nullptr) {
        GC_PushGrey(static_cast<QKObjectBase*>(value->ptr), false);
    }
}

// ---- Immediate release -----------------------------------------------------------------------

RValue* GC_GetDisposeMethod(RValue* out, QKObjectBase* object) {
    RValue_SetUnset(out);
    // Dispose methods exist only with the script-object runtime (header option 0x8000).
    const bool scriptObjectMode = g_GameData.header.newerRuntime;
    if (!scriptObjectMode || object->m_kind != OBJECT_KIND_STRUCT || object->m_slots != nullptr ||
        (object->m_flags & OBJECT_FLAG_DISPOSED) != 0) {
        return out;
    }
    const RValue* dispose = Object_FindMember(object, "dispose");
    if (dispose != nullptr && CScriptRef_IsCallable(dispose)) *out = *dispose;
    return out;
}

bool GC_CallDisposeIfAny(QKObjectBase* object) {
    RValue dispose;
    GC_GetDisposeMethod(&dispose, object);
    if (RValue_KindOf(&dispose) == KIND_UNSET) return false;
    RValue result;
    RValue_InitUndefined(&result);
    CScriptRef_Call(&dispose, object, nullptr, &result, 0, nullptr);
    RValue_Free(&result);
    object->m_flags |= OBJECT_FLAG_DISPOSED;
    return true;
}

void GC_FreeObject(QKObjectBase* object, bool keepMap) {
    if (object->m_flags & OBJECT_FLAG_QUEUED) GC_DropFromMarkStack(object);
    if (object->m_kind == OBJECT_KIND_METHOD) {
        GC_UnregisterObject(object);
        object->PreFree();
        delete object;
        return;
    }
    // A struct with a dispose method is not released now: the method may make it reachable
    // again. It stays registered and is released by a later collection that finds it
    // unreachable with its dispose done.
    if (GC_CallDisposeIfAny(object)) return;
    if (object->m_gcSlot >= 0) {
        GCObjectTable_ReleaseSlot(object);
        object->m_generation = 0;
    }
    const int32_t kind = object->m_kind;
    object->m_className = nullptr;
    object->m_prototype = nullptr;
    object->m_flags = OBJECT_FLAG_EXTENSIBLE;
    object->Free(keepMap);  // classes that are never pooled delete themselves here
    if (ObjectKind_IsPooled(kind)) QKObjectBase_PushPooled(object);
}

// ---- Game data, global roots and the end of a run --------------------------------------------

void GC_BeginGameDataLoad() {
    for (int32_t k = 0; k < GC_GENERATION_COUNT; ++k) g_GCGenerations[k].index = k;
    g_GC.newObjectGeneration = GC_GENERATION_COUNT - 1;
}

void GC_EndGameDataLoad() {
    g_GC.newObjectGeneration = 0;
    // A headless run collects without the second thread.
    if (!Options_Get().headless) GC_StartThread();
}

void GC_SetGlobalObject(QKObjectBase* globalObject) {
    g_globalObject = globalObject;
    if (globalObject == nullptr) return;
    globalObject->AddObject("ObjectContainer", GC_RootContainer(), 0);
    GC_Remember(GC_GENERATION_COUNT - 1, globalObject);
}

QKObjectBase* GC_GlobalObject() { return g_globalObject; }

void GC_ReleaseGlobalRoots() {
    GCThread_WaitAndFlush();
    if (g_globalObject != nullptr) GC_RemoveFromRememberedSets(g_globalObject);
    if (g_rootContainer != nullptr) GC_RemoveFromRememberedSets(g_rootContainer);
    g_globalObject = nullptr;
    g_rootContainer = nullptr;
    Struct_ReleaseObjectPrototype();
    Instance_ReleasePrototype();
    JS_Runtime_ReleaseGlobals();
}

void GC_Reset() {
    GCThread_WaitAndFlush();
    g_GC.nextGeneration = 0;
    g_GC.gcFrame = 0;
    for (GCGeneration& generation : g_GCGenerations) generation.Reset();
}

// ---- Controls and statistics -----------------------------------------------------------------

void GC_SetEnabled(bool enabled) { g_GC.automatic = enabled; }
bool GC_IsEnabled() { return g_GC.automatic; }

void GC_RequestCollection() {
    g_GC.requested = true;
    g_GC.nextGeneration = 3;
}

void GC_SetTargetFrameTime(int64_t microseconds) { g_GC.stepBudget = microseconds; }
int64_t GC_GetTargetFrameTime() { return g_GC.stepBudget; }

void GC_SetMultithreadRequested(bool on) { g_GC.multithreadRequested = on; }
bool GC_MultithreadInEffect() { return g_GC.multithreadInEffect; }

bool GC_InProgress() { return g_GC.inProgress; }
int32_t GC_ObjectCount() { return g_GCTable.count; }

void GC_GetStats(GCStats* stats) {
    const GCGeneration& last = g_GCGenerations[g_GC.lastCollectedGeneration];
    stats->valid = g_GC.statsValid;
    stats->objectsTouched = g_GC.statsValid ? last.touched : 0;
    stats->objectsCollected = g_GC.statsValid ? last.collected : 0;
    stats->traversalTime = g_GC.statsValid ? last.traversalTime : 0;
    stats->collectionTime = GCThread_CollectionTime();
    stats->gcFrame = g_GC.gcFrame;
    stats->generationCollected = g_GC.lastCollectedGeneration;
    for (int32_t& count : stats->objectsInGeneration) count = 0;
    for (int32_t word = 0; word * 32 < g_GCTable.capacity; ++word) {
        for (uint32_t bits = GCObjectTable_OccupiedWord(word); bits != 0; bits &= bits - 1) {
            const QKObjectBase* object = g_GCTable.slots[word * 32 + std::countr_zero(bits)];
            ++stats->objectsInGeneration[object->m_generation];
        }
    }
}
