#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Function_Array.h"
#include "engine/Files/Function_Array/ArrayTestSupport.h"

namespace {

using ArrayAccess = ArrayBuiltinTest;

TEST_F(ArrayAccess, SetGrowsWithZerosAndPreAndPostReturnTheNewOrOldValue) {
    RefDynamicArrayOfRValue* array = Make({1, 2});
    EXPECT_EQ(RValue_KindOf(&Call("array_set", {ArrayValue(array), 5, "v"})), KIND_UNDEFINED);
    EXPECT_EQ(Describe(array), "[1,2,0,0,0,'v']");
    EXPECT_EQ(Describe(Call("array_set_pre", {ArrayValue(array), 0, "new"})), "'new'");
    EXPECT_EQ(Describe(Call("array_set_post", {ArrayValue(array), 1, "later"})), "2");
    EXPECT_EQ(Describe(array), "['new','later',0,0,0,'v']");
    EXPECT_EQ(Describe(Call("array_get", {ArrayValue(array), 5})), "'v'");
}

TEST_F(ArrayAccess, ElementAccessReportsItsErrors) {
    RefDynamicArrayOfRValue* array = Make({1, 2});
    const RValue value = ArrayValue(array);
    const std::pair<std::string, std::string> cases[] = {
        {Error("array_get", {5, 0}), "array_get :: argument 0 is not an array 0(00000000)"},
        {Error("array_get", {"s", 0}), "array_get :: argument 0 is not an array 1(00000001)"},
        {Error("array_get", {value, 7}), "array_get :: Index [7] out of range [2]"},
        {Error("array_get", {value, -1}), "array_get :: Index [-1] out of range [2]"},
        {Error("array_set", {value, 0}), "array_set :: takes 3 arguments"},
        {Error("array_set", {5, 0, 1}), "array_set :: argument 0 is not an array"},
        {Error("array_set", {value, -1, 1}), "array_set :: variable Index [-1] out of range [2]"},
        {Error("array_set_pre", {value, -2, 1}),
         "array_set_pre :: variable Index [-2] out of range [2]"},
        {Error("array_set_pre", {5, 0, 1}), "array_set_pre :: argument 0 is not an array"},
        {Error("array_set_post", {value, 2, 1}),
         "array_set_post :: variable Index [2] out of range [2]"},
    };
    for (const auto& [raised, expected] : cases) EXPECT_EQ(raised, expected);
    EXPECT_EQ(Describe(array), "[1,2]");
}

TEST_F(ArrayAccess, ReferencesAreFollowedAndNestedReadsGiveAWritableElement) {
    RefDynamicArrayOfRValue* array = Make({1, 2});
    RValue holder = ArrayValue(array);
    EXPECT_EQ(Describe(Call("array_get", {Pointer(&holder), 1})), "2");
    Call("array_set", {Pointer(&holder), 0, "via reference"});
    EXPECT_EQ(Describe(array), "['via reference',2]");

    // A nested read hands out a reference to the element, made an array for the write.
    const RValue& reference = Call("array_get", {ArrayValue(array), 1, true});
    ASSERT_EQ(RValue_KindOf(&reference), KIND_PTR);
    EXPECT_EQ(reference.ptr, &array->items[1]);
    EXPECT_EQ(RValue_KindOf(&array->items[1]), KIND_ARRAY);
    Call("array_set", {reference, 2, "deep"});
    EXPECT_EQ(Describe(array), "['via reference',[0,0,'deep']]");
}

TEST_F(ArrayAccess, TwoDimensionalAccessReadsAndWritesRows) {
    RefDynamicArrayOfRValue* grid = Make({0, "not a row"});
    Store(grid, 0, Make({"a", "b"}));
    const RValue value = ArrayValue(grid);
    EXPECT_EQ(Describe(Call("array_get_2D", {value, 0, 1})), "'b'");

    Call("array_set_2D", {value, 0, 3, "d"});
    EXPECT_EQ(Describe(grid), "[['a','b',0,'d'],'not a row']");
    // Writing into an element that is no array makes it one; a row past the end is added.
    Call("array_set_2D", {value, 1, 0, "x"});
    Call("array_set_2D", {value, 3, 1, "y"});
    EXPECT_EQ(Describe(grid), "[['a','b',0,'d'],['x'],0,[0,'y']]");
    EXPECT_EQ(Describe(Call("array_set_2D_pre", {value, 1, 0, "p"})), "'p'");
    EXPECT_EQ(Describe(Call("array_set_2D_post", {value, 1, 0, "q"})), "'p'");
    EXPECT_EQ(Describe(grid->items[1]), "['q']");
}

TEST_F(ArrayAccess, TwoDimensionalAccessReportsItsErrors) {
    RefDynamicArrayOfRValue* grid = Make({0, 5});
    Store(grid, 0, Make({"a", "b"}));
    const RValue value = ArrayValue(grid);
    const std::pair<std::string, std::string> cases[] = {
        {Error("array_get_2D", {value, 0}), "array_get_2D :: takes 3 arguments"},
        {Error("array_get_2D", {5, 0, 0}), "array_get_2D :: argument 0 is not an array"},
        {Error("array_get_2D", {value, 1, 0}), "array_get_2D :: first referenced entry is not an array"},
        {Error("array_get_2D", {value, 9, 0}), "array_get_2D :: first referenced entry is not an array"},
        {Error("array_get_2D", {value, 0, 9}), "array_get_2d :: variable Index [9] out of range [2]"},
        {Error("array_set_2D", {value, 0, 0}), "array_set_2d :: takes 4 arguments"},
        {Error("array_set_2D", {5, 0, 0, 1}), "array_set_2d :: argument 0 is not an array"},
        {Error("array_set_2D", {value, -1, 0, 1}), "array_set_2D :: first referenced entry is not an array"},
        {Error("array_set_2D", {value, 0, -1, 1}), "array_set_2d :: variable Index [-1] out of range [2]"},
        {Error("array_set_2D_pre", {value, 0, 0}), "array_set_2d_pre :: takes 4 arguments"},
        {Error("array_set_2D_pre", {value, 0, -3, 1}),
         "array_set_2d_pre :: variable Index [-3] out of range [2]"},
        {Error("array_set_2D_post", {value, 0, 5, 1}),
         "array_set_2d_post :: variable Index [5] out of range [2]"},
        {Error("array_set_2D_post", {5, 0, 0, 1}), "array_set_2d_post :: argument 0 is not an array"},
    };
    for (const auto& [raised, expected] : cases) EXPECT_EQ(raised, expected);
}

TEST_F(ArrayAccess, DirectEntryPointsActLikeTheBuiltins) {
    RefDynamicArrayOfRValue* array = Make({1});
    RValue holder = ArrayValue(array);
    const RValue text = m_values.String("z");
    Array_SetDirect(&holder, 2, &text);
    EXPECT_EQ(Describe(array), "[1,0,'z']");
    EXPECT_EQ(ErrorOf([&] { Array_SetDirect(&holder, -1, &text); }),
              "array_set :: variable Index [-1] out of range [3]");

    ScopedRValue read;
    Array_GetDirect(&read.value, &holder, 2, false);
    EXPECT_EQ(Describe(read.value), "'z'");
    RValue number = Number(4);
    Array_GetDirect(&read.value, &number, 0, false);
    EXPECT_EQ(RValue_KindOf(&read.value), KIND_UNDEFINED);

    Array_Set2DDirect(&holder, 0, 1, &text);
    EXPECT_EQ(Describe(array), "[[0,'z'],0,'z']");
}

}  // namespace
