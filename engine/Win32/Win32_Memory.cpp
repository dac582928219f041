#include "Win32/Win32_Memory.h"

#include <malloc.h>

#include <cstddef>

#include "Platform/MemoryManager.h"

#if defined(QK_SANITIZED)
// The sanitizers replace the C heap, so glibc's figures would miss every block; ask their
// allocator instead.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_free_bytes();
#endif

namespace {

void ReadHeap(int64_t& used, int64_t& freeBytes) {
#if defined(QK_SANITIZED)
    used = int64_t(__sanitizer_get_current_allocated_bytes());
    freeBytes = int64_t(__sanitizer_get_free_bytes());
#else
    // Small blocks live in the arenas, large ones in their own mappings; both are in use.
    struct mallinfo2 info = mallinfo2();
    used = int64_t(info.uordblks + info.hblkhd);
    freeBytes = int64_t(info.fordblks);
#endif
}

}  // namespace

void Memory_GetUsage(int64_t& used, int64_t& freeBytes) {
    ReadHeap(used, freeBytes);
    auto pooledFree = int64_t(MemoryManager_PoolFreeBytes() + ValuePool_FreeBytes());
    used -= pooledFree;
    freeBytes += pooledFree;
}
