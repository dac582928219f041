// The value pool's global free list over the value-cell bucket.
#include "Platform/ValuePool.h"

#include "Platform/MemoryManager.h"
#include "Platform/MemoryManager_Bucket.h"

namespace {

// Returned cells, linked through their first word. Main thread only.
RValue* g_freeListHead = nullptr;
int32_t g_freeListCount = 0;

RValue*& NextOf(RValue* cell) { return *reinterpret_cast<RValue**>(cell); }

}  // namespace

void ValuePool_Init() {
    g_ValueCellBucket.Clear();
    g_freeListHead = nullptr;
    g_freeListCount = 0;
}

RValue* ValuePool_Alloc() {
    if (g_freeListHead != nullptr) {
        RValue* cell = g_freeListHead;
        g_freeListHead = NextOf(cell);
        --g_freeListCount;
        return cell;
    }
    return static_cast<RValue*>(g_ValueCellBucket.Alloc());
}

void ValuePool_Free(RValue* cell, ValueCellChain* chain) {
    if (chain != nullptr) {
        if (chain->head == nullptr) chain->tail = cell;
        NextOf(cell) = chain->head;
        chain->head = cell;
        ++chain->count;
        return;
    }
    NextOf(cell) = g_freeListHead;
    g_freeListHead = cell;
    ++g_freeListCount;
}

void ValuePool_SpliceChain(ValueCellChain* chain) {
    if (chain->head != nullptr && chain->tail != nullptr) {
        NextOf(chain->tail) = g_freeListHead;
        g_freeListHead = chain->head;
        g_freeListCount += chain->count;
    }
    *chain = ValueCellChain{};
}

int32_t ValuePool_FreeListCount() { return g_freeListCount; }

uint64_t ValuePool_FreeBytes() {
    return 16u * (uint64_t(g_ValueCellBucket.FreeCount()) + uint64_t(g_freeListCount));
}
