// A fixture for the builtin classes: script-object mode with the runtime set up in its order on
// the fixture's global object, and helpers to read globals, call methods and construct.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "engine/ScriptObjects/JS_TestSupport.h"

// The address of a value, for routines that take pointers (valid for the full expression).
inline const RValue* Ref(const RValue& value) {
    return &value;
}

// The report of a TypeError that no handler caught.
inline std::string TypeErrorText(const char* message) {
    return std::string("Unable to find a handler for exception TypeError: ") + message + "\n\n";
}

inline RValue BoolValue(bool value) {
    RValue result = KindValue(KIND_BOOL);
    result.real = value ? 1.0 : 0.0;
    return result;
}

class ClassesTest : public ScriptObjectTest {
  protected:
    void SetUp() override {
        ScriptObjectTest::SetUp();
        g_GameData.header.newerRuntime = true;
        JS_Global_Install();
        BeforeSetup();
        JS_SetupRuntime();
    }

    void TearDown() override {
        for (RValue& value : m_held) RValue_Free(&value);
        m_held.clear();
        ScriptObjectTest::TearDown();
    }

    // What a test registers before the runtime is set up (builtins, constants, variables).
    virtual void BeforeSetup() {}

    // Keeps a value's references until the end of the test.
    RValue Hold(const RValue& value) {
        m_held.push_back(value);
        return value;
    }

    RValue String(const char* text) {
        RValue value;
        RValue_InitString(&value, text);
        value.flags = 0;
        return Hold(value);
    }

    // A property of an object as its getter gives it (unset when absent).
    RValue Get(QKObjectBase* object, const char* name) {
        RValue out;
        RValue_SetUnset(&out);
        JS_GetPropertyValue(object, &out, name);
        return Hold(out);
    }

    QKObjectBase* GlobalObject(const char* name) {
        const RValue value = Get(m_global, name);
        return JS_ObjectOf(&value);
    }

    // Calls function with this and the arguments.
    RValue CallFunction(const RValue& function, QKObjectBase* thisObject,
                        std::initializer_list<RValue> args = {}) {
        std::vector<RValue> values(args);
        RValue result;
        RValue_InitUndefined(&result);
        QKObjectBase* object = JS_ObjectOf(&function);
        EXPECT_TRUE(object != nullptr && object->m_kind == OBJECT_KIND_METHOD);
        if (object != nullptr && object->m_kind == OBJECT_KIND_METHOD) {
            JS_CallFunctionObject(thisObject, thisObject, &result, static_cast<CScriptRef*>(object),
                                  static_cast<int32_t>(values.size()), values.data());
        }
        return Hold(result);
    }

    // Calls this.method(args...).
    RValue Call(QKObjectBase* thisObject, const char* method,
                std::initializer_list<RValue> args = {}) {
        return CallFunction(Get(thisObject, method), thisObject, args);
    }

    // new Name(args...) with the global constructor Name.
    RValue Construct(const char* name, std::initializer_list<RValue> args = {}) {
        std::vector<RValue> values(args);
        RValue result;
        RValue_InitUndefined(&result);
        auto* constructor = static_cast<CScriptRef*>(GlobalObject(name));
        EXPECT_NE(constructor->m_construct, nullptr) << name;
        constructor->m_construct(&result, Object_AsSelf(constructor), nullptr,
                                 static_cast<int32_t>(values.size()), values.data());
        return Hold(result);
    }

    // Name(args...) called as a function.
    RValue CallGlobal(const char* name, std::initializer_list<RValue> args = {}) {
        return CallFunction(Get(m_global, name), m_global, args);
    }

    // The own cell of a property with its attributes (unset when absent).
    RValue OwnCell(QKObjectBase* object, const char* name) { return Own(object, name); }

  private:
    std::vector<RValue> m_held;
};
