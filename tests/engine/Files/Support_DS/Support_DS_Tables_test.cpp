#include "engine/Files/Support_DS/DS_TestSupport.h"

#include <vector>

namespace {

// The builtins that create, destroy and test one kind of container.
struct DSKindCalls {
    const char* create;
    std::vector<Arg> createArgs;
    const char* destroy;
    int32_t type;
    bool destroyEmptyRaises;
};

const DSKindCalls kDSKinds[] = {
    {"ds_map_create", {}, "ds_map_destroy", DS_TYPE_MAP, false},
    {"ds_list_create", {}, "ds_list_destroy", DS_TYPE_LIST, false},
    {"ds_stack_create", {}, "ds_stack_destroy", DS_TYPE_STACK, true},
    {"ds_queue_create", {}, "ds_queue_destroy", DS_TYPE_QUEUE, true},
    {"ds_grid_create", {2, 2}, "ds_grid_destroy", DS_TYPE_GRID, true},
    {"ds_priority_create", {}, "ds_priority_destroy", DS_TYPE_PRIORITY, true},
};

}  // namespace

TEST_F(DSBuiltinTest, HandlesReuseTheLowestEmptyEntryPerKind) {
    for (const DSKindCalls& kind : kDSKinds) {
        EXPECT_EQ(Real("ds_exists", {0, kind.type}), 0.0) << kind.create;
        EXPECT_EQ(CallWith(kind.create, kind.createArgs).real, 0.0) << kind.create;
        EXPECT_EQ(CallWith(kind.create, kind.createArgs).real, 1.0) << kind.create;
        EXPECT_EQ(Real("ds_exists", {1, kind.type}), 1.0) << kind.create;
        EXPECT_EQ(Real("ds_exists", {1, 7}), 0.0);
        Call(kind.destroy, {0});
        EXPECT_EQ(Real("ds_exists", {0, kind.type}), 0.0) << kind.create;
        // A second destroy of the empty entry: ignored by maps and lists, an error elsewhere.
        const std::string error = Error(kind.destroy, {0});
        EXPECT_EQ(error.empty(), !kind.destroyEmptyRaises) << kind.destroy << ": " << error;
        EXPECT_EQ(CallWith(kind.create, kind.createArgs).real, 0.0) << kind.create;
    }
    // Every kind counts apart: six kinds, two of each.
    EXPECT_EQ(DS_CountMaps(), 2);
    EXPECT_EQ(DS_CountGrids(), 2);
    EXPECT_EQ(Error("ds_list_size", {5}), "Data structure with index does not exist.");
    EXPECT_EQ(Error("ds_stack_size", {-1}), "Data structure with index does not exist.");
}

TEST_F(DSBuiltinTest, TablesGrowBySixteenEntries) {
    Call("ds_list_create", {});
    EXPECT_EQ(g_DSLists.capacity, 16);
    for (int i = 1; i < 17; ++i) Call("ds_list_create", {});
    EXPECT_EQ(g_DSLists.capacity, 32);
    EXPECT_EQ(g_DSLists.used, 17);
}

TEST_F(DSBuiltinTest, FreeAllEmptiesEveryTable) {
    for (const DSKindCalls& kind : kDSKinds) CallWith(kind.create, kind.createArgs);
    const int32_t list = Handle("ds_list_create", {});
    const int32_t outer = Handle("ds_map_create", {});
    Call("ds_map_add_list", {outer, "l", list});
    DS_FreeAll();
    EXPECT_EQ(DS_CountMaps() + DS_CountLists() + DS_CountStacks() + DS_CountQueues() + DS_CountGrids() +
                  DS_CountPriorities(),
              0);
}

TEST_F(DSBuiltinTest, RegistersEveryBuiltinInOrder) {
    struct Expected {
        const char* name;
        int32_t argCount;
    };
    const Expected expected[] = {
#include "DS_BuiltinNames.inc"
    };
    Function_FreeTable();
    DS_RegisterBuiltins();
    ASSERT_EQ(Function_Count(), static_cast<int32_t>(std::size(expected)));
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(i, &entry, &routine, &argCount));
        EXPECT_STREQ(entry->name, expected[i].name) << i;
        EXPECT_EQ(argCount, expected[i].argCount) << expected[i].name;
    }
}

