// Calls builtins by name through the builtin table, the way compiled code reaches them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Date.h"
#include "Files/Function/Function_Math.h"
#include "engine/Files/Code/Code_TestSupport.h"

// A builtin argument written in a test table: a number, a text, or a ready value.
struct Arg {
    Arg(double real) : value(Number(real)) {}
    Arg(int real) : value(Number(real)) {}
    Arg(const char* text) : isText(true), text(text) {}
    Arg(const std::string& text) : isText(true), text(text) {}
    Arg(const RValue& value) : value(value) {}

    bool isText = false;
    std::string text;
    RValue value = Undefined();
};

class BuiltinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Function_Math_Init();
        Function_Date_Init();
    }

    void TearDown() override {
        for (RValue& result : m_results) RValue_Free(&result);
        Function_FreeTable();
        ScratchString_Reset();
    }

    // The result of builtin name called with args; released at the end of the test.
    const RValue& Call(const char* name, std::initializer_list<Arg> args) {
        return CallWith(name, std::vector<Arg>(args));
    }

    const RValue& CallWith(const char* name, const std::vector<Arg>& args) {
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name << " is not registered";
        std::vector<RValue> values;
        for (const Arg& arg : args) values.push_back(arg.isText ? m_values.String(arg.text.c_str()) : arg.value);
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        RValue& result = m_results.emplace_back(Undefined());
        Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), index,
                     pointers.data());
        return result;
    }

    // A builtin's numeric result (NaN, and a failed expectation, for any other kind).
    double Real(const char* name, std::initializer_list<Arg> args) {
        const RValue& result = Call(name, args);
        EXPECT_EQ(RValue_KindOf(&result), KIND_NUMBER) << name;
        return RValue_KindOf(&result) == KIND_NUMBER ? result.real : std::nan("");
    }

    // A builtin's string result.
    std::string Text(const char* name, std::initializer_list<Arg> args) {
        const RValue& result = Call(name, args);
        EXPECT_EQ(RValue_KindOf(&result), KIND_STRING) << name;
        const char* text = RValue_GetCString(&result);
        return text != nullptr ? text : "<no text>";
    }

    // The message of the error a builtin call raises, "" when it raises none.
    std::string Error(const char* name, std::initializer_list<Arg> args) {
        return ErrorOf([&] { Call(name, args); });
    }

    TestValues m_values;

private:
    std::deque<RValue> m_results;
};
