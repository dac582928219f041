#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Function_Array.h"
#include "engine/Files/Function_Array/ArrayTestSupport.h"

namespace {

// One array builtin call on a fresh array: the builtin, the array's contents before, the
// arguments after the array, and the contents after (or the error raised).
struct EditCase {
    const char* builtin;
    std::vector<Arg> before;
    std::vector<Arg> arguments;
    const char* expected;  // the contents after, or the exact error text
};

class ArrayBuiltins : public ArrayBuiltinTest {
protected:
    RefDynamicArrayOfRValue* FromList(const std::vector<Arg>& elements) {
        RefDynamicArrayOfRValue* array = Make({});
        for (const Arg& element : elements) {
            const RValue value =
                element.isText ? m_values.String(element.text.c_str()) : element.value;
            const int32_t at = array->length;
            Array_Resize(array, at + 1);
            RValue_CopyAssign(&array->items[at], &value);
        }
        return array;
    }

    // Runs the case and gives the contents after, or the error text.
    std::string Run(const EditCase& c) {
        RefDynamicArrayOfRValue* array = FromList(c.before);
        std::vector<Arg> args{ArrayValue(array)};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        const std::string error = ErrorOf([&] { CallWith(c.builtin, args); });
        return error.empty() ? Describe(array) : error;
    }
};

TEST_F(ArrayBuiltins, CreateFillsWithZeroOrCopiesOfTheValue) {
    EXPECT_EQ(Describe(Call("array_create", {3})), "[0,0,0]");
    EXPECT_EQ(Describe(Call("array_create", {0, "x"})), "[]");
    EXPECT_EQ(Describe(Call("array_create", {-4, "x"})), "[]");
    EXPECT_EQ(Describe(Call("array_create", {2, "x"})), "['x','x']");

    RefDynamicArrayOfRValue* inner = Make({1});
    const RValue& made = Call("array_create", {2, ArrayValue(inner)});
    ASSERT_EQ(made.array->length, 2);
    EXPECT_EQ(made.array->items[0].array, inner);
    EXPECT_EQ(made.array->items[1].array, inner);
    EXPECT_EQ(inner->refCount, 3);  // the test's own and one per element

    EXPECT_EQ(Error("array_create", {1e9}), "array_create :: size 1000000000 is too large");
}

TEST_F(ArrayBuiltins, CopyCopiesExistingSourceElementsAndHandlesOverlapBothWays) {
    const struct {
        std::vector<Arg> dest;
        int32_t destIndex;
        std::vector<Arg> src;  // empty with sameArray: the destination itself
        bool sameArray;
        int32_t srcIndex;
        int32_t count;
        const char* expected;
    } cases[] = {
        {{}, 2, {"a", "b", "c"}, false, 0, 3, "[0,0,'a','b','c']"},
        {{}, 0, {1, 2}, false, 1, 5, "[2]"},             // the source ends early
        {{7, 7, 7}, 0, {1}, false, -1, 3, "[7,1,7]"},   // missing sources leave the destination
        {{9, 9}, -1, {1, 2, 3}, false, 0, 3, "[2,3]"},  // a destination below 0 is skipped
        {{0, 1, 2, 3}, 1, {}, true, 0, 3, "[0,0,1,2]"},
        {{0, 1, 2, 3}, 0, {}, true, 1, 3, "[1,2,3,3]"},  // overlapping the other way
        {{0, 1, 2, 3}, 0, {}, true, 0, 4, "[0,1,2,3]"},
        {{5}, 0, {1}, false, 0, 0, "[5]"},
    };
    for (const auto& c : cases) {
        RefDynamicArrayOfRValue* dest = FromList(c.dest);
        RefDynamicArrayOfRValue* src = c.sameArray ? dest : FromList(c.src);
        Call("array_copy", {ArrayValue(dest), c.destIndex, ArrayValue(src), c.srcIndex, c.count});
        EXPECT_EQ(Describe(dest), c.expected)
            << "dest index " << c.destIndex << ", src index " << c.srcIndex << ", count " << c.count;
    }
}

TEST_F(ArrayBuiltins, CopyRejectsWrongArguments) {
    RefDynamicArrayOfRValue* a = Make({1});
    EXPECT_EQ(Error("array_copy", {ArrayValue(a), 0, ArrayValue(a), 0}),
              "array_copy :: takes 5 arguments");
    EXPECT_EQ(Error("array_copy", {5, 0, ArrayValue(a), 0, 1}),
              "array_copy :: argument 0 is not an array");
    EXPECT_EQ(Error("array_copy", {ArrayValue(a), 0, 5, 0, 1}),
              "array_copy :: argument 2 is not an array");
}

TEST_F(ArrayBuiltins, WritesChangeTheArrayInPlaceForEveryHolder) {
    // Two values share an array owned by someone other than the running code: index syntax
    // would copy it, the builtins write the shared array.
    RefDynamicArrayOfRValue* shared = Make({1, 2});
    Array_IncRef(shared);
    shared->owner = 0x1111;
    g_CopyOnWriteOwner = 0x2222;
    Call("array_set", {ArrayValue(shared), 0, "x"});
    Call("array_push", {ArrayValue(shared), 3});
    Call("array_copy", {ArrayValue(shared), 3, ArrayValue(Make({4})), 0, 1});
    EXPECT_EQ(Describe(shared), "['x',2,3,4]");
    EXPECT_EQ(g_CopyOnWriteOwner, 0x2222);  // restored after each write
    EXPECT_EQ(shared->refCount, 2);
    g_CopyOnWriteOwner = 0;
}

TEST_F(ArrayBuiltins, LengthEditsFollowTheirBoundsAndMessages) {
    const EditCase cases[] = {
        {"array_delete", {1, 2, 3}, {1, 100}, "[1]"},
        {"array_delete", {1, 2, 3}, {0, 2}, "[3]"},
        {"array_delete", {1, 2, 3}, {3, 1}, "[1,2,3]"},
        {"array_delete", {1, 2, 3}, {1, 0}, "[1,2,3]"},
        {"array_delete", {1, 2, 3}, {1, -2}, "[1,2,3]"},
        {"array_delete", {1, 2, 3}, {4, 1}, "array_delete :: index is not within the array bounds"},
        {"array_delete", {1, 2, 3}, {-1, 1}, "array_delete :: base index cannot be negative"},
        {"array_insert", {1}, {0, "x", "y"}, "['x','y',1]"},
        {"array_insert", {1, 2}, {1, "x"}, "[1,'x',2]"},
        {"array_insert", {1}, {3, "x"}, "[1,0,0,'x']"},
        {"array_insert", {1}, {1}, "[1]"},
        {"array_insert", {1}, {-1, "x"}, "array_insert :: base index cannot be negative"},
        {"array_resize", {1, 2, 3}, {1}, "[1]"},
        {"array_resize", {1, 2, 3}, {5}, "[1,2,3,0,0]"},
        {"array_resize", {1, 2, 3}, {0}, "[]"},
        {"array_resize", {1, 2, 3}, {-1}, "array_resize :: size cannot be negative"},
        {"array_push", {1}, {2, "x"}, "[1,2,'x']"},
        {"array_push", {}, {}, "[]"},
        {"array_pop", {}, {}, "[]"},
        {"array_pop", {1, "s"}, {}, "[1]"},
    };
    for (const EditCase& c : cases) {
        EXPECT_EQ(Run(c), c.expected) << c.builtin << " with " << c.arguments.size() << " arguments";
    }
}

TEST_F(ArrayBuiltins, LengthEditsRejectValuesThatAreNoArrays) {
    const std::pair<const char*, std::vector<Arg>> calls[] = {
        {"array_delete", {5, 0, 1}}, {"array_insert", {5, 0, 1}}, {"array_resize", {5, 1}},
        {"array_push", {5, 1}},      {"array_pop", {5}},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(ErrorOf([&] { CallWith(call.first, call.second); }),
                  std::string(call.first) + " :: argument 0 is not an array");
    }
}

TEST_F(ArrayBuiltins, ImmutableArraysRefuseResizingAndWriting) {
    RefDynamicArrayOfRValue* fixed = Make({1, 2});
    fixed->flags |= ARRAY_FLAG_IMMUTABLE;
    const RValue value = ArrayValue(fixed);
    EXPECT_EQ(Error("array_resize", {value, 1}), "Unable to resize an immutable array");
    EXPECT_EQ(Error("array_insert", {value, 0, 3}), "Unable to resize an immutable array");
    EXPECT_EQ(Error("array_delete", {value, 0, 1}), "Unable to resize an immutable array");
    EXPECT_EQ(Error("array_sort", {value, true}), "Unable to resize an immutable array");
    EXPECT_EQ(Error("array_push", {value, 3}), "Unable to write to immutable array");
    EXPECT_EQ(Error("array_set", {value, 0, 3}), "Unable to write to immutable array");
    EXPECT_EQ(Describe(fixed), "[1,2]");
}

TEST_F(ArrayBuiltins, PopReturnsTheLastElement) {
    RefDynamicArrayOfRValue* array = Make({1, "last"});
    EXPECT_EQ(Describe(Call("array_pop", {ArrayValue(array)})), "'last'");
    EXPECT_EQ(Describe(array), "[1]");
    RefDynamicArrayOfRValue* empty = Make({});
    EXPECT_EQ(RValue_KindOf(&Call("array_pop", {ArrayValue(empty)})), KIND_UNDEFINED);
}

TEST_F(ArrayBuiltins, EqualsComparesElementsAndNestedArrays) {
    RefDynamicArrayOfRValue* selfContaining = Make({1, 0});
    Store(selfContaining, 1, selfContaining);
    const struct {
        RValue a;
        RValue b;
        bool equal;
    } cases[] = {
        {ArrayValue(Make({1, "x"})), ArrayValue(Make({1, "x"})), true},
        {ArrayValue(Make({1.0})), ArrayValue(Make({1.000001})), true},  // within the epsilon
        {ArrayValue(Make({1.0})), ArrayValue(Make({1.1})), false},
        {ArrayValue(Make({1, 2})), ArrayValue(Make({1})), false},
        {ArrayValue(Make({})), ArrayValue(Make({})), true},
        {ArrayValue(selfContaining), ArrayValue(selfContaining), true},
    };
    for (const auto& c : cases) {
        const RValue& result = Call("array_equals", {c.a, c.b});
        EXPECT_EQ(RValue_KindOf(&result), KIND_BOOL);
        EXPECT_EQ(result.real, c.equal ? 1.0 : 0.0) << Describe(c.a) << " vs " << Describe(c.b);
    }

    RefDynamicArrayOfRValue* nestedA = Make({1, 0});
    RefDynamicArrayOfRValue* nestedB = Make({1, 0});
    Store(nestedA, 1, Make({2, 3}));
    Store(nestedB, 1, Make({2, 3}));
    EXPECT_EQ(Call("array_equals", {ArrayValue(nestedA), ArrayValue(nestedB)}).real, 1.0);
    Store(nestedB, 1, Make({2, 4}));
    EXPECT_EQ(Call("array_equals", {ArrayValue(nestedA), ArrayValue(nestedB)}).real, 0.0);

    EXPECT_EQ(Error("array_equals", {ArrayValue(nestedA)}), "array_equals :: takes 2 arguments");
    EXPECT_EQ(Error("array_equals", {5, ArrayValue(nestedA)}),
              "array_equals :: argument 0 is not an array");
    EXPECT_EQ(Error("array_equals", {ArrayValue(nestedA), 5}),
              "array_equals :: argument 1 is not an array");
}

TEST_F(ArrayBuiltins, LengthsOfArraysAndOtherValues) {
    RefDynamicArrayOfRValue* grid = Make({0, 7});
    Store(grid, 0, Make({1, 2, 3}));
    EXPECT_EQ(Real("array_length", {ArrayValue(grid)}), 2);
    EXPECT_EQ(Real("array_length_1d", {ArrayValue(grid)}), 2);
    EXPECT_EQ(RValue_KindOf(&Call("array_length", {5})), KIND_UNDEFINED);
    EXPECT_EQ(Real("array_length_2d", {ArrayValue(grid), 0}), 3);
    EXPECT_EQ(Real("array_length_2d", {ArrayValue(grid), 1}), 0);
    EXPECT_EQ(Real("array_length_2d", {ArrayValue(grid), 2}), 0);
    EXPECT_EQ(Real("array_length_2d", {ArrayValue(grid), -1}), 0);
    EXPECT_EQ(Real("array_height_2d", {ArrayValue(grid)}), 2);
    EXPECT_EQ(Real("array_height_2d", {5}), 0);
    EXPECT_EQ(Real("array_height_2d", {ArrayValue(grid), 1}), 0);
}

}  // namespace
