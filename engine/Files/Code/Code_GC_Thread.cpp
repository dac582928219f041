// The collector thread: releases the objects each sweep hands over, then sleeps until about the
// next frame. The main thread and the thread meet through two counters: the main thread fills
// the hand-over list and increments posted; the thread processes it and increments done. Each
// increment is a release and each poll an acquire, so what one side wrote before its increment
// is visible to the other once it sees the new count.
#include "Files/Code/Code_GC_Thread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

// The lists of the free context grow by doubling from one entry under the allocator's own tag.
constexpr const char* kListFile = "Platform/MemoryManager";
constexpr int kListLine = 73;
constexpr int64_t kMaxWait = 40000;  // the thread never waits longer than 40 ms

template <typename T>
void GrowList(T*& items, int32_t& capacity) {
    const int32_t newCapacity = capacity == 0 ? 1 : capacity * 2;
    items = static_cast<T*>(MemoryManager_Realloc(items, uint32_t(sizeof(T) * size_t(newCapacity)),
                                                  kListFile, kListLine));
    capacity = newCapacity;
}

struct RecycledChain {
    QKObjectBase* head;
    QKObjectBase* tail;
};

struct GCThreadState {
    Thread* thread = nullptr;  // made once; stopped only when the process ends
    std::atomic<bool> stopRequested{false};
    // Written by the main thread while the thread is idle.
    QKObjectBase** handOver = nullptr;
    int32_t handOverCount = 0;
    int32_t handOverCapacity = 0;
    int32_t handedCount = 0;
    std::atomic<int32_t> posted{0};
    std::atomic<int32_t> done{0};
    std::atomic<int32_t> collectionTime{0};
    // The game's frame rate, as the main thread last read it from the frame timer.
    std::atomic<int32_t> framesPerSecond{0};
    // Written by the thread while it holds a batch.
    GCThreadFreeContext context = {};
    RecycledChain recycled[OBJECT_KIND_COUNT] = {};
};
GCThreadState g_thread;

uint32_t GC_ThreadMain(Thread*) {
    bool havePrevious = false;
    int64_t previousLoop = 0;
    bool haveDeadline = false;
    int64_t deadline = 0;
    bool havePreviousSleep = false;
    int64_t previousSleep = 0;
    while (!g_thread.stopRequested.load(std::memory_order_relaxed)) {
        const int64_t now = GC_ClockMicroseconds();
        const bool holdsBatch = g_thread.done.load(std::memory_order_relaxed) <
                                g_thread.posted.load(std::memory_order_acquire);
        if (havePrevious) {
            const int32_t readFps = g_thread.framesPerSecond.load(std::memory_order_relaxed);
            const int64_t fps = readFps > 1 ? readFps : 1;
            const int64_t frameTime = 1000000 / fps;
            int64_t wait = holdsBatch ? now - previousLoop : frameTime;
            wait = std::min({wait, frameTime, kMaxWait});
            deadline = now + wait;
            haveDeadline = true;
        }
        previousLoop = now;
        havePrevious = true;

        if (holdsBatch) {
            // Released objects keep a small empty variable map for their next life in the pool.
            for (int32_t i = 0; i < g_thread.handedCount; ++i) {
                GC_RecycleObject(g_thread.handOver[i], true, &g_thread.context);
            }
            g_thread.done.fetch_add(1, std::memory_order_release);
        }

        if (haveDeadline) {
            const int64_t t = GC_ClockMicroseconds();
            g_thread.collectionTime.store(int32_t(t - now), std::memory_order_relaxed);
            const int64_t remaining = deadline - t;
            int64_t sleep = 0;
            if (havePreviousSleep) {
                if (double(previousSleep) > 0.7 * double(remaining)) {
                    sleep = int64_t(0.7 * double(remaining));
                } else {
                    sleep = previousSleep + int64_t(0.02 * double(remaining - previousSleep));
                }
            }
            if (sleep < 0) sleep = 0;
            Timing_Sleep(sleep, false);
            previousSleep = sleep;
            havePreviousSleep = true;
        }
    }
    return 0;
}

void ReleaseDeferredValue(RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_ARRAY:
            if (value->array != nullptr) Array_DecRef(value->array);
            break;
        case KIND_STRING:
            RValue_Free(value);
            break;
        default:
            std::fputs("Invalid rval found in decref list\n", stdout);
            std::fflush(stdout);
            break;
    }
    RValue_SetUnset(value);
}

}  // namespace

// ---- Free context ----------------------------------------------------------------------------

bool GCThread_MustDefer(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    return kind == KIND_STRING || kind == KIND_ARRAY;
}

void GCThreadFreeContext_DeferRelease(GCThreadFreeContext* context, RValue* value,
                                      bool poolCell) {
    if (context->decrefCount == context->decrefCapacity) {
        int32_t flagCapacity = context->decrefCapacity;
        GrowList(context->decrefValues, context->decrefCapacity);
        GrowList(context->decrefFlags, flagCapacity);
    }
    context->decrefValues[context->decrefCount] = value;
    context->decrefFlags[context->decrefCount] = poolCell ? 1 : 0;
    ++context->decrefCount;
}

