// The block table: the address range of every registered pool block, as a sorted array of
// (first byte, last byte) pairs, so that release finds the pool of an element by a binary
// search. Its storage comes from the runtime heap directly, never from the pools.
// Callers hold the allocator lock.
#pragma once

class CBucketBase;

// Makes room for 16 blocks when the table does not exist yet; false when that fails.
bool MemoryManager_SetUpBlockTable();
// Enters a block's range, keeping the table sorted; false when the table cannot grow.
bool MemoryManager_RegisterBlock(const void* firstByte, const void* lastByte);
// The registered pool whose block holds block (first byte < block <= last byte), or null.
CBucketBase* MemoryManager_FindPool(const void* block);
