#include "Files/Support/Support_Thread.h"

#include "layers/os/Os_Thread.h"

namespace {

thread_local intptr_t t_mainMarker = 0;

OsThreadPriority PriorityOf(int priority) {
    switch (priority) {
        case ThreadPriority_BelowNormal: return OsThreadPriority::BelowNormal;
        case ThreadPriority_Normal: return OsThreadPriority::Normal;
        case ThreadPriority_TimeCritical: return OsThreadPriority::TimeCritical;
        default: return OsThreadPriority::Default;
    }
}

}  // namespace

Thread::~Thread() {
    if (m_handle != nullptr) Os_ThreadDetach(m_handle);
}

uint32_t Thread::Main(void* self) {
    auto* thread = static_cast<Thread*>(self);
    Thread_SetMainMarker(0);
    const uint32_t result = thread->m_function(thread);
    thread->m_exitCode = result;
    thread->m_running.store(false, std::memory_order_release);
    return result;
}

bool Thread::Start(ThreadFunction function, void* argument, const char* /*name*/, int priority) {
    if (m_handle != nullptr) {
        // A wrapper is reused only after its previous thread is done with it.
        Os_ThreadJoin(m_handle);
        m_handle = nullptr;
    }
    m_function = function;
    m_argument = argument;
    m_running.store(true, std::memory_order_release);
    int error = 0;
    m_handle = Os_ThreadStart(&Thread::Main, this, PriorityOf(priority), &error);
    if (m_handle == nullptr) {
        m_lastError = error;
        m_running.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void Thread::Join() {
    if (m_handle == nullptr) return;
    Os_ThreadJoin(m_handle);
    m_handle = nullptr;
}

void Thread_Sleep(uint32_t milliseconds) { Os_ThreadSleepMs(milliseconds); }

void Thread_SetMainMarker(intptr_t value) { t_mainMarker = value; }

intptr_t Thread_GetMainMarker() { return t_mainMarker; }

Mutex::~Mutex() { Os_MutexDestroy(m_section.load()); }

void Mutex::Init(const char* /*name*/) { Section(); }

OsMutex* Mutex::Section() {
    OsMutex* section = m_section.load(std::memory_order_acquire);
    if (section != nullptr) return section;
    OsMutex* created = Os_MutexCreate();
    if (m_section.compare_exchange_strong(section, created, std::memory_order_acq_rel)) return created;
    Os_MutexDestroy(created);  // another thread made it first
    return section;
}

bool Mutex::Lock() {
    Os_MutexLock(Section());
    return true;
}

bool Mutex::TryLock() { return Os_MutexTryLock(Section()); }

void Mutex::Unlock() { Os_MutexUnlock(Section()); }
