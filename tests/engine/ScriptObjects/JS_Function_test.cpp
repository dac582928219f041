#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Arguments.h"
#include "engine/ScriptObjects/JS_TestSupport.h"

namespace {

// What the stand-in interpreter saw of its last run.
struct BytecodeRun {
    int32_t runs = 0;
    QKObjectBase* self = nullptr;
    std::vector<RValue> arguments;
    QKObjectBase* argumentsObject = nullptr;
};
BytecodeRun g_run;
QKObjectBase* g_returnedObject = nullptr;

void RecordRun(CScriptRef*, CCode*, QKObjectBase* self, QKObjectBase*, RValue* result,
               int32_t argc, RValue* args, QKObjectBase* argumentsObject) {
    ++g_run.runs;
    g_run.self = self;
    g_run.arguments.assign(args, args + argc);
    g_run.argumentsObject = argumentsObject;
    if (g_returnedObject != nullptr) *result = JS_ObjectValue(g_returnedObject);
}

class FunctionTest : public ScriptObjectTest {
protected:
    void SetUp() override {
        ScriptObjectTest::SetUp();
        g_run = BytecodeRun{};
        g_returnedObject = nullptr;
        g_JSBytecodeHooks.run = RecordRun;
    }
    void TearDown() override {
        Script_Free();
        ScriptObjectTest::TearDown();
    }

    // A script function whose code entry declares `declared` parameters.
    CScriptRef* ScriptFunction(int32_t declared, uint32_t codeFlags) {
        CScript* script = Script_GetByIndex(Script_Add("tsl_Script_Thing", 0));
        script->m_code = new CCode(0, 0);
        script->m_code->m_argCount = declared;
        script->m_code->m_codeFlags = codeFlags;
        return JS_NewScriptFunction(script);
    }
};

void ReturnSelf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    *result = JS_ObjectValue(Self_AsObject(self));
}

void SetPending(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_JSException.pending = true;
}

TEST_F(FunctionTest, MissingArgumentsArePaddedToTheDeclaredCount) {
    CScriptRef* function = ScriptFunction(3, CODE_FLAG_NEEDS_ARGUMENTS);
    RValue argument = NumberValue(7);
    ScopedRValue result;
    EXPECT_EQ(JS_CallFunctionObject(m_global, m_global, &result.value, function, 1, &argument), 0);

    ASSERT_EQ(g_run.arguments.size(), 3u);
    EXPECT_EQ(g_run.arguments[0].real, 7.0);
    EXPECT_EQ(RValue_KindOf(&g_run.arguments[1]), KIND_UNDEFINED);
    EXPECT_EQ(RValue_KindOf(&g_run.arguments[2]), KIND_UNDEFINED);
    ASSERT_NE(g_run.argumentsObject, nullptr);
    EXPECT_EQ(Own(g_run.argumentsObject, "length").real, 3.0);
    EXPECT_EQ(Own(g_run.argumentsObject, "callee").object, function);
    EXPECT_STREQ(g_run.argumentsObject->m_className, "Arguments");
}

TEST_F(FunctionTest, ArgumentsElementsAndTheirStore) {
    CScriptRef* function = ScriptFunction(1, 0);
    RValue arguments;
    JS_CreateArgumentsObject(&arguments, function, 0, nullptr, true);
    QKObjectBase* object = arguments.object;
    EXPECT_EQ(KindOf(Own(object, "0")), KIND_UNDEFINED) << "declared but not passed";
    EXPECT_EQ(KindOf(Own(object, "1")), KIND_UNSET) << "beyond the store: the ordinary lookup";
    EXPECT_EQ(KindOf(Own(object, "callee")), KIND_UNSET);

    const RValue five = NumberValue(5);
    EXPECT_EQ(JS_PutProperty(object, &five, "0", false), 1);
    EXPECT_EQ(Own(object, "0").real, 5.0);
    EXPECT_EQ(Own(object, "length").real, 0.0) << "writing an element leaves length alone";
}

TEST_F(FunctionTest, BoundSelfWinsOverTheCallersSelf) {
    CScriptRef* function = NativeFunction(ReturnSelf);
    QKObjectBase* bound = JS_NewPlainObject();
    ScopedRValue result;
    JS_CallFunctionObject(m_global, m_global, &result.value, function, 0, nullptr);
    EXPECT_EQ(result.value.object, m_global);
    function->m_boundSelf = JS_ObjectValue(bound);
    JS_CallFunctionObject(m_global, m_global, &result.value, function, 0, nullptr);
    EXPECT_EQ(result.value.object, bound);
}

