// The collector with its thread: hand-over, deferred releases, the flush and switching.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "Files/Code/Code_String.h"
#include "Files/Option/Option_CommandLine.h"
#include "Platform/CScriptRef.h"
#include "Platform/CWeakRef.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"

namespace {

// The ids of the process's threads, as the kernel lists them.
std::set<long> CollectorTest_ThreadIds() {
    std::set<long> ids;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') ids.insert(std::strtol(entry->d_name, nullptr, 10));
        }
        closedir(tasks);
    }
    return ids;
}

// Threads listed now that were not listed in `before`. A thread is listed as soon as its start
// returns, so a new thread shows at once.
std::set<long> CollectorTest_ThreadsStartedSince(const std::set<long>& before) {
    std::set<long> started;
    for (long id : CollectorTest_ThreadIds()) {
        if (before.count(id) == 0) started.insert(id);
    }
    return started;
}

// A joined thread can stay in the task list for a moment after the join returns: waits (at
// most ten seconds) until none of the threads is listed any more.
bool CollectorTest_WaitUntilThreadsGone(const std::set<long>& threads) {
    for (int tries = 0; tries < 10000; ++tries) {
        const std::set<long> listed = CollectorTest_ThreadIds();
        bool anyListed = false;
        for (long id : threads) anyListed = anyListed || listed.count(id) != 0;
        if (!anyListed) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A first thread started and ended lets a sanitizer runtime make its own helper threads before
// the ids are taken.
void CollectorTest_LetRuntimeHelpersStart() { std::thread([] {}).join(); }

class CollectorThread : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        GC_StartThread();
        ASSERT_TRUE(GC_ThreadRunning());
    }
    // The thread reads the engine's clock: it must not outlive the test into the process's
    // static destruction.
    void TearDown() override {
        CollectorTest::TearDown();
        GC_StopThread();
    }
};

RValue StringValue(const char* text) {
    RValue value;
    RValue_InitUndefined(&value);
    RValue_SetString(&value, text);
    return value;
}

TEST(CollectorThreadStart, StartingAgainKeepsTheOneThread) {
    CollectorTest_LetRuntimeHelpersStart();
    const std::set<long> before = CollectorTest_ThreadIds();
    GC_StartThread();
    EXPECT_TRUE(GC_ThreadRunning());
    const std::set<long> collector = CollectorTest_ThreadsStartedSince(before);
    EXPECT_EQ(collector.size(), 1u);
    // A restart loads the game data again and starts the thread again.
    GC_BeginGameDataLoad();
    GC_EndGameDataLoad();
    GC_StartThread();
    EXPECT_EQ(CollectorTest_ThreadsStartedSince(before), collector);
    GC_StopThread();
}

TEST(CollectorThreadStart, AHeadlessRunLoadsItsDataWithoutTheThread) {
    Options_Get().headless = true;
    GC_BeginGameDataLoad();
    GC_EndGameDataLoad();
    EXPECT_FALSE(GC_ThreadRunning());
    Options_Get().headless = false;
    GC_BeginGameDataLoad();
    GC_EndGameDataLoad();
    EXPECT_TRUE(GC_ThreadRunning());
    GC_StopThread();
}

TEST(CollectorThreadStart, StoppingEndsTheThreadAndAStartMakesANewOne) {
    CollectorTest_LetRuntimeHelpersStart();
    const std::set<long> before = CollectorTest_ThreadIds();
    GC_StartThread();
    const std::set<long> collector = CollectorTest_ThreadsStartedSince(before);
    ASSERT_EQ(collector.size(), 1u);
    GC_StopThread();
    EXPECT_FALSE(GC_ThreadRunning());
    EXPECT_TRUE(CollectorTest_WaitUntilThreadsGone(collector));
    GC_StopThread();  // nothing to stop
    GC_StartThread();
    EXPECT_TRUE(GC_ThreadRunning());
    EXPECT_EQ(CollectorTest_ThreadsStartedSince(before).size(), 1u);
    GC_StopThread();
}

