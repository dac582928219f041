// Memory hooks and the y-down switch of the skeleton layer.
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
void* Memory_Alloc(size_t size, const char* file, int line) { return g_skeletonAlloc(size, file, line); }
void Memory_Free(void* block) {
  if (block != nullptr) g_skeletonFree(block);
}

void Skeleton_SetYDown(bool yDown) { g_skeletonYDown = yDown; }
bool Skeleton_GetYDown() { return g_skeletonYDown; }

}  // namespace skel
