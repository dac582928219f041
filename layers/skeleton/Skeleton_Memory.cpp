// Memory hooks and the y-down switch of the skeleton layer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "layers/skeleton/Skeleton.h"

namespace skel {
namespace {
void* SkeletonMemory_DefaultAlloc(size_t size, const char*, int) { return std::malloc(size); }
void* SkeletonMemory_DefaultRealloc(void* block, size_t size) { return std::realloc(block, size); }

AllocHook g_skeletonAlloc = SkeletonMemory_DefaultAlloc;
FreeHook g_skeletonFree = std::free;
ReallocHook g_skeletonRealloc = SkeletonMemory_DefaultRealloc;
bool g_skeletonYDown = false;
}  // namespace

void Memory_SetHooks(AllocHook alloc, FreeHook free, ReallocHook realloc) {
  g_skeletonAlloc = alloc != nullptr ? alloc : SkeletonMemory_DefaultAlloc;
  g_skeletonFree = free != nullptr ? free : std::free;
  g_skeletonRealloc = realloc != nullptr ? realloc : SkeletonMemory_DefaultRealloc;
}
// Each block remembers the free hook of the allocator it came from, so blocks made before the
// hooks change are still given back to their own allocator.
namespace {
struct alignas(std::max_align_t) SkeletonMemoryHeader {
  FreeHook free;
};
}  // namespace

void* Memory_Alloc(size_t size, const char* file, int line) {
  if (size > SIZE_MAX - sizeof(SkeletonMemoryHeader)) return nullptr;
  void* block = g_skeletonAlloc(size + sizeof(SkeletonMemoryHeader), file, line);
  if (block == nullptr) return nullptr;
  auto* header = static_cast<SkeletonMemoryHeader*>(block);
  header->free = g_skeletonFree;
  return header + 1;
}
void Memory_Free(void* block) {
  if (block == nullptr) return;
  auto* header = static_cast<SkeletonMemoryHeader*>(block) - 1;
  header->free(header);
}

void Skeleton_SetYDown(bool yDown) { g_skeletonYDown = yDown; }
bool Skeleton_GetYDown() { return g_skeletonYDown; }

}  // namespace skel
