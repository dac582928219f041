// Provisional allocator: plain heap blocks. The pooled allocator replaces this file.
#include "Platform/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
std::recursive_mutex& StringLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

void* MemoryManager_Alloc(uint32_t size, const char*, int, bool zero) {
    if (size == 0) return nullptr;
    return zero ? std::calloc(1, size) : std::malloc(size);
}

void* MemoryManager_AllocAligned(uint32_t size, uint32_t alignment, const char*, int, bool zero) {
    if (size == 0) return nullptr;
    size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* block = std::aligned_alloc(alignment < sizeof(void*) ? sizeof(void*) : alignment, rounded);
    if (block && zero) std::memset(block, 0, size);
    return block;
}

void* MemoryManager_Realloc(void* block, uint32_t size, const char*, int) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void* MemoryManager_ReallocPtr(void** variable, uint32_t size, const char* file, int line) {
    *variable = MemoryManager_Realloc(*variable, size, file, line);
    return *variable;
}

void MemoryManager_Free(void* block) { std::free(block); }
bool MemoryManager_IsManaged(const void*) { return false; }
void MemoryManager_Init() {}
void MemoryManager_InitLock() {}
void MemoryManager_Lock() { StringLock().lock(); }
void MemoryManager_Unlock() { StringLock().unlock(); }
