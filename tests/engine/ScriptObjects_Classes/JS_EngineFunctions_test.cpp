#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_EngineFunctions.h"
#include "Files/ScriptObjects/JS_Enumerate.h"
#include "Files/ScriptObjects/JS_GlobalResource.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

void Doubler(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_Free(result);
    *result = NumberValue(argc > 0 ? args[0].real * 2 : 0);
}

bool ScoreGetter(CInstance*, int32_t, RValue* out) {
    *out = NumberValue(42);
    return true;
}

void AddBuiltinVariable(const char* name) {
    const int32_t index = g_BuiltinVariableCount++;
    g_BuiltinVariables[index] = BuiltinVariable{QKStrDup(name), ScoreGetter, nullptr, false};
    g_BuiltinVariableNames->Insert(g_BuiltinVariables[index].name, index);
}

class EngineFunctionsTest : public ClassesTest {
  protected:
    void BeforeSetup() override {
        Function_Add("double_it", Doubler, 1);
        Function_Add("any_count", Doubler, -1);
        Code_Constant_AddReal("c_red", 0);
        Code_Constant_AddReal("c_red", 255);  // the later registration wins
        Code_Constant_AddReal("global", -5);
        BuiltinVar_InitTable();
        AddBuiltinVariable("score");
        AddBuiltinVariable("image_index");  // an instance variable: not exposed
    }

    void TearDown() override {
        ClassesTest::TearDown();
        Code_Constant_Free();
        Function_FreeTable();
        BuiltinVar_InitTable();
    }
};

TEST_F(EngineFunctionsTest, GlobalValuesAndFunctions) {
    EXPECT_EQ(Get(m_global, "Infinity").real, INFINITY);
    EXPECT_TRUE(std::isnan(Get(m_global, "NaN").real));
    EXPECT_EQ(KindOf(Get(m_global, "undefined")), KIND_UNDEFINED);
    for (const char* name : {"undefined", "NaN", "Infinity"}) {
        EXPECT_EQ(OwnCell(m_global, name).flags, 0u) << name;
    }
    // Not writable: assignment is refused. ("undefined" holds undefined, which the property
    // model treats as an absent property, so it is not protected the same way.)
    const RValue one = NumberValue(1);
    EXPECT_EQ(JS_PutProperty(m_global, &one, "NaN", false), 0);
    EXPECT_EQ(JS_PutProperty(m_global, &one, "Infinity", false), 0);
    EXPECT_EQ(CallGlobal("parseInt", {String("  -0x1A")}).real, -26);
    EXPECT_EQ(CallGlobal("parseInt", {String("z"), NumberValue(36)}).real, 35);
    EXPECT_TRUE(std::isnan(CallGlobal("parseInt").real));
    EXPECT_EQ(CallGlobal("parseFloat", {String(" 3.5e2x")}).real, 350);
    EXPECT_EQ(CallGlobal("parseFloat", {NumberValue(2.5)}).real, 2.5);  // through ToString
    EXPECT_EQ(CallGlobal("isNaN", {String("x")}).real, 1.0);
    EXPECT_EQ(Get(Get(m_global, "parseInt").object, "length").real, 0);
    EXPECT_EQ(RaisedBy([&] { CallGlobal("encodeURIComponent", {String("a b")}); }),
              "Unable to find a handler for exception ReferenceError: unimplemented function\n\n");
}

TEST_F(EngineFunctionsTest, EngineFunctionsObject) {
    QKObjectBase* ts = JS_ObjectOf(Ref(Get(m_global, "ts")));
    ASSERT_EQ(ts, g_JSEngineFunctions);
    EXPECT_EQ(JS_ObjectOf(Ref(Get(m_global, "global"))), m_global);
    EXPECT_EQ(m_global->m_poolPrevious, ts);  // the outer scope of the global scope
    EXPECT_EQ(ts->m_prototype, nullptr);

    EXPECT_EQ(CallFunction(Get(ts, "double_it"), m_global, {NumberValue(4)}).real, 8);
    EXPECT_EQ(Get(Get(ts, "double_it").object, "length").real, 1);
    EXPECT_EQ(Get(Get(ts, "any_count").object, "length").real, -1);
    EXPECT_EQ(Get(ts, "c_red").real, 255);
    EXPECT_EQ(KindOf(Get(ts, "global")), KIND_UNSET);
    EXPECT_EQ(Get(ts, "score").real, 42);  // through the builtin variable's getter
    EXPECT_EQ(KindOf(Get(ts, "image_index")), KIND_UNSET);
    EXPECT_EQ(KindOf(Get(ts, "hasOwnProperty")), KIND_UNSET);  // no prototype

    // Every member is enumerable.
    std::set<std::string> names;
    PropertyIterator iterator(ts, 1);
    ScopedRValue name;
    while (iterator.Next(&name.value)) names.insert(TextOf(name.value));
    for (const char* expected : {"double_it", "any_count", "c_red", "score"}) {
        EXPECT_EQ(names.count(expected), 1u) << expected;
    }
    EXPECT_TRUE(JS_IsGlobalBuiltinVar("room_speed"));
    EXPECT_FALSE(JS_IsGlobalBuiltinVar("Room_speed"));
}

TEST_F(EngineFunctionsTest, ResourceObjectListsAssetsByName) {
    Script_Init();
    Script_Add("tsl_Script_damage", 0);
    Script_Add("tsl_Script_heal", 1);
    JS_SetResourceTable(JS_RESOURCE_SPRITES,
                        {[] { return 3; }, [](int32_t index) { return index != 1; },
                         [](int32_t index) { return index == 0 ? "sPlayer" : "sWall"; }});
    JS_SetupResourceObject();
    QKObjectBase* resource = JS_ObjectOf(Ref(Get(m_global, "resource")));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(OwnCell(m_global, "resource").flags, 1u);
    EXPECT_EQ(Get(resource, "damage").real, 0);
    EXPECT_EQ(Get(resource, "heal").real, 1);
    EXPECT_EQ(Get(resource, "sPlayer").real, 0);
    EXPECT_EQ(Get(resource, "sWall").real, 2);
    EXPECT_EQ(OwnCell(resource, "sWall").flags, 1u);
    JS_SetResourceTable(JS_RESOURCE_SPRITES, {});
    Script_Free();
}

}  // namespace
