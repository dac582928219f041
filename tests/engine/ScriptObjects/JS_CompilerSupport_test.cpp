#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_CompilerSupport.h"
#include "engine/ScriptObjects/JS_TestSupport.h"

namespace {

class CompilerSupportTest : public ScriptObjectTest {
protected:
    void TearDown() override {
        Script_Free();
        Function_FreeTable();
        g_JSTryHooks = {};
        ScriptObjectTest::TearDown();
    }

    // Calls a registered builtin by name with the values as arguments.
    void Call(const char* name, RValue* result, std::vector<RValue> arguments,
              CInstance* self = nullptr, CInstance* other = nullptr) {
        const int32_t index = Function_FindBuiltin(name);
        ASSERT_GE(index, 0) << name;
        std::vector<RValue*> pointers;
        for (RValue& argument : arguments) pointers.push_back(&argument);
        Builtin_Call(self, other, result, static_cast<int32_t>(arguments.size()), index,
                     pointers.data());
    }
};

TEST_F(CompilerSupportTest, RegistersTheBuiltinsInOrder) {
    JS_CompilerSupport_RegisterBuiltins();
    EXPECT_EQ(Function_Count(), 32);
    EXPECT_EQ(Function_FindBuiltin("$PRINT"), 0);
    EXPECT_EQ(Function_FindBuiltin("@@NewTSLObject@@"), 26);
    EXPECT_EQ(Function_FindBuiltin("@@ForInIteratorDelete@@"), 31);
}

TEST_F(CompilerSupportTest, ArrayLiteralSharesItsElements) {
    JS_CompilerSupport_RegisterBuiltins();
    RValue inner;
    RValue_InitUndefined(&inner);
    inner.kind = KIND_ARRAY;
    inner.array = Array_New();
    RValue text;
    RValue_InitUndefined(&text);
    RValue_SetString(&text, "t");

    ScopedRValue result;
    Call("@@NewTSLArray@@", &result.value, {NumberValue(1), text, inner});
    ASSERT_EQ(RValue_KindOf(&result.value), KIND_ARRAY);
    RefDynamicArrayOfRValue* array = result.value.array;
    ASSERT_EQ(array->length, 3);
    EXPECT_EQ(array->refCount, 2);
    EXPECT_EQ(array->items[0].real, 1.0);
    EXPECT_EQ(TextOf(array->items[1]), "t");
    EXPECT_EQ(array->items[2].array, inner.array);
    EXPECT_EQ(inner.array->refCount, 2);

    Call("@@NewTSLArray@@", &result.value, {});
    EXPECT_EQ(result.value.array->length, 0);
    RValue_Free(&text);
    RValue_Free(&inner);
}

// A stand-in for the builtin `method`: a method object for the script id, constructor-marked
// when its name says so.
int g_constructorRuns = 0;
RValue* CountingConstructor(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    ++g_constructorRuns;
    return result;
}
void FakeMethod(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    const int32_t id = static_cast<int32_t>(args[1].real);
    auto* method = new CScriptRef(0, KIND_UNSET);
    method->m_compiled = CountingConstructor;
    if (std::string(Script_GetName(id)) == "Point") method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    *result = JS_ObjectValue(method);
}

TEST_F(CompilerSupportTest, NewOfAScriptIdMakesAndKeepsItsConstructor) {
    Function_Add("method", FakeMethod, 2);
    JS_CompilerSupport_RegisterBuiltins();
    const int32_t point = SCRIPT_ID_BASE + Script_Add("tsl_Script_Point", 0);
    const int32_t plain = SCRIPT_ID_BASE + Script_Add("tsl_Script_Plain", 1);
    g_constructorRuns = 0;

    ScopedRValue first;
    Call("@@NewTSLObject@@", &first.value, {NumberValue(point), NumberValue(5)});
    ASSERT_EQ(RValue_KindOf(&first.value), KIND_OBJECT);
    EXPECT_EQ(g_constructorRuns, 1);
    const RValue* stored = m_global->GetVarByName("Point");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(RValue_KindOf(stored), KIND_OBJECT);
    EXPECT_EQ(stored->flags, 0u);

    ScopedRValue second;
    Call("@@NewTSLObject@@", &second.value, {NumberValue(point)});
    EXPECT_EQ(m_global->GetVarByName("Point")->object, stored->object) << "found, not made again";
    EXPECT_NE(second.value.object, first.value.object);
    EXPECT_EQ(g_constructorRuns, 2);

    // Not a constructor: the error, and when it returns the function still runs.
    EXPECT_EQ(RaisedBy([&] { Call("@@NewTSLObject@@", &second.value, {NumberValue(plain)}); }),
              "target function for 'new' must be a constructor");
    {
        ErrorSuppressScope suppressed;
        Call("@@NewTSLObject@@", &second.value, {NumberValue(plain)});
        EXPECT_TRUE(suppressed.Pending());
    }
    EXPECT_EQ(g_constructorRuns, 3);

    EXPECT_EQ(RaisedBy([&] { Call("@@NewTSLObject@@", &second.value, {NumberValue(7)}); }),
              "Trying to construct something that isn't a function");
}

TEST_F(CompilerSupportTest, ThisOtherNullAndGlobal) {
    JS_CompilerSupport_RegisterBuiltins();
    QKObjectBase* self = JS_NewPlainObject();
    QKObjectBase* other = JS_NewPlainObject();
    ScopedRValue result;
    Call("@@This@@", &result.value, {}, Object_AsSelf(self), Object_AsSelf(other));
    EXPECT_EQ(result.value.object, self);
    Call("@@Other@@", &result.value, {}, Object_AsSelf(self), Object_AsSelf(other));
    EXPECT_EQ(result.value.object, other);
    Call("@@Global@@", &result.value, {});
    EXPECT_EQ(result.value.object, m_global);
    Call("@@Null@@", &result.value, {});
    EXPECT_EQ(RValue_KindOf(&result.value), KIND_NULL);
    Call("@@NullObject@@", &result.value, {});
    EXPECT_EQ(RValue_KindOf(&result.value), KIND_OBJECT);
    EXPECT_EQ(result.value.object, nullptr);
    Call("@@typeof@@", &result.value, {KindValue(KIND_NULL)});
    EXPECT_EQ(TextOf(result.value), "object");
}

TEST_F(CompilerSupportTest, InstanceOfChecksTheLeftSideFirst) {
    JS_CompilerSupport_RegisterBuiltins();
    ScopedRValue result;
    EXPECT_EQ(RaisedBy([&] {
                  Call("@@instanceof@@", &result.value, {KindValue(KIND_UNSET), KindValue(KIND_UNSET)});
              }),
              "Unable to find a handler for exception lhs of instanceof does not exist\n"
              "NO CALLSTACK\n");
    EXPECT_EQ(RaisedBy([&] {
                  Call("@@instanceof@@", &result.value, {NumberValue(1), NumberValue(1)});
              }),
              "Trying to look for instances of something which isn't an object");
    Call("@@instanceof@@", &result.value, {JS_ObjectValue(nullptr), NumberValue(1)});
    EXPECT_EQ(RValue_KindOf(&result.value), KIND_BOOL);
    EXPECT_EQ(result.value.real, 0.0);
}

TEST_F(CompilerSupportTest, ObjectLiteralAndAccessorLiteral) {
    JS_CompilerSupport_RegisterBuiltins();
    RValue name;
    RValue_InitUndefined(&name);
    RValue_SetString(&name, "x");
    ScopedRValue result;
    Call("@@NewObject@@", &result.value, {name, NumberValue(3)});
    EXPECT_EQ(Own(result.value.object, "x").real, 3.0);
    EXPECT_EQ(Own(result.value.object, "x").flags, 7u);
    RValue_Free(&name);

    CScriptRef* getter = NativeFunction(nullptr);
    Call("@@NewProperty@@", &result.value, {NumberValue(0), JS_ObjectValue(getter)});
    ASSERT_TRUE(JS_IsAccessorDescriptor(&result.value));
    EXPECT_EQ(JS_AccessorEntry(result.value.object, JS_SLOT_GETTER)->ptr, getter);
    EXPECT_EQ(RValue_KindOf(JS_AccessorEntry(result.value.object, JS_SLOT_SETTER)), KIND_ACCESSOR);
    EXPECT_EQ(JS_AccessorEntry(result.value.object, JS_SLOT_SETTER)->ptr, nullptr);
}

TEST_F(CompilerSupportTest, ForInWalksNamesThenEnds) {
    JS_CompilerSupport_RegisterBuiltins();
    ScopedRValue iterator;
    Call("@@ForInIterator@@", &iterator.value, {KindValue(KIND_NULL)});
    EXPECT_EQ(RValue_KindOf(&iterator.value), KIND_UNDEFINED) << "the loop runs zero times";
    Call("@@ForInIteratorDelete@@", &iterator.value, {iterator.value});

    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "only", NumberValue(1), 7);
    Call("@@ForInIterator@@", &iterator.value, {JS_ObjectValue(object)});
    ASSERT_EQ(RValue_KindOf(&iterator.value), KIND_ITERATOR);
    ScopedRValue name;
    Call("@@ForInIteratorGetNext@@", &name.value, {iterator.value});
    EXPECT_EQ(TextOf(name.value), "only");
    Call("@@ForInIteratorGetNext@@", &name.value, {iterator.value});
    EXPECT_EQ(RValue_KindOf(&name.value), KIND_UNDEFINED);
    Call("@@ForInIteratorDelete@@", &name.value, {iterator.value});

