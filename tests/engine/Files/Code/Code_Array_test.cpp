// Arrays as values: copy-on-write by owner token, growth, element access and its errors.
#include <gtest/gtest.h>

#include "Code_TestSupport.h"
#include "Platform/MemoryManager.h"
#include "Files/Code/Code_Property.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"

namespace {

constexpr int64_t kOwnerA = 0x1000;
constexpr int64_t kOwnerB = 0x2000;

// Each test's arrays are released by the collector when the test ends.
class Arrays : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        m_savedOwner = g_CopyOnWriteOwner;
        g_CopyOnWriteOwner = kOwnerA;
        g_ArrayIndexError = {};
    }
    void TearDown() override {
        g_CopyOnWriteOwner = m_savedOwner;
        CollectorTest::TearDown();
    }

    // A variable holding a new array of numbers, owned by the current owner.
    static RValue NumbersArray(std::initializer_list<double> numbers) {
        RValue variable = Undefined();
        int32_t i = 0;
        for (double number : numbers) *Array_WriteElement(&variable, i++) = Number(number);
        return variable;
    }

private:
    int64_t m_savedOwner = 0;
};

TEST_F(Arrays, WriteCopiesExactlyWhenAnotherOwnerSharesTheArray) {
    struct Case {
        const char* name;
        int64_t writer;
        bool shared;
        bool copies;
    } cases[] = {
        {"same owner, shared", kOwnerA, true, false},
        {"other owner, shared", kOwnerB, true, true},
        {"other owner, only holder", kOwnerB, false, false},
    };
    for (const Case& c : cases) {
        for (int viaSet = 0; viaSet < 2; ++viaSet) {
            g_CopyOnWriteOwner = kOwnerA;
            RValue a = NumbersArray({1, 2});
            RefDynamicArrayOfRValue* original = a.array;
            RValue b = Undefined();
            if (c.shared) RValue_Assign(&b, &a);
            RValue& written = c.shared ? b : a;

            g_CopyOnWriteOwner = c.writer;
            const RValue nine = Number(9);
            if (viaSet) {
                Array_SetElement(&written, &nine, nullptr, 0);
            } else {
                *Array_WriteElement(&written, 0) = nine;
            }
            SCOPED_TRACE(std::string(c.name) + (viaSet ? " (set)" : " (write)"));
            EXPECT_EQ(written.array != original, c.copies);
            EXPECT_EQ(Array_ElementAt(written.array, 0)->real, 9.0);
            EXPECT_EQ(Array_ElementAt(original, 0)->real, c.copies ? 1.0 : 9.0);
            if (c.copies) {
                EXPECT_EQ(written.array->owner, c.writer);
                EXPECT_EQ(written.array->refCount, 1);
                EXPECT_EQ(original->refCount, 1);
                EXPECT_EQ(Array_ElementAt(written.array, 1)->real, 2.0);
            }
            RValue_Free(&a);
            RValue_Free(&b);
        }
    }
}

TEST_F(Arrays, AccessorWriteWithGrowCopiesWheneverTheOwnerDiffers) {
    RValue a = NumbersArray({1});
    RefDynamicArrayOfRValue* original = a.array;
    g_CopyOnWriteOwner = kOwnerB;
    RValue out = Undefined();
    // The only holder, yet another owner: the accessor copies. The growth lands on the array as
    // found, so it is visible in the original as well.
    ASSERT_TRUE(Array_GetElement(&out, &a, nullptr, 2, true, true));
    EXPECT_NE(a.array, original);
    EXPECT_EQ(original->length, 3);
    EXPECT_EQ(a.array->length, 3);
    EXPECT_EQ(out.kind, KIND_PTR);
    EXPECT_EQ(out.ptr, Array_ElementAt(a.array, 2));
    EXPECT_EQ(g_LastWrittenArray, a.array);
    // The element returned for writing is made an array (for the next index of a[i][j]).
    EXPECT_EQ(Array_ElementAt(a.array, 2)->kind, KIND_ARRAY);
    RValue_Free(&a);
}

TEST_F(Arrays, GrowthFillsWithZeroAndNumbersBecomeArrays) {
    RValue variable = Number(4);
    *Array_WriteElement(&variable, 5) = Number(1);
    ASSERT_EQ(variable.kind, KIND_ARRAY);
    EXPECT_EQ(variable.array->length, 6);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Array_ElementAt(variable.array, i)->kind, KIND_NUMBER);
        EXPECT_EQ(Array_ElementAt(variable.array, i)->real, 0.0);
    }
    RValue viaSet = Number(4);
    const RValue one = Number(1);
    Array_SetElement(&viaSet, &one, nullptr, 2);
    ASSERT_EQ(viaSet.kind, KIND_ARRAY);
    EXPECT_EQ(viaSet.array->length, 3);
    RValue_Free(&variable);
    RValue_Free(&viaSet);
}

