#include "Platform/MemoryManager_Mutex.h"

#include <mutex>
#include <new>

#include "Platform/MemoryManager.h"

namespace {

// Both locks carry the name "MemoryManagerMutex" (the name is not kept). Each lives in static
// storage that is never destroyed: blocks are still freed by static destructors after main
// returns, and those frees must find a working lock.
template <int kWhich>
std::recursive_mutex& NamedMutex() {
    alignas(std::recursive_mutex) static unsigned char storage[sizeof(std::recursive_mutex)];
    static std::recursive_mutex* mutex = ::new (static_cast<void*>(storage)) std::recursive_mutex();
    return *mutex;
}

std::recursive_mutex& AllocatorMutex() {
    return NamedMutex<0>();
}
std::recursive_mutex& StringMutex() {
    return NamedMutex<1>();
}

}  // namespace

void MemoryManager_EnterAllocator() {
    AllocatorMutex().lock();
}
void MemoryManager_LeaveAllocator() {
    AllocatorMutex().unlock();
}

void MemoryManager_InitLock() {
    StringMutex();
}
void MemoryManager_Lock() {
    StringMutex().lock();
}
void MemoryManager_Unlock() {
    StringMutex().unlock();
}
