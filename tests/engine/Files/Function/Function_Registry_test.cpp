#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_Math.h"

namespace {

struct Registered {
    std::string name;
    QKBuiltinRoutine routine;
    int32_t argCount;
};

Registered EntryAt(int32_t index) {
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    EXPECT_TRUE(Function_GetEntry(index, &entry, &routine, &argCount));
    return {entry != nullptr ? entry->name : "", routine, argCount};
}

// Every name of a block is registered once, so a lookup by name finds the block's own entry.
void ExpectNamesUnique(int32_t first, int32_t count) {
    for (int32_t i = first; i < first + count; ++i) {
        const Registered entry = EntryAt(i);
        EXPECT_EQ(Function_FindBuiltin(entry.name.c_str()), i) << entry.name;
        EXPECT_NE(entry.routine, nullptr) << entry.name;
    }
}

struct Expected {
    int32_t index;
    const char* name;
    int32_t argCount;
};

}  // namespace

TEST(FunctionRegistry, MathAreaRegistersItsBlockInOrder) {
    Function_Math_Init();
    ASSERT_EQ(Function_Count(), 138);
    ExpectNamesUnique(0, 138);
    const Expected samples[] = {
        {0, "is_bool", 1},           {18, "is_nan", 1},          {43, "@@array_set_owner@@", 1},
        {44, "random", 1},           {50, "randomize", 0},       {51, "randomise", 0},
        {82, "min", -1},             {86, "choose", -1},         {91, "string", 1},
        {94, "string_format", 3},    {120, "string_hash_to_newline", 1},
        {125, "point_distance_3d", 6}, {132, "math_set_epsilon", 1},
        {134, "angle_difference", 1}, {137, "weak_ref_any_alive", -1},
    };
    for (const Expected& e : samples) {
        const Registered entry = EntryAt(e.index);
        EXPECT_EQ(entry.name, e.name) << e.index;
        EXPECT_EQ(entry.argCount, e.argCount) << e.name;
    }
    // Second names share their routine with the first.
    const std::pair<const char*, const char*> aliases[] = {
        {"randomise", "randomize"},
        {"dot_product_normalized", "dot_product_normalised"},
        {"dot_product_3d_normalized", "dot_product_3d_normalised"},
    };
    for (const auto& [alias, original] : aliases) {
        EXPECT_EQ(EntryAt(Function_FindBuiltin(alias)).routine,
                  EntryAt(Function_FindBuiltin(original)).routine)
            << alias;
    }
    EXPECT_NE(EntryAt(Function_FindBuiltin("min")).routine,
              EntryAt(Function_FindBuiltin("max")).routine);
    Function_FreeTable();
}

TEST(FunctionRegistry, DateBlockRegistersFortyThreeBuiltinsInOrder) {
    Function_Add("before", nullptr, 0);  // the date block sits inside another area's list
    Function_Date_Init();
    ASSERT_EQ(Function_Count(), 1 + 43);
    ExpectNamesUnique(1, 43);
    const Expected samples[] = {
        {1, "date_current_datetime", 0}, {2, "date_create_datetime", 6},
        {3, "date_valid_datetime", 6},   {10, "date_inc_second", 2},
        {11, "date_get_year", 1},        {23, "date_year_span", 2},
        {33, "date_date_of", 1},         {35, "date_datetime_string", 1},
        {42, "date_set_timezone", 1},    {43, "date_get_timezone", 0},
    };
    for (const Expected& e : samples) {
        const Registered entry = EntryAt(e.index);
        EXPECT_EQ(entry.name, e.name) << e.index;
        EXPECT_EQ(entry.argCount, e.argCount) << e.name;
    }
    Function_FreeTable();
}
