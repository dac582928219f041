#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/HashMap.h"

namespace {

using IntMap = CHashMap<int32_t, int32_t>;

// Every key of the model is found with its value, and nothing else is live.
template <typename Map, typename Model>
void ExpectSameContents(const Map& map, const Model& model) {
    ASSERT_EQ(map.m_count, static_cast<int32_t>(model.size()));
    int32_t live = 0;
    for (int32_t slot = 0; slot < map.m_capacity; ++slot) live += map.m_elements[slot].hash > 0;
    ASSERT_EQ(live, map.m_count);
    for (const auto& [key, value] : model) {
        int32_t found = -1;
        ASSERT_TRUE(map.Find(key, &found)) << key;
        ASSERT_EQ(found, value) << key;
    }
}

// Keys of an int map of the given capacity whose home slot is `home`.
std::vector<int32_t> KeysWithHome(int32_t capacity, int32_t home, int count) {
    std::vector<int32_t> keys;
    for (int32_t key = 0; static_cast<int>(keys.size()) < count; ++key) {
        if ((IntMap::StoredHash(key) & (capacity - 1)) == home) keys.push_back(key);
    }
    return keys;
}

int g_hookCalls = 0;
void CountHook(int32_t*, IntMap::Element*) { ++g_hookCalls; }

}  // namespace

TEST(CHashMap, HashesOfEachKeyKind) {
    EXPECT_EQ(Hash_Int32(0), 1u);
    EXPECT_EQ(Hash_Int32(1), 0x9E3779B2u);
    EXPECT_EQ(Hash_Int32(-1), 1u - 0x9E3779B1u);
    EXPECT_EQ(Hash_Int32(7), 1u - 7u * 0x61C8864Fu);
    EXPECT_EQ(Hash_Pointer(reinterpret_cast<void*>(0x1000)), 64u * 7u + 1u);
    using StringMap = CHashMap<const char*, int32_t>;
    EXPECT_EQ(StringMap::StoredHash("abc"), int32_t(0xB3DD93FAu & 0x7FFFFFFF));
}

TEST(CHashMap, GrowThresholdIsSixTenthsInSinglePrecision) {
    for (auto [capacity, threshold] : {std::pair{128, 76}, {16, 9}, {8, 4}, {1, 0}}) {
        IntMap map(capacity);
        EXPECT_EQ(map.m_capacity, capacity);
        EXPECT_EQ(map.m_mask, capacity - 1);
        EXPECT_EQ(map.m_growThreshold, threshold);
    }
}

TEST(CHashMap, GrowsOnTheSixthNewKeyOfCapacityEight) {
    IntMap map(8);
    for (int32_t key = 0; key < 5; ++key) map.Insert(key * 10, key);
    EXPECT_EQ(map.m_capacity, 8);
    map.Insert(0, 99);  // a replacement at count 5 > 4 grows too: the check comes first
    EXPECT_EQ(map.m_capacity, 16);
    EXPECT_EQ(map.m_count, 5);

    IntMap fresh(8);
    for (int32_t key = 0; key < 6; ++key) fresh.Insert(key * 10, key);
    EXPECT_EQ(fresh.m_capacity, 16);
    EXPECT_EQ(fresh.m_growThreshold, 9);
    ExpectSameContents(fresh, std::unordered_map<int32_t, int32_t>{{0, 0}, {10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}});
}

TEST(CHashMap, ReplacingAKeyCallsTheHookOnceAndKeepsTheCount) {
    g_hookCalls = 0;
    IntMap map(16);
    map.m_valueHook = CountHook;
    map.Insert(3, 30);
    map.Insert(4, 40);
    map.Insert(3, 31);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(map.m_count, 2);
    ExpectSameContents(map, std::unordered_map<int32_t, int32_t>{{3, 31}, {4, 40}});
    map.Remove(4);
    EXPECT_EQ(g_hookCalls, 2);
}

TEST(CHashMap, RemovalShiftsEntriesBackAcrossTheWrapAround) {
    IntMap map(16);
    std::vector<int32_t> last = KeysWithHome(16, 15, 3);
    int32_t first = KeysWithHome(16, 0, 1)[0];
    for (int32_t key : last) map.Insert(key, key + 1);
    map.Insert(first, first + 1);
    // Three keys homed at slot 15 take slots 15, 0 and 1; the key homed at 0 goes to slot 2.
    EXPECT_EQ(map.FindIndex(last[0]), 15);
    EXPECT_EQ(map.FindIndex(last[1]), 0);
    EXPECT_EQ(map.FindIndex(last[2]), 1);
    EXPECT_EQ(map.FindIndex(first), 2);

    map.RemoveAt(15);
    EXPECT_EQ(map.FindIndex(last[0]), -1);
    EXPECT_EQ(map.FindIndex(last[1]), 15);
    EXPECT_EQ(map.FindIndex(last[2]), 0);
    EXPECT_EQ(map.FindIndex(first), 1);
    EXPECT_EQ(map.m_elements[2].hash, 0);

    EXPECT_TRUE(map.Remove(last[2]));
    EXPECT_EQ(map.FindIndex(first), 0);  // now at its home slot
    EXPECT_EQ(map.FindIndex(last[1]), 15);
    ExpectSameContents(map, std::unordered_map<int32_t, int32_t>{{last[1], last[1] + 1}, {first, first + 1}});
}

