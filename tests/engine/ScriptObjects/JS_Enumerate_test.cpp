#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files/ScriptObjects/JS_Descriptor.h"
#include "Files/ScriptObjects/JS_Enumerate.h"
#include "engine/ScriptObjects/JS_TestSupport.h"

namespace {

using EnumerateTest = ScriptObjectTest;

std::vector<std::string> Names(PropertyIterator& iterator) {
    std::vector<std::string> names;
    RValue name;
    RValue_InitUndefined(&name);
    while (iterator.Next(&name)) names.push_back(TextOf(name));
    RValue_Free(&name);
    return names;
}

// What for-in sees: enumerable properties, prototypes included.
std::vector<std::string> ForInNames(QKObjectBase* object) {
    PropertyIterator iterator(object, 1);
    iterator.m_walkPrototypes = true;
    return Names(iterator);
}

std::vector<std::string> OwnNames(QKObjectBase* object, int32_t mask) {
    PropertyIterator iterator(object, mask);
    return Names(iterator);
}

void NoOp(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

TEST_F(EnumerateTest, ForInYieldsOwnThenUnshadowedPrototypeProperties) {
    QKObjectBase* base = JS_NewPlainObject();
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, base);
    Define(base, "shared", NumberValue(1), 7);
    Define(base, "hidden", NumberValue(1), 7);
    Define(base, "inherited", NumberValue(1), 7);
    Define(object, "own", NumberValue(2), 7);
    Define(object, "shared", NumberValue(2), 7);
    Define(object, "hidden", NumberValue(2), RVALUE_FLAG_WRITABLE);  // not enumerable
    Define(object, "[[Internal]]", NumberValue(2), 7);
    Define(object, "deleted", NumberValue(2), 7);
    RValue out;
    JS_DeleteProperty(object, &out, "deleted", false);

    std::vector<std::string> names = ForInNames(object);
    // Own names come first (in the map's order), then the prototype's unshadowed ones.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.back(), "inherited");
    std::vector<std::string> own(names.begin(), names.end() - 1);
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, (std::vector<std::string>{"own", "shared"}));

    // Every property, internal ones aside, when the mask asks for all.
    std::vector<std::string> all = OwnNames(object, 0);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"hidden", "own", "shared"}));
}

TEST_F(EnumerateTest, ElementsFollowTheNamedProperties) {
    QKObjectBase* array = JS_NewPlainObject();
    array->m_className = "Array";
    Define(array, "tag", NumberValue(1), 7);
    QKObjectBase* store = QKObjectBase_Alloc(3, KIND_UNSET, OBJECT_KIND_STRUCT, true);
    *JS_VariableCell(array, JS_SLOT_ELEMENTS) = JS_ObjectValue(store);
    store->m_slots[0] = WithFlags(NumberValue(10), 7);
    store->m_slots[1] = WithFlags(NumberValue(11), 6);  // not enumerable: skipped
    store->m_slots[2] = WithFlags(NumberValue(12), 7);
    EXPECT_EQ(OwnNames(array, 1), (std::vector<std::string>{"tag", "0", "2"}));
}

TEST_F(EnumerateTest, AStructWithoutSlotsStillEnumerates) {
    QKObjectBase* object = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    Define(object, "a", NumberValue(1), 7);
    EXPECT_EQ(OwnNames(object, 1), (std::vector<std::string>{"a"}));
    QKObjectBase* empty = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    EXPECT_TRUE(OwnNames(empty, 1).empty());
}

