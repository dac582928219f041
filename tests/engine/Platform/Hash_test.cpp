#include <gtest/gtest.h>

#include <vector>

#include "Platform/Hash.h"

namespace {

struct Tracked {
    static inline int destroyed = 0;
    int id;
    explicit Tracked(int value) : id(value) {}
    ~Tracked() { ++destroyed; }
};

Tracked* NewInManagedBlock(int id) { return new (QK_ALLOC(sizeof(Tracked))) Tracked(id); }

std::vector<int> Walk(CHash<int>& table) {
    std::vector<int> values;
    CHashIterator<int> iterator{0, nullptr, &table};
    for (int* value = CHashIterator_FirstFrom(&iterator); value; value = CHashIterator_Next(&iterator)) {
        values.push_back(*value);
    }
    EXPECT_EQ(iterator.bucket, -1);
    EXPECT_EQ(iterator.node, nullptr);
    return values;
}

}  // namespace

TEST(CHash, EqualKeysStayAndTheOlderIsFoundAndRemovedFirst) {
    CHash<int> table(8);
    int older = 1, newer = 2;
    table.Insert(5, &older);
    table.Insert(5, &newer);
    EXPECT_EQ(table.m_count, 2);
    EXPECT_EQ(table.Find(5), &older);
    EXPECT_TRUE(table.Remove(5));
    EXPECT_EQ(table.Find(5), &newer);
    EXPECT_EQ(table.m_count, 1);
    EXPECT_TRUE(table.Remove(5));
    EXPECT_FALSE(table.Remove(5));
    EXPECT_EQ(table.Find(5), nullptr);
    EXPECT_EQ(table.m_count, 0);
}

TEST(CHash, WalkVisitsBucketsInOrderAndEachBucketFirstToLast) {
    CHash<int> table(4);
    int values[] = {5, 1, 2, 9, 4, -3};
    for (int& value : values) table.Insert(value, &value);
    // Buckets of 4 (key & 3): 0 {4}, 1 {5, 1, 9, -3}, 2 {2}.
    EXPECT_EQ(Walk(table), (std::vector<int>{4, 5, 1, 9, -3, 2}));
    table.Remove(1);
    table.Remove(4);
    EXPECT_EQ(Walk(table), (std::vector<int>{5, 9, -3, 2}));

    CHashIterator<int> past{7, nullptr, &table};
    EXPECT_EQ(CHashIterator_FirstFrom(&past), nullptr);
    EXPECT_EQ(past.bucket, -1);
}

TEST(CHash, RemovingUnlinksFromTheMiddleAndBothEnds) {
    CHash<int> table(1);  // one bucket: every node in one chain
    int values[] = {10, 11, 12, 13};
    for (int& value : values) table.Insert(value, &value);
    table.Remove(11);
    table.Remove(13);
    table.Remove(10);
    EXPECT_EQ(Walk(table), (std::vector<int>{12}));
    EXPECT_EQ(table.m_buckets[0].first, table.m_buckets[0].last);
    table.Insert(14, &values[0]);
    EXPECT_EQ(table.m_buckets[0].last->key, 14);
    EXPECT_EQ(table.m_buckets[0].last->previous->key, 12);
}

TEST(CHash, DisposeModes) {
    Tracked::destroyed = 0;
    CHash<Tracked> table(16);
    table.Insert(1, new Tracked(1));
    table.Insert(2, NewInManagedBlock(2));
    table.Insert(3, static_cast<Tracked*>(QK_ALLOC(sizeof(Tracked))));
    Tracked kept(4);
    table.Insert(4, &kept);

    EXPECT_TRUE(table.RemoveAndDispose(1, CHashDispose_Delete));
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_TRUE(table.RemoveAndDispose(2, CHashDispose_DestroyAndFree));
    EXPECT_EQ(Tracked::destroyed, 2);
    EXPECT_TRUE(table.RemoveAndDispose(3, CHashDispose_Free));  // freed without a destructor
    EXPECT_EQ(Tracked::destroyed, 2);
    EXPECT_TRUE(table.RemoveAndDispose(4, CHashDispose_Keep));
    EXPECT_EQ(Tracked::destroyed, 2);
    EXPECT_FALSE(table.RemoveAndDispose(4, CHashDispose_Delete));

    for (int id = 0; id < 40; ++id) table.Insert(id, new Tracked(id));
    table.Clear(CHashDispose_Delete);
    EXPECT_EQ(Tracked::destroyed, 42);
    EXPECT_EQ(table.m_count, 0);
    EXPECT_EQ(table.Find(3), nullptr);
}
