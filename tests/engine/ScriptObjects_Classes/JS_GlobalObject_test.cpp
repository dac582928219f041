#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cmath>
#include <set>
#include <string>

#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Error.h"
#include "Files/ScriptObjects/JS_GlobalObject.h"
#include "Files/ScriptObjects/JS_GlobalStructJSON.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

class ObjectConstructorTest : public ClassesTest {
  protected:
    RValue ObjectFunction(const char* name, std::initializer_list<RValue> args) {
        return CallFunction(Get(GlobalObject("Object"), name), m_global, args);
    }

    // The names in an Array object, sorted and joined by "," (the map's storage order follows
    // the names' ids).
    std::string Names(const RValue& array) {
        std::set<std::string> names;
        const double length = Get(array.object, "length").real;
        for (int32_t i = 0; i < static_cast<int32_t>(length); ++i) {
            names.insert(TextOf(Get(array.object, std::to_string(i).c_str())));
        }
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
        return joined;
    }

    // { value: v } as a descriptor object (writable, enumerable and configurable absent).
    RValue ValueDescriptor(const RValue& value) {
        QKObjectBase* descriptor = JS_NewPlainObject();
        Define(descriptor, "value", value, 7);
        return JS_ObjectValue(descriptor);
    }

    static const std::string kTypeError;
};

const std::string ObjectConstructorTest::kTypeError =
    "Unable to find a handler for exception TypeError: NoMessage\n\n";

TEST_F(ObjectConstructorTest, SetUpShapes) {
    QKObjectBase* object = GlobalObject("Object");
    EXPECT_STREQ(g_JSObjectPrototype->m_className, "[[Object]]");
    EXPECT_EQ(g_JSObjectPrototype->m_prototype, nullptr);
    EXPECT_EQ(g_JSFunctionPrototype->m_prototype, g_JSObjectPrototype);
    EXPECT_EQ(Get(object, "length").real, 1);
    EXPECT_EQ(Get(Get(object, "keys").object, "length").real, 1);
    EXPECT_EQ(OwnCell(g_JSObjectPrototype, "constructor").flags, 6u);
    EXPECT_EQ(OwnCell(m_global, "Object").flags, 0u);
    // The global object itself has no prototype: Object.prototype came after it.
    EXPECT_EQ(m_global->m_prototype, nullptr);
    EXPECT_EQ(KindOf(Get(m_global, "hasOwnProperty")), KIND_UNSET);
}

TEST_F(ObjectConstructorTest, CallAndConstruct) {
    QKObjectBase* fresh = JS_ObjectOf(Ref(CallGlobal("Object")));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_prototype, g_JSObjectPrototype);
    EXPECT_STREQ(fresh->m_className, "Object");
    QKObjectBase* boxed = JS_ObjectOf(Ref(Construct("Object", {NumberValue(4)})));
    EXPECT_STREQ(boxed->m_className, "Number");
    QKObjectBase* flag = JS_ObjectOf(Ref(CallGlobal("Object", {BoolValue(true)})));
    EXPECT_STREQ(flag->m_className, "Boolean");
    EXPECT_EQ(JS_ObjectOf(Ref(Construct("Object", {JS_ObjectValue(fresh)}))), fresh);
    EXPECT_EQ(JS_ObjectOf(Ref(Construct("Object", {KindValue(KIND_NULL)})))->m_prototype,
              g_JSObjectPrototype);
}

TEST_F(ObjectConstructorTest, CreateKeysAndNames) {
    QKObjectBase* prototype = JS_NewPlainObject();
    QKObjectBase* properties = JS_NewPlainObject();
    Define(properties, "x", ValueDescriptor(NumberValue(1)), 7);
    QKObjectBase* created = JS_ObjectOf(
        Ref(ObjectFunction("create", {JS_ObjectValue(prototype), JS_ObjectValue(properties)})));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->m_prototype, prototype);
    EXPECT_EQ(OwnCell(created, "x").real, 1);
    EXPECT_EQ(OwnCell(created, "x").flags, 0u);  // absent attributes are false

    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "a", NumberValue(1), 7);
    Define(object, "hidden", NumberValue(2), 6);
    Define(object, "b", NumberValue(3), 7);
    const RValue keys = ObjectFunction("keys", {JS_ObjectValue(object)});
    EXPECT_EQ(Names(keys), "a,b");
    EXPECT_EQ(Get(keys.object, "length").real, 2);
    EXPECT_EQ(OwnCell(keys.object, "0").flags, 7u);
    EXPECT_EQ(Names(ObjectFunction("getOwnPropertyNames", {JS_ObjectValue(object)})), "a,b,hidden");

    EXPECT_EQ(RaisedBy([&] { ObjectFunction("create", {NumberValue(1)}); }), kTypeError);
    EXPECT_EQ(JS_ObjectOf(Ref(ObjectFunction("create", {KindValue(KIND_NULL)})))->m_prototype,
              nullptr);
}

