// The builtin-variable registry, variables of one object, the global object, the scope chain
// and the saved-game block of globals.
#include <gtest/gtest.h>

#include "support/Test_Buffers.h"
#include "Files/Code/Code_Serialize.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Property.h"
#include "Files/Code/Code_Struct.h"
#include "Platform/CScriptRef.h"
#include "Variables_TestSupport.h"

namespace {

using VariableAccess = VariableWorld;

TEST_F(VariableAccess, RegistryRefusesThe501stVariableAndKeepsTheFirst500) {
    BuiltinVar_InitTable();
    for (int32_t i = 0; i < BUILTIN_VARIABLE_LIMIT; ++i) {
        const std::string variable = "v" + std::to_string(i);
        ASSERT_EQ(BuiltinVar_Register(variable.c_str(), GetReadOnly, nullptr), i);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(BuiltinVar_Register("one_too_many", GetReadOnly, nullptr), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("INTERNAL ERROR: Adding too many variables"),
              std::string::npos);
    EXPECT_EQ(g_BuiltinVariableCount, BUILTIN_VARIABLE_LIMIT);
    EXPECT_EQ(BuiltinVar_Find("one_too_many"), -1);
    EXPECT_EQ(BuiltinVar_Find("v499"), 499);
}

TEST_F(VariableAccess, BuiltinVariablesOfInstancesGoThroughGetterAndSetterWithTheirIndex) {
    CInstance* unit = AddInstance(100001, nullptr);
    SetVar(unit, speed, Num(3.5));
    EXPECT_FLOAT_EQ(unit->m_speed, 3.5f);
    EXPECT_EQ(ReadNumber(unit, speed), 3.5);

    RValue thirty = Num(30);
    EXPECT_TRUE(Object_SetVariable(unit, alarm, 4, &thirty));
    EXPECT_EQ(unit->m_alarms[4], 30);
    ScopedRValue out;
    EXPECT_TRUE(Object_GetVariable(unit, alarm, 4, &out.value, false, false));
    EXPECT_EQ(out.value.real, 30);

    RValue one = Num(1);
    EXPECT_EQ(RaisedBy([&] { Object_SetVariable(unit, readOnly, ARRAY_NO_INDEX, &one); }),
              "unable to set built in variable read_only\n");
    // A struct member named like a builtin is an ordinary member of the struct.
    QKObjectBase* record = NewStruct();
    SetVar(record, readOnly, Num(7));
    EXPECT_EQ(ReadNumber(record, readOnly), 7);
}

TEST_F(VariableAccess, PrototypeVariablesReadThroughAndWritesMakeOwnOnesUnlessAProperty) {
    QKObjectBase* prototype = NewStruct();
    QKObjectBase* child = NewStruct();
    child->m_prototype = prototype;
    SetVar(prototype, hp, Num(10));
    EXPECT_EQ(ReadNumber(child, hp), 10);
    SetVar(child, hp, Num(4));
    EXPECT_EQ(ReadNumber(child, hp), 4);
    EXPECT_EQ(ReadNumber(prototype, hp), 10);

    // A native property of the prototype takes the write.
    static double written = 0;
    QKBuiltinRoutine setter = [](RValue*, CInstance*, CInstance*, int32_t, RValue* args) { written = args[0].real; };
    QKObjectBase* property = Property_Create(nullptr, nullptr, setter);
    SetVar(prototype, name, ObjectValue(property));
    SetVar(child, name, Num(9));
    EXPECT_EQ(written, 9);
    EXPECT_EQ(child->FindVar(name), nullptr);
}

TEST_F(VariableAccess, ReadingAMissingVariableFailsAndReadingForWriteMakesAnArray) {
    QKObjectBase* record = NewStruct();
    ScopedRValue out;
    EXPECT_FALSE(Object_GetVariable(record, hp, ARRAY_NO_INDEX, &out.value, false, false));
    EXPECT_EQ(RValue_KindOf(&out.value), KIND_UNSET);

    EXPECT_TRUE(Object_GetVariable(record, hp, 2, &out.value, true, true));
    // The element comes back for writing, made an array for the next index of the access.
    ASSERT_EQ(RValue_KindOf(&out.value), KIND_PTR);
    const RValue* variable = record->FindVar(hp);
    ASSERT_EQ(RValue_KindOf(variable), KIND_ARRAY);
    EXPECT_EQ(variable->array->length, 3);
    EXPECT_EQ(out.value.ptr, &variable->array->items[2]);
    EXPECT_EQ(RValue_KindOf(&variable->array->items[2]), KIND_ARRAY);
    EXPECT_EQ(g_CurrentVariableContainer, nullptr);
}

TEST_F(VariableAccess, GlobalsGetFlags7OnFirstWriteAndKeepTheirFlags) {
    RValue five = Num(5);
    EXPECT_TRUE(Global_SetVariable(hp, ARRAY_NO_INDEX, &five));
    EXPECT_EQ(global->FindVar(hp)->flags, 7u);
    global->FindVar(hp)->flags = 1;
    RValue six = Num(6);
    Global_SetVariable(hp, ARRAY_NO_INDEX, &six);
    EXPECT_EQ(global->FindVar(hp)->flags, 1u);
    ScopedRValue out;
    EXPECT_TRUE(Global_GetVariable(hp, ARRAY_NO_INDEX, &out.value, false, false));
    EXPECT_EQ(out.value.real, 6);
}

TEST_F(VariableAccess, AnUnsetGlobalNamedLikeABuiltinFunctionReadsAsItsMethod) {
    Function_FreeTable();
    QKBuiltinRoutine routine = [](RValue* result, CInstance*, CInstance*, int32_t, RValue*) { *result = Num(77); };
    Function_Add("test_builtin", routine, 0);
    const int32_t id = Variable_FindOrAddInstanceName("test_builtin");
    ScopedRValue out;
    EXPECT_TRUE(Global_GetVariable(id, ARRAY_NO_INDEX, &out.value, false, false));
    ASSERT_TRUE(CScriptRef_IsCallable(&out.value));
    EXPECT_EQ(static_cast<CScriptRef*>(out.value.object)->m_native, routine);
    Function_FreeTable();
}

TEST_F(VariableAccess, ScopeChainFindsTheFirstScopeHoldingTheVariableAndDeletesConfigurableOnes) {
    QKObjectBase* outer = NewStruct();
    global->m_poolNext = outer;
    SetVar(outer, hp, Num(3));
    ScopedRValue out;
    EXPECT_TRUE(ScopeChain_GetVariable(hp, ARRAY_NO_INDEX, &out.value));
    EXPECT_EQ(out.value.real, 3);

    RValue four = Num(4);
    EXPECT_TRUE(ScopeChain_SetVariable(hp, ARRAY_NO_INDEX, &four));
    EXPECT_EQ(ReadNumber(outer, hp), 4);
    EXPECT_EQ(global->FindVar(hp), nullptr);
    EXPECT_TRUE(ScopeChain_SetVariable(name, ARRAY_NO_INDEX, &four));  // held nowhere: the global scope
    EXPECT_EQ(global->FindVar(name)->flags, 7u);

    outer->FindVar(hp)->flags = 0;
    EXPECT_FALSE(ScopeChain_DeleteVariable(hp, ARRAY_NO_INDEX));
    outer->FindVar(hp)->flags = RVALUE_FLAG_CONFIGURABLE;
    EXPECT_TRUE(ScopeChain_DeleteVariable(hp, ARRAY_NO_INDEX));
    EXPECT_EQ(RValue_KindOf(outer->FindVar(hp)), KIND_UNSET);
    global->m_poolNext = nullptr;
}

TEST_F(VariableAccess, SavedGlobalsRoundTripAndAnotherGlobalCountIsRefused) {
    Variable_AddGlobalVariableName("hp");
    Variable_InitGlobalVarFlags();
    Variable_SetGlobalVarFlag(hp, true);
    SetVar(global, hp, Num(12));
    TestSaveBuffer saved;
    SaveGame_WriteGlobals(&saved);

    SetVar(global, hp, Num(0));
    Variable_SetGlobalVarFlag(hp, false);
    saved.Seek(0, 0);
    EXPECT_TRUE(SaveGame_ReadGlobals(&saved));
    EXPECT_EQ(ReadNumber(global, hp), 12);
    EXPECT_TRUE(Variable_IsGlobalVar(hp));
    EXPECT_FALSE(Variable_IsGlobalVar(hp + 10000));

    Variable_AddGlobalVariableName("name");
    saved.Seek(0, 0);
    EXPECT_EQ(RaisedBy([&] { SaveGame_ReadGlobals(&saved); }), "Save game format has changed");
}

TEST_F(VariableAccess, DamagedSavedGlobalsAreRefused) {
    Variable_AddGlobalVariableName("hp");
    TestSaveBuffer saved;
    Stream_WriteInt(&saved, 1);  // one global announced, none follows
    saved.Seek(0, 0);
    EXPECT_FALSE(SaveGame_ReadGlobals(&saved));
}

}  // namespace
