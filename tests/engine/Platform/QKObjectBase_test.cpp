// Collected objects: variables and prototypes, engine-added properties, pools, marking, weak
// references and the text of struct views.
#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Platform/CScriptRef.h"
#include "Platform/CWeakRef.h"
#include "Platform/GCObjectContainer.h"
#include "Platform/ValuePool.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"

namespace {

using Objects = CollectorTest;

int32_t Id(const char* name) { return Variable_FindOrAddInstanceName(name); }

TEST_F(Objects, ReadingAnAbsentVariableCreatesAnOwnCellOfTheDefaultKind) {
    QKObjectBase* object = NewStruct();
    RValue* first = object->GetVarRef(Id("never_written"));
    EXPECT_EQ(first->kind, KIND_UNSET);
    EXPECT_EQ(object->GetVarRef(Id("never_written")), first);
    EXPECT_EQ(object->FindVar(Id("never_written")), first);
    EXPECT_EQ(object->FindVar(Id("never_read")), nullptr);
    EXPECT_FALSE(object->HasOwnVar("never_written"));  // present, but unset
}

TEST_F(Objects, PrototypeIsReadOneLevelDeepAndNeverWritten) {
    QKObjectBase* grand = NewStruct();
    QKObjectBase* prototype = NewStruct();
    QKObjectBase* object = NewStruct();
    prototype->m_prototype = grand;
    object->m_prototype = prototype;
    SetMember(prototype, "x", NumberValue(5));
    SetMember(grand, "deep", NumberValue(6));

    RValue* inherited = object->GetVarRef(Id("x"));
    EXPECT_EQ(inherited, prototype->FindVar(Id("x")));
    EXPECT_EQ(object->GetVarRef(Id("deep"))->kind, KIND_UNSET);  // not searched

    RValue* own = object->GetVarRefForWrite(Id("x"));
    EXPECT_NE(own, inherited);
    EXPECT_EQ(own->real, 5.0);
    own->real = 8.0;
    EXPECT_EQ(prototype->FindVar(Id("x"))->real, 5.0);
    EXPECT_EQ(object->GetVarRef(Id("x")), own);
}

TEST_F(Objects, EngineAddedPropertiesCarryTheirAttributes) {
    QKObjectBase* object = NewStruct();
    QKObjectBase* other = NewStruct();
    int pointee = 0;
    const RValue copied = NumberValue(2.5);
    object->AddString("s", "text", 1);
    object->AddRValue("r", &copied, 2);
    object->AddInt("i", 7, 4);
    object->AddReal("d", 1.5, 3);
    object->AddObject("o", other, 5);
    object->AddPtr("p", &pointee, 6);
    object->AddBool("b", true, 7);
    struct Case {
        const char* name;
        uint32_t kind;
        uint32_t flags;
    } cases[] = {{"s", KIND_STRING, 1}, {"r", KIND_NUMBER, 2}, {"i", KIND_NUMBER, 4},
                 {"d", KIND_NUMBER, 3}, {"o", KIND_OBJECT, 5}, {"p", KIND_PTR, 6},
                 {"b", KIND_BOOL, 7}};
    for (const Case& c : cases) {
        const RValue* value = object->GetVarByName(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->kind, c.kind) << c.name;
        EXPECT_EQ(value->flags, c.flags) << c.name;
    }
    EXPECT_STREQ(RValue_GetCString(object->GetVarByName("s")), "text");
    EXPECT_EQ(object->GetVarByName("i")->real, 7.0);
    EXPECT_EQ(object->GetVarByName("o")->object, other);
    EXPECT_EQ(object->GetVarByName("b")->real, 1.0);
    EXPECT_EQ(object->GetVarByName("no such name anywhere"), nullptr);

    QKObjectBase* sealed = NewStruct();
    sealed->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    sealed->AddInt("i", 1, 7);
    sealed->AddString("s", "x", 7);
    EXPECT_EQ(sealed->m_vars, nullptr);
}

TEST_F(Objects, CopiedVariablesShareCountedPayloads) {
    QKObjectBase* source = NewStruct();
    source->AddString("name", "shared", 7);
    source->AddReal("n", 3, 7);
    QKObjectBase* copy = NewStruct();
    copy->CopyVariablesFrom(source);
    const RValue* original = source->GetVarByName("name");
    const RValue* copied = copy->GetVarByName("name");
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->str, original->str);
    EXPECT_EQ(original->str->refCount, 2);
    EXPECT_EQ(copy->GetVarByName("n")->real, 3.0);
}

