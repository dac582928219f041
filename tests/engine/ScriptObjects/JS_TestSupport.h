// A fixture for tests of the script-object runtime: the runtime's hooks installed, a global
// object, optionally script-object mode with Object.prototype and Function.prototype, and at
// the end a complete collection that releases everything a test made. Nothing collects during
// a test, so the objects a test makes live until its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"
#include "support/Test_Collector.h"

inline RValue NumberValue(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

inline RValue WithFlags(RValue value, uint32_t flags) {
    value.flags = flags;
    return value;
}

inline RValue KindValue(uint32_t kind) {
    RValue value;
    value.i64 = 0;
    value.flags = 0;
    value.kind = kind;
    return value;
}

inline uint32_t KindOf(const RValue& value) { return RValue_KindOf(&value); }

// The text of a string value ("" for other values).
inline std::string TextOf(const RValue& value) {
    const char* text = RValue_GetCString(&value);
    return text != nullptr ? text : "";
}

// The message of the runtime error (or uncaught script exception) that body raises; "" when it
// raises none.
template <typename Body>
std::string RaisedBy(Body&& body) {
    try {
        body();
    } catch (const QKTSLException& error) {
        return error.Message();
    }
    return "";
}

// A native function object around routine; its "length" is length.
inline CScriptRef* NativeFunction(QKBuiltinRoutine routine, int32_t length = 0) {
    return JS_NewNativeFunction(routine, length, false);
}

class ScriptObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        GC_SetEnabled(true);
        Options_Get().headless = false;
        g_GameData.header.newerRuntime = false;
        JS_Runtime_InstallHooks();
        Exception_Reset();
        m_global = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        GC_SetGlobalObject(m_global);
    }

    void TearDown() override {
        Exception_Reset();
        g_GameData.header.newerRuntime = false;
        g_JSErrorObjectBuilder = nullptr;
        g_JSPrimitiveObjectBuilders = {};
        g_JSBytecodeHooks = {};
        g_ExceptionHandlerSearch = nullptr;
        for (QKObjectBase* root : m_roots) GC_RemoveRootObject(root);
        Test_ReleaseCollectedObjects();
    }

    // Script-object mode with the two prototypes the runtime's objects take.
    void EnterScriptObjectMode() {
        g_GameData.header.newerRuntime = true;
        g_JSObjectPrototype = Root(JS_NewPlainObject());
        g_JSObjectPrototype->m_className = "[[Object]]";
        g_JSFunctionPrototype = Root(JS_NewPlainObject());
    }

    // Keeps an object alive until the end of the test.
    QKObjectBase* Root(QKObjectBase* object) {
        GC_AddRootObject(object);
        m_roots.push_back(object);
        return object;
    }

    // Defines name = value with the given attributes; the define result.
    int32_t Define(QKObjectBase* object, const char* name, RValue value, uint32_t flags,
                   bool throwOnReject = false) {
        value.flags = flags;
        return JS_DefineOwnProperty(object, name, &value, throwOnReject);
    }

    // The own cell of a property (unset when absent).
    RValue Own(QKObjectBase* object, const char* name) {
        RValue out;
        JS_GetOwnProperty(object, &out, name);
        return out;
    }

    QKObjectBase* m_global = nullptr;
    std::vector<QKObjectBase*> m_roots;
};
