// Deferred deletion spends the idle time it is given and hands back what is left.
#include <gtest/gtest.h>

#include "Files/Support/Support_DeferredDelete.h"
#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Timing.h"

namespace {

CFakeClock* g_clock = nullptr;
int g_destroyed = 0;

// Each destruction takes 100 microseconds of the fake clock.
void SlowDestroy(void*) {
    ++g_destroyed;
    g_clock->Advance(100);
}

class DeferredDeleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_clock = &m_clock;
        Timing_InstallSource(&m_clock);
        g_destroyed = 0;
    }
    void TearDown() override {
        DeferredDelete_FlushAll();
        Timing_InstallSource(nullptr);
    }
    CFakeClock m_clock;
    int m_objects[100] = {};
};

TEST_F(DeferredDeleteTest, ATenthOfTheQueueGoesWhileTheBudgetLasts) {
    for (int& object : m_objects) DeferredDelete_Queue(&object, SlowDestroy);
    EXPECT_EQ(DeferredDelete_SpendIdleTime(5000), 4000);  // ten objects, 1,000 us
    EXPECT_EQ(g_destroyed, 10);
    // A budget spent early stops at the next check, after eight.
    EXPECT_EQ(DeferredDelete_SpendIdleTime(500), 0);
    EXPECT_EQ(g_destroyed, 18);
    EXPECT_EQ(DeferredDelete_Count(), 82);
}

TEST_F(DeferredDeleteTest, AtLeastOneGoesAndNoBudgetDestroysNothing) {
    DeferredDelete_Queue(&m_objects[0], SlowDestroy);
    DeferredDelete_Queue(&m_objects[1], SlowDestroy);
    EXPECT_EQ(DeferredDelete_SpendIdleTime(0), 0);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(DeferredDelete_SpendIdleTime(1000), 900);
    EXPECT_EQ(g_destroyed, 1);
    DeferredDelete_Queue(nullptr, SlowDestroy);
    EXPECT_EQ(DeferredDelete_Count(), 1);
    EXPECT_EQ(DeferredDelete_SpendIdleTime(1000), 900);
    EXPECT_EQ(DeferredDelete_SpendIdleTime(1000), 1000);  // nothing queued
}

}  // namespace
