#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GameData.h"
#include "Files/Code/Code_String.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Script/Script_Main.h"
#include "Platform/QKObjectBase.h"

namespace {

RValue* Doubler(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** argv) {
    result->kind = KIND_NUMBER;
    result->real = argc > 0 ? argv[0]->real * 2 : -1;
    return result;
}

CompiledScriptEntry g_compiled[] = {
    {"tsl_Script_damage", Doubler, nullptr},
    {"tsl_Script_other", Doubler, nullptr},
};

struct Scripts : ::testing::Test {
    void SetUp() override { Code_SetCompiledTable(g_compiled, 2); }
    void TearDown() override {
        Script_Free();
        Code_FreeTable();
        Code_SetCompiledTable(nullptr, 0);
        Code_ClearGameData();
        Extension_FreeAll();
        Code_Switches().enabled = true;
    }
};

TEST_F(Scripts, NamesAndIdsResolveWithAndWithoutThePrefix) {
    Script_Add("tsl_Script_other", 1);
    Script_Add("a", 1);
    Script_Add("b", 1);
    Script_Add("tsl_Script_damage", 0);
    EXPECT_STREQ(Script_GetName(100003), "damage");
    EXPECT_STREQ(Script_GetName(3), "damage");
    EXPECT_STREQ(Script_GetName(7), "<undefined>");
    EXPECT_EQ(Script_FindIdByName("damage"), 100003);
    EXPECT_EQ(Script_FindIdByName("tsl_Script_damage"), 100003);
    EXPECT_EQ(Script_FindByName("damage"), -1);
    EXPECT_TRUE(Script_Exists(100001));
    EXPECT_FALSE(Script_Exists(100004));
}

TEST_F(Scripts, PerformRunsTheCompiledFunctionWithTheArguments) {
    const int32_t index = Script_Add("tsl_Script_damage", 0);
    ASSERT_TRUE(Script_PrepareAll());
    EXPECT_EQ(Script_FindByCompiledFunction(Doubler), Script_GetByIndex(index));
    RValue values[2] = {};
    values[0].kind = KIND_NUMBER;
    values[0].real = 21;
    ScriptArguments arguments{2, values};
    ScopedRValue result;
    EXPECT_TRUE(Script_Perform(100000 + index, nullptr, nullptr, 1, &result.value, &arguments));
    EXPECT_EQ(result.value.real, 42);
    EXPECT_FALSE(Script_Perform(100000 + 5, nullptr, nullptr, 0, &result.value, &arguments));
}

TEST_F(Scripts, StaticStructIsMadeOnceAndChildStaticsInheritTheParents) {
    const int32_t parent = Script_Add("tsl_Script_damage", 0);
    const int32_t child = Script_Add("tsl_Script_other", 1);
    QKObjectBase* parentStatic = Script_GetStatic(100000 + parent);
    ASSERT_NE(parentStatic, nullptr);
    EXPECT_EQ(Script_GetStatic(100000 + parent), parentStatic);
    EXPECT_EQ(Script_GetStatic(5), nullptr);
    EXPECT_STREQ(parentStatic->m_className, "[[Method]]");
    parentStatic->GetOrCreateVar(100001)->real = 5;
    parentStatic->GetOrCreateVar(STATIC_INITIALISED_ID)->real = 1;

    QKObjectBase* childStatic = Script_GetStatic(100000 + child);
    QKObjectBase* made = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    Struct_InheritStatics(made, childStatic, parentStatic);
    EXPECT_EQ(made->m_prototype, childStatic);
    ASSERT_NE(childStatic->FindVar(100001), nullptr);
    EXPECT_EQ(childStatic->FindVar(100001)->real, 5);
    EXPECT_EQ(childStatic->FindVar(STATIC_INITIALISED_ID), nullptr);
}

TEST_F(Scripts, MissingExtensionInitialisationFunctionStopsStartUp) {
    CExtensionPackage* package = Extension_AddPackage("pkg");
    Extension_AddFile(package, "ext_setup", "");
    try {
        Extension_RunInitFunctions();
        FAIL();
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "Could not locate initialization function ext_setup");
    }
    EXPECT_TRUE(Extension_RunFinalFunctions());  // no finalisation function named
}

TEST_F(Scripts, ConstantEntryGivesIndependentCopiesAndDisabledCodeLeavesTheResult) {
    const int32_t position = Code_Add(0, 0);
    EXPECT_EQ(Code_GetByIndex(position + 1), nullptr);
    CCode* code = Code_GetByIndex(position);
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(code->m_name, "tsl_Script_damage");
    code->m_kind = CODE_KIND_CONSTANT;
    RValue_InitString(&code->m_constant, "constant");
    ScopedRValue first, second;
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, code, &first.value, 0));
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, code, &second.value, 0));
    RValue_SetString(&first.value, "changed");
    EXPECT_STREQ(RValue_GetCString(&second.value), "constant");

    Code_Switches().enabled = false;
    ScopedRValue untouched;
    untouched.value.kind = KIND_NUMBER;
    untouched.value.real = 9;
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, code, &untouched.value, 0));
    EXPECT_EQ(untouched.value.real, 9);
}

TEST_F(Scripts, FailedBytecodeRunKeepsTheErrorAndRaisesItTextAsData) {
    Code_SetCompiledTable(nullptr, 0);
    uint8_t bytecode[8] = {};
    std::vector<GameDataCodeRecord> records(1);
    records[0].name = "tsl_Script_100%s";
    records[0].bytecode = bytecode;
    records[0].length = sizeof bytecode;
    Code_RegisterGameData(records, true);
    const int32_t index = Script_Add("tsl_Script_100%s", 0);
    ASSERT_TRUE(Script_PrepareAll());

    ScopedRValue result;
    RValue values[1] = {};
    ScriptArguments arguments{1, values};
    EXPECT_FALSE(Script_Perform(index, nullptr, nullptr, 0, &result.value, &arguments));
    EXPECT_STREQ(RValue_GetCString(&result.value), "ERROR");
    const std::string kept = Code_LastErrorText();
    EXPECT_EQ(kept.rfind("In script tsl_Script_100%s:\nunable to run tsl_Script_100%s", 0), 0u) << kept;

    // The kept text holds "%s": raising it must print it, not read it as a format.
    try {
        Code_ExecuteChecked(nullptr, nullptr, Script_GetByIndex(index)->GetCode(), &result.value, 0);
        FAIL();
    } catch (const QKTSLException& error) {
        EXPECT_NE(error.Message().find("unable to run tsl_Script_100%s"), std::string::npos) << error.Message();
    }
    EXPECT_FALSE(Code_LastErrorFlag());
}

TEST_F(Scripts, MethodTextWithoutANameIsFunction) {
    ScopedRValue text;
    Method_ToString(&text.value, nullptr);
    EXPECT_STREQ(RValue_GetCString(&text.value), "function");
}

}  // namespace