TEST_F(ObjectConstructorTest, DescriptorsAndPrototypes) {
    QKObjectBase* object = JS_NewPlainObject();
    ObjectFunction("defineProperty",
                   {JS_ObjectValue(object), String("v"), ValueDescriptor(String("text"))});
    EXPECT_EQ(TextOf(OwnCell(object, "v")), "text");
    const RValue descriptor =
        ObjectFunction("getOwnPropertyDescriptor", {JS_ObjectValue(object), String("v")});
    EXPECT_EQ(TextOf(Get(descriptor.object, "value")), "text");
    EXPECT_EQ(KindOf(ObjectFunction("getOwnPropertyDescriptor",
                                    {JS_ObjectValue(object), String("missing")})),
              KIND_UNDEFINED);
    // Redefining the non-configurable property as enumerable is refused with a TypeError.
    QKObjectBase* enumerable = JS_NewPlainObject();
    Define(enumerable, "value", NumberValue(2), 7);
    Define(enumerable, "enumerable", BoolValue(true), 7);
    EXPECT_EQ(RaisedBy([&] {
                  ObjectFunction("defineProperty",
                                 {JS_ObjectValue(object), String("v"), JS_ObjectValue(enumerable)});
              }),
              kTypeError);

    // getPrototypeOf of an object without prototype: an object value with a null pointer.
    QKObjectBase* bare = JS_NewPlainObject();
    JS_SetPrototype(bare, nullptr);
    const RValue none = ObjectFunction("getPrototypeOf", {JS_ObjectValue(bare)});
    EXPECT_EQ(KindOf(none), KIND_OBJECT);
    EXPECT_EQ(none.object, nullptr);
    EXPECT_EQ(RaisedBy([&] { ObjectFunction("getPrototypeOf", {NumberValue(1)}); }), kTypeError);

    EXPECT_EQ(Call(g_JSObjectPrototype, "isPrototypeOf", {JS_ObjectValue(object)}).real, 1.0);
    EXPECT_EQ(Call(g_JSObjectPrototype, "isPrototypeOf", {NumberValue(1)}).real, 0.0);
    EXPECT_EQ(Call(object, "isPrototypeOf", {JS_ObjectValue(object)}).real, 0.0);
}

TEST_F(ObjectConstructorTest, DefinePropertiesChecksEveryDescriptorFirst) {
    QKObjectBase* object = JS_NewPlainObject();
    QKObjectBase* properties = JS_NewPlainObject();
    Define(properties, "a", ValueDescriptor(NumberValue(1)), 7);
    Define(properties, "b", NumberValue(5), 7);  // not a descriptor object
    EXPECT_EQ(RaisedBy([&] {
                  ObjectFunction("defineProperties",
                                 {JS_ObjectValue(object), JS_ObjectValue(properties)});
              }),
              kTypeError);
    EXPECT_EQ(KindOf(OwnCell(object, "a")), KIND_UNSET);

    QKObjectBase* valid = JS_NewPlainObject();
    Define(valid, "a", ValueDescriptor(String("one")), 7);
    Define(valid, "hidden", ValueDescriptor(NumberValue(2)), 6);  // not enumerable: skipped
    EXPECT_EQ(JS_ObjectOf(Ref(ObjectFunction("defineProperties",
                                             {JS_ObjectValue(object), JS_ObjectValue(valid)}))),
              object);
    EXPECT_EQ(TextOf(OwnCell(object, "a")), "one");
    EXPECT_EQ(KindOf(OwnCell(object, "hidden")), KIND_UNSET);
}

TEST_F(ObjectConstructorTest, SealFreezeAndExtensibility) {
    QKObjectBase* empty = JS_NewPlainObject();
    EXPECT_EQ(ObjectFunction("isFrozen", {JS_ObjectValue(empty)}).real, 0.0);
    ObjectFunction("preventExtensions", {JS_ObjectValue(empty)});
    EXPECT_EQ(ObjectFunction("isFrozen", {JS_ObjectValue(empty)}).real, 1.0);
    EXPECT_EQ(ObjectFunction("isExtensible", {JS_ObjectValue(empty)}).real, 0.0);

    QKObjectBase* sealed = JS_NewPlainObject();
    Define(sealed, "a", NumberValue(1), 7);
    ObjectFunction("seal", {JS_ObjectValue(sealed)});
    EXPECT_EQ(OwnCell(sealed, "a").flags, 5u);
    EXPECT_EQ(ObjectFunction("isSealed", {JS_ObjectValue(sealed)}).real, 1.0);
    EXPECT_EQ(ObjectFunction("isFrozen", {JS_ObjectValue(sealed)}).real, 0.0);
    ObjectFunction("freeze", {JS_ObjectValue(sealed)});
    EXPECT_EQ(OwnCell(sealed, "a").flags, 1u);
    EXPECT_EQ(ObjectFunction("isFrozen", {JS_ObjectValue(sealed)}).real, 1.0);
    const RValue two = NumberValue(2);
    EXPECT_EQ(JS_PutProperty(sealed, &two, "a", false), 0);
    EXPECT_EQ(JS_PutProperty(sealed, &two, "b", false), 0);
}