    EXPECT_EQ(RaisedBy([&] { Call("@@ForInIteratorGetNext@@", &name.value, {NumberValue(1)}); }),
              "For-in loop stack inbalance - expecting the iterator to be on top of the stack at "
              "this point");
    // A primitive with no wrapper class cannot be walked.
    EXPECT_EQ(RaisedBy([&] { Call("@@ForInIterator@@", &iterator.value, {NumberValue(1)}); }),
              "Cannot convert argument of for-in loop to an object");
}

// A frame record of a stand-in interpreter: its try-record list and its self and other.
JSTryRecord* g_tryList = nullptr;
CInstance* g_frameSelf = nullptr;
CInstance* g_frameOther = nullptr;

TEST_F(CompilerSupportTest, TryRecordsPushAndPopWithTheirSelf) {
    JS_CompilerSupport_RegisterBuiltins();
    ScopedRValue result;
    Call("@@try_hook@@", &result.value, {NumberValue(8), NumberValue(16)});  // no interpreter

    g_tryList = nullptr;
    g_JSTryHooks.currentList = [] { return &g_tryList; };
    g_JSTryHooks.restoreSelf = [](CInstance* self, CInstance* other) {
        g_frameSelf = self;
        g_frameOther = other;
    };
    QKObjectBase* outer = JS_NewPlainObject();
    QKObjectBase* inner = JS_NewPlainObject();
    Call("@@try_hook@@", &result.value, {NumberValue(8), NumberValue(-1)}, Object_AsSelf(outer));
    Call("@@try_hook@@", &result.value, {NumberValue(-1), NumberValue(40)}, Object_AsSelf(inner));
    ASSERT_NE(g_tryList, nullptr);
    EXPECT_EQ(g_tryList->finallyTarget, 40);
    EXPECT_EQ(g_tryList->next->catchTarget, 8);

    Call("@@try_unhook@@", &result.value, {});
    EXPECT_EQ(g_frameSelf, Object_AsSelf(inner));
    EXPECT_EQ(g_tryList->catchTarget, 8);
    Call("@@try_unhook@@", &result.value, {});
    EXPECT_EQ(g_frameSelf, Object_AsSelf(outer));
    EXPECT_EQ(g_tryList, nullptr);
    Call("@@try_unhook@@", &result.value, {});  // nothing left: nothing happens
}