TEST_F(Objects, ReleasedStructsKeepASmallMapForTheirNextLife) {
    QKObjectBase* small = NewStruct();
    for (int i = 0; i < 3; ++i) SetMember(small, ("a" + std::to_string(i)).c_str(), NumberValue(i));
    ASSERT_EQ(small->m_vars->m_capacity, 8);
    const int32_t freeCells = ValuePool_FreeListCount();
    GC_FreeObject(small, true);
    EXPECT_EQ(QKObjectBase_PoolHead(OBJECT_KIND_STRUCT), small);
    ASSERT_NE(small->m_vars, nullptr);
    EXPECT_EQ(small->m_vars->m_capacity, 8);
    EXPECT_EQ(small->m_vars->m_count, 0);
    EXPECT_EQ(ValuePool_FreeListCount(), freeCells + 3);

    QKObjectBase* large = NewStruct();
    EXPECT_EQ(large, small);  // reused from the pool
    for (int i = 0; i < 10; ++i) SetMember(large, ("b" + std::to_string(i)).c_str(), NumberValue(i));
    ASSERT_EQ(large->m_vars->m_capacity, 16);
    GC_FreeObject(large, true);
    EXPECT_EQ(large->m_vars, nullptr);
    EXPECT_EQ(large->m_gcSlot, -1);
    EXPECT_EQ(large->m_flags, OBJECT_FLAG_EXTENSIBLE);
}

TEST_F(Objects, AnObjectIsMarkedOncePerCollection) {
    QKObjectBase* object = NewStruct();
    uint32_t bitmap[8] = {};
    ++g_GCMark.counter;
    g_GCMark.generationLimit = 0;
    EXPECT_TRUE(object->Mark(bitmap, 256));
    EXPECT_FALSE(object->Mark(bitmap, 256));
    EXPECT_NE(bitmap[object->m_gcSlot >> 5] & (1u << (object->m_gcSlot & 31)), 0u);
    // An older object is skipped unless forced.
    QKObjectBase* old = NewStruct();
    old->m_generation = 3;
    EXPECT_FALSE(old->Mark(bitmap, 256));
    g_GCMark.forceNext = true;
    EXPECT_TRUE(old->Mark(bitmap, 256));
    EXPECT_FALSE(g_GCMark.forceNext);  // one shot
    EXPECT_FALSE(old->MarkThisOnly(bitmap, 256));
}

TEST_F(Objects, WeakReferencesRetargetAndRefusesAnIndex) {
    QKObjectBase* a = NewStruct();
    QKObjectBase* b = NewStruct();
    CWeakRef* weak = WeakRef_Create(a);
    EXPECT_EQ(a->m_weakRefCount, 1);
    EXPECT_STREQ(weak->m_className, "WeakRef");
    weak->SetTarget(a);
    EXPECT_EQ(a->m_weakRefCount, 1);
    weak->SetTarget(b);
    b->AddWeakRef(weak);
    EXPECT_EQ(a->m_weakRefCount, 0);
    EXPECT_EQ(b->m_weakRefCount, 1);
    a->RemoveWeakRef(weak);  // not listed: nothing changes
    EXPECT_EQ(a->m_weakRefCount, 0);

    RValue out;
    RValue_InitUndefined(&out);
    RValue* ref = weak->GetVarByName("ref");
    ASSERT_NE(ref, nullptr);
    std::string message;
    try {
        Array_GetElement(&out, ref, nullptr, 0, false, false);
    } catch (const QKTSLException& error) {
        message = error.Message();
    }
    EXPECT_EQ(message, "trying to index a property which is not an array");
}