TEST_F(Arrays, ArrayStoredIntoItsOwnElementAndElementsMovedByGrowth) {
    RValue a = NumbersArray({5});
    Array_SetElement(&a, &a, nullptr, 0);  // a[0] = a
    EXPECT_EQ(Array_ElementAt(a.array, 0)->array, a.array);
    EXPECT_EQ(a.array->refCount, 2);

    RValue b = NumbersArray({7});
    Array_SetElement(&b, Array_ElementAt(b.array, 0), nullptr, 40);  // b[40] = b[0]
    EXPECT_EQ(Array_ElementAt(b.array, 40)->real, 7.0);
    RValue_Free(&a);
    RValue_Free(&b);
}

TEST_F(Arrays, CompiledReadsAndBuiltinLookups) {
    RValue a = NumbersArray({1, 2, 3});
    EXPECT_EQ(RValue_ArrayElementRead(&a, 2)->real, 3.0);
    EXPECT_EQ(Array_ElementOrNull(&a, 1)->real, 2.0);
    EXPECT_EQ(Array_ElementOrNull(&a, 3), nullptr);
    EXPECT_EQ(Array_ElementOrNull(&a, -1), nullptr);
    RValue number = Number(1);
    EXPECT_EQ(Array_ElementOrNull(&number, 0), nullptr);

    RValue unset = Unset();
    struct Case {
        const char* expected;
        std::function<void()> body;
    } cases[] = {
        {"index out of bounds request -1 maximum size is 3", [&] { RValue_ArrayElementRead(&a, -1); }},
        {"index out of bounds request 3 maximum size is 3", [&] { RValue_ArrayElementRead(&a, 3); }},
        {"trying to index variable that is not an array", [&] { RValue_ArrayElementRead(&number, 0); }},
        {"ARRAY argument is unset", [&] { Array_ElementOrNull(&unset, 0); }},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.body), c.expected);
    RValue_Free(&a);
}

TEST_F(Arrays, ImmutableArraysRefuseWritesButTheirCopiesAccept) {
    RValue a = NumbersArray({1});
    a.array->flags |= ARRAY_FLAG_IMMUTABLE;
    const RValue two = Number(2);
    EXPECT_EQ(ErrorOf([&] { Array_WriteElement(&a, 0); }), "Unable to write to immutable array");
    EXPECT_EQ(ErrorOf([&] { Array_SetElement(&a, &two, nullptr, 0); }),
              "Unable to write to immutable array");

    RefDynamicArrayOfRValue* copy = Array_CopyOnWrite(a.array, kOwnerB);
    EXPECT_EQ(copy->flags & ARRAY_FLAG_IMMUTABLE, 0u);
    EXPECT_EQ(copy->owner, kOwnerB);
    EXPECT_EQ(Array_CopyOnWrite(nullptr, kOwnerB), nullptr);
    RValue_Free(&a);
}

TEST_F(Arrays, WritesBeyondTheLargestArrayRaiseTheIndexErrorAndLeaveItAlone) {
    // 300,000,000 elements would need a block larger than the allocator's 32-bit sizes.
    RValue a = NumbersArray({1, 2});
    const RValue two = Number(2);
    const std::string expected = "index out of bounds request 300000000 maximum size is " +
                                 std::to_string(ARRAY_MAX_LENGTH);
    EXPECT_EQ(ErrorOf([&] { Array_WriteElement(&a, 300000000); }), expected);
    EXPECT_EQ(ErrorOf([&] { Array_SetElement(&a, &two, nullptr, 300000000); }), expected);
    EXPECT_EQ(a.array->length, 2);
    EXPECT_EQ(a.array->items[1].real, 2.0);
    RValue_Free(&a);
}

TEST_F(Arrays, GrowthTheMemoryCannotHoldLeavesTheArrayUsable) {
    // No failure handler: the failed resize returns instead of raising.
    RValue a = NumbersArray({1, 2});
    MemoryManager_SetBlockLimit(1 << 20);
    EXPECT_FALSE(Array_Resize(a.array, 10000000));
    MemoryManager_SetBlockLimit(0);
    ASSERT_EQ(a.array->length, 2);
    ASSERT_NE(a.array->items, nullptr);
    EXPECT_EQ(a.array->items[1].real, 2.0);
    EXPECT_TRUE(Array_Resize(a.array, 3));
    EXPECT_EQ(a.array->items[1].real, 2.0);
    RValue_Free(&a);
}