TEST_F(DSBuiltinTest, DirectEntriesOfCompiledCode) {
    const int32_t stack = DS_StackCreateDirect();
    EXPECT_EQ(RValue_KindOf(DS_StackPopDirect(stack)), KIND_UNDEFINED);
    RValue handle = Number(stack), one = Number(1), two = Number(2);
    RValue* pushed[] = {&handle, &one, &two};
    DS_StackPushDirect(3, pushed);
    EXPECT_EQ(DS_StackPopDirect(stack)->real, 2.0);
    EXPECT_EQ(ErrorOf([&] { DS_StackPushDirect(1, pushed); }), "Data structure with index does not exist.");
    EXPECT_EQ(ErrorOf([&] { DS_StackPopDirect(stack + 1); }), "Data structure with index does not exist.");

    const RValue key = m_values.String("k");
    EXPECT_EQ(ErrorOf([&] { DS_MapAddDirect(3, &key, &one); }), "Data structure with index 3, does not exist");
    const int32_t map = static_cast<int32_t>(DS_MapCreateDirect());
    EXPECT_TRUE(DS_MapAddDirect(map, &key, &one));
    EXPECT_FALSE(DS_MapAddDirect(map, &key, &two));

    const int32_t grid = DS_GridCreateDirect(3, 2);
    DS_GridSetDirect(grid, 2, 1, &two);
    ScopedRValue cell;
    DS_GridGetDirect(&cell.value, grid, 2, 1);
    EXPECT_EQ(cell.value.real, 2.0);
    const std::string printed = Printed([&] { DS_GridGetDirect(&cell.value, grid, -1, 0); });
    EXPECT_EQ(printed, "Grid 0, index out of bounds reading [-1,0] - size is [3,2]\n");
    EXPECT_EQ(RValue_KindOf(&cell.value), KIND_UNDEFINED);
}

TEST_F(DSBuiltinTest, ReleaseModeDropsTheMessagesNotTheSafety) {
    const int32_t grid = Handle("ds_grid_create", {2, 2});
    EXPECT_EQ(Printed([&] { EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {grid, 5, 0}))); }),
              "Grid 0, index out of bounds reading [5,0] - size is [2,2]\n");
    g_DSReleaseMode = true;
    DS_RegisterGridAccessors(true);
    EXPECT_EQ(Printed([&] {
                  EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {grid, 5, 0})));
                  Call("ds_grid_set", {grid, -1, 9, 1});
                  EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {grid + 3, 0, 0})));
              }),
              "");
    EXPECT_EQ(Error("ds_grid_get", {grid + 3, 0, 0}), "");
    Call("ds_grid_set", {grid, 1, 1, 4});
    EXPECT_EQ(Real("ds_grid_get", {grid, 1, 1}), 4.0);
}

TEST_F(DSBuiltinTest, EngineCodeFillsMapsThroughTheBuiltins) {
    const int32_t map = Handle("ds_map_create", {});
    const int32_t list = Handle("ds_list_create", {});
    DS_MapAddRealByBuiltin(map, "real", 1.5);
    DS_MapAddInt64ByBuiltin(map, "int64", 1ll << 40);
    DS_MapAddStringByBuiltin(map, "text", "t");
    DS_MapAddListByBuiltin(map, "list", list);
    DS_MapAddIntByBuiltin(map, "real", 9);  // an existing key keeps its value
    EXPECT_EQ(Real("ds_map_find_value", {map, "real"}), 1.5);
    EXPECT_EQ(Call("ds_map_find_value", {map, "int64"}).i64, 1ll << 40);
    EXPECT_EQ(Text("ds_map_find_value", {map, "text"}), "t");
    EXPECT_EQ(Call("ds_map_is_list", {map, "list"}).real, 1.0);
    DS_MapClearByBuiltin(map);
    EXPECT_EQ(Real("ds_exists", {list, DS_TYPE_LIST}), 0.0);
    EXPECT_EQ(ErrorOf([] { DS_MapAddRealByBuiltin(7, "k", 1); }), "Data structure with index does not exist.");
}
