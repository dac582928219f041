// System threads with a coarse priority, and recursive mutexes.
#pragma once

#include <cstdint>

enum class OsThreadPriority {
    Default,       // whatever the starting thread has
    BelowNormal,   // yields the processor to normal threads
    Normal,        // the process's own priority
    TimeCritical,  // as high as the system allows this process (best effort)
};

struct OsThread;
using OsThreadEntry = uint32_t (*)(void* argument);

// Starts entry(argument) on a new thread. On failure returns null and stores the system's
// error code in *error (when error is not null).
OsThread* Os_ThreadStart(OsThreadEntry entry, void* argument, OsThreadPriority priority,
                         int* error);
// Waits for the thread to end, releases it and returns the entry's result.
uint32_t Os_ThreadJoin(OsThread* thread);
// Releases the handle without waiting; the thread runs on and cleans up after itself.
void Os_ThreadDetach(OsThread* thread);
// The calling thread's scheduling niceness (higher is lower priority).
int Os_ThreadNiceness();
// The niceness of the process's main thread, against which the priorities are set.
int Os_ProcessNiceness();
void Os_ThreadSleepMs(uint32_t milliseconds);

// A mutex that the thread holding it may lock again (each lock needs its unlock).
struct OsMutex;
OsMutex* Os_MutexCreate();
void Os_MutexDestroy(OsMutex* mutex);
void Os_MutexLock(OsMutex* mutex);
bool Os_MutexTryLock(OsMutex* mutex);
void Os_MutexUnlock(OsMutex* mutex);
