#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_FunctionPrototype.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

// What the recording routine last saw: its this and its arguments as text.
QKObjectBase* g_FunctionProtoTestThis = nullptr;
std::string g_FunctionProtoTestArgs;

void FunctionProtoTest_Record(RValue* result, CInstance* self, CInstance*, int32_t argc,
                              RValue* args) {
    g_FunctionProtoTestThis = Self_AsObject(self);
    g_FunctionProtoTestArgs.clear();
    for (int32_t i = 0; i < argc; ++i) {
        ScopedRValue text;
        F_JS_ToString(&text.value, &args[i]);
        g_FunctionProtoTestArgs += (i > 0 ? "," : "") + TextOf(text.value);
    }
    *result = NumberValue(argc);
}

class FunctionPrototypeTest : public ClassesTest {
  protected:
    void SetUp() override {
        ClassesTest::SetUp();
        g_FunctionProtoTestThis = nullptr;
        g_FunctionProtoTestArgs.clear();
        m_record = NativeFunction(FunctionProtoTest_Record, 3);
    }
    RValue Record() { return JS_ObjectValue(m_record); }
    QKObjectBase* NewArray(std::initializer_list<RValue> elements) {
        return JS_ObjectOf(Ref(CallGlobal("Array", elements)));
    }
    CScriptRef* m_record = nullptr;
};

TEST_F(FunctionPrototypeTest, CallAndApplyDeriveThisAndPassArguments) {
    Call(m_record, "call", {NumberValue(5), String("a"), String("b")});
    EXPECT_STREQ(JS_ClassNameOf(g_FunctionProtoTestThis), "Number");
    EXPECT_EQ(g_FunctionProtoTestArgs, "a,b");
    for (const RValue& thisArg : {KindValue(KIND_UNDEFINED), KindValue(KIND_NULL)}) {
        Call(m_record, "call", {thisArg});
        EXPECT_EQ(g_FunctionProtoTestThis, m_global);
    }

    const RValue list = JS_ObjectValue(NewArray({NumberValue(1), NumberValue(2), NumberValue(3)}));
    EXPECT_EQ(Call(m_record, "apply", {KindValue(KIND_NULL), list}).real, 3);
    EXPECT_EQ(g_FunctionProtoTestArgs, "1,2,3");
    EXPECT_EQ(Call(m_record, "apply", {KindValue(KIND_NULL)}).real, 0);

    // An array-like's "length" is taken as a whole count; negative and NaN pass nothing.
    struct Case {
        double length;
        double passed;
    } cases[] = {{2.7, 2}, {-1, 0}, {JS_NaN(), 0}};
    for (const Case& c : cases) {
        QKObjectBase* like = JS_NewPlainObject();
        like->AddReal("length", c.length, 7);
        like->AddString("0", "x", 7);
        EXPECT_EQ(Call(m_record, "apply", {KindValue(KIND_NULL), JS_ObjectValue(like)}).real, c.passed)
            << c.length;
    }
    QKObjectBase* huge = JS_NewPlainObject();
    huge->AddReal("length", 4e9, 7);
    EXPECT_EQ(RaisedBy([&] { Call(m_record, "apply", {KindValue(KIND_NULL), JS_ObjectValue(huge)}); }),
              "Unable to find a handler for exception RangeError: NoMessage\n\n");

    EXPECT_EQ(RaisedBy([&] { Call(m_record, "apply", {KindValue(KIND_NULL), String("abc")}); }),
              TypeErrorText("Second argument to Function.prototype.apply is not an object"));
    EXPECT_EQ(RaisedBy([&] { CallFunction(Get(m_record, "call"), JS_NewPlainObject()); }),
              TypeErrorText("Using Function.prototype.call on a non-callable object"));
}

TEST_F(FunctionPrototypeTest, BoundFunctionsRunTheirTarget) {
    QKObjectBase* self = JS_NewPlainObject();
    const RValue bound = Call(m_record, "bind", {JS_ObjectValue(self), String("a")});
    auto* function = static_cast<CScriptRef*>(JS_ObjectOf(&bound));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(JS_FunctionLength(function), 2);  // 3 declared, one bound

    // Called directly, through a method call and bound again, the target runs with the bound
    // this and the bound arguments first.
    EXPECT_EQ(CallFunction(bound, JS_NewPlainObject(), {String("b")}).real, 2);
    EXPECT_EQ(g_FunctionProtoTestThis, self);
    EXPECT_EQ(g_FunctionProtoTestArgs, "a,b");

    ScopedRValue methodResult;
    RValue argument = String("c");
    RValue* pointers[] = {&argument};
    Method_Call(nullptr, nullptr, &methodResult.value, 1, &bound, pointers);
    EXPECT_EQ(g_FunctionProtoTestArgs, "a,c");
    EXPECT_EQ(g_FunctionProtoTestThis, self);

    // A bound function is bare (no prototype): bind reaches it through Function.prototype.
    const RValue twice = CallFunction(Get(g_JSFunctionPrototype, "bind"), function,
                                      {KindValue(KIND_NULL), String("z")});
    CallFunction(twice, m_global, {String("d")});
    EXPECT_EQ(g_FunctionProtoTestArgs, "a,z,d");
    EXPECT_EQ(g_FunctionProtoTestThis, self);

    // Five arguments to bind leave no declared ones; the thrower accessors refuse reads.
    const RValue many = Call(m_record, "bind", {KindValue(KIND_NULL), NumberValue(1), NumberValue(2),
                                                NumberValue(3), NumberValue(4)});
    EXPECT_EQ(JS_FunctionLength(JS_ObjectOf(&many)), 0);
    const RValue* caller =
        JS_FindVariableCell(JS_ObjectOf(&many), Variable_FindInstanceName("caller"));
    ASSERT_NE(caller, nullptr);
    EXPECT_TRUE(JS_IsAccessorDescriptor(caller));
    // The bound list follows the Array constructor: one fractional number is refused.
    EXPECT_EQ(RaisedBy([&] { Call(m_record, "bind", {KindValue(KIND_NULL), NumberValue(1.5)}); }),
              "Unable to find a handler for exception RangeError: NoMessage\n\n");
}

TEST_F(FunctionPrototypeTest, ToStringAndTheConstructor) {
    const std::string text = TextOf(Call(m_record, "toString"));
    EXPECT_EQ(text.rfind("function 0x", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "() {}");
    EXPECT_EQ(RaisedBy([&] { CallFunction(Get(g_JSFunctionPrototype, "toString"), g_JSFunctionPrototype); }),
              TypeErrorText("NoMessage"));
    EXPECT_EQ(KindOf(CallGlobal("Function", {String("return 1")})), KIND_UNDEFINED);
    EXPECT_EQ(KindOf(Construct("Function")), KIND_UNDEFINED);
}

}  // namespace