TEST_F(Arrays, AccessorFailuresLeaveTheIndexErrorRecord) {
    RValue a = NumbersArray({1, 2});
    RValue out = Undefined();
    struct Case {
        int32_t index;
        bool forWrite;
    } cases[] = {{-3, false}, {2, false}, {7, true}};
    for (const Case& c : cases) {
        g_ArrayIndexError = {};
        EXPECT_FALSE(Array_GetElement(&out, &a, nullptr, c.index, c.forWrite, false));
        EXPECT_TRUE(g_ArrayIndexError.pending);
        EXPECT_EQ(g_ArrayIndexError.index, c.index);
        EXPECT_EQ(g_ArrayIndexError.length, 2);
        EXPECT_EQ(out.kind, KIND_NUMBER);
        EXPECT_EQ(out.real, 0.0);
    }
    const RValue value = Number(1);
    g_ArrayIndexError = {};
    Array_SetElement(&a, &value, nullptr, -1);
    EXPECT_TRUE(g_ArrayIndexError.pending);
    EXPECT_EQ(a.array->length, 2);

    RValue number = Number(3);
    EXPECT_EQ(ErrorOf([&] { Array_GetElement(&out, &number, nullptr, 0, false, false); }),
              "trying to index a variable which is not an array");
    ASSERT_TRUE(Array_GetElement(&out, &a, nullptr, 1, false, false));
    EXPECT_EQ(out.real, 2.0);
    EXPECT_EQ(g_LastWrittenArray, nullptr);
    ASSERT_TRUE(Array_GetElement(&out, &a, nullptr, ARRAY_NO_INDEX, false, false));
    EXPECT_EQ(out.array, a.array);
    RValue_Free(&out);
    RValue_Free(&a);
}

TEST_F(Arrays, WholeVariableAssignmentClaimsAnUnownedArray) {
    g_CopyOnWriteOwner = 0;
    RValue fresh = NumbersArray({1});
    ASSERT_EQ(fresh.array->owner, 0);
    g_CopyOnWriteOwner = kOwnerB;
    RValue variable = NumbersArray({2});
    Array_SetElement(&variable, &fresh, nullptr, ARRAY_NO_INDEX);
    EXPECT_EQ(variable.array, fresh.array);
    EXPECT_EQ(fresh.array->owner, kOwnerB);
    EXPECT_EQ(fresh.array->refCount, 2);
    RValue_Free(&variable);
    RValue_Free(&fresh);
}

// ---- Native properties -------------------------------------------------------------------------

RValue g_propertyValue;
int64_t g_lastPropertyIndex = 0;
CInstance* g_lastPropertySelf = nullptr;

void PropertyGet(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    g_lastPropertySelf = self;
    g_lastPropertyIndex = argc > 0 ? args[0].i64 : -99;
    *result = g_propertyValue;
}

void PropertySet(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    g_lastPropertySelf = self;
    g_lastPropertyIndex = argc > 1 ? args[1].i64 : -99;
    g_propertyValue = args[0];
}

TEST_F(Arrays, NativePropertiesAreReadAndWrittenThroughTheirRoutines) {
    QKObjectBase* target = NewStruct();
    RValue property = ObjectValue(Property_Create(target, PropertyGet, PropertySet));
    g_propertyValue = Number(11);
    RValue out = Undefined();
    ASSERT_TRUE(Array_GetElement(&out, &property, nullptr, ARRAY_NO_INDEX, false, false));
    EXPECT_EQ(out.real, 11.0);
    EXPECT_EQ(g_lastPropertySelf, Object_AsSelf(target));
    EXPECT_EQ(g_lastPropertyIndex, int64_t(INT32_MIN));
    ASSERT_TRUE(Array_GetElement(&out, &property, nullptr, 4, false, false));
    EXPECT_EQ(g_lastPropertyIndex, 4);

    const RValue twelve = Number(12);
    Array_SetElement(&property, &twelve, nullptr, 3);
    EXPECT_EQ(g_propertyValue.real, 12.0);
    EXPECT_EQ(g_lastPropertyIndex, 3);

    // Unbound properties run as the accessing self, and need one.
    QKObjectBase* self = NewStruct();
    RValue unbound = ObjectValue(Property_Create(nullptr, PropertyGet, nullptr));
    ASSERT_TRUE(Array_GetElement(&out, &unbound, Object_AsSelf(self), ARRAY_NO_INDEX, false, false));
    EXPECT_EQ(g_lastPropertySelf, Object_AsSelf(self));
    EXPECT_EQ(ErrorOf([&] { Array_GetElement(&out, &unbound, nullptr, ARRAY_NO_INDEX, false, false); }),
              "Dynamically bound property called with NULL self");
    EXPECT_EQ(ErrorOf([&] { Array_SetElement(&unbound, &twelve, Object_AsSelf(self), ARRAY_NO_INDEX); }),
              "Unable to set property");
    RValue writeOnly = ObjectValue(Property_Create(target, nullptr, PropertySet));
    EXPECT_EQ(ErrorOf([&] { Array_GetElement(&out, &writeOnly, nullptr, ARRAY_NO_INDEX, false, false); }),
              "Unable to get property");
}

}  // namespace
