#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Extension/Extension_DLL.h"
#include "Files/Extension/Extension_Main.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CScriptRef.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

CInstance* g_seenSelf = nullptr;
int32_t g_seenArgc = -1;

// Hand-written compiled functions, as the game's compiled code has them.
RValue* ScriptHelper(CInstance* self, CInstance*, RValue* result, int32_t argc, RValue** argv) {
    g_seenSelf = self;
    g_seenArgc = argc;
    result->kind = KIND_NUMBER;
    result->real = argc > 0 ? argv[0]->real * 2 : -1;
    return result;
}

void BuiltinAdd(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    result->kind = KIND_NUMBER;
    result->real = argc == 2 ? args[0].real + args[1].real : -1;
}

void NativeTriple(int32_t argc, const RValue* args, RValue* result) {
    result->real = argc == 1 ? args[0].real * 3 : -1;
}

CompiledScriptEntry g_compiled[] = {
    {"tsl_Script_helper", ScriptHelper, nullptr},
};

struct CallPaths : ::testing::Test {
    void SetUp() override {
        Function_Add("helper_shadowed", BuiltinAdd, 2);  // builtin 0
        Function_Add("tst_add", BuiltinAdd, 2);          // builtin 1
        Function_Add("tsl_Script_helper", BuiltinAdd, 2);  // shadowed by the script
        Code_SetCompiledTable(g_compiled, 1);
        Script_Add("tsl_Script_helper", 0);
        ASSERT_TRUE(Script_PrepareAll());
    }
    void TearDown() override {
        Script_Free();
        Code_SetCompiledTable(nullptr, 0);
        Extension_FreeAll();
        DLL_FreeAll();
        Function_FreeTable();
    }
};

TEST_F(CallPaths, FindFunctionPrefersScriptThenExtensionThenBuiltin) {
    int32_t id = 0;
    EXPECT_TRUE(Code_FindFunction("tsl_Script_helper", &id));
    EXPECT_EQ(id, FUNCTION_ID_SCRIPT_BASE + 0);
    EXPECT_TRUE(Code_FindFunction("tst_add", &id));
    EXPECT_EQ(id, 1);
    CExtensionPackage* package = Extension_AddPackage("pkg");
    const int32_t index = Extension_AddFunction(package, "tst_add", EXTENSION_KIND_NATIVE, -1);
    EXPECT_TRUE(Code_FindFunction("tst_add", &id));
    EXPECT_EQ(id, FUNCTION_ID_EXTENSION_BASE + index);
    EXPECT_FALSE(Code_FindFunction("no_such_function", &id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(Code_FindFunction("", &id));
    EXPECT_FALSE(Code_FindFunction(nullptr, &id));
}

TEST_F(CallPaths, SlotsResolveByNameAndCallEachKindOfId) {
    CodeLinkSlot add{"tst_add", -1}, addAgain{"tst_add", -1}, helper{"tsl_Script_helper", -1},
        triple{"ext_triple", -1}, missing{"not_in_game", -1};
    CodeLinkSlot* slots[] = {&add, &addAgain, &helper, &triple, &missing, nullptr};
    int32_t helperIndexSlot = 0;
    CompiledScriptEntry scripts[] = {{"tsl_Script_helper", ScriptHelper, &helperIndexSlot}};
    CExtensionPackage* package = Extension_AddPackage("pkg");
    Extension_AddFunction(package, "ext_triple", EXTENSION_KIND_NATIVE, DLL_AddNative("triple", 1, NativeTriple));

    CodeLinkRecord link;
    link.functionSlots = slots;
    link.scripts = scripts;
    link.scriptCount = 1;
    Function_ResolveLinkSlots(&link);
    EXPECT_EQ(add.id, 1);
    EXPECT_EQ(addAgain.id, add.id);  // one name, one id
    EXPECT_EQ(helper.id, FUNCTION_ID_SCRIPT_BASE);
    EXPECT_EQ(triple.id, FUNCTION_ID_EXTENSION_BASE);
    EXPECT_EQ(missing.id, -1);
    EXPECT_EQ(helperIndexSlot, FUNCTION_ID_SCRIPT_BASE);

    RValue a = Number(2), b = Number(5);
    RValue* args[] = {&a, &b};
    ScopedRValue result;
    Function_CallSlot(nullptr, nullptr, &result.value, 2, &add, args);
    EXPECT_EQ(result.value.real, 7);
    Function_CallSlot(nullptr, nullptr, &result.value, 1, &helper, args);
    EXPECT_EQ(result.value.real, 4);
    Function_CallSlot(nullptr, nullptr, &result.value, 1, &triple, args);
    EXPECT_EQ(result.value.real, 6);
    Function_CallSlot(nullptr, nullptr, &result.value, 2, &triple, args);  // wrong count: 0
    EXPECT_EQ(result.value.real, 0);
}

TEST_F(CallPaths, CallingAnUnresolvedSlotRaisesAnErrorNamingTheFunction) {
    CodeLinkSlot missing{"not_in_game", -1};
    ScopedRValue result;
    try {
        Function_CallSlot(nullptr, nullptr, &result.value, 0, &missing, nullptr);
        FAIL() << "no error";
    } catch (const QKTSLException& error) {
        EXPECT_NE(error.Message().find("unable to call function not_in_game"), std::string::npos)
            << error.Message();
    }
}

TEST_F(CallPaths, MethodCallOfScriptNumberUsesCallersSelfAndBoundMethodItsOwn) {
    auto* caller = reinterpret_cast<CInstance*>(0x1000);
    RValue a = Number(10);
    RValue* args[] = {&a};
    ScopedRValue result;
    RValue scriptNumber = Number(FUNCTION_ID_SCRIPT_BASE + 0);
    Method_Call(caller, nullptr, &result.value, 1, &scriptNumber, args);
    EXPECT_EQ(g_seenSelf, caller);
    EXPECT_EQ(result.value.real, 20);

    auto* method = new CScriptRef(0, KIND_UNSET);
    method->m_compiled = ScriptHelper;
    QKObjectBase* bound = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    method->m_boundSelf.kind = KIND_OBJECT;
    method->m_boundSelf.object = bound;
    RValue callee{};
    callee.kind = KIND_OBJECT;
    callee.object = method;
    Method_Call(caller, nullptr, &result.value, 1, &callee, args);
    EXPECT_EQ(g_seenSelf, Object_AsSelf(bound));
    EXPECT_EQ(g_seenArgc, 1);
}

TEST_F(CallPaths, MethodCallRejectsInvalidCallees) {
    ScopedRValue result;
    RValue bad = Number(99999);
    try {
        Method_Call(nullptr, nullptr, &result.value, 0, &bad, nullptr);
        FAIL();
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "attempting to call invalid function with script index 99999");
    }
    RValue text{};
    RValue_InitString(&text, "not a method");
    try {
        Method_Call(nullptr, nullptr, &result.value, 0, &text, nullptr);
        FAIL();
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "argument is not a method, unable to call");
    }
    RValue_Free(&text);
}

}  // namespace
