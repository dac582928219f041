// With loops, the struct helpers of compiled code, and writes of array elements at a negative
// index.
#include <gtest/gtest.h>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Code/Code_With.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CScriptRef.h"
#include "Variables_TestSupport.h"

namespace {

RValue ArrayValue(RefDynamicArrayOfRValue* array) {
    RValue value;
    value.array = array;
    value.flags = 0;
    value.kind = KIND_ARRAY;
    return value;
}

class WithLoops : public VariableWorld {
protected:
    // Runs a with loop the way compiled code does and lists the selves the body saw.
    std::vector<CInstance*> Visit(const RValue& target, int32_t* count = nullptr) {
        std::vector<CInstance*> seen;
        WithIterator iterator;
        const int32_t n = With_Begin(&iterator, &self, &other, &target);
        if (count != nullptr) *count = n;
        if (n > 0) {
            do {
                seen.push_back(self);
                EXPECT_EQ(other, savedSelf);
            } while (With_Next(&iterator, &self));
        }
        With_End(&iterator, &self, &other);
        EXPECT_EQ(self, savedSelf);
        EXPECT_EQ(other, savedOther);
        return seen;
    }

    void SetUp() override {
        VariableWorld::SetUp();
        self = savedSelf = AddInstance(100900, nullptr, false);
        other = savedOther = AddInstance(100901, nullptr, false);
    }

