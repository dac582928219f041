// The collector thread ("GC Thread") and the recycling of released objects.
//
// The sweep hands unreachable objects to the thread in batches. The thread runs each object's
// ThreadFree, which releases its variables without touching a reference count of a string or
// an array: those values are listed in the thread's free context for the main thread. The
// thread chains released value cells and recycled objects into lists of its own; the main
// thread splices them into the allocation free lists (GC_FlushFreeLists) only while the thread
// holds no batch. The two sides meet through two counters, posted and done.
#pragma once

#include <cstdint>

#include "Platform/ValuePool.h"

struct QKObjectBase;
struct RefDynamicArrayOfRValue;

// What the collector thread collected since the last flush; used by the thread alone between
// two flushes (and by the main thread while it flushes).
struct GCThreadFreeContext {
    ValueCellChain cells;  // released value cells
    // Values whose string or array reference the main thread releases; flag 1 = a pool cell to
    // return after the release, 0 = an element of an array or a fixed slot.
    RValue** decrefValues;
    uint8_t* decrefFlags;
    int32_t decrefCapacity;
    int32_t decrefCount;
    // Array objects the main thread deletes after the releases.
    RefDynamicArrayOfRValue** arrays;
    int32_t arrayCapacity;
    int32_t arrayCount;
    // Fixed-slot blocks whose values wait on the decref list; freed after the releases.
    void** blocks;
    int32_t blockCapacity;
    int32_t blockCount;
};

void GCThreadFreeContext_DeferRelease(GCThreadFreeContext* context, RValue* value,
                                      bool poolCell);
void GCThreadFreeContext_DeferArrayDelete(GCThreadFreeContext* context,
                                          RefDynamicArrayOfRValue* array);
void GCThreadFreeContext_DeferBlockFree(GCThreadFreeContext* context, void* block);

// True for the values that only the main thread may release (strings and arrays).
bool GCThread_MustDefer(const RValue* value);

// Starts the collector thread unless it already runs (a restart loads the game data again).
void GC_StartThread();
// The process is ending: the thread finishes its batch, its lists are flushed, and it stops
// and is waited for (it must not outlive the engine's static state).
void GC_StopThread();
// True once the thread runs.
bool GC_ThreadRunning();

// Main thread: hands the sweep's list of released objects to the thread (nothing when empty;
// the thread's collection time then reads 0).
void GCThread_AppendHandOver(QKObjectBase* object);
void GCThread_PostHandOver();
// True while the thread holds a batch it has not finished.
bool GCThread_Busy();
// Main thread: waits until the thread has finished its batch.
void GCThread_WaitIdle();
// Main thread, with the thread idle: moves the thread's recycled objects and value cells into
// the allocation free lists, releases the deferred strings and arrays and deletes the released
// array objects.
void GC_FlushFreeLists();
// Waits for the thread and flushes.
void GCThread_WaitAndFlush();

// Runs on the collector thread: releases one object and recycles it when its kind is pooled.
void GC_RecycleObject(QKObjectBase* object, bool keepMap, GCThreadFreeContext* context);

// The collector thread's last release time in microseconds.
int32_t GCThread_CollectionTime();

// The game's frame rate, which the thread reads to wake about once per frame; the main thread
// publishes it from the frame timer at every collection step.
void GCThread_PublishFrameRate(double framesPerSecond);

// Microseconds of the engine's clock.
int64_t GC_ClockMicroseconds();
