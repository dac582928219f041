#include <gtest/gtest.h>

#include <string>

#include "Files/ScriptObjects/JS_Error.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

using ErrorTest = ClassesTest;

TEST_F(ErrorTest, ConstructorsGiveNameMessageAndCallstack) {
    for (const char* name : {"Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError",
                             "TypeError", "URIError"}) {
        for (bool construct : {false, true}) {
            const RValue made =
                construct ? Construct(name, {String("x")}) : CallGlobal(name, {String("x")});
            QKObjectBase* error = JS_ObjectOf(&made);
            ASSERT_NE(error, nullptr) << name;
            EXPECT_STREQ(error->m_className, "Error");
            EXPECT_EQ(TextOf(OwnCell(error, "message")), "x");
            EXPECT_EQ(TextOf(OwnCell(error, "name")), name);
            EXPECT_EQ(TextOf(OwnCell(error, "callstack")), "");
            for (const char* member : {"message", "name", "callstack"}) {
                EXPECT_EQ(OwnCell(error, member).flags, 0u)
                    << member;  // nor enumerable nor writable
            }
            EXPECT_EQ(TextOf(Call(error, "toString")), std::string(name) + ": x");
        }
    }
    QKObjectBase* empty = JS_ObjectOf(Ref(Construct("Error")));
    EXPECT_EQ(TextOf(OwnCell(empty, "message")), "");
    EXPECT_EQ(TextOf(Call(empty, "toString")), "Error");
    // The prototype slot holds a struct whose constructor is the error itself.
    const RValue* slot = JS_FindVariableCell(empty, JS_SLOT_PROTOTYPE);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(JS_ObjectOf(Ref(Get(JS_ObjectOf(slot), "constructor"))), empty);
}

TEST_F(ErrorTest, PrototypeChainAndToString) {
    // The constructors keep their prototype in internal slot 0.
    QKObjectBase* typeError =
        JS_ObjectOf(JS_FindVariableCell(GlobalObject("TypeError"), JS_SLOT_PROTOTYPE));
    ASSERT_EQ(typeError, g_JSTypeErrorPrototype);
    EXPECT_EQ(typeError->m_prototype, g_JSErrorPrototype);
    EXPECT_EQ(g_JSErrorPrototype->m_prototype, g_JSObjectPrototype);
    EXPECT_STREQ(typeError->m_className, "[[Error]]");
    EXPECT_EQ(TextOf(OwnCell(typeError, "name")), "TypeError");
    EXPECT_EQ(KindOf(OwnCell(typeError, "toString")), KIND_OBJECT);
    EXPECT_EQ(JS_ObjectOf(Ref(OwnCell(typeError, "constructor"))), GlobalObject("TypeError"));

    // Error.prototype.toString refuses the prototypes themselves.
    EXPECT_EQ(RaisedBy([&] { Call(g_JSErrorPrototype, "toString"); }),
              "Unable to find a handler for exception TypeError: NoMessage\n\n");
}

TEST_F(ErrorTest, UncaughtErrorsBecomeRuntimeErrors) {
    EXPECT_EQ(RaisedBy([] { JS_ThrowRangeError("too far"); }),
              "Unable to find a handler for exception RangeError: too far\n\n");
    // A plain value has no "callstack" of its own.
    const RValue number = NumberValue(5);
    EXPECT_EQ(RaisedBy([&] { Exception_SetCurrent(&number); }),
              "Unable to find a handler for exception 5\nNO CALLSTACK\n");
    // Nobody catches the runtime error either: the report shows the message.
    try {
        JS_ThrowReferenceError("unimplemented function");
        FAIL();
    } catch (const QKTSLException& error) {
        EXPECT_NE(
            Exception_UnhandledText(error.Value()).find("ReferenceError: unimplemented function"),
            std::string::npos);
    }
}

TEST_F(ErrorTest, ThrownErrorWaitsForItsHandler) {
    g_ExceptionHandlerSearch = [] { return true; };
    JS_ThrowTypeError("x");
    EXPECT_TRUE(g_JSException.thrown);
    EXPECT_TRUE(g_JSException.pending);
    QKObjectBase* error = JS_ObjectOf(&g_JSException.current);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->m_prototype, g_JSTypeErrorPrototype);
    EXPECT_EQ(TextOf(Call(error, "toString")), "TypeError: x");
}

TEST_F(ErrorTest, OutsideScriptObjectModeTypeErrorIsARuntimeError) {
    g_GameData.header.newerRuntime = false;
    EXPECT_EQ(RaisedBy([] { JS_ThrowTypeError("NoMessage"); }), "NoMessage");
}

}  // namespace
