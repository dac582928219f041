#include "engine/Files/Support_DS/DS_TestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "Files/Support/Support_Random.h"

TEST_F(DSBuiltinTest, ListGrowsBySixteenThenByAnEighth) {
    const int32_t list = Handle("ds_list_create", {});
    std::vector<int32_t> capacities;
    for (int i = 0; i < 200; ++i) {
        Call("ds_list_add", {list, i});
        if (capacities.empty() || capacities.back() != g_DSLists.entries[list]->m_capacity) {
            capacities.push_back(g_DSLists.entries[list]->m_capacity);
        }
    }
    const std::vector<int32_t> expected = {16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182, 204};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(Error("ds_list_add", {list}), "Data structure with index does not exist.");
}

TEST_F(DSBuiltinTest, ListPositionsPastTheEnd) {
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_list_set", {list, 5, "x"});
    EXPECT_EQ(Real("ds_list_size", {list}), 6.0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Real("ds_list_find_value", {list, i}), 0.0);

    Call("ds_list_clear", {list});
    for (int i = 0; i < 3; ++i) Call("ds_list_add", {list, i});
    Call("ds_list_clear", {list});
    Call("ds_list_set", {list, 2, 7});
    EXPECT_EQ(Real("ds_list_size", {list}), 3.0);
    EXPECT_TRUE(IsUndefined(Call("ds_list_find_value", {list, 0})));
    EXPECT_TRUE(IsUndefined(Call("ds_list_find_value", {list, 3})));

    EXPECT_EQ(Printed([&] { EXPECT_EQ(Error("ds_list_set", {list, -1, 1}), ""); }),
              "LIST 0 index is negative (-1)\n");
    EXPECT_EQ(Real("ds_list_size", {list}), 3.0);
    EXPECT_EQ(Error("ds_list_set_post", {list, -1, 1}), "DS_LIST index is negative (-1)\n");
    EXPECT_EQ(Real("ds_list_set_post", {list, 2, 8}), 7.0);
    EXPECT_EQ(Real("ds_list_set_pre", {list, 2, 9}), 9.0);

    Call("ds_list_insert", {list, 3, "end"});
    Call("ds_list_insert", {list, 5, "beyond"});
    EXPECT_EQ(Real("ds_list_size", {list}), 4.0);
    EXPECT_EQ(Text("ds_list_find_value", {list, 3}), "end");
    Call("ds_list_delete", {list, 0});
    EXPECT_EQ(Real("ds_list_size", {list}), 3.0);
    EXPECT_EQ(Text("ds_list_find_value", {list, 2}), "end");
}

