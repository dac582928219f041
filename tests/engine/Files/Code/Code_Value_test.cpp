#include <gtest/gtest.h>

#include "Code_TestSupport.h"
#include "Files/Code/Code_ObjectHooks.h"

namespace {

TEST(Value, CountedKindsAreStringArrayAndObjectWhateverTheMarks) {
    for (uint32_t kind : {0u, 3u, 4u, 5u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 0xFFFFFFu}) {
        EXPECT_FALSE(RValue_IsCountedKind(kind)) << kind;
    }
    for (uint32_t kind : {1u, 2u, 6u}) {
        EXPECT_TRUE(RValue_IsCountedKind(kind)) << kind;
        EXPECT_TRUE(RValue_IsCountedKind(kind | (1u << 30))) << kind;
        EXPECT_TRUE(RValue_IsCountedKind(kind | (1u << 31))) << kind;
    }
}

TEST(Value, StringCopiesCountReferencesAndTheLastReleaseFrees) {
    TestValues values;
    RValue source = values.String("hello");
    RefString* record = source.str;
    ASSERT_EQ(record->refCount, 1);

    RValue a = Undefined();
    RValue b = Number(3);
    RValue_CopyAssign(&a, &source);
    RValue_Assign(&b, &a);
    EXPECT_EQ(record->refCount, 3);
    EXPECT_EQ(b.kind, KIND_STRING);
    EXPECT_EQ(b.str, record);

    // Overwriting a string releases it.
    RValue other = values.String("other");
    RValue_Assign(&a, &other);
    EXPECT_EQ(record->refCount, 2);
    EXPECT_EQ(other.str->refCount, 2);

    // A number over a string releases it too.
    RValue number = Number(1.5);
    RValue_CopyAssign(&b, &number);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(b.kind, KIND_NUMBER);
    EXPECT_EQ(b.real, 1.5);

    RValue_Free(&a);
    EXPECT_EQ(other.str->refCount, 1);
}

TEST(Value, SelfAssignmentKeepsTheOnlyReference) {
    RValue value = Undefined();
    RValue_SetString(&value, "mine");
    RefString* record = value.str;
    RValue_Assign(&value, &value);
    EXPECT_EQ(value.str, record);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_STREQ(RValue_GetCString(&value), "mine");
    RValue_Free(&value);
}

TEST(Value, AssignKeepsFlagsOfTheSourceAndCopiesPlainPayloads) {
    RValue dst = Number(1);
    dst.flags = RVALUE_FLAGS_PROPERTY_DEFAULT;
    RValue src = Int64(-42);
    RValue_Assign(&dst, &src);
    EXPECT_EQ(dst.kind, KIND_INT64);
    EXPECT_EQ(dst.flags, 0u);
    EXPECT_EQ(dst.i64, -42);

    // Unknown kinds are copied as plain payloads, also by the engine-side copy.
    RValue odd = MakeValue(0x123, 0x1122334455667788);
    RValue_CopyAssign(&dst, &odd);
    EXPECT_EQ(dst.kind, 0x123u);
    EXPECT_EQ(dst.i64, 0x1122334455667788);
}

TEST(Value, ArraySelfAssignmentKeepsTheArray) {
    TestValues values;
    RefDynamicArrayOfRValue* array = values.Array({Number(1)});
    RValue variable = ArrayValue(array);  // takes over the array's first reference
    RValue_Assign(&variable, &variable);
    EXPECT_EQ(variable.array, array);
    EXPECT_EQ(array->refCount, 1);
}

TEST(Value, ElementAssignedOverTheOnlyHolderOfItsArrayStaysValid) {
    TestValues values;
    RefDynamicArrayOfRValue* inner = values.Array({Number(7)});
    RValue innerValue = ArrayValue(inner);
    RefDynamicArrayOfRValue* outer = values.Array({innerValue});
    RValue_Free(&innerValue);  // only the outer array's element holds inner now
    ASSERT_EQ(inner->refCount, 1);

    RValue variable = ArrayValue(outer);  // the only reference to outer
    RValue_Assign(&variable, Array_ElementAt(outer, 0));
    EXPECT_EQ(variable.kind, KIND_ARRAY);
    EXPECT_EQ(variable.array, inner);
    EXPECT_EQ(inner->refCount, 2);
    EXPECT_EQ(outer->refCount, 0);  // left for the collector
    RValue_Free(&variable);
}

TEST(Value, ArrayHoldingItselfAssignedFromItsElement) {
    TestValues values;
    RefDynamicArrayOfRValue* array = values.Array({Number(0)});
    RValue self = ArrayValue(array);
    RValue_CopyAssign(Array_ElementAt(array, 0), &self);  // array[0] = array
    ASSERT_EQ(array->refCount, 2);

    RValue_Assign(&self, Array_ElementAt(array, 0));
    EXPECT_EQ(self.array, array);
    EXPECT_EQ(array->refCount, 2);
    RValue_Free(&self);
}

TEST(Value, ArraysTakeTheCurrentOwnerWhenCopiedOrReleased) {
    TestValues values;
    const int64_t savedOwner = g_CopyOnWriteOwner;
    RefDynamicArrayOfRValue* array = values.Array({});
    RValue holder = ArrayValue(array);

    g_CopyOnWriteOwner = 0x1234;
    RValue copy = Undefined();
    RValue_CopyAssign(&copy, &holder);
    EXPECT_EQ(array->owner, 0x1234);
    EXPECT_EQ(array->refCount, 2);

    // Claimed once, the owner stays.
    g_CopyOnWriteOwner = 0x5678;
    RValue_Free(&copy);
    EXPECT_EQ(array->owner, 0x1234);
    EXPECT_EQ(array->refCount, 1);

    // An unowned array takes the owner current when a value releases it.
    array->owner = 0;
    RValue_Free(&holder);
    EXPECT_EQ(array->owner, 0x5678);
    g_CopyOnWriteOwner = savedOwner;
}

class CountedPointee : public IOwnedPointee {
public:
    explicit CountedPointee(int* deletions) : m_deletions(deletions) {}
    ~CountedPointee() override { ++*m_deletions; }

private:
    int* m_deletions;
};

TEST(Value, OwnedPointerIsDeletedOnceAndBorrowedOneNever) {
    int deletions = 0;
    CountedPointee pointee(&deletions);
    RValue borrowed = Pointer(static_cast<IOwnedPointee*>(&pointee));
    RValue_Free(&borrowed);
    EXPECT_EQ(deletions, 0);

    RValue owned = MakeValue(KIND_PTR);
    owned.owned = new CountedPointee(&deletions);
    owned.flags = RVALUE_FLAG_OWNED_POINTER;
    RValue_Free(&owned);
    EXPECT_EQ(deletions, 1);

    // The ownership bit means nothing on other kinds.
    RValue number = Number(8);
    number.flags = RVALUE_FLAG_OWNED_POINTER;
    RValue_Free(&number);
    EXPECT_EQ(deletions, 1);
}

TEST(Value, MarkedStringIsReleasedByItsLowKindBits) {
    TestValues values;
    RValue source = values.String("marked");
    for (uint32_t mark : {1u << 30, 1u << 31}) {
        RValue element = Undefined();
        RValue_CopyAssign(&element, &source);
        ASSERT_EQ(source.str->refCount, 2);
        element.kind |= mark;
        RValue_Free(&element);
        EXPECT_EQ(source.str->refCount, 1);
    }
}

bool IsMethodHook(const QKObjectBase* object) {
    return reinterpret_cast<const char*>(object)[0] == 'm';
}

TEST(Value, KindNames) {
    const struct {
        uint32_t kind;
        const char* name;
    } cases[] = {
        {0, "number"},   {1, "string"}, {2, "array"},     {3, "ptr"},    {4, "vec3"},
        {5, "undefined"}, {7, "int32"}, {8, "vec4"},      {9, "vec44"},  {10, "int64"},
        {11, "accessor"}, {12, "null"}, {13, "bool"},     {14, "iterator"},
        {0xFFFFFF, "unknown"}, {15, "unknown"}, {99, "unknown"}, {1u | (1u << 31), "string"},
    };
    for (const auto& c : cases) {
        RValue value = MakeValue(c.kind);
        EXPECT_STREQ(RValue_KindName(&value), c.name) << c.kind;
    }

    const char structObject[] = "s";
    const char methodObject[] = "m";
    const ObjectValueHooks saved = g_ObjectValueHooks;
    g_ObjectValueHooks.isMethod = IsMethodHook;
    RValue structValue = Object(structObject);
    RValue methodValue = Object(methodObject);
    RValue nullObject = Object(nullptr);
    EXPECT_STREQ(RValue_KindName(&structValue), "struct");
    EXPECT_STREQ(RValue_KindName(&methodValue), "method");
    EXPECT_STREQ(RValue_KindName(&nullObject), "struct");
    g_ObjectValueHooks = saved;
}

TEST(Value, MissingArgumentsReadAsTheSharedUndefined) {
    RValue first = Number(1);
    RValue second = Number(2);
    RValue* argv[] = {&first, &second};
    EXPECT_EQ(Code_Argument(2, argv, 1), &second);
    const RValue* third = Code_Argument(2, argv, 2);
    EXPECT_EQ(third, &g_UndefinedValue);
    EXPECT_EQ(third->kind, KIND_UNDEFINED);
    EXPECT_EQ(third->i64, 0);
    EXPECT_EQ(third->flags, 0u);
}

}  // namespace