TEST_F(CollectorThread, DeferredReleasesBecomeVisibleOnlyAfterTheFlush) {
    RValue text = StringValue("shared with the test");
    QKObjectBase* garbage = NewStruct();
    SetMember(garbage, "text", text);
    RValue list;
    RValue_InitUndefined(&list);
    Array_SetElement(&list, &text, nullptr, 0);
    RValue_Free(&list);
    ASSERT_EQ(text.str->refCount, 3);
    const int32_t freeCells = ValuePool_FreeListCount();

    GC_Collect(0);
    ASSERT_TRUE(GC_MultithreadInEffect());
    EXPECT_FALSE(IsRegistered(garbage));
    GCThread_WaitIdle();
    // The thread released everything it could; strings and arrays wait for the main thread.
    EXPECT_EQ(text.str->refCount, 3);
    EXPECT_NE(QKObjectBase_PoolHead(OBJECT_KIND_STRUCT), garbage);
    EXPECT_EQ(ValuePool_FreeListCount(), freeCells);

    GC_FlushFreeLists();
    EXPECT_EQ(text.str->refCount, 1);
    EXPECT_EQ(QKObjectBase_PoolHead(OBJECT_KIND_STRUCT), garbage);
    EXPECT_EQ(ValuePool_FreeListCount(), freeCells + 1);
    RValue_Free(&text);
}

TEST_F(CollectorThread, TheNextSweepFlushesThePreviousBatch) {
    RValue text = StringValue("kept");
    QKObjectBase* first = NewStruct();
    SetMember(first, "text", text);
    GC_Collect(0);
    GC_Collect(0);  // waits for the thread's batch and flushes it before sweeping
    EXPECT_EQ(text.str->refCount, 1);
    RValue_Free(&text);
}

TEST_F(CollectorThread, SwitchingOffTakesEffectWhenMarkingCompletes) {
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    GC_Collect(0);  // the switch is read at the end of marking: on
    ASSERT_TRUE(GC_MultithreadInEffect());

    QKObjectBase* garbage = NewStruct();
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());
    GC_SetMultithreadRequested(false);
    EXPECT_TRUE(GC_MultithreadInEffect());
    FinishCollection();
    EXPECT_FALSE(GC_MultithreadInEffect());
    // Released at once on the main thread: already back in the pool.
    EXPECT_EQ(QKObjectBase_PoolHead(OBJECT_KIND_STRUCT), garbage);
}

int g_disposeCalls = 0;

void CountDispose(RValue*, CInstance*, CInstance*, int32_t, RValue*) { ++g_disposeCalls; }

TEST_F(CollectorThread, DisposeRunsOnceAndTheNextCollectionReleases) {
    g_GameData.header.newerRuntime = true;
    g_disposeCalls = 0;
    QKObjectBase* disposable = NewStruct();
    SetMember(disposable, "dispose", CScriptRef_NewNative(CountDispose, false));
    GC_Collect(0);
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_TRUE(IsRegistered(disposable));
    GC_Collect(0);
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_FALSE(IsRegistered(disposable));
}

TEST_F(CollectorThread, FramesOfGarbageAndSurvivorsStayConsistent) {
    QKObjectBase* global = MakeGlobal();
    RValue label = StringValue("survivor");
    std::vector<QKObjectBase*> survivors;
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 200; ++i) {
            QKObjectBase* object = NewStruct();
            SetMember(object, "n", NumberValue(frame * 1000 + i));
            SetMember(object, "label", label);
            RValue list;
            RValue_InitUndefined(&list);
            Array_SetElement(&list, &label, nullptr, 2);
            SetMember(object, "list", list);
            RValue_Free(&list);
            if (i % 10 == 0) {
                SetMember(global, ("s" + std::to_string(survivors.size())).c_str(), object);
                survivors.push_back(object);
            }
        }
        GC_Collect(-1);
    }
    GC_CollectNow();
    for (size_t k = 0; k < survivors.size(); ++k) {
        ASSERT_TRUE(IsRegistered(survivors[k]));
        const int frame = int(k / 20);
        const int i = int(k % 20) * 10;
        EXPECT_EQ(Member(survivors[k], "n")->real, double(frame * 1000 + i));
        EXPECT_STREQ(RValue_GetCString(Member(survivors[k], "label")), "survivor");
    }
    // Each survivor holds the label twice; every other reference was released.
    EXPECT_EQ(label.str->refCount, 1 + 2 * int32_t(survivors.size()));
    RValue_Free(&label);
}

TEST_F(CollectorThread, WeakReferencesOfThreadReleasedTargetsClear) {
    QKObjectBase* target = NewStruct();
    CWeakRef* weak = WeakRef_Create(target);
    GC_AddRootObject(weak);
    GC_Collect(0);
    EXPECT_EQ(weak->m_target, nullptr);
    GC_RemoveRootObject(weak);
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(weak));
}

}  // namespace
