// Global builtin variables reached by game code written with the facade: scripts loaded through
// the link record, their arguments, and global[g::…] reads and writes through the builtin path.
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_Function.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "Files/Script/Script_Main.h"
#include "engine/Code_Variables/Facade_TestSupport.h"
#include "engine/Files/Variable_Globals/Variable_Globals_TestSupport.h"

using tsl::global;
using tsl::Value;

TSL_GLOBAL(score);
TSL_GLOBAL(lives);
TSL_GLOBAL(fps);
TSL_GLOBAL(argument_count);
TSL_GLOBAL(argument0);
TSL_GLOBAL(argument1);
TSL_GLOBAL(argument3);
TSL_VAR(hp);

// Counts its arguments, reads a missing one, doubles its first through argument0.
TSL_USES_SCRIPT(gv_arguments);
TSL_SCRIPT(gv_arguments) {
    Value missing = global[g::argument3];
    global[g::argument0] = args[0] * 2;
    Value result =
        tsl::MakeArray({global[g::argument_count], missing.IsUndefined() ? 1 : 0, args[0]});
    return result;
}

// Reads argument[index] the way compiled code does: through the variable's getter with an index.
TSL_USES_SCRIPT(gv_argument_at);
TSL_SCRIPT(gv_argument_at) {
    ScopedRValue out;
    BuiltinVar_Get(nullptr, BuiltinVar_Find("argument"), static_cast<int32_t>(args[0].Real()),
                   &out.value);
    return Value(out.value);
}

TSL_USES_SCRIPT(gv_outer);
TSL_SCRIPT(gv_outer) {
    Value inner = fn::gv_arguments(5);
    return tsl::MakeArray({inner[0], global[g::argument_count], global[g::argument1]});
}

TSL_USES_SCRIPT(gv_score_keeper);
TSL_SCRIPT(gv_score_keeper) {
    global[g::score] += args[0];
    global[g::lives] = 0;
    return global[g::score];
}

TSL_USES_SCRIPT(gv_writes_fps);
TSL_SCRIPT(gv_writes_fps) {
    global[g::fps] = 5;
    return tsl::undefined;
}

namespace {

class GlobalVariablesFacade : public GlobalVariables {
  protected:
    void SetUp() override {
        GlobalVariables::SetUp();
        Function_FreeTable();
        ASSERT_TRUE(FacadeTest_LoadCode());
    }

    void TearDown() override {
        FacadeTest_UnloadCode();
        GlobalVariables::TearDown();
    }
};

}  // namespace

TEST_F(GlobalVariablesFacade, TheFacadeReachesGlobalBuiltinsThroughTheirGettersAndSetters) {
    ASSERT_EQ(g::score.Id(), BuiltinVar_Find("score"));
    Set("score", NumberValue(10));
    tsl::Frame frame("test", nullptr, nullptr);
    EXPECT_EQ(fn::gv_score_keeper(2.5).Real(), 12);  // 12.5 rounds to even
    EXPECT_EQ(tsl::global[g::score].Real(), 12);
    EXPECT_EQ(GetNumber("lives"), 0);
    EXPECT_EQ(RaisedBy([] { fn::gv_writes_fps(); }), "unable to set built in variable fps\n");
}

TEST_F(GlobalVariablesFacade, ScriptsSeeTheirOwnArgumentsAndWritesStayInTheScript) {
    tsl::Frame frame("test", nullptr, nullptr);
    Value caller = 7;
    Value result = fn::gv_arguments(caller, "two");
    EXPECT_EQ(result[0].Real(), 2);   // argument_count
    EXPECT_EQ(result[1].Real(), 1);   // argument3 of a two-argument call is undefined
    EXPECT_EQ(result[2].Real(), 14);  // args[0] after argument0 was doubled
    EXPECT_EQ(caller.Real(), 7);      // the caller's variable is untouched

    // A nested call's arguments end with it: the outer script sees its own again.
    Value outer = fn::gv_outer(1, 2);
    EXPECT_EQ(outer[0].Real(), 1);
    EXPECT_EQ(outer[1].Real(), 2);
    EXPECT_EQ(outer[2].Real(), 2);

    // Outside any script there are no arguments.
    EXPECT_EQ(tsl::global[g::argument_count].Real(), 0);
}

TEST_F(GlobalVariablesFacade, ArgumentWithAnIndexOutsideTheCallIsAnError) {
    tsl::Frame frame("test", nullptr, nullptr);
    EXPECT_EQ(fn::gv_argument_at(0).Real(), 0);
    const char* kMissing = "illegal access of argument, argument is not provided to script";
    EXPECT_EQ(RaisedBy([] { fn::gv_argument_at(3); }), kMissing);
    EXPECT_EQ(RaisedBy([] { fn::gv_argument_at(-1); }), kMissing);
    EXPECT_EQ(RaisedBy([] { tsl::global[g::argument0] = 1; }), kMissing);
}