TEST_F(ObjectConstructorTest, PrototypeMethods) {
    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "u", KindValue(KIND_UNDEFINED), 7);
    Define(object, "e", NumberValue(1), 7);
    Define(object, "h", NumberValue(1), 6);
    EXPECT_EQ(TextOf(Call(object, "toString")), "[object Object]");
    EXPECT_EQ(TextOf(Call(object, "toLocaleString")), "[object Object]");
    const RValue objectToString = Get(g_JSObjectPrototype, "toString");
    EXPECT_EQ(TextOf(CallFunction(objectToString, JS_ObjectOf(Ref(Construct("Array"))))),
              "[object Array]");
    EXPECT_EQ(TextOf(CallFunction(objectToString, g_JSErrorPrototype)), "[object [[Error]]]");
    EXPECT_EQ(JS_ObjectOf(Ref(Call(object, "valueOf"))), object);
    EXPECT_EQ(Call(object, "hasOwnProperty", {String("e")}).real, 1.0);
    EXPECT_EQ(Call(object, "hasOwnProperty", {String("toString")}).real, 0.0);
    EXPECT_EQ(Call(object, "propertyIsEnumerable", {String("e")}).real, 1.0);
    EXPECT_EQ(Call(object, "propertyIsEnumerable", {String("u")}).real, 0.0);  // holds undefined
    EXPECT_EQ(Call(object, "propertyIsEnumerable", {String("h")}).real, 0.0);
    EXPECT_EQ(KindOf(Call(object, "propertyIsEnumerable", {String("e")})), KIND_NUMBER);
}

TEST_F(ObjectConstructorTest, DefaultStructToString) {
    const auto text = [](QKObjectBase* object) {
        ScopedRValue result;
        Struct_ToString(&result.value, Object_AsSelf(object), nullptr, 0, nullptr);
        return TextOf(result.value);
    };
    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "a", NumberValue(1), 7);
    Define(object, "b", String("x"), 7);
    // The members in the map's storage order; only the own members, not the prototype's.
    const std::string both = text(object);
    EXPECT_TRUE(both == "{ a : 1, b : \"x\" }" || both == "{ b : \"x\", a : 1 }") << both;

    QKObjectBase* holder = JS_NewPlainObject();
    Define(holder, "self", JS_ObjectValue(holder), 7);
    EXPECT_EQ(text(holder), "{ self : \"Warning: recursive struct found\" }");
    QKObjectBase* empty = JS_NewPlainObject();
    Define(empty, "u", KindValue(KIND_UNDEFINED), 7);
    EXPECT_EQ(text(empty), "{ u : undefined }");
}

TEST_F(ObjectConstructorTest, StructToJSONSkipsMethodsAndUnsetMembers) {
    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "n", NumberValue(2), 7);
    Define(object, "f", JS_ObjectValue(JS_NewNativeFunction(JS_EmptyNative, 0, false)), 7);
    Define(object, "gone", NumberValue(1), 7);
    RValue deleted;
    JS_DeleteProperty(object, &deleted, "gone", false);
    json_object* json = JS_StructToJSON(
        object, [](const RValue* value) { return json_object_new_double(value->real); });
    EXPECT_STREQ(json_object_to_json_string_ext(json, JSON_C_TO_STRING_PLAIN), "{\"n\":2.0}");
    json_object_put(json);
}

TEST_F(ObjectConstructorTest, GlobalObjectWithFixedSlotsReceivesTheClasses) {
    // The game's global object has a fixed slot per global variable; the classes' names have
    // ids far beyond them and live in its map.
    QKObjectBase* global = QKObjectBase_Alloc(2, KIND_UNDEFINED, OBJECT_KIND_STRUCT, true);
    GC_SetGlobalObject(global);
    JS_SetupRuntime();
    EXPECT_EQ(global->m_slotCount, 2);
    QKObjectBase* object = JS_ObjectOf(Ref(Get(global, "Object")));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_kind, OBJECT_KIND_METHOD);
    EXPECT_EQ(Get(global, "Infinity").real, INFINITY);
}

}  // namespace
