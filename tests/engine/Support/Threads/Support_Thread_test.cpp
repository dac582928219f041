#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Files/Support/Support_Thread.h"
#include "layers/os/Os_Thread.h"

namespace {

struct Observed {
    std::atomic<intptr_t> marker{-1};
    std::atomic<int> niceness{0};
    std::atomic<void*> argument{nullptr};
    std::atomic<bool> release{false};
};

uint32_t ObserveAndWait(Thread* thread) {
    auto* observed = static_cast<Observed*>(thread->GetArgument());
    observed->argument = thread->GetArgument();
    observed->marker = Thread_GetMainMarker();
    observed->niceness = Os_ThreadNiceness();
    while (!observed->release.load()) Thread_Sleep(1);
    return 42;
}

TEST(ThreadWrapper, RunsTheFunctionOffTheMainThreadAndClearsRunningWhenDone) {
    Thread_SetMainMarker(1);
    Observed observed;
    Thread thread;
    ASSERT_TRUE(thread.Start(ObserveAndWait, &observed, "Test Thread", ThreadPriority_Normal));
    EXPECT_TRUE(thread.IsRunning());
    observed.release = true;
    thread.Join();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetExitCode(), 42u);
    EXPECT_EQ(observed.argument.load(), &observed);
    EXPECT_EQ(observed.marker.load(), 0);
    EXPECT_TRUE(Thread_IsMainThread());
    Thread_SetMainMarker(0);
}

TEST(ThreadWrapper, PrioritiesSetTheThreadsNiceness) {
    const int base = Os_ProcessNiceness();
    struct Case {
        int priority;
        bool lower;   // expect a higher niceness than the process
        bool same;    // expect the process's niceness exactly
    };
    // Priority 3 is no known priority: the thread keeps the default and the start succeeds.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{3, false, true}}) {
        Observed observed;
        observed.release = true;
        Thread thread;
        ASSERT_TRUE(thread.Start(ObserveAndWait, &observed, "Priority", c.priority)) << c.priority;
        thread.Join();
        if (c.lower) {
            EXPECT_GT(observed.niceness.load(), base) << c.priority;
        }
        if (c.same) {
            EXPECT_EQ(observed.niceness.load(), base) << c.priority;
        }
        if (c.priority == 2) {
            // Time critical raises the priority where the process may; it never lowers it.
            EXPECT_LE(observed.niceness.load(), base);
        }
    }
}

TEST(ThreadWrapper, AWrapperCanBeStartedAgainAfterItsThreadEnded) {
    Thread thread;
    for (int round = 0; round < 3; ++round) {
        Observed observed;
        observed.release = true;
        ASSERT_TRUE(thread.Start(ObserveAndWait, &observed, "Again", ThreadPriority_Normal));
        thread.Join();
        EXPECT_EQ(thread.GetExitCode(), 42u);
    }
}

TEST(NamedMutex, TheHolderMayLockAgainAndOthersWaitUntilTheLastUnlock) {
    Mutex mutex("DsMutex");
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Lock());
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = mutex.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    mutex.Unlock();
    std::thread([&] { otherGotIt = mutex.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt) << "one unlock of two leaves it held";
    mutex.Unlock();
    std::thread([&] {
        otherGotIt = mutex.TryLock();
        if (otherGotIt) mutex.Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

Mutex g_staticMutex;  // never initialised explicitly
int g_guardedCount = 0;

uint32_t CountUnderLock(Thread*) {
    for (int i = 0; i < 10000; ++i) {
        MutexHold hold(g_staticMutex);
        MutexHold again(g_staticMutex);  // nested, as the engine's callers may do
        ++g_guardedCount;
    }
    return 0;
}

TEST(NamedMutex, GuardsSharedStateAcrossThreads) {
    std::vector<Thread> threads(4);
    for (Thread& thread : threads) {
        ASSERT_TRUE(thread.Start(CountUnderLock, nullptr, "Counter", ThreadPriority_Normal));
    }
    for (Thread& thread : threads) thread.Join();
    MutexHold hold(g_staticMutex);
    EXPECT_EQ(g_guardedCount, 40000);
}

}  // namespace
