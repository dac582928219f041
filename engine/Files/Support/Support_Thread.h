// The engine's thread wrapper, named mutexes and the main-thread marker.
#pragma once

#include <atomic>
#include <cstdint>

struct OsThread;
struct OsMutex;
class Thread;

// A thread body: gets its wrapper (the argument is Thread::GetArgument) and returns the
// thread's exit code.
using ThreadFunction = uint32_t (*)(Thread* thread);

enum ThreadPriority : int {
    ThreadPriority_BelowNormal = 0,
    ThreadPriority_Normal = 1,
    ThreadPriority_TimeCritical = 2,  // any other value keeps the system's default
};

class Thread {
public:
    Thread() = default;
    // A thread still running is let go, not waited for; it must not outlive the wrapper, which
    // it reads until it ends.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts function(this) on a new thread; the name is for the reader only. On failure the
    // system's error is kept (GetLastError), the running flag is false and the result false.
    bool Start(ThreadFunction function, void* argument, const char* name, int priority);
    // Waits without a time limit for the thread to end.
    void Join();

    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    void* GetArgument() const { return m_argument; }
    int GetLastError() const { return m_lastError; }
    uint32_t GetExitCode() const { return m_exitCode; }

private:
    static uint32_t Main(void* self);

    OsThread* m_handle = nullptr;
    int m_lastError = 0;
    ThreadFunction m_function = nullptr;
    void* m_argument = nullptr;
    std::atomic<bool> m_running{false};
    uint32_t m_exitCode = 0;
};

void Thread_Sleep(uint32_t milliseconds);

// The main-thread marker: 1 on the main thread (set during start-up), null on every thread
// the wrapper starts.
void Thread_SetMainMarker(intptr_t value);
intptr_t Thread_GetMainMarker();
inline bool Thread_IsMainThread() { return Thread_GetMainMarker() == 1; }

// A recursive mutex: the thread that holds it may lock it again (one unlock per lock). The
// name is for the reader only. Mutexes with static storage may call Init before first use;
// a mutex that was never initialised initialises itself on its first lock.
class Mutex {
public:
    Mutex() = default;
    explicit Mutex(const char* name) { Init(name); }
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Init(const char* name);
    bool Lock();
    bool TryLock();
    void Unlock();

private:
    OsMutex* Section();

    std::atomic<OsMutex*> m_section{nullptr};
};

// Holds a Mutex for the life of a scope.
class MutexHold {
public:
    explicit MutexHold(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexHold() { m_mutex.Unlock(); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    Mutex& m_mutex;
};