void GCThreadFreeContext_DeferArrayDelete(GCThreadFreeContext* context,
                                          RefDynamicArrayOfRValue* array) {
    if (context->arrayCount == context->arrayCapacity) {
        GrowList(context->arrays, context->arrayCapacity);
    }
    context->arrays[context->arrayCount++] = array;
}

void GCThreadFreeContext_DeferBlockFree(GCThreadFreeContext* context, void* block) {
    if (context->blockCount == context->blockCapacity) {
        GrowList(context->blocks, context->blockCapacity);
    }
    context->blocks[context->blockCount++] = block;
}

// ---- The thread ------------------------------------------------------------------------------

void GC_StartThread() {
    // Start-up runs again on a restart: the one collector thread keeps running.
    if (g_thread.thread != nullptr && g_thread.thread->IsRunning()) return;
    if (g_thread.thread == nullptr) g_thread.thread = new Thread();
    // A thread that could not be started leaves multithreaded release off (GC_ThreadRunning).
    g_thread.thread->Start(GC_ThreadMain, nullptr, "GC Thread", ThreadPriority_Normal);
}

void GC_StopThread() {
    if (g_thread.thread == nullptr) return;
    GCThread_WaitAndFlush();
    g_thread.stopRequested.store(true, std::memory_order_relaxed);
    g_thread.thread->Join();
    delete g_thread.thread;
    g_thread.thread = nullptr;
    g_thread.stopRequested.store(false, std::memory_order_relaxed);
}

bool GC_ThreadRunning() { return g_thread.thread != nullptr && g_thread.thread->IsRunning(); }

void GC_RecycleObject(QKObjectBase* object, bool keepMap, GCThreadFreeContext* context) {
    const int32_t kind = object->m_kind;
    const bool pooled = ObjectKind_IsPooled(kind) || kind == OBJECT_KIND_METHOD;
    object->ThreadFree(keepMap, context);
    if (!pooled) return;
    RecycledChain& chain = g_thread.recycled[kind];
    if (chain.head == nullptr) chain.tail = object;
    object->m_poolNext = chain.head;
    object->m_poolPrevious = nullptr;
    chain.head = object;
}

// ---- Hand-over and flush (main thread) -------------------------------------------------------

void GCThread_AppendHandOver(QKObjectBase* object) {
    if (g_thread.handOverCount == g_thread.handOverCapacity) {
        GrowList(g_thread.handOver, g_thread.handOverCapacity);
    }
    g_thread.handOver[g_thread.handOverCount++] = object;
}

void GCThread_PostHandOver() {
    if (g_thread.handOverCount == 0) {
        g_thread.collectionTime.store(0, std::memory_order_relaxed);
        return;
    }
    g_thread.handedCount = g_thread.handOverCount;
    g_thread.posted.fetch_add(1, std::memory_order_release);
}

bool GCThread_Busy() {
    return g_thread.done.load(std::memory_order_acquire) <
           g_thread.posted.load(std::memory_order_relaxed);
}

void GCThread_WaitIdle() {
    while (GCThread_Busy()) std::this_thread::yield();
}

void GC_FlushFreeLists() {
    GCThreadFreeContext& context = g_thread.context;
    for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
        RecycledChain& chain = g_thread.recycled[kind];
        if (chain.head != nullptr && chain.tail != nullptr) {
            QKObjectBase*& poolHead = QKObjectBase_PoolHead(kind);
            chain.tail->m_poolNext = poolHead;
            if (poolHead != nullptr) poolHead->m_poolPrevious = chain.tail;
            poolHead = chain.head;
        }
        chain = RecycledChain{};
    }
    for (int32_t i = context.decrefCount - 1; i >= 0; --i) {
        RValue* value = context.decrefValues[i];
        ReleaseDeferredValue(value);
        if (context.decrefFlags[i] == 1) ValuePool_Free(value, &context.cells);
    }
    for (int32_t i = context.arrayCount - 1; i >= 0; --i) {
        if (context.arrays[i] == nullptr) {
            std::fputs("NULL array found in free list\n", stdout);
            std::fflush(stdout);
            continue;
        }
        delete context.arrays[i];
    }
    for (int32_t i = 0; i < context.blockCount; ++i) QK_FREE(context.blocks[i]);
    ValuePool_SpliceChain(&context.cells);
    context.decrefCount = 0;
    context.arrayCount = 0;
    context.blockCount = 0;
    g_thread.handOverCount = 0;
}

void GCThread_WaitAndFlush() {
    GCThread_WaitIdle();
    GC_FlushFreeLists();
}

int32_t GCThread_CollectionTime() {
    return g_thread.collectionTime.load(std::memory_order_relaxed);
}

void GCThread_PublishFrameRate(double framesPerSecond) {
    g_thread.framesPerSecond.store(int32_t(framesPerSecond), std::memory_order_relaxed);
}

int64_t GC_ClockMicroseconds() { return Timing_GetMicroseconds(); }
