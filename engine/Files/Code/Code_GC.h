// The garbage collector: generational, precise, incremental, with a second thread that
// releases what the sweep finds unreachable.
//
// Every collected object (QKObjectBase) is registered in one object table. Stores of references
// into collected containers are reported through the write barrier, fed by a stack of current
// containers; the barrier keeps remembered sets (old containers that reference younger
// objects) and, while a collection is marking, queues what a store makes reachable. One step of
// collection runs per frame within a time budget; collections run only between frames, so no
// native stack holds the only reference to an object.
#pragma once

#include <cstdint>

struct QKObjectBase;
struct RValue;

constexpr int32_t GC_GENERATION_COUNT = 5;

// The context stack: compiled code pushes the container it is about to write into and pops it
// after; every copy of an array or object reference applies the write barrier against the top.
QKObjectBase* GCContext_Push(QKObjectBase* container);
void GCContext_Pop(int32_t count);
void GCContext_PopOne();
// The container on top of the context stack, or null when the stack is empty.
QKObjectBase* GCContext_Top();

// Called after a reference to object was stored into container; nothing when either is null.
void GC_WriteBarrier(QKObjectBase* container, QKObjectBase* object);

// Keep objects alive that only the engine references.
void GC_AddRootObject(QKObjectBase* object);
void GC_RemoveRootObject(QKObjectBase* object);
// Removes an object from the remembered sets of generations 0 up to its own (an object the
// engine frees at once).
void GC_RemoveFromRememberedSets(QKObjectBase* object);

// The generation new objects are made in: 4 while the game data loads, else 0.
int32_t GC_NewObjectGeneration();
// Registers a new collected object: table slot, generation, creation stamp, slot range.
void GC_RegisterObject(QKObjectBase* object);
// Takes an object out of the object table (an object deleted outside the collector).
void GC_UnregisterObject(QKObjectBase* object);

// Used by the objects' Mark operations to queue what they reference.
void GC_PushGrey(QKObjectBase* object, bool force);
void GC_MarkRValue(const RValue* value);

// What the objects' Mark operations read: the collection counter (an object whose mark stamp
// is not below it is marked in the current collection), the highest generation being marked,
// the one-shot switch that marks the next object whatever its generation, and the count of
// objects marked in the current collection.
struct GCMarkState {
    uint32_t counter;
    int32_t generationLimit;
    bool forceNext;
    int32_t touched;
};
extern GCMarkState g_GCMark;

// One collection step: -1 lets the collector choose the generations and resume an incremental
// collection within the step budget; 0..4 collects generations 0 up to that one at once.
void GC_Collect(int32_t generations);
// A complete collection of every generation (nothing when the game runs headless; start-up also
// switches automatic collection off then).
void GC_CollectNow();
// Releases one object at once on the main thread.
void GC_FreeObject(QKObjectBase* object, bool keepMap);
// out := the callable "dispose" member of a plain struct (script-object mode only), else unset.
RValue* GC_GetDisposeMethod(RValue* out, QKObjectBase* object);

// Game-data load: every object made between Begin and End is made in generation 4; End starts
// the collector thread.
void GC_BeginGameDataLoad();
void GC_EndGameDataLoad();
// The global object and the root container (stored on the global object as "ObjectContainer").
// The global object is a root of collections of generation 4.
void GC_SetGlobalObject(QKObjectBase* globalObject);
QKObjectBase* GC_GlobalObject();
QKObjectBase* GC_RootContainer();
// End of a run: waits for the collector thread, flushes its lists and drops the global roots.
void GC_ReleaseGlobalRoots();
// End of a run: forgets every generation's remembered set, roots and statistics.
void GC_Reset();

// Controls behind the collector builtins and switches.
void GC_SetEnabled(bool enabled);      // automatic collection
bool GC_IsEnabled();
void GC_RequestCollection();           // a complete collection of generations 0..3 next step
void GC_SetTargetFrameTime(int64_t microseconds);  // step budget
int64_t GC_GetTargetFrameTime();
void GC_SetMultithreadRequested(bool on);  // takes effect when a collection's marking completes
bool GC_MultithreadInEffect();

// Statistics of the last completed collection, valid until the next GC_Collect call.
struct GCStats {
    bool valid;
    int32_t objectsTouched;
    int32_t objectsCollected;
    int64_t traversalTime;
    int32_t collectionTime;  // the collector thread's last release time, microseconds
    int32_t gcFrame;
    int32_t generationCollected;
    int32_t objectsInGeneration[GC_GENERATION_COUNT];
};
void GC_GetStats(GCStats* stats);

// True while a collection is in progress (marking spread over several steps).
bool GC_InProgress();
// Registered objects.
int32_t GC_ObjectCount();
