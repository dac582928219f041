#include <gtest/gtest.h>

#include "Files/ScriptObjects/JS_GlobalBoolean.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

using BooleanTest = ClassesTest;

TEST_F(BooleanTest, CallConstructAndMethods) {
    const RValue called = CallGlobal("Boolean", {String("x")});
    EXPECT_EQ(KindOf(called), KIND_BOOL);
    EXPECT_EQ(called.real, 1.0);
    EXPECT_EQ(CallGlobal("Boolean").real, 0.0);
    EXPECT_EQ(CallGlobal("Boolean", {String("")}).real, 0.0);

    QKObjectBase* object = JS_ObjectOf(Ref(Construct("Boolean", {NumberValue(2)})));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->m_className, "Boolean");
    EXPECT_EQ(object->m_prototype, g_JSBooleanPrototype);
    EXPECT_EQ(TextOf(Call(object, "toString")), "true");
    EXPECT_EQ(Call(object, "valueOf").real, 1.0);
    EXPECT_EQ(TextOf(Call(g_JSBooleanPrototype, "toString")), "false");

    const RValue toString = Get(object, "toString");
    EXPECT_EQ(RaisedBy([&] { CallFunction(toString, JS_NewPlainObject()); }),
              "Unable to find a handler for exception TypeError: Boolean.toString : object is "
              "not a Boolean\n\n");
    // A Boolean object without its primitive value.
    QKObjectBase* hollow = JS_NewPlainObject();
    hollow->m_className = "Boolean";
    EXPECT_EQ(TextOf(CallFunction(toString, hollow)), "unknown-bool");
    EXPECT_EQ(KindOf(CallFunction(Get(object, "valueOf"), hollow)), KIND_UNDEFINED);

    // ToObject of a bool makes a Boolean object.
    ScopedRValue wrapped;
    ASSERT_EQ(F_JS_ToObject(&wrapped.value, Ref(BoolValue(false))), JS_STATUS_OK);
    EXPECT_EQ(TextOf(Call(wrapped.value.object, "toString")), "false");
}

}  // namespace
