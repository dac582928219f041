#include <gtest/gtest.h>

#include <cmath>

#include "Files/Code/Code_Constants.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "Files/Run/Run_GlobalObject.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Platform/QKObjectBase.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

RValue Property(QKObjectBase* object, const char* name) {
    RValue out;
    RValue_SetUnset(&out);
    if (object != nullptr) JS_GetProperty(object, &out, name);
    return out;
}

// The load of a game in script-object mode builds the classes on the game's global object while
// the header is read and the resource object after the chunks.
TEST(RuntimeSetup, LoadingAGameInScriptObjectModeBuildsTheClasses) {
    BuiltinVar_InitTable();
    Code_Constant_Init();
    GameData_SetHooks({});
    Run_InstallGlobalObjectHook();
    Script_RegisterLoader();
    JS_Global_InstallLoadHooks();
    CodeLink_SetProvider([](CodeLinkRecord& link) {
        link.globalCount = 3;  // the global object gets fixed slots
        link.instanceCount = 1;
    });

    datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.header.optionFlags = kHeaderNewerRuntime;
    LoadResult result = LoadGame(datafile::DataFile_Build(game));
    ASSERT_TRUE(result.loaded) << result.loadText;

    QKObjectBase* global = GC_GlobalObject();
    ASSERT_NE(global, nullptr);
    for (const char* name :
         {"Function", "Object", "Array", "String", "Boolean", "Error", "TypeError", "Number",
          "Date", "RegExp", "parseInt"}) {
        const RValue value = Property(global, name);
        ASSERT_EQ(RValue_KindOf(&value), KIND_OBJECT) << name;
        EXPECT_EQ(value.object->m_kind, OBJECT_KIND_METHOD) << name;
    }
    for (const char* name : {"Math", "JSON"}) {
        const RValue value = Property(global, name);
        ASSERT_EQ(RValue_KindOf(&value), KIND_OBJECT) << name;
        EXPECT_STREQ(value.object->m_className, name);
    }
    QKObjectBase* ts = Property(global, "ts").object;
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(Property(ts, "c_red").real, 255);
    EXPECT_EQ(Property(ts, "@@NewArray@@").object->m_kind, OBJECT_KIND_METHOD);
    EXPECT_GT(Function_Count(), 100);

    QKObjectBase* resource = Property(global, "resource").object;
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Property(resource, "sample1").real, 1);

    CodeLink_SetProvider(nullptr);
    GameData_SetHooks({});
    GC_ReleaseGlobalRoots();
    EXPECT_EQ(g_JSObjectPrototype, nullptr);
    GC_CollectNow();
    GC_Reset();
    GameData_Free();
    Script_Free();
    Code_Constant_Free();
}

}  // namespace