TEST_F(EnumerateTest, DescriptorObjectsToPropertyCells) {
    RValue callable = JS_ObjectValue(NativeFunction(NoOp));
    const struct Case {
        const char* what;
        std::vector<std::pair<const char*, RValue>> members;
        int32_t expected;
    } cases[] = {
        {"value and get", {{"value", NumberValue(1)}, {"get", callable}}, 1},
        {"writable counts as data", {{"writable", KindValue(KIND_BOOL)}, {"set", KindValue(KIND_UNDEFINED)}}, 1},
        {"get not callable", {{"get", NumberValue(3)}}, 1},
        {"get undefined", {{"get", KindValue(KIND_UNDEFINED)}}, 0},
        {"plain data", {{"value", NumberValue(1)}, {"writable", NumberValue(1)}}, 0},
    };
    for (const Case& c : cases) {
        QKObjectBase* descriptor = JS_NewPlainObject();
        for (const auto& [name, value] : c.members) Define(descriptor, name, value, 7);
        RValue descriptorValue = JS_ObjectValue(descriptor);
        RValue out;
        EXPECT_EQ(JS_ToPropertyDescriptor(&out, &descriptorValue), c.expected) << c.what;
    }
    const RValue notObject = NumberValue(1);
    RValue out;
    EXPECT_EQ(JS_ToPropertyDescriptor(&out, &notObject), 1);

    // Only "enumerable": an empty data descriptor with attributes 1.
    QKObjectBase* onlyEnumerable = JS_NewPlainObject();
    Define(onlyEnumerable, "enumerable", NumberValue(1), 7);
    RValue value = JS_ObjectValue(onlyEnumerable);
    ASSERT_EQ(JS_ToPropertyDescriptor(&out, &value), 0);
    EXPECT_EQ(RValue_KindOf(&out), KIND_UNDEFINED);
    EXPECT_EQ(out.flags, 1u);

    // An accessor descriptor object carries the attributes; its getter is the function.
    QKObjectBase* accessor = JS_NewPlainObject();
    Define(accessor, "get", callable, 7);
    Define(accessor, "configurable", NumberValue(1), 7);
    value = JS_ObjectValue(accessor);
    ASSERT_EQ(JS_ToPropertyDescriptor(&out, &value), 0);
    ASSERT_TRUE(JS_IsAccessorDescriptor(&out));
    EXPECT_EQ(out.flags, RVALUE_FLAG_CONFIGURABLE);
    EXPECT_EQ(JS_AccessorEntry(out.object, JS_SLOT_GETTER)->ptr, callable.object);
    EXPECT_EQ(RValue_KindOf(JS_AccessorEntry(out.object, JS_SLOT_SETTER)), KIND_UNSET);
}

TEST_F(EnumerateTest, PropertyCellsToDescriptorObjects) {
    RValue out;
    const RValue undefined = KindValue(KIND_UNDEFINED);
    JS_FromPropertyDescriptor(&out, &undefined);
    EXPECT_EQ(RValue_KindOf(&out), KIND_UNDEFINED) << "a property holding undefined";

    const RValue data = WithFlags(NumberValue(5), RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_WRITABLE);
    JS_FromPropertyDescriptor(&out, &data);
    ASSERT_EQ(RValue_KindOf(&out), KIND_OBJECT);
    std::vector<std::string> members = OwnNames(out.object, 1);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::string>{"configurable", "enumerable", "value", "writable"}));
    EXPECT_EQ(Own(out.object, "value").real, 5.0);
    EXPECT_EQ(Own(out.object, "writable").real, 1.0);
    EXPECT_EQ(Own(out.object, "enumerable").real, 1.0);
    EXPECT_EQ(Own(out.object, "configurable").real, 0.0);

    QKObjectBase* accessor = JS_NewAccessorDescriptor();
    CScriptRef* getter = NativeFunction(NoOp);
    JS_SetAccessorEntry(accessor, JS_SLOT_GETTER, getter);
    const RValue cell = WithFlags(JS_ObjectValue(accessor), RVALUE_FLAG_CONFIGURABLE);
    JS_FromPropertyDescriptor(&out, &cell);
    EXPECT_EQ(Own(out.object, "get").object, getter);
    const RValue set = Own(out.object, "set");
    EXPECT_EQ(RValue_KindOf(&set), KIND_OBJECT);
    EXPECT_EQ(set.object, nullptr) << "no setter reads as a null object";
    EXPECT_EQ(KindOf(Own(out.object, "value")), KIND_UNSET);
    EXPECT_EQ(Own(out.object, "configurable").real, 1.0);
}

TEST_F(EnumerateTest, PropertyListHoldsAndReleasesItsValues) {
    RValue name;
    RValue_InitUndefined(&name);
    RValue_SetString(&name, "p");
    PropertyList list;
    list.Add(&name, &name);
    list.Add(&name, &name);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(name.str->refCount, 5);
    EXPECT_EQ(list.head->next, list.tail);
    EXPECT_EQ(list.tail->previous, list.head);
    list.Clear(1);
    EXPECT_EQ(name.str->refCount, 1);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.count, 0);
    RValue_Free(&name);
}

}  // namespace