// Storage the capacity gained but nothing wrote yet reads as 0 wherever a set or a copy reaches
// it, and a copy releases the texts it replaces.
TEST_F(DSBuiltinTest, ListUnwrittenStorageReadsZero) {
    const auto filled = [&](int count, bool texts) {
        const int32_t list = Handle("ds_list_create", {});
        for (int i = 0; i < count; ++i) {
            if (texts) {
                Call("ds_list_add", {list, "t" + std::to_string(i)});
            } else {
                Call("ds_list_add", {list, i + 1});
            }
        }
        return list;
    };
    struct Case {
        const char* name;
        int targetCount;  // texts in the target before the copy (-1: no copy, set the source)
        int sourceCount;
        int setAt;
    };
    const Case cases[] = {
        {"set past appended entries", -1, 17, 25},
        {"copy onto a longer list", 40, 3, 10},
        {"copy onto a shorter list", 2, 17, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t source = filled(c.sourceCount, false);
        int32_t list = source;
        if (c.targetCount >= 0) {
            list = filled(c.targetCount, true);
            Call("ds_list_copy", {list, source});
        }
        Call("ds_list_set", {list, c.setAt, "x"});
        EXPECT_EQ(Real("ds_list_size", {list}), c.setAt + 1.0);
        for (int i = 0; i < c.sourceCount; ++i) EXPECT_EQ(Real("ds_list_find_value", {list, i}), i + 1.0);
        for (int i = c.sourceCount; i < c.setAt; ++i) EXPECT_EQ(Real("ds_list_find_value", {list, i}), 0.0) << i;
    }
}

TEST_F(DSBuiltinTest, ListFindsByValueComparison) {
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_list_add", {list, Int32(3), 0.3, "abc"});
    struct Case {
        Arg value;
        double expected;
    };
    const Case cases[] = {{3, 0}, {0.1 + 0.2, 1}, {"abc", 2}, {"3", 0}, {0.31, -1}, {Undefined(), -1}};
    for (const Case& c : cases) EXPECT_EQ(Real("ds_list_find_index", {list, c.value}), c.expected);
}

TEST_F(DSBuiltinTest, ListMarksAndNestedDestruction) {
    const int32_t list = Handle("ds_list_create", {});
    const int32_t child = Handle("ds_list_create", {});
    const int32_t kept = Handle("ds_map_create", {});
    Call("ds_list_add", {list, child, kept});
    EXPECT_EQ(Real("ds_list_mark_as_list", {list, 0}), child);
    EXPECT_EQ(Real("ds_list_mark_as_map", {list, 1}), kept);
    EXPECT_EQ(Real("ds_list_mark_as_list", {list, 9}), -1.0);
    EXPECT_EQ(Call("ds_list_is_list", {list, 0}).real, 1.0);
    EXPECT_EQ(Call("ds_list_is_map", {list, 0}).real, 0.0);
    EXPECT_TRUE(IsUndefined(Call("ds_list_is_map", {list, 5})));
    EXPECT_EQ(Call("ds_list_find_value", {list, 1}).kind, static_cast<uint32_t>(KIND_NUMBER));

    Call("ds_list_delete", {list, 1});  // deleting never destroys
    EXPECT_EQ(Real("ds_exists", {kept, DS_TYPE_MAP}), 1.0);
    Call("ds_list_clear", {list});
    EXPECT_EQ(Real("ds_exists", {child, DS_TYPE_LIST}), 0.0);
}

TEST_F(DSBuiltinTest, ListShuffleDrawsSixteenNumbersPerEntry) {
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_list_add", {list, 1, 2, 3, 4});
    Random_SetSeed(1234);
    Call("ds_list_shuffle", {list});
    const uint32_t afterShuffle = Random_Next();
    Random_SetSeed(1234);
    for (int i = 0; i < 64; ++i) Random_Next();
    EXPECT_EQ(Random_Next(), afterShuffle);
}

TEST_F(DSBuiltinTest, ListSortOrdersByValueComparison) {
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_list_add", {list, 10, "7.5", 2, 5});
    Call("ds_list_sort", {list, 1});
    EXPECT_EQ(Real("ds_list_find_value", {list, 0}), 2.0);
    EXPECT_EQ(Real("ds_list_find_value", {list, 1}), 5.0);
    EXPECT_EQ(Text("ds_list_find_value", {list, 2}), "7.5");  // a text that reads as a number
    Call("ds_list_sort", {list, 0});
    EXPECT_EQ(Real("ds_list_find_value", {list, 0}), 10.0);
    const int32_t texts = Handle("ds_list_create", {});
    Call("ds_list_add", {texts, "b", "c", "a"});
    Call("ds_list_sort", {texts, 1});
    EXPECT_EQ(Text("ds_list_find_value", {texts, 0}), "a");

    // Inconsistent comparisons (NaN, texts that do not read as numbers) leave every entry in
    // the list: a sort of many such values keeps the same multiset.
    const int32_t mixed = Handle("ds_list_create", {});
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0) Call("ds_list_add", {mixed, std::nan("")});
        if (i % 3 == 1) Call("ds_list_add", {mixed, "zz"});
        if (i % 3 == 2) Call("ds_list_add", {mixed, i});
    }
    Call("ds_list_sort", {mixed, 1});
    int strings = 0, nans = 0;
    for (int i = 0; i < 300; ++i) {
        const RValue& entry = Call("ds_list_find_value", {mixed, i});
        if (RValue_KindOf(&entry) == KIND_STRING) ++strings;
        if (RValue_KindOf(&entry) == KIND_NUMBER && std::isnan(entry.real)) ++nans;
    }
    EXPECT_EQ(strings, 100);
    EXPECT_EQ(nans, 100);
}
