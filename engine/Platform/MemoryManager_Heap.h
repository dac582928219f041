// Layout of the memory manager's runtime-heap blocks.
//
// Tagged heap block: malloc(size + 32); the caller's pointer is 32 bytes past the start. The
// header is eight 32-bit words, the same on 64-bit as on 32-bit builds:
//   word 0  0
//   word 1  the requested size in bytes
//   word 2  0xDEADC0DE  (24 bytes before the caller's pointer)
//   word 3  0xBAADB00B  (20 bytes before the caller's pointer)
//   words 4 to 7 are not written
// A 32-byte header also keeps the caller's pointer as aligned as malloc's own result.
//
// Aligned block: when the aligned pointer lies past the start of the block it was carved from,
// the word 8 bytes before it holds 0x1234ABCD and the word 4 bytes before it holds the distance
// back to the block start with bit 31 set.
//
// These helpers do no locking; the allocator calls them under its lock.
#pragma once

#include <cstdint>

constexpr uint32_t kTaggedHeaderBytes = 32;

// A tagged heap block of size bytes (not zero-filled), or null when size + 32 would not fit in
// 32 bits or the heap is exhausted.
void* MemoryManager_AllocTaggedBlock(uint32_t size);
void MemoryManager_FreeTaggedBlock(void* block);

// Whether the guard words stand before block, and the size word of such a block.
bool MemoryManager_IsTaggedBlock(const void* block);
uint32_t MemoryManager_TaggedBlockSize(const void* block);

// Writes the aligned marker before aligned, which lies past start inside the same block.
void MemoryManager_MarkAlignedBlock(void* start, void* aligned);
// The tagged block an aligned pointer was carved from, or null when block carries no marker
// that leads back to a tagged block.
void* MemoryManager_FindAlignedBlockStart(const void* block);
