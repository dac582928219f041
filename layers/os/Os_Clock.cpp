#include "layers/os/Os_Clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

int64_t Os_CounterFrequency() { return kNanosecondsPerSecond; }

int64_t Os_ReadCounter() { return MonotonicNanoseconds(); }

int64_t Os_TickCountMs() { return MonotonicNanoseconds() / 1000000; }

void Os_SleepMicroseconds(int64_t microseconds) {
    if (microseconds <= 0) return;
    timespec wait{};
    wait.tv_sec = static_cast<time_t>(microseconds / 1000000);
    wait.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
    // A signal may cut the wait short; carry on with what is left of it.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void Os_Yield() { sched_yield(); }
