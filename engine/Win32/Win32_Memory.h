// The process's memory figures, read from the runtime heap.
#pragma once

#include <cstdint>

// used: bytes of the runtime heap in use, less what the memory manager's pools hold free;
// freeBytes: bytes the heap holds free, plus what the pools hold free. Both are 64-bit here,
// so a heap beyond 2 GB reads correctly.
void Memory_GetUsage(int64_t& used, int64_t& freeBytes);
