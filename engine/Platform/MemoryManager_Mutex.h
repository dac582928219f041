// The memory manager's two locks, kept behind these few functions so the engine's own mutex
// class can take their place without touching the allocator.
//
// The allocator lock serialises every operation of the allocator for all threads. It is
// recursive because a pool refill allocates its block while the lock is held. The string lock
// is a separate recursive lock that shared strings hold around their reference counts
// (MemoryManager_Lock / MemoryManager_Unlock in MemoryManager.h).
#pragma once

// Enter and leave the allocator lock; the lock is created by whichever call comes first, so it
// works for static initialisers that allocate before start-up.
void MemoryManager_EnterAllocator();
void MemoryManager_LeaveAllocator();

// Holds the allocator lock for one scope.
class CAllocatorLock {
  public:
    CAllocatorLock() { MemoryManager_EnterAllocator(); }
    ~CAllocatorLock() { MemoryManager_LeaveAllocator(); }
    CAllocatorLock(const CAllocatorLock&) = delete;
    CAllocatorLock& operator=(const CAllocatorLock&) = delete;
};