bool g_handlerFound = false;

TEST_F(CompilerSupportTest, ThrowFindsAHandlerOrBecomesTheRuntimeError) {
    JS_CompilerSupport_RegisterBuiltins();
    ScopedRValue result;
    EXPECT_EQ(RaisedBy([&] { Call("@@throw@@", &result.value, {NumberValue(5)}); }),
              "Unable to find a handler for exception 5\nNO CALLSTACK\n");
    EXPECT_TRUE(g_JSException.thrown);
    EXPECT_FALSE(g_JSException.pending);

    // With a handler the throw returns with the exception pending.
    g_ExceptionHandlerSearch = [] { return g_handlerFound; };
    g_handlerFound = true;
    RValue text;
    RValue_InitUndefined(&text);
    RValue_SetString(&text, "oops");
    Call("@@throw@@", &result.value, {text});
    RValue_Free(&text);
    EXPECT_TRUE(g_JSException.pending);
    EXPECT_EQ(TextOf(g_JSException.current), "oops");

    // The end of a finally block passes the exception on while it is still thrown.
    Call("@@finish_finally@@", &result.value, {});
    EXPECT_EQ(TextOf(result.value), "oops");
    Call("@@finish_catch@@", &result.value, {});
    EXPECT_FALSE(g_JSException.thrown);
    result.value = KindValue(KIND_UNDEFINED);
    Call("@@finish_finally@@", &result.value, {});
    EXPECT_EQ(RValue_KindOf(&result.value), KIND_UNDEFINED);

    // An exception object's own "callstack" text is reported with it.
    g_handlerFound = false;
    QKObjectBase* error = JS_NewPlainObject();
    error->AddString("callstack", "at somewhere", 0);
    RValue toString = WithFlags(JS_ObjectValue(NativeFunction(
                                    [](RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
                                        RValue_SetString(r, "Error: bad");
                                    })),
                                6);
    JS_DefineOwnProperty(error, "toString", &toString, false);
    EXPECT_EQ(RaisedBy([&] { Call("@@throw@@", &result.value, {JS_ObjectValue(error)}); }),
              "Unable to find a handler for exception Error: bad\nat somewhere\n");
}

TEST_F(CompilerSupportTest, UnhandledExceptionHandlerChecksItsArgument) {
    Function_Add("method", FakeMethod, 2);
    JS_CompilerSupport_RegisterBuiltins();
    ScopedRValue result;
    EXPECT_EQ(RaisedBy([&] {
                  Call("exception_unhandled_handler", &result.value, {NumberValue(-3)});
              }),
              "attempting to call invalid function with script index -3");
    EXPECT_EQ(RaisedBy([&] {
                  Call("exception_unhandled_handler", &result.value, {KindValue(KIND_NULL)});
              }),
              "argument needs to be callable");

    CScriptRef* handler = NativeFunction(nullptr);
    Call("exception_unhandled_handler", &result.value, {JS_ObjectValue(handler)});
    EXPECT_EQ(Exception_UnhandledHandler()->object, handler);
    Call("exception_unhandled_handler", &result.value, {KindValue(KIND_UNDEFINED)});
    EXPECT_EQ(result.value.object, handler) << "the old handler is the result";
    EXPECT_EQ(RValue_KindOf(Exception_UnhandledHandler()), KIND_UNDEFINED);
}

}  // namespace