TEST_F(FunctionTest, APendingExceptionIsReportedAsStatusTwo) {
    CScriptRef* function = NativeFunction(SetPending);
    ScopedRValue result;
    EXPECT_EQ(JS_CallFunctionObject(m_global, m_global, &result.value, function, 0, nullptr),
              JS_STATUS_EXCEPTION);
    RValue callee = JS_ObjectValue(function);
    EXPECT_EQ(JS_CallIfFunction(m_global, &result.value, &callee, 0, nullptr), JS_STATUS_EXCEPTION);
    const RValue number = NumberValue(1);
    EXPECT_EQ(JS_CallIfFunction(m_global, &result.value, &number, 0, nullptr), JS_STATUS_FAILED);
}

TEST_F(FunctionTest, InstanceOfWalksThePrototypeChain) {
    CScriptRef* function = ScriptFunction(0, 0);
    const RValue* prototypeCell = JS_FindVariableCell(function, JS_SLOT_PROTOTYPE);
    ASSERT_NE(prototypeCell, nullptr);
    QKObjectBase* prototype = prototypeCell->object;
    EXPECT_STREQ(prototype->m_className, "FunctionPrototype");
    EXPECT_EQ(Own(prototype, "constructor").object, function);

    QKObjectBase* instance = JS_NewPlainObject();
    QKObjectBase* middle = JS_NewPlainObject();
    JS_SetPrototype(middle, prototype);
    JS_SetPrototype(instance, middle);
    RValue value = JS_ObjectValue(instance);
    EXPECT_EQ(JS_FunctionHasInstance(function, &value), 1);
    value = JS_ObjectValue(prototype);
    EXPECT_EQ(JS_FunctionHasInstance(function, &value), 0) << "the chain starts above the value";

    // A non-object left-hand side is false before slot 0 is looked at.
    CScriptRef* native = NativeFunction(ReturnSelf);
    const RValue number = NumberValue(1);
    EXPECT_EQ(JS_FunctionHasInstance(native, &number), 0);
    EXPECT_EQ(JS_FunctionHasInstance(native, &value), 2);
}

TEST_F(FunctionTest, ConstructionAlwaysYieldsTheNewObject) {
    CScriptRef* function = ScriptFunction(0, 0);
    g_returnedObject = JS_NewPlainObject();
    ScopedRValue result;
    JS_ScriptFunctionConstruct(&result.value, Object_AsSelf(function), nullptr, 0, nullptr);
    ASSERT_EQ(RValue_KindOf(&result.value), KIND_OBJECT);
    QKObjectBase* made = result.value.object;
    EXPECT_NE(made, g_returnedObject);
    EXPECT_EQ(g_run.self, made) << "the script ran with the new object as this";
    EXPECT_EQ(made->m_prototype, JS_FindVariableCell(function, JS_SLOT_PROTOTYPE)->object);
}

TEST_F(FunctionTest, BytecodeWithoutAnInterpreterIsAClearError) {
    g_JSBytecodeHooks.run = nullptr;
    CScriptRef* function = ScriptFunction(0, 0);
    ScopedRValue result;
    EXPECT_EQ(RaisedBy([&] {
                  JS_CallFunctionObject(m_global, m_global, &result.value, function, 0, nullptr);
              }),
              "unable to run tsl_Script_Thing: its bytecode needs the interpreter, which is not "
              "present");
}

TEST_F(FunctionTest, NativeFunctionsInScriptObjectMode) {
    EnterScriptObjectMode();
    CScriptRef* function = JS_NewNativeFunction(ReturnSelf, 2, true);
    EXPECT_EQ(function->m_prototype, g_JSFunctionPrototype);
    EXPECT_STREQ(function->m_className, "Function");
    EXPECT_EQ(JS_FunctionLength(function), 2);
    EXPECT_EQ(Own(function, "length").flags, 0u);
    ScopedRValue made;
    function->m_construct(&made.value, Object_AsSelf(function), nullptr, 0, nullptr);
    EXPECT_EQ(made.value.object->m_prototype, g_JSObjectPrototype);

    // The thrower raises TypeError "NoMessage"; with no handler that is the runtime error.
    EXPECT_EQ(RaisedBy([&] { JS_ThrowerRoutine(&made.value, nullptr, nullptr, 0, nullptr); }),
              "Unable to find a handler for exception NoMessage\nNO CALLSTACK\n");
}

}  // namespace
