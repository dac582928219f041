#include "layers/os/Os_Thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "layers/os/Os_Clock.h"

struct OsThread {
    pthread_t handle{};
    OsThreadEntry entry = nullptr;
    void* argument = nullptr;
    OsThreadPriority priority = OsThreadPriority::Default;
    uint32_t exitCode = 0;
    // Set by the side that lets go last: the thread frees the record itself once detached.
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    bool detached = false;
    bool finished = false;
};

namespace {

constexpr int kBelowNormalStep = 4;
constexpr int kTimeCriticalStep = 10;
constexpr int kHighestNiceness = -20;
constexpr int kLowestNiceness = 19;

pid_t CurrentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// On Linux the niceness of a thread id applies to that thread alone.
void ApplyPriority(OsThreadPriority priority) {
    const int base = Os_ProcessNiceness();
    int niceness = base;
    switch (priority) {
        case OsThreadPriority::Default: return;
        case OsThreadPriority::BelowNormal: niceness = base + kBelowNormalStep; break;
        case OsThreadPriority::Normal: niceness = base; break;
        case OsThreadPriority::TimeCritical: niceness = base - kTimeCriticalStep; break;
    }
    niceness = std::clamp(niceness, kHighestNiceness, kLowestNiceness);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId()), niceness) != 0 &&
        priority == OsThreadPriority::TimeCritical) {
        // Raising priority needs privileges the process may not have: stay at normal.
        setpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId()), base);
    }
}

void* ThreadMain(void* raw) {
    auto* thread = static_cast<OsThread*>(raw);
    ApplyPriority(thread->priority);
    const uint32_t result = thread->entry(thread->argument);
    pthread_mutex_lock(&thread->lock);
    thread->exitCode = result;
    thread->finished = true;
    const bool freeSelf = thread->detached;
    pthread_mutex_unlock(&thread->lock);
    if (freeSelf) {
        pthread_mutex_destroy(&thread->lock);
        delete thread;
    }
    return nullptr;
}

}  // namespace

OsThread* Os_ThreadStart(OsThreadEntry entry, void* argument, OsThreadPriority priority,
                         int* error) {
    auto* thread = new (std::nothrow) OsThread;
    if (thread == nullptr) {
        if (error != nullptr) *error = ENOMEM;
        return nullptr;
    }
    thread->entry = entry;
    thread->argument = argument;
    thread->priority = priority;
    const int result = pthread_create(&thread->handle, nullptr, ThreadMain, thread);
    if (result != 0) {
        if (error != nullptr) *error = result;
        pthread_mutex_destroy(&thread->lock);
        delete thread;
        return nullptr;
    }
    if (error != nullptr) *error = 0;
    return thread;
}

uint32_t Os_ThreadJoin(OsThread* thread) {
    if (thread == nullptr) return 0;
    pthread_join(thread->handle, nullptr);
    const uint32_t result = thread->exitCode;
    pthread_mutex_destroy(&thread->lock);
    delete thread;
    return result;
}

void Os_ThreadDetach(OsThread* thread) {
    if (thread == nullptr) return;
    pthread_detach(thread->handle);
    pthread_mutex_lock(&thread->lock);
    thread->detached = true;
    const bool alreadyFinished = thread->finished;
    pthread_mutex_unlock(&thread->lock);
    if (alreadyFinished) {
        pthread_mutex_destroy(&thread->lock);
        delete thread;
    }
}

int Os_ThreadNiceness() {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(CurrentThreadId()));
}

int Os_ProcessNiceness() {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
}

void Os_ThreadSleepMs(uint32_t milliseconds) {
    Os_SleepMicroseconds(static_cast<int64_t>(milliseconds) * 1000);
}

struct OsMutex {
    pthread_mutex_t handle;
};

OsMutex* Os_MutexCreate() {
    auto* mutex = new OsMutex;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex->handle, &attributes);
    pthread_mutexattr_destroy(&attributes);
    return mutex;
}

void Os_MutexDestroy(OsMutex* mutex) {
    if (mutex == nullptr) return;
    pthread_mutex_destroy(&mutex->handle);
    delete mutex;
}

void Os_MutexLock(OsMutex* mutex) { pthread_mutex_lock(&mutex->handle); }

bool Os_MutexTryLock(OsMutex* mutex) { return pthread_mutex_trylock(&mutex->handle) == 0; }

void Os_MutexUnlock(OsMutex* mutex) { pthread_mutex_unlock(&mutex->handle); }