    CInstance* self = nullptr;
    CInstance* other = nullptr;
    CInstance* savedSelf = nullptr;
    CInstance* savedOther = nullptr;
};

TEST_F(WithLoops, ObjectInstancesAreVisitedFromTheLastToTheFirst) {
    CObjectTS* unit = AddObject(2, "oUnit");
    CInstance* a = AddInstance(100001, unit);
    CInstance* b = AddInstance(100002, unit);
    CInstance* c = AddInstance(100003, unit);
    EXPECT_EQ(Visit(Num(2)), (std::vector<CInstance*>{c, b, a}));
    EXPECT_EQ(WithList_Count(), 0);

    // Inactive instances are left out; a pending object change of the same index is gathered
    // after the object's list, and an instance met twice moves to the end.
    b->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    g_PendingInstanceLists.objectChanges.Add(a);
    EXPECT_EQ(Visit(Num(2)), (std::vector<CInstance*>{a, c}));
}

TEST_F(WithLoops, AllInAnEmptyRoomRunsNothingAndRestoresSelfAndOther) {
    int32_t count = -1;
    EXPECT_TRUE(Visit(Num(TARGET_ALL), &count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Visit(Num(TARGET_NOONE)).empty());
    EXPECT_TRUE(Visit(Num(3)).empty());  // no such object
}

TEST_F(WithLoops, SingleTargetsSwitchSelfAndOther) {
    QKObjectBase* record = NewStruct();
    EXPECT_EQ(Visit(ObjectValue(record)), (std::vector<CInstance*>{Object_AsSelf(record)}));
    EXPECT_EQ(Visit(Num(TARGET_SELF)), (std::vector<CInstance*>{savedSelf}));

    // Over other: self is the old other, other the old self.
    WithIterator iterator;
    const RValue otherTarget = Num(TARGET_OTHER);
    ASSERT_EQ(With_Begin(&iterator, &self, &other, &otherTarget), 1);
    EXPECT_EQ(self, savedOther);
    EXPECT_EQ(other, savedSelf);
    EXPECT_FALSE(With_Next(&iterator, &self));
    With_End(&iterator, &self, &other);
    EXPECT_EQ(self, savedSelf);
    EXPECT_EQ(other, savedOther);

    CInstance* target = AddInstance(100005, nullptr);
    EXPECT_EQ(Visit(Num(100005)), (std::vector<CInstance*>{target}));
    target->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    EXPECT_TRUE(Visit(Num(100005)).empty());
}

TEST_F(WithLoops, AnArrayIsAnInvalidReference) {
    RValue array = ArrayValue(Array_New());
    WithIterator iterator;
    EXPECT_EQ(RaisedBy([&] { With_Begin(&iterator, &self, &other, &array); }), "invalid with reference");
    EXPECT_EQ(self, savedSelf);
    ErrorSuppressScope suppressed;
    EXPECT_EQ(With_Begin(&iterator, &self, &other, &array), 0);
    With_End(&iterator, &self, &other);
}

TEST(StructHelpers, ClassNameIsSetOnceSoTheChildConstructorsNameStays) {
    QKObjectBase* made = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    Struct_SetClassName(made, "Knight");  // the child constructor runs first
    Struct_SetClassName(made, "Unit");    // then its parent
    EXPECT_STREQ(made->m_className, "Knight");
    Struct_SetClassName(nullptr, "Unit");

    ScopedRValue value;
    RValue_NewStruct(&value.value);
    EXPECT_EQ(RValue_KindOf(&value.value), KIND_OBJECT);
    EXPECT_EQ(value.value.object->m_kind, OBJECT_KIND_STRUCT);
    EXPECT_EQ(value.value.object->m_defaultKind, KIND_UNSET);
    Struct_SetPrototype(value.value.object, made);
    EXPECT_EQ(Struct_GetPrototype(value.value.object), made);
    ScopedRValue method;
    RValue_NewMethodObject(&method.value);
    EXPECT_STREQ(RValue_KindName(&method.value), "method");
}

RValue* PointConstructor(CInstance*, CInstance*, RValue* result, int32_t, RValue**) { return result; }
CompiledScriptEntry g_compiled[] = {{"tsl_Script_Point", PointConstructor, nullptr}};

TEST(StructHelpers, MethodOfAConstructorScriptLinksTheScriptsStaticStruct) {
    Code_SetCompiledTable(g_compiled, 1);
    const int32_t index = Script_Add("tsl_Script_Point", int32_t(0x80000000u));
    Script_GetByIndex(index)->m_compiled = &g_compiled[0];
    QKObjectBase* bound = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);

    ScopedRValue method;
    Method_Create(&method.value, PointConstructor, Object_AsSelf(bound));
    auto* ref = static_cast<CScriptRef*>(method.value.object);
    EXPECT_EQ(ref->m_compiled, PointConstructor);
    EXPECT_EQ(RValue_KindOf(&ref->m_boundSelf), KIND_OBJECT);
    EXPECT_EQ(ref->m_boundSelf.object, bound);
    EXPECT_TRUE(ref->m_flags & OBJECT_FLAG_CONSTRUCTOR);
    ASSERT_NE(ref->m_constructPrototype, nullptr);
    EXPECT_EQ(ref->m_constructPrototype, Script_GetStatic(100000 + index));
    EXPECT_STREQ(ref->m_constructPrototype->m_className, "tsl_Script_Point");

    // A function no script has stays unlinked and unbound.
    ScopedRValue loose;
    Method_Create(&loose.value, [](CInstance*, CInstance*, RValue* r, int32_t, RValue**) { return r; }, nullptr);
    EXPECT_EQ(static_cast<CScriptRef*>(loose.value.object)->m_constructPrototype, nullptr);
    EXPECT_EQ(RValue_KindOf(&static_cast<CScriptRef*>(loose.value.object)->m_boundSelf), KIND_UNSET);
    Script_Free();
    Code_SetCompiledTable(nullptr, 0);
}

TEST(ArrayWrites, ANegativeIndexRaisesTheIndexErrorAndLeavesTheValueAlone) {
    RValue value = NumberValue(4);
    EXPECT_EQ(RaisedBy([&] { Array_WriteElement(&value, -1); }), "index out of bounds request -1 maximum size is 0");
    EXPECT_EQ(RValue_KindOf(&value), KIND_NUMBER);

    RValue array = ArrayValue(Array_New());
    Array_WriteElement(&array, 2)->real = 1;
    EXPECT_EQ(RaisedBy([&] { Array_WriteElement(&array, -3); }), "index out of bounds request -3 maximum size is 3");
    // When the error returns, the write lands in a scratch element, never through null.
    ErrorSuppressScope suppressed;
    RValue* element = Array_WriteElement(&array, -1);
    ASSERT_NE(element, nullptr);
    element->real = 9;
    EXPECT_TRUE(suppressed.Pending());
    EXPECT_EQ(array.array->length, 3);
    RValue_Free(&array);
}

}  // namespace
