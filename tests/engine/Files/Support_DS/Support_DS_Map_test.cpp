#include "engine/Files/Support_DS/DS_TestSupport.h"

#include <vector>

#include "Files/Support/Support_Crc32.h"

TEST(DSKeyHash, IsTheCrcRegisterWithoutTheClosingComplement) {
    TestValues values;
    const RValue abc = values.String("abc");
    const RValue one = Number(1), zero = Number(0);
    EXPECT_EQ(DS_KeyHash(&abc), 0xCADBBE3Du);
    EXPECT_EQ(DS_KeyHash(&one), 0x3807EC16u);
    EXPECT_EQ(DS_KeyHash(&zero), 0x9ADD2096u);
    const RValue seven = Int32(7), sevenReal = Number(7);
    EXPECT_EQ(DS_KeyHash(&seven), DS_KeyHash(&sevenReal));
    EXPECT_EQ(Crc32_String(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32_String("abc"), Crc32_Bytes("abc", 3));
}

TEST_F(DSBuiltinTest, MapIteratesByBucketThenInsertion) {
    const int32_t map = Handle("ds_map_create", {});
    Call("ds_map_add", {map, 0, "zero"});
    Call("ds_map_add", {map, "abc", 2});
    Call("ds_map_add", {map, 1, "one"});
    EXPECT_EQ(Real("ds_map_find_first", {map}), 1.0);
    EXPECT_EQ(Text("ds_map_find_next", {map, 1}), "abc");
    EXPECT_EQ(Real("ds_map_find_next", {map, "abc"}), 0.0);
    EXPECT_EQ(Real("ds_map_find_last", {map}), 0.0);
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_next", {map, 0})));
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_next", {map, "missing"})));
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_previous", {map, 1})));
    EXPECT_EQ(Text("ds_map_find_previous", {map, 0}), "abc");
    // A text that reads as a key's number steps from that key too.
    EXPECT_EQ(Text("ds_map_find_next", {map, "1"}), "abc");

    // One bucket keeps insertion order; a bucket count below 1 still gives a working map.
    for (int buckets : {1, 0, -5}) {
        const int32_t single = Handle("ds_map_create", {buckets});
        for (int key : {5, 3, 9}) Call("ds_map_add", {single, key, key});
        EXPECT_EQ(Real("ds_map_find_first", {single}), 5.0) << buckets;
        EXPECT_EQ(Real("ds_map_find_next", {single, 5}), 3.0) << buckets;
        EXPECT_EQ(Real("ds_map_find_value", {single, 9}), 9.0) << buckets;
    }
}

TEST_F(DSBuiltinTest, MapKeysMatchByHashAndValue) {
    const int32_t map = Handle("ds_map_create", {});
    Call("ds_map_add", {map, Int32(7), "seven"});
    EXPECT_EQ(Text("ds_map_find_value", {map, 7}), "seven");
    Call("ds_map_set", {map, 7, "SEVEN"});
    EXPECT_EQ(RValue_KindOf(&Call("ds_map_find_first", {map})), KIND_NUMBER);  // the key was rewritten
    EXPECT_EQ(Real("ds_map_size", {map}), 1.0);

    Call("ds_map_add", {map, "a", 1});
    Call("ds_map_add", {map, "A", 2});
    Call("ds_map_add", {map, "1", 3});
    Call("ds_map_add", {map, 1, 4});
    struct Case {
        Arg key;
        double expected;
    };
    const Case cases[] = {{"a", 1}, {"A", 2}, {"1", 3}, {1, 4}, {Bool(1), 4}, {Int64(1), 4}};
    for (const Case& c : cases) EXPECT_EQ(Real("ds_map_find_value", {map, c.key}), c.expected);
    EXPECT_TRUE(IsUndefined(Call("ds_map_find_value", {map, "b"})));
    // Keys closer than the precision with other bit patterns are other keys.
    Call("ds_map_add", {map, 1 + 1e-12, 5});
    EXPECT_EQ(Real("ds_map_find_value", {map, 1 + 1e-12}), 5.0);
    EXPECT_EQ(Real("ds_map_find_value", {map, 1}), 4.0);
}

TEST_F(DSBuiltinTest, MapAddReplaceSetAndDelete) {
    const int32_t map = Handle("ds_map_create", {});
    EXPECT_EQ(Real("ds_map_add", {map, "k", 1}), 1.0);
    EXPECT_EQ(Real("ds_map_add", {map, "k", 2}), 0.0);
    EXPECT_EQ(Real("ds_map_find_value", {map, "k"}), 1.0);
    EXPECT_EQ(Real("ds_map_replace", {map, "k", 3}), 1.0);
    EXPECT_EQ(Real("ds_map_replace", {map, "n", 4}), 0.0);
    EXPECT_EQ(Real("ds_map_find_value", {map, "n"}), 4.0);
    EXPECT_EQ(Real("ds_map_set_post", {map, "k", 5}), 3.0);
    EXPECT_EQ(Real("ds_map_set_post", {map, "new", 6}), 6.0);
    EXPECT_EQ(Real("ds_map_set_pre", {map, "k", 7}), 7.0);
    Call("ds_map_delete", {map, "k"});
    Call("ds_map_delete", {map, "k"});
    EXPECT_EQ(Real("ds_map_exists", {map, "k"}), 0.0);
    EXPECT_EQ(Real("ds_map_size", {map}), 2.0);

    // Only set refuses keys that cannot be keys (a struct that is not a method).
    QKObjectBase holder(0, KIND_UNSET);
    const RValue structKey = Object(&holder);
    EXPECT_EQ(Error("ds_map_set", {map, structKey, 1}), "Illegal key type for ds_map");
    EXPECT_EQ(Error("ds_map_add", {map, structKey, 1}), "");
    EXPECT_EQ(Real("ds_map_exists", {map, structKey}), 1.0);
    Call("ds_map_delete", {map, structKey});
}

TEST_F(DSBuiltinTest, MapNestedStructuresAndMarks) {
    const int32_t outer = Handle("ds_map_create", {});
    const int32_t inner = Handle("ds_map_create", {});
    const int32_t list = Handle("ds_list_create", {});
    EXPECT_EQ(Real("ds_map_add_map", {outer, "m", inner}), 1.0);
    EXPECT_EQ(Real("ds_map_add_list", {outer, "l", list}), 1.0);
    EXPECT_EQ(Error("ds_map_add_list", {outer, "x", 99}), "Invalid list index for value");
    EXPECT_EQ(Error("ds_map_add_map", {outer, "x", "0"}), "Invalid map index for value");
    EXPECT_EQ(Error("ds_map_replace_map", {outer, "m", outer}), "Unable to use same map for replace");

    const RValue& found = Call("ds_map_find_value", {outer, "m"});
    EXPECT_EQ(found.kind, static_cast<uint32_t>(KIND_NUMBER));  // no mark handed out
    EXPECT_EQ(found.real, inner);
    EXPECT_EQ(RValue_KindOf(&Call("ds_map_is_map", {outer, "m"})), KIND_BOOL);
    EXPECT_EQ(Call("ds_map_is_map", {outer, "m"}).real, 1.0);
    EXPECT_EQ(Call("ds_map_is_list", {outer, "m"}).real, 0.0);
    EXPECT_EQ(Call("ds_map_is_list", {outer, "l"}).real, 1.0);
    EXPECT_TRUE(IsUndefined(Call("ds_map_is_map", {outer, "none"})));

    // A copy names the same nested structures; deleting the key destroys nothing.
    const int32_t copy = Handle("ds_map_create", {});
    Call("ds_map_copy", {copy, outer});
    EXPECT_EQ(Call("ds_map_is_map", {copy, "m"}).real, 1.0);
    Call("ds_map_delete", {copy, "m"});
    EXPECT_EQ(Real("ds_exists", {inner, DS_TYPE_MAP}), 1.0);

    Call("ds_map_destroy", {outer});
    EXPECT_EQ(Real("ds_exists", {inner, DS_TYPE_MAP}), 0.0);
    EXPECT_EQ(Real("ds_exists", {list, DS_TYPE_LIST}), 0.0);
    EXPECT_EQ(Error("ds_map_destroy", {outer}), "");  // an empty entry in range is ignored
    EXPECT_EQ(Error("ds_map_destroy", {40}), "Data structure with index does not exist.");
}

TEST_F(DSBuiltinTest, StructuresNestedInThemselvesAreDestroyedOnce) {
    // A map holding itself, and two lists holding each other: destruction and clearing end
    // and never touch a structure twice (the sanitizers check the second half).
    const int32_t map = Handle("ds_map_create", {});
    Call("ds_map_add_map", {map, "self", map});
    const int32_t a = Handle("ds_list_create", {});
    const int32_t b = Handle("ds_list_create", {});
    Call("ds_list_add", {a, b});
    Call("ds_list_mark_as_list", {a, 0});
    Call("ds_list_add", {b, a});
    Call("ds_list_mark_as_list", {b, 0});
    Call("ds_list_add", {a, a});
    Call("ds_list_mark_as_list", {a, 1});

    Call("ds_map_clear", {map});
    EXPECT_EQ(Real("ds_exists", {map, DS_TYPE_MAP}), 1.0);
    EXPECT_EQ(Real("ds_map_size", {map}), 0.0);
    Call("ds_map_add_map", {map, "self", map});
    Call("ds_map_destroy", {map});
    EXPECT_EQ(Real("ds_exists", {map, DS_TYPE_MAP}), 0.0);

    Call("ds_list_clear", {a});
    EXPECT_EQ(Real("ds_exists", {a, DS_TYPE_LIST}), 1.0);
    EXPECT_EQ(Real("ds_exists", {b, DS_TYPE_LIST}), 0.0);
}

TEST_F(DSBuiltinTest, CopyOntoItselfChangesNothing) {
    const int32_t map = Handle("ds_map_create", {});
    Call("ds_map_add", {map, "k", 1});
    Call("ds_map_copy", {map, map});
    EXPECT_EQ(Real("ds_map_find_value", {map, "k"}), 1.0);
    const int32_t grid = Handle("ds_grid_create", {2, 2});
    Call("ds_grid_set", {grid, 1, 1, 9});
    Call("ds_grid_copy", {grid, grid});
    EXPECT_EQ(Real("ds_grid_get", {grid, 1, 1}), 9.0);
    const int32_t list = Handle("ds_list_create", {});
    Call("ds_list_add", {list, 3});
    Call("ds_list_copy", {list, list});
    EXPECT_EQ(Real("ds_list_find_value", {list, 0}), 3.0);
}

TEST_F(DSBuiltinTest, MapKeysAndValuesToArray) {
    const int32_t map = Handle("ds_map_create", {1});
    Call("ds_map_add", {map, "a", 10});
    Call("ds_map_add", {map, "b", 20});
    RefDynamicArrayOfRValue* start = m_values.Array({Number(0), Number(0), Number(0)});
    const RValue& keys = Call("ds_map_keys_to_array", {map, ArrayValue(start)});
    ASSERT_EQ(RValue_KindOf(&keys), KIND_ARRAY);
    ASSERT_EQ(keys.array->length, 5);
    EXPECT_STREQ(RValue_GetCString(&keys.array->items[3]), "a");
    const RValue& values = Call("ds_map_values_to_array", {map});
    ASSERT_EQ(RValue_KindOf(&values), KIND_ARRAY);
    EXPECT_EQ(values.array->items[1].real, 20.0);
    EXPECT_EQ(Error("ds_map_keys_to_array", {map, 5}), "expected array got number\n");
}

TEST(DSMapIndex, FindsEveryKeyThroughAddsAndDeletes) {
    // Many keys added and deleted in a scrambled order: after each round the map answers like a
    // plain reference set, so removal never loses a key that probed past the removed one.
    CDS_Map map(4);
    std::vector<bool> present(3000, false);
    uint32_t state = 12345;
    for (int round = 0; round < 20000; ++round) {
        state = state * 1103515245u + 12345u;
        const int key = static_cast<int>((state >> 8) % present.size());
        const RValue k = Number(key);
        if (present[static_cast<size_t>(key)]) {
            EXPECT_TRUE(map.Delete(&k));
        } else {
            EXPECT_TRUE(map.Add(&k, &k));
        }
        present[static_cast<size_t>(key)] = !present[static_cast<size_t>(key)];
    }
    int32_t count = 0;
    for (size_t key = 0; key < present.size(); ++key) {
        const RValue k = Number(static_cast<double>(key));
        EXPECT_EQ(map.Exists(&k), present[key]) << key;
        count += present[key] ? 1 : 0;
    }
    EXPECT_EQ(map.Size(), count);
}
