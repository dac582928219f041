#include <gtest/gtest.h>

#include <vector>

#include "Files/Run/Run_FramePoolTrim.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/QKObjectBase.h"

namespace {

// A clock that moves 100 µs each time it is read, so every reading costs budget.
class ReadCostClock final : public ITimingSource {
public:
    int64_t CounterFrequency() override { return 1000000; }
    int64_t ReadCounter() override {
        const int64_t now = m_now;
        m_now += 100;
        return now;
    }
    int64_t TickCountMs() override { return m_now / 1000; }
    void Sleep(int64_t microseconds) override { m_now += microseconds; }
    void Spin() override { ++m_now; }

private:
    int64_t m_now = 0;
};

class PoolTrimTest : public ::testing::Test {
protected:
    void SetUp() override { Timing_InstallSource(&m_clock); }
    void TearDown() override {
        QKObjectBase_DeleteAllPooled();
        Timing_InstallSource(nullptr);
    }

    // Pools count objects of the kind; returns them from the head of the pool.
    static std::vector<QKObjectBase*> Fill(int32_t kind, int count) {
        for (int i = 0; i < count; ++i) {
            auto* object = new QKObjectBase(0, 0);
            object->m_kind = kind;
            QKObjectBase_PushPooled(object);
        }
        return Pool(kind);
    }
    static std::vector<QKObjectBase*> Pool(int32_t kind) {
        std::vector<QKObjectBase*> objects;
        for (QKObjectBase* object = QKObjectBase_PoolHead(kind); object != nullptr; object = object->m_poolNext) {
            objects.push_back(object);
        }
        return objects;
    }

    ReadCostClock m_clock;
};

TEST_F(PoolTrimTest, ATenthOfEachPoolGoesFromItsEndAtLeastOne) {
    const std::vector<QKObjectBase*> structs = Fill(OBJECT_KIND_STRUCT, 25);
    const std::vector<QKObjectBase*> accessors = Fill(OBJECT_KIND_ACCESSOR, 3);
    const std::vector<QKObjectBase*> properties = Fill(OBJECT_KIND_PROPERTY, 1);
    // Readings: the start, after the first deletion of each of the three pools, the end.
    EXPECT_EQ(ObjectPool_TrimWithin(1000000), 1000000 - 400);
    EXPECT_EQ(Pool(OBJECT_KIND_STRUCT), std::vector<QKObjectBase*>(structs.begin(), structs.begin() + 23));
    EXPECT_EQ(Pool(OBJECT_KIND_ACCESSOR), std::vector<QKObjectBase*>(accessors.begin(), accessors.begin() + 2));
    EXPECT_TRUE(Pool(OBJECT_KIND_PROPERTY).empty());
    EXPECT_EQ(QKObjectBase_PoolHead(OBJECT_KIND_PROPERTY), nullptr);
    (void)properties;
}

TEST_F(PoolTrimTest, TheBudgetIsCheckedAfterEveryEighthDeletionAndStopsThePool) {
    const std::vector<QKObjectBase*> objects = Fill(OBJECT_KIND_STRUCT, 200);  // a tenth: 20
    // After the 1st deletion 100 µs are spent, after the 9th 200 µs: over the budget of 150.
    EXPECT_EQ(ObjectPool_TrimWithin(150), 0);
    EXPECT_EQ(Pool(OBJECT_KIND_STRUCT), std::vector<QKObjectBase*>(objects.begin(), objects.begin() + 191));

    // A generous budget takes the whole tenth of what is left: 19 of 191.
    EXPECT_EQ(ObjectPool_TrimWithin(1000000), 1000000 - 400);
    EXPECT_EQ(Pool(OBJECT_KIND_STRUCT).size(), 172u);
}

TEST_F(PoolTrimTest, EmptyPoolsLeaveTheBudget) {
    EXPECT_EQ(ObjectPool_TrimWithin(5000), 5000 - 100);
}

}  // namespace
