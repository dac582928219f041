// The script builtins of the resource group: what script_execute and script_execute_ext pass on
// and report as argument_count, their errors, and script_get_name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Resource.h"
#include "Files/IO/IO_CodeLink.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable_GlobalArguments.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

// What the script saw: argument_count and its arguments as numbers; it answers their sum.
int32_t g_scriptSeenCount = -1;
std::vector<double> g_scriptSeen;

RValue* ResourceScriptsSum(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args) {
    const ScriptArgumentsScope* scope = ScriptArgumentsScope::Current();
    g_scriptSeenCount = scope != nullptr ? scope->Count() : -1;
    g_scriptSeen.clear();
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) {
        g_scriptSeen.push_back(RValue_ToReal(args[i]));
        sum += g_scriptSeen.back();
    }
    RValue_SetReal(result, sum);
    return result;
}

// Answers 100 x its argument count, plus its first argument when that is a number.
QK_BUILTIN(F_resource_scripts_count) {
    const bool number = argc > 0 && RValue_KindOf(&args[0]) == KIND_NUMBER;
    RValue_SetReal(result, argc * 100.0 + (number ? args[0].real : 0));
}

CompiledScriptEntry g_resourceScripts[] = {{"tsl_Script_sum", ResourceScriptsSum, nullptr}};

struct ScriptBuiltins : ::testing::Test {
    void SetUp() override {
        Function_Add("resource_scripts_count", F_resource_scripts_count, -1);
        builtin = Function_FindBuiltin("resource_scripts_count");
        const int32_t index = Script_Add("tsl_Script_sum", int32_t(0x80000000u));
        Script_GetByIndex(index)->m_compiled = &g_resourceScripts[0];
        script = FUNCTION_ID_SCRIPT_BASE + index;
        RValue_InitUndefined(&result);
        g_scriptSeenCount = -1;
        g_scriptSeen.clear();
    }
    void TearDown() override {
        RValue_Free(&result);
        Script_Free();
        Function_FreeTable();
    }
    const RValue& Call(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        RValue_Free(&result);
        RValue_InitUndefined(&result);
        routine(&result, nullptr, nullptr, static_cast<int32_t>(arguments.size()), arguments.data());
        return result;
    }
    double Real(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        return RValue_ToReal(&Call(routine, std::move(arguments)));
    }
    std::string Text(QKBuiltinRoutine routine, std::vector<RValue> arguments) {
        return RValue_GetCStringOrEmpty(&Call(routine, std::move(arguments)));
    }

    int32_t builtin = -1;
    int32_t script = -1;
    RValue result;
    TestValues values;
};

}  // namespace

TEST_F(ScriptBuiltins, ExecuteReportsTheArgumentsAfterTheIdAndRestoresTheCount) {
    EXPECT_EQ(Real(F_script_execute, {Number(script), Number(2), Number(5)}), 7);
    EXPECT_EQ(g_scriptSeenCount, 2);
    EXPECT_EQ(g_scriptSeen, (std::vector<double>{2, 5}));
    EXPECT_EQ(ScriptArgumentsScope::Current(), nullptr) << "the count is restored";
    EXPECT_EQ(Real(F_script_execute, {Number(builtin), Number(7)}), 107) << "a builtin gets the rest";

    for (const std::vector<RValue>& arguments :
         {std::vector<RValue>{}, {Number(-5)}, {Number(FUNCTION_ID_SCRIPT_BASE + 9)}}) {
        EXPECT_EQ(ErrorOf([&] { Call(F_script_execute, arguments); }), "Trying to execute non-existing script.");
    }
}

TEST_F(ScriptBuiltins, ExecuteExtTakesTheArraySlice) {
    const RValue list = ArrayValue(values.Array({Number(1), Number(2), Number(3)}));
    struct SliceCase {
        std::vector<RValue> extra;  // after the script id
        std::vector<double> seen;
    };
    const SliceCase cases[] = {
        {{}, {}},
        {{list}, {1, 2, 3}},
        {{Number(4)}, {}},  // not an array
        {{list, Number(3)}, {}},
        {{list, Number(1)}, {2, 3}},
        {{list, Number(1), Number(1)}, {2}},
        {{list, Number(0), Number(-2)}, {}},
        {{list, Number(0), Number(10)}, {1, 2, 3}},
    };
    for (const SliceCase& test : cases) {
        std::vector<RValue> arguments = {Number(script)};
        arguments.insert(arguments.end(), test.extra.begin(), test.extra.end());
        Call(F_script_execute_ext, arguments);
        EXPECT_EQ(g_scriptSeen, test.seen) << test.extra.size();
        EXPECT_EQ(g_scriptSeenCount, static_cast<int32_t>(test.seen.size()));
    }
    EXPECT_EQ(ErrorOf([&] { Call(F_script_execute_ext, {Number(script), list, Number(4)}); }),
              "array base offset 4 is out of range 0..3");
    EXPECT_EQ(ErrorOf([&] { Call(F_script_execute_ext, {Number(script), list, Number(-1)}); }),
              "array base offset -1 is out of range 0..3");
    // A builtin is handed the arguments after the id as given: the array and the offset.
    EXPECT_EQ(Real(F_script_execute_ext, {Number(builtin), list, Number(1)}), 200);
}

TEST_F(ScriptBuiltins, NamesOfScriptsBuiltinsAndUnknownIds) {
    EXPECT_EQ(Text(F_script_get_name, {Number(script)}), "sum");
    EXPECT_EQ(Text(F_script_get_name, {Number(builtin)}), "resource_scripts_count");
    EXPECT_EQ(Text(F_script_get_name, {Number(-5)}), "<unknown>");
    EXPECT_EQ(Text(F_script_get_name, {Number(FUNCTION_ID_SCRIPT_BASE + 7)}), "<undefined>");
    EXPECT_EQ(Real(F_script_exists, {Number(script)}), 1);
    EXPECT_EQ(Real(F_script_exists, {Number(FUNCTION_ID_SCRIPT_BASE + 7)}), 0);
}