TEST_F(Objects, ContainerKeepsItsMembersWhileItIsReachable) {
    auto* container = new GCObjectContainer();
    QKObjectBase* member = NewStruct();
    container->m_members->Insert(member, member);
    GC_WriteBarrier(container, member);
    GC_AddRootObject(container);
    GC_CollectNow();
    EXPECT_TRUE(IsRegistered(member));
    GC_RemoveRootObject(container);
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(container));
    EXPECT_FALSE(IsRegistered(member));
}

std::string TextOf(const RValue* value) {
    TextBuffer buffer = {};
    TextBuffer_AppendValue(&buffer, value);
    std::string text = buffer.chars != nullptr ? buffer.chars : "";
    TextBuffer_Free(&buffer);
    return text;
}

void AGetter(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { *result = NumberValue(42); }

TEST_F(Objects, StructViewsShareOnePrototypeAndShowTheirMembers) {
    QKObjectBase* prototypeVariable = nullptr;
    const QKAccessorEntry accessors[] = {{"answer", AGetter, nullptr}};
    QKObjectBase* first = NewStruct();
    QKObjectBase* second = NewStruct();
    QKObjectBase_InitBuiltinStruct(first, &prototypeVariable, "Sprite", "[[Sprite]]", accessors, 1);
    QKObjectBase_InitBuiltinStruct(second, &prototypeVariable, "Sprite", "[[Sprite]]", accessors, 1);
    ASSERT_NE(prototypeVariable, nullptr);
    EXPECT_EQ(first->m_prototype, prototypeVariable);
    EXPECT_EQ(second->m_prototype, prototypeVariable);
    EXPECT_STREQ(prototypeVariable->m_className, "[[Sprite]]");
    EXPECT_STREQ(first->m_className, "Sprite");

    // The accessor on the prototype runs for the struct view.
    RValue out;
    RValue_InitUndefined(&out);
    ASSERT_TRUE(Array_GetElement(&out, first->GetVarRef(Id("answer")), Object_AsSelf(first),
                                 ARRAY_NO_INDEX, false, false));
    EXPECT_EQ(out.real, 42.0);

    // Its text: own members, then the prototype's, one ", " between items.
    QKObjectBase* view = NewStruct();
    QKObjectBase* plainPrototype = nullptr;
    QKObjectBase_InitBuiltinStruct(view, &plainPrototype, "View", "[[View]]", nullptr, 0);
    view->AddInt("a", 1, 7);
    RValue viewValue = ObjectValue(view);
    const std::string text = TextOf(&viewValue);
    EXPECT_EQ(text.rfind("{ a : 1, toString : ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), " }") << text;

    QKObjectBase* loop = NewStruct();
    QKObjectBase_InitBuiltinStruct(loop, &plainPrototype, "View", "[[View]]", nullptr, 0);
    loop->AddObject("self", loop, 7);
    RValue loopValue = ObjectValue(loop);
    EXPECT_NE(TextOf(&loopValue).find("\"Warning: recursive struct found\""), std::string::npos);
    GC_RemoveRootObject(prototypeVariable);
    GC_RemoveRootObject(plainPrototype);
}

TEST_F(Objects, MethodsAreTheObjectsThatReportMethodKind) {
    RValue method = ObjectValue(CScriptRef_NewNative(AGetter, false));
    RValue plain = ObjectValue(NewStruct());
    EXPECT_STREQ(RValue_KindName(&method), "method");
    EXPECT_STREQ(RValue_KindName(&plain), "struct");
    EXPECT_TRUE(CScriptRef_IsCallable(&method));
    EXPECT_FALSE(CScriptRef_IsCallable(&plain));
}

}  // namespace