TEST(CHashMap, RandomInsertsAndRemovalsMatchAModel) {
    std::mt19937 random(1234);
    IntMap map(8);
    std::unordered_map<int32_t, int32_t> model;
    for (int step = 0; step < 20000; ++step) {
        int32_t key = static_cast<int32_t>(random() % 300) - 20;  // a few negative keys too
        if (random() % 3 == 0) {
            EXPECT_EQ(map.Remove(key), model.erase(key) == 1);
        } else {
            map.Insert(key, step);
            model[key] = step;
        }
        if (step % 500 == 0) ExpectSameContents(map, model);
    }
    ExpectSameContents(map, model);
    for (int32_t key = -20; key < 280; ++key) EXPECT_EQ(map.FindIndex(key) >= 0, model.count(key) == 1);
}

TEST(CHashMap, KeysWhoseHashMasksToZeroAreKept) {
    // 0x7174D0AF x 0x9E3779B1 + 1 is 0x80000000: its 31-bit hash is 0, the empty-slot mark.
    const int32_t zeroHashKey = 0x7174D0AF;
    ASSERT_EQ(Hash_Int32(zeroHashKey) & 0x7FFFFFFFu, 0u);
    IntMap map(8);
    map.Insert(zeroHashKey, 1);
    map.Insert(0, 2);  // the key whose stored hash is 1
    map.Insert(-1, 3);
    map.Insert(0x7FFFFFFF, 4);  // same 31-bit hash as -1
    ExpectSameContents(map, std::unordered_map<int32_t, int32_t>{{zeroHashKey, 1}, {0, 2}, {-1, 3}, {0x7FFFFFFF, 4}});
    map.Remove(0);
    map.Remove(-1);
    ExpectSameContents(map, std::unordered_map<int32_t, int32_t>{{zeroHashKey, 1}, {0x7FFFFFFF, 4}});
}

TEST(CHashMap, StringKeysCompareTheirBytes) {
    CHashMap<const char*, int32_t> map(128);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("name" + std::to_string(i));
    for (int i = 0; i < 300; ++i) map.Insert(names[i].c_str(), i);
    EXPECT_EQ(map.m_capacity, 512);  // 300 entries pass 76 and 153 but not 307
    for (int i = 0; i < 300; i += 2) EXPECT_TRUE(map.Remove(names[i].c_str()));
    for (int i = 0; i < 300; ++i) {
        std::string other = "name" + std::to_string(i);  // a different pointer, same bytes
        int32_t value = -1;
        EXPECT_EQ(map.Find(other.c_str(), &value), i % 2 == 1) << other;
        if (i % 2 == 1) {
            EXPECT_EQ(value, i);
        }
    }
}

TEST(CHashMap, PointerKeys) {
    CHashMap<int*, int32_t> map(8);
    std::vector<int> cells(100);
    for (int i = 0; i < 100; ++i) map.Insert(&cells[i], i);
    for (int i = 0; i < 100; i += 3) map.Remove(&cells[i]);
    for (int i = 0; i < 100; ++i) {
        int32_t value = -1;
        EXPECT_EQ(map.Find(&cells[i], &value), i % 3 != 0);
    }
}

TEST(CHashMap, EntryAtAndNextWalkTheLiveEntriesInSlotOrder) {
    IntMap map(16);
    for (int32_t key : {5, 9, 12, 40}) map.Insert(key, key * 2);
    std::vector<int32_t> bySlot;
    for (int32_t slot = 0; slot < map.m_capacity; ++slot) {
        if (map.m_elements[slot].hash > 0) bySlot.push_back(map.m_elements[slot].key);
    }
    ASSERT_EQ(bySlot.size(), 4u);
    int32_t key = 0;
    for (int32_t n = 0; n < 4; ++n) {
        IntMap::Element* entry = map.EntryAt(n, &key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(key, bySlot[n]);
        EXPECT_EQ(entry->value, key * 2);
    }
    EXPECT_EQ(map.EntryAt(4, &key), nullptr);
    EXPECT_EQ(map.EntryAt(-1, &key), nullptr);

    std::vector<int32_t> walked;
    int32_t cursor = 0;
    while (IntMap::Element* entry = HashMap_Next(&map, &cursor, &key)) {
        EXPECT_EQ(entry->key, key);
        walked.push_back(key);
    }
    EXPECT_EQ(walked, bySlot);
    EXPECT_EQ(HashMap_Next(&map, &cursor, &key), nullptr);
}

TEST(CHashMap, FreeCallsTheHookOnEveryLiveEntry) {
    g_hookCalls = 0;
    IntMap* map = IntMap::Create(8);
    map->m_valueHook = CountHook;
    for (int32_t key = 0; key < 20; ++key) map->Insert(key, key);
    map->Remove(3);
    EXPECT_EQ(g_hookCalls, 1);
    map->Free();
    EXPECT_EQ(g_hookCalls, 20);
}

TEST(CHashMap, IntegerMapLookups) {
    IntMap map(128);
    map.Insert(42, 7);
    EXPECT_EQ(HashMap_FindSlot(&map, 42), map.FindIndex(42));
    ASSERT_NE(HashMap_Find(&map, 42), nullptr);
    EXPECT_EQ(HashMap_Find(&map, 42)->value, 7);
    EXPECT_EQ(HashMap_FindSlot(&map, 43), -1);
    EXPECT_EQ(HashMap_Find(&map, 43), nullptr);
    IntMap empty;
    EXPECT_EQ(empty.FindIndex(1), -1);
    empty.Insert(1, 1);
    EXPECT_EQ(empty.m_capacity, 8);
}
