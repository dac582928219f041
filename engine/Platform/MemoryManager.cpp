// The allocator: size-class pools for small requests, tagged heap blocks for the rest, aligned
// blocks carved from either, and the global operator new and delete on top.
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Platform/MemoryManager_BlockTable.h"
#include "Platform/MemoryManager_Bucket.h"
#include "Platform/MemoryManager_Heap.h"
#include "Platform/MemoryManager_Mutex.h"
#include "Win32/Win32_Memory.h"

constinit CValueCellBucket g_ValueCellBucket;
constinit CInterpreterStackBucket g_InterpreterStackBucket;

namespace {

// Source tag of the allocator's own requests (operator new).
constexpr const char* kOwnSourceFile = "MemoryManager";
constexpr int kOwnSourceLine = 1617;

constexpr uint32_t kLargestSmallClass = 512;
constexpr uint32_t kPageClass = 0x4000;

constinit CBucket8 g_bucket8;
constinit CBucket16 g_bucket16;
constinit CBucket32 g_bucket32;
constinit CBucket64 g_bucket64;
constinit CBucket128 g_bucket128;
constinit CBucket256 g_bucket256;
constinit CBucket512 g_bucket512;
constinit CBucket16K g_bucket16K;

// The small classes in ascending order: 8, 16, ..., 512.
constinit CBucketBase* const g_smallClasses[] = {
    &g_bucket8, &g_bucket16, &g_bucket32, &g_bucket64, &g_bucket128, &g_bucket256, &g_bucket512};
constinit CBucketBase* const g_registeredPools[] = {&g_bucket8,   &g_bucket16,  &g_bucket32,
                                                    &g_bucket64,  &g_bucket128, &g_bucket256,
                                                    &g_bucket512, &g_bucket16K};

// Guarded by the allocator lock.
constinit bool g_poolsEnabled = false;
constinit bool g_poolsSetUp = false;

constinit std::atomic<QKAllocFailureHandler> g_failureHandler{nullptr};
constinit std::atomic<uint32_t> g_blockLimit{0};
constinit uint64_t g_frameCount = 0;

// The engine's output consoles write to the standard output while no debugger is attached;
// this is where the allocator hands them its texts.
void PrintOnConsole(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

bool SetUpPools() {
    if (g_poolsSetUp) return true;
    if (!MemoryManager_SetUpBlockTable()) return false;
    for (CBucketBase* pool : g_registeredPools) pool->Clear();
    g_poolsSetUp = true;
    return true;
}

// The first class whose element size is at least size; exactly 0x4000 has a class of its own.
CBucketBase* PoolFor(uint32_t size) {
    if (size == kPageClass) return &g_bucket16K;
    if (size > kLargestSmallClass) return nullptr;
    if (size <= 8) return g_smallClasses[0];
    return g_smallClasses[std::bit_width(size - 1) - 3];
}

void* AllocFromPools(uint32_t size, bool zero) {
    if (!g_poolsEnabled || !SetUpPools()) return nullptr;
    CBucketBase* pool = PoolFor(size);
    if (!pool) return nullptr;
    void* element = pool->Alloc();
    if (element && zero) std::memset(element, 0, pool->ElementSize());
    return element;
}

// A pool element or else a tagged heap block; no failure report.
void* AllocLocked(uint32_t size, bool zero) {
    const uint32_t limit = g_blockLimit.load(std::memory_order_relaxed);
    if (limit != 0 && size > limit) return nullptr;
    CAllocatorLock lock;
    if (void* element = AllocFromPools(size, zero)) return element;
    return MemoryManager_AllocTaggedBlock(size);
}

void ReportFailure(uint64_t size) {
    QKAllocFailureHandler handler = g_failureHandler.load();
    if (!handler) return;
    MemoryManager_DumpTotal();
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Memory allocation failed: Attempting to allocate %llu bytes\n",
                  (unsigned long long)size);
    handler(text);
}

// The usable size of a block the allocator handed out (the element size for a pool element);
// stops the program for anything else. Caller holds the allocator lock.
uint32_t ResizableSize(const void* block) {
    if (CBucketBase* pool = MemoryManager_FindPool(block)) return pool->ElementSize();
    if (MemoryManager_IsTaggedBlock(block)) return MemoryManager_TaggedBlockSize(block);
    PrintOnConsole("Why are we reallocing a block that we didn't alloc?!\n");
    std::abort();
}

}  // namespace

void MemoryManager_ReportFailure(uint64_t size) { ReportFailure(size); }

void* MemoryManager_Alloc(uint32_t size, const char* file, int line, bool zero) {
    if (size == 0) return nullptr;
    void* block = AllocLocked(size, zero);
    if (!block) {
        ReportFailure(size);
        return nullptr;
    }
    if (zero) std::memset(block, 0, size);
    return block;
}

void* MemoryManager_AllocAligned(uint32_t size, uint32_t alignment, const char* file, int line,
                                 bool zero) {
    if (size == 0) return nullptr;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) std::abort();  // not a power of two
    // Computed in 64 bits: a size near 4 GB must fail, not wrap round to a small block.
    uint64_t padded = uint64_t(size) + alignment - 1;
    if (padded > UINT32_MAX) return nullptr;
    auto* start = static_cast<unsigned char*>(AllocLocked(uint32_t(padded), false));
    if (!start) return nullptr;
    // A pool element of the class chosen for the padded size is already aligned, so only heap
    // blocks ever carry the marker.
    auto address = reinterpret_cast<uintptr_t>(start);
    auto* aligned =
        reinterpret_cast<unsigned char*>((address + alignment - 1) & ~uintptr_t(alignment - 1));
    if (aligned != start) MemoryManager_MarkAlignedBlock(start, aligned);
    if (zero) std::memset(aligned, 0, size);
    return aligned;
}

