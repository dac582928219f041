// The engine's one allocator. Every allocation names its call site (source path and line);
// small requests come from size-class pools, the rest from tagged heap blocks.
#pragma once

#include <cstddef>
#include <cstdint>

void* MemoryManager_Alloc(uint32_t size, const char* file, int line, bool zero);
void* MemoryManager_AllocAligned(uint32_t size, uint32_t alignment, const char* file, int line,
                                 bool zero);
void* MemoryManager_Realloc(void* block, uint32_t size, const char* file, int line);
void* MemoryManager_ReallocPtr(void** variable, uint32_t size, const char* file, int line);
void MemoryManager_Free(void* block);
bool MemoryManager_IsManaged(const void* block);

void MemoryManager_Init();
void MemoryManager_InitLock();
void MemoryManager_Lock();
void MemoryManager_Unlock();

// Allocation with the caller's own source tag.
#define QK_ALLOC(size) MemoryManager_Alloc((uint32_t)(size), __FILE__, __LINE__, false)
#define QK_ALLOC_ZERO(size) MemoryManager_Alloc((uint32_t)(size), __FILE__, __LINE__, true)
#define QK_REALLOC(block, size) MemoryManager_Realloc((block), (uint32_t)(size), __FILE__, __LINE__)
#define QK_FREE(block) MemoryManager_Free(block)
