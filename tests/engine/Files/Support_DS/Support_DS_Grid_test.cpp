#include "engine/Files/Support_DS/DS_TestSupport.h"

#include <cmath>
#include <string>

#include "Files/Support/Support_Random.h"

TEST_F(DSBuiltinTest, GridWithoutCellsReportsEveryAccess) {
    const int32_t grid = Handle("ds_grid_create", {0, 5});
    EXPECT_EQ(Real("ds_grid_width", {grid}), 0.0);
    EXPECT_EQ(Real("ds_grid_height", {grid}), 5.0);
    EXPECT_EQ(Printed([&] { Call("ds_grid_set", {grid, 0, 0, 1}); }),
              "Grid 0, index out of bounds writing [0,0] - size is [0,5]\n");
    EXPECT_EQ(Printed([&] { Call("ds_grid_add", {grid, 0, 0, 1}); }),
              "Grid 0, index out of bounds writing [0,0] - size is [0,5]\n");
    EXPECT_EQ(Real("ds_grid_get_sum", {grid, 0, 0, 9, 9}), 0.0);
}

TEST_F(DSBuiltinTest, GridCellOperations) {
    const int32_t grid = Handle("ds_grid_create", {2, 1});
    struct Case {
        const char* op;
        Arg before;
        Arg value;
        Arg expected;
    };
    const Case cases[] = {
        {"ds_grid_add", 3, 2, 5},          {"ds_grid_add", "a", "b", "ab"},
        {"ds_grid_add", "a", 2, 2},        {"ds_grid_add", 2, "a", "a"},
        {"ds_grid_multiply", 3, 2, 6},     {"ds_grid_multiply", "a", 2, "a"},
        {"ds_grid_multiply", 3, "a", 3},   {"ds_grid_add", Int32(3), Bool(1), 4},
    };
    for (const Case& c : cases) {
        Call("ds_grid_set", {grid, 0, 0, c.before});
        Call(c.op, {grid, 0, 0, c.value});
        const RValue& cell = Call("ds_grid_get", {grid, 0, 0});
        if (c.expected.isText) {
            EXPECT_STREQ(RValue_GetCString(&cell), c.expected.text.c_str()) << c.op;
        } else {
            EXPECT_EQ(cell.real, c.expected.value.real) << c.op;
        }
    }
    // Two long texts join in full.
    const std::string half(1000, 'x');
    Call("ds_grid_set", {grid, 1, 0, half});
    Call("ds_grid_add", {grid, 1, 0, half});
    EXPECT_EQ(Text("ds_grid_get", {grid, 1, 0}).size(), 2000u);
}

TEST_F(DSBuiltinTest, GridRegionsAndDisksClip) {
    const int32_t grid = Handle("ds_grid_create", {4, 4});
    auto marked = [&] {
        std::string cells;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) cells += Real("ds_grid_get", {grid, x, y}) != 0.0 ? '#' : '.';
            cells += '/';
        }
        Call("ds_grid_clear", {grid, 0});
        return cells;
    };
    Call("ds_grid_set_region", {grid, 5, 5, -3, 2, 1});
    EXPECT_EQ(marked(), "..../..../####/####/");
    Call("ds_grid_set_disk", {grid, 1.5, 1.5, 1, 1});
    EXPECT_EQ(marked(), "..../.##./.##./..../");
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Call("ds_grid_set_disk", {grid, bad, 1, 1, 1});
        Call("ds_grid_set_disk", {grid, 1, 1, bad, 1});
        EXPECT_EQ(marked(), "..../..../..../..../") << bad;
    }
    EXPECT_EQ(Real("ds_grid_get_disk_sum", {grid, NAN, 0, 3}), 0.0);
}

TEST_F(DSBuiltinTest, GridRegionCopiesReadBeforeTheyWrite) {
    const int32_t grid = Handle("ds_grid_create", {4, 2});
    for (int x = 0; x < 3; ++x) Call("ds_grid_set", {grid, x, 0, x + 1});
    Call("ds_grid_set_grid_region", {grid, grid, 0, 0, 2, 0, 1, 0});
    std::string row;
    for (int x = 0; x < 4; ++x) row += std::to_string(static_cast<int>(Real("ds_grid_get", {grid, x, 0})));
    EXPECT_EQ(row, "1123");
    // Leftwards and with a negative target start the source start moves instead.
    Call("ds_grid_set_grid_region", {grid, grid, 1, 0, 3, 0, 0, 1});
    Call("ds_grid_add_grid_region", {grid, grid, 0, 1, 3, 1, -1, 0});
    row.clear();
    for (int x = 0; x < 4; ++x) row += std::to_string(static_cast<int>(Real("ds_grid_get", {grid, x, 0})));
    EXPECT_EQ(row, "3423");
}

