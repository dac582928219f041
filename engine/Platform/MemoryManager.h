// The engine's one allocator. Every allocation names its call site (source path and line);
// small requests come from size-class pools, the rest from tagged heap blocks. One lock
// serialises it for every thread. In normal builds the global operator new and delete forward
// here as well.
#pragma once

#include <cstddef>
#include <cstdint>

// A block of at least size bytes, zero-filled when asked; null for size 0 and on failure (after
// the failure handler, when one is installed, has been given the report).
void* MemoryManager_Alloc(uint32_t size, const char* file, int line, bool zero);
// A block whose address is a multiple of alignment (a power of two). Release it with
// MemoryManager_Free; it is never resized. Failure gives null without a report.
void* MemoryManager_AllocAligned(uint32_t size, uint32_t alignment, const char* file, int line,
                                 bool zero);
// Resizes a block: null allocates a zero-filled block, size 0 frees and gives null, the same size
// gives the same block; otherwise the contents move to a new zero-filled block. On failure the
// old block is kept and null is returned.
void* MemoryManager_Realloc(void* block, uint32_t size, const char* file, int line);
// Resizes the block *variable points to and stores the result (even null) back into it.
void* MemoryManager_ReallocPtr(void** variable, uint32_t size, const char* file, int line);
// Releases a block; null does nothing and a pointer the allocator did not hand out goes to the
// runtime's free.
void MemoryManager_Free(void* block);
// Reports a block that cannot be had through the failure handler (the fatal error); used for
// requests whose size does not even fit the allocator's 32-bit sizes.
void MemoryManager_ReportFailure(uint64_t size);
// True for heap blocks of the allocator (directly or through an aligned block); false for null,
// pool elements and anything the allocator did not hand out.
bool MemoryManager_IsManaged(const void* block);
// True for every block this allocator handed out: pool elements as well as heap blocks.
// Owners that may also hold foreign memory (texts inside a loaded file) free only these.
bool MemoryManager_Owns(const void* block);

// Enables the pools; until then every request is a tagged heap block, and such blocks stay
// heap blocks for life.
void MemoryManager_Init();
// The string lock: shared strings hold it while they change their reference counts.
void MemoryManager_InitLock();
void MemoryManager_Lock();
void MemoryManager_Unlock();

// Prints "Total memory used = ..." on the engine's output console.
void MemoryManager_DumpTotal();
// The memory statistics under a title line; every level shows the total.
void MemoryManager_DumpStats(int32_t level, const char* title);
// Free bytes held in every pool except the value pool.
uint64_t MemoryManager_PoolFreeBytes();
// Free bytes held by the value pool (its cells not in use).
uint64_t ValuePool_FreeBytes();

// Called with the text of a failed allocation; start-up installs one that raises it as a
// runtime error. When the handler returns, the allocation gives null.
using QKAllocFailureHandler = void (*)(const char* text);
void MemoryManager_SetFailureHandler(QKAllocFailureHandler handler);

// The largest block one request may have (0: no limit, the default). A larger request fails as
// when the system has no memory left. Test harnesses use it so that programs asking for
// gigabytes, as game code may, meet the failure path instead of exhausting the machine.
void MemoryManager_SetBlockLimit(uint32_t bytes);

// The memory-event log. No event-log writer is attached, so nothing is recorded.
void MemoryManager_LogEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hooks for memory tracing; none of them has an effect. FrameTick (once per frame) only counts
// frames; A follows some allocations, B carries an allocation label such as "string copy", C
// reports a new block of an unregistered pool, D runs once per frame.
void MemoryManager_FrameTick();
void MemoryManager_TraceHookA();
void MemoryManager_TraceHookB(const char* label);
void MemoryManager_TraceHookC(uint32_t blockBytes, uint32_t elementSize);
void MemoryManager_TraceHookD();

// Allocation with the caller's own source tag.
#define QK_ALLOC(size) MemoryManager_Alloc((uint32_t)(size), __FILE__, __LINE__, false)
#define QK_ALLOC_ZERO(size) MemoryManager_Alloc((uint32_t)(size), __FILE__, __LINE__, true)
#define QK_REALLOC(block, size) MemoryManager_Realloc((block), (uint32_t)(size), __FILE__, __LINE__)
#define QK_FREE(block) MemoryManager_Free(block)