void* MemoryManager_Realloc(void* block, uint32_t size, const char* file, int line) {
    if (!block) return MemoryManager_Alloc(size, file, line, true);
    uint32_t oldSize;
    {
        CAllocatorLock lock;
        oldSize = ResizableSize(block);
    }
    // A pool element counts with its element size, so it moves even when the new size would
    // still fit its class.
    if (size == oldSize) return block;
    if (size == 0) {
        MemoryManager_Free(block);
        return nullptr;
    }
    void* moved = MemoryManager_Alloc(size, file, line, true);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(oldSize, size));
    MemoryManager_Free(block);
    return moved;
}

void* MemoryManager_ReallocPtr(void** variable, uint32_t size, const char* file, int line) {
    *variable = MemoryManager_Realloc(*variable, size, file, line);
    return *variable;
}

// The block table comes first: blocks made before the pools were enabled are heap blocks and
// are recognised by their guard words.
void MemoryManager_Free(void* block) {
    if (!block) return;
    CAllocatorLock lock;
    CBucketBase* pool = MemoryManager_FindPool(block);
    if (pool && pool->Free(block)) return;
    if (MemoryManager_IsTaggedBlock(block)) {
        MemoryManager_FreeTaggedBlock(block);
    } else if (void* start = MemoryManager_FindAlignedBlockStart(block)) {
        MemoryManager_FreeTaggedBlock(start);
    } else {
        std::free(block);
    }
}

bool MemoryManager_IsManaged(const void* block) {
    if (!block) return false;
    CAllocatorLock lock;
    if (MemoryManager_FindPool(block)) return false;
    return MemoryManager_IsTaggedBlock(block) || MemoryManager_FindAlignedBlockStart(block);
}

bool MemoryManager_Owns(const void* block) {
    if (!block) return false;
    CAllocatorLock lock;
    if (MemoryManager_FindPool(block)) return true;
    return MemoryManager_IsTaggedBlock(block) || MemoryManager_FindAlignedBlockStart(block);
}

void MemoryManager_Init() {
    CAllocatorLock lock;
    g_poolsEnabled = true;
}

void MemoryManager_SetFailureHandler(QKAllocFailureHandler handler) {
    g_failureHandler = handler;
}

void MemoryManager_SetBlockLimit(uint32_t bytes) { g_blockLimit = bytes; }

uint64_t MemoryManager_PoolFreeBytes() {
    CAllocatorLock lock;
    uint64_t total = g_InterpreterStackBucket.FreeBytes();
    for (CBucketBase* pool : g_registeredPools) total += pool->FreeBytes();
    return total;
}

void MemoryManager_DumpTotal() {
    int64_t used = 0;
    int64_t freeBytes = 0;
    {
        CAllocatorLock lock;
        Memory_GetUsage(used, freeBytes);
    }
    char text[128];
    std::snprintf(text, sizeof text, "Total memory used = %lld(0x%08llx) bytes\n", (long long)used,
                  (unsigned long long)used);
    PrintOnConsole(text);
}

void MemoryManager_DumpStats(int32_t level, const char* title) {
    (void)level;
    if (title != nullptr) {
        PrintOnConsole(title);
        PrintOnConsole("\n");
    }
    MemoryManager_DumpTotal();
}

void MemoryManager_LogEvent(const char* format, ...) {}

void MemoryManager_FrameTick() {
    ++g_frameCount;
}
void MemoryManager_TraceHookA() {}
void MemoryManager_TraceHookB(const char* label) {}
void MemoryManager_TraceHookC(uint32_t blockBytes, uint32_t elementSize) {}
void MemoryManager_TraceHookD() {}

// Global operator new and delete. Under AddressSanitizer and ThreadSanitizer they are left to
// the sanitizer's runtime, so it keeps seeing every engine object; the pools stay on either way.
#if !defined(QK_ASAN) && !defined(QK_TSAN)

namespace {

// A new-expression must get a distinct, non-null block even for 0 bytes, and sizes beyond
// 32 bits must fail rather than be cut down to a small block.
uint32_t NewSize(std::size_t size) {
    if (size == 0) return 1;
    return size > UINT32_MAX ? UINT32_MAX : uint32_t(size);
}

void* NewBlock(std::size_t size) {
    void* block = MemoryManager_Alloc(NewSize(size), kOwnSourceFile, kOwnSourceLine, true);
    if (!block) throw std::bad_alloc();
    return block;
}

void* NewAlignedBlock(std::size_t size, std::align_val_t alignment) {
    void* block = MemoryManager_AllocAligned(NewSize(size), uint32_t(alignment), kOwnSourceFile,
                                             kOwnSourceLine, true);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

void* operator new(std::size_t size) {
    return NewBlock(size);
}
void* operator new[](std::size_t size) {
    return NewBlock(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return MemoryManager_Alloc(NewSize(size), kOwnSourceFile, kOwnSourceLine, true);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return MemoryManager_Alloc(NewSize(size), kOwnSourceFile, kOwnSourceLine, true);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewAlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAlignedBlock(size, alignment);
}

void operator delete(void* block) noexcept {
    MemoryManager_Free(block);
}
void operator delete[](void* block) noexcept {
    MemoryManager_Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    MemoryManager_Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    MemoryManager_Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    MemoryManager_Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    MemoryManager_Free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    MemoryManager_Free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    MemoryManager_Free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    MemoryManager_Free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    MemoryManager_Free(block);
}

#endif