TEST_F(DSBuiltinTest, GridExtremesKeepTheEarliestAndWarnOnMixes) {
    const int32_t grid = Handle("ds_grid_create", {3, 1});
    Call("ds_grid_set", {grid, 0, 0, 3});
    Call("ds_grid_set", {grid, 1, 0, Int32(7)});
    Call("ds_grid_set", {grid, 2, 0, 7});
    EXPECT_EQ(Call("ds_grid_get_max", {grid, 0, 0, 2, 0}).kind, static_cast<uint32_t>(KIND_INT32));
    EXPECT_EQ(Real("ds_grid_get_min", {grid, 0, 0, 2, 0}), 3.0);
    EXPECT_EQ(Real("ds_grid_get_sum", {grid, 0, 0, 2, 0}), 17.0);
    EXPECT_EQ(Real("ds_grid_get_mean", {grid, 0, 0, 2, 0}), 5.0);  // the int32 cell does not count
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get_max", {grid, 5, 5, 9, 9})));

    Call("ds_grid_set", {grid, 1, 0, "a"});
    struct Case {
        const char* name;
        std::vector<Arg> args;
        const char* warning;
    };
    const Case cases[] = {
        {"ds_grid_get_max", {grid, 0, 0, 2, 0}, "ds_grid_get_max"},
        {"ds_grid_get_min", {grid, 0, 0, 2, 0}, "ds_grid_get_min"},
        {"ds_grid_get_disk_max", {grid, 1, 0, 1}, "ds_grid_get_max"},
        {"ds_grid_get_disk_min", {grid, 1, 0, 1}, "ds_grid_get_disk_min"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Printed([&] { CallWith(c.name, c.args); }),
                  std::string("Warning:: ") + c.warning +
                      " called on grid with mix of strings and numerical values\n");
    }
    g_DSReleaseMode = true;
    EXPECT_EQ(Printed([&] { Call("ds_grid_get_max", {grid, 0, 0, 2, 0}); }), "");
}

TEST_F(DSBuiltinTest, GridSearchesSortsAndShuffles) {
    const int32_t grid = Handle("ds_grid_create", {3, 4});
    Call("ds_grid_set", {grid, 2, 1, "v"});
    Call("ds_grid_set", {grid, 1, 3, "v"});
    EXPECT_EQ(Real("ds_grid_value_x", {grid, 0, 0, 2, 3, "v"}), 1.0);
    EXPECT_EQ(Real("ds_grid_value_y", {grid, 0, 0, 2, 3, "v"}), 3.0);
    EXPECT_EQ(Real("ds_grid_value_exists", {grid, 0, 0, 2, 3, "w"}), 0.0);
    EXPECT_EQ(Real("ds_grid_value_disk_x", {grid, 2, 1, 0.5, "v"}), 2.0);
    EXPECT_EQ(Real("ds_grid_value_disk_y", {grid, 0, 0, 1, "v"}), -1.0);

    const int32_t rows = Handle("ds_grid_create", {2, 3});
    const int keys[] = {1, 3, 2};
    for (int y = 0; y < 3; ++y) {
        Call("ds_grid_set", {rows, 0, y, keys[y]});
        Call("ds_grid_set", {rows, 1, y, keys[y] * 10});
    }
    Call("ds_grid_sort", {rows, 2, 0});  // a column past the width changes nothing
    EXPECT_EQ(Real("ds_grid_get", {rows, 0, 0}), 1.0);
    Call("ds_grid_sort", {rows, 0, 0});
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(Real("ds_grid_get", {rows, 0, y}), 3 - y);
        EXPECT_EQ(Real("ds_grid_get", {rows, 1, y}), (3 - y) * 10);
    }

    Random_SetSeed(99);
    Call("ds_grid_shuffle", {rows});
    const uint32_t after = Random_Next();
    Random_SetSeed(99);
    for (int i = 0; i < 32 * 6; ++i) Random_Next();
    EXPECT_EQ(Random_Next(), after);
}

TEST_F(DSBuiltinTest, GridResizeKeepsSharedCellsAndReleasesTheRest) {
    const int32_t grid = Handle("ds_grid_create", {3, 3});
    const RValue text = m_values.String("kept");
    Call("ds_grid_set", {grid, 0, 0, text});
    Call("ds_grid_set", {grid, 2, 2, text});
    EXPECT_EQ(text.str->refCount, 3);
    Call("ds_grid_resize", {grid, 2, 4});
    EXPECT_EQ(text.str->refCount, 2);
    EXPECT_EQ(Text("ds_grid_get", {grid, 0, 0}), "kept");
    EXPECT_EQ(Real("ds_grid_get", {grid, 1, 3}), 0.0);
    EXPECT_EQ(Real("ds_grid_height", {grid}), 4.0);
}

namespace {

std::string g_DSGridFailure;
void DSGridRecordFailure(const char* text) { g_DSGridFailure = text; }

}  // namespace

TEST_F(DSBuiltinTest, GridTooBigForMemoryIsTheAllocatorsError) {
    MemoryManager_SetFailureHandler(DSGridRecordFailure);
    const int32_t grid = Handle("ds_grid_create", {100000, 100000});
    MemoryManager_SetFailureHandler(nullptr);
    EXPECT_EQ(g_DSGridFailure, "Memory allocation failed: Attempting to allocate 160000000000 bytes\n");
    EXPECT_EQ(Real("ds_grid_width", {grid}), 0.0);
    EXPECT_EQ(Printed([&] { Call("ds_grid_set", {grid, 5, 5, 1}); }),
              "Grid 0, index out of bounds writing [5,5] - size is [0,0]\n");
}
