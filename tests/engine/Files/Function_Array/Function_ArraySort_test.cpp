#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Files/Function/Function_Args.h"
#include "Files/Support/Support_Random.h"
#include "Platform/CScriptRef.h"
#include "engine/Files/Function_Array/ArrayTestSupport.h"

namespace {

// A method value over a native comparison routine.
RValue Method(QKBuiltinRoutine routine) {
    RValue value = MakeValue(KIND_OBJECT);
    value.object = CScriptRef_NewNative(routine, false);
    return value;
}

void Descending(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_ReturnReal(result, args[1].real - args[0].real);
}

void Ascending(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Builtin_ReturnReal(result, args[0].real - args[1].real);
}

// A comparison that answers at random, as games do to shuffle with a sort.
void AtRandom(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Builtin_ReturnReal(result, static_cast<double>(Random_Below(3)) - 1.0);
}

// Sorts another array ascending with a comparison function of its own before answering in
// descending order: each sort must keep its own comparison.
RefDynamicArrayOfRValue* g_inner = nullptr;
int32_t g_innerSorts = 0;

void DescendingAfterSortingInner(RValue* result, CInstance* self, CInstance* other, int32_t,
                                 RValue* args) {
    RValue innerArgs[2] = {ArrayValue(g_inner), Method(Ascending)};
    RValue* pointers[2] = {&innerArgs[0], &innerArgs[1]};
    ScopedRValue ignored;
    Builtin_Call(self, other, &ignored.value, 2, Function_FindBuiltin("array_sort"), pointers);
    ++g_innerSorts;
    Builtin_ReturnReal(result, args[1].real - args[0].real);
}

// Empties the array being sorted from inside the comparison, then orders texts descending.
RefDynamicArrayOfRValue* g_sorted = nullptr;

void DescendingTextsWhileEmptying(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    for (int32_t i = 0; i < g_sorted->length; ++i) RValue_Free(&g_sorted->items[i]);
    Array_Resize(g_sorted, 0);
    Builtin_ReturnReal(result, std::string(RValue_GetCString(&args[1]))
                                   .compare(RValue_GetCString(&args[0])));
}

using ArraySort = ArrayBuiltinTest;

TEST_F(ArraySort, SortsByValueAscendingOrDescendingOrByAComparisonFunction) {
    const struct {
        Arg order;
        const char* expected;
    } cases[] = {
        {true, "[1,2,3]"},
        {Bool(1), "[1,2,3]"},
        {false, "[3,2,1]"},
        {0, "[3,2,1]"},
        {Method(Descending), "[3,2,1]"},
        {Method(Ascending), "[1,2,3]"},
    };
    for (const auto& c : cases) {
        RefDynamicArrayOfRValue* array = Make({3, 1, 2});
        Call("array_sort", {ArrayValue(array), c.order});
        EXPECT_EQ(Describe(array), c.expected) << Describe(c.order.value);
    }
    RefDynamicArrayOfRValue* texts = Make({"pear", "apple", "fig"});
    Call("array_sort", {ArrayValue(texts), true});
    EXPECT_EQ(Describe(texts), "['apple','fig','pear']");
    EXPECT_EQ(Error("array_sort", {5, true}), "array_sort :: argument 0 is not an array");
}

TEST_F(ArraySort, NumbersWithinTheEpsilonCountAsEqual) {
    RefDynamicArrayOfRValue* array = Make({2, 1.000001, 1});
    Call("array_sort", {ArrayValue(array), true});
    EXPECT_EQ(array->items[2].real, 2);
    EXPECT_NEAR(array->items[0].real, 1, 1e-5);
}

TEST_F(ArraySort, AComparisonThatSortsAnotherArrayKeepsBothOrders) {
    g_inner = Make({9, 7, 8});
    g_innerSorts = 0;
    RefDynamicArrayOfRValue* outer = Make({1, 4, 2, 5, 3});
    Call("array_sort", {ArrayValue(outer), Method(DescendingAfterSortingInner)});
    EXPECT_GT(g_innerSorts, 0);
    EXPECT_EQ(Describe(outer), "[5,4,3,2,1]");
    EXPECT_EQ(Describe(g_inner), "[7,8,9]");
}

TEST_F(ArraySort, ARandomComparisonGivesAPermutation) {
    Random_SetSeed(7);
    RefDynamicArrayOfRValue* array = Make({});
    Array_Resize(array, 200);
    for (int32_t i = 0; i < 200; ++i) array->items[i].real = i;
    Call("array_sort", {ArrayValue(array), Method(AtRandom)});
    std::vector<double> seen;
    for (int32_t i = 0; i < array->length; ++i) seen.push_back(array->items[i].real);
    std::sort(seen.begin(), seen.end());
    for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(seen[size_t(i)], i);
}

TEST_F(ArraySort, AComparisonThatEmptiesTheArrayCannotPullElementsFromUnderTheSort) {
    // The array holds the only reference to each text: emptying it releases them.
    RefDynamicArrayOfRValue* texts = Make({0, 0, 0});
    const char* words[] = {"b", "c", "a"};
    for (int32_t i = 0; i < 3; ++i) RValue_SetString(&texts->items[i], words[i]);
    g_sorted = texts;
    Call("array_sort", {ArrayValue(texts), Method(DescendingTextsWhileEmptying)});
    EXPECT_EQ(Describe(texts), "['c','b','a']");
    for (int32_t i = 0; i < 3; ++i) RValue_Free(&texts->items[i]);
    Array_Resize(texts, 0);
}

}  // namespace
