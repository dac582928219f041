// Calls, returns, exceptions and the interpreter's errors on assembled programs.
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Variable/Variable_Names.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Platform/QKObjectBase.h"
#include "VM_TestSupport.h"

namespace {

// A script over the argument word: its declared argument count.
constexpr uint16_t VMArgs(uint16_t count) { return count; }

TEST(VMCalls, ScriptsGetMissingArgumentsAsUndefinedAndReturnByTheirEnding) {
    VMGame game;
    const int32_t fourArgs = game.Code("tsl_Script_four", "push.v argpos.#3\nret.v", VMArgs(4));
    const int32_t second = game.Code("tsl_Script_second", "push.v argpos.#1\nret.v", VMArgs(4));
    const int32_t falls = game.Code("tsl_Script_falls", "push.i 1\npopz.i");
    const int32_t exits = game.Code("tsl_Script_exits", "exit.i");
    game.Script("four", fourArgs);
    game.Script("second", second);
    game.Script("falls", falls);
    game.Script("exits", exits);
    const int32_t callFour = game.Code("call4", "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ncall.i four 2\nret.v");
    const int32_t callSecond = game.Code("call2", "push.d 2\nconv.d.v\npush.d 1\nconv.d.v\ncall.i second 2\nret.v");
    const int32_t callFalls = game.Code("callf", "call.i falls 0\nret.v");
    const int32_t callExits = game.Code("calle", "call.i exits 0\nret.v");
    const int32_t builtin = game.Code("abs", "push.d -3.5\nconv.d.v\ncall.i abs 1\nret.v");
    const int32_t many = game.Code("max", "push.d 4\nconv.d.v\npush.d 9\nconv.d.v\npush.d 2\nconv.d.v\ncall.i max 3\nret.v");
    game.Load();
    const struct {
        int32_t entry;
        const char* expected;
    } cases[] = {
        {callFour, "undefined"}, {callSecond, "real 2"}, {callFalls, "real 0"},
        {callExits, "undefined"}, {builtin, "real 3.5"}, {many, "real 9"},
    };
    for (const auto& entry : cases) {
        RValue result = game.Run(entry.entry);
        EXPECT_EQ(VMText(result), entry.expected) << entry.entry;
        RValue_Free(&result);
    }
}

TEST(VMCalls, FunctionValuesAndScriptsByIdCallWithTheirSelf) {
    VMGame game;
    game.Script("get_hp", game.Code("tsl_Script_get_hp", "push.v self.hp\nret.v"));
    const struct {
        const char* listing;
        const char* expected;
    } cases[] = {
        // A method bound to another struct runs with that struct as self.
        {"push.d 100000\nconv.d.v\npush.v self.bound\ncall.i method 2\npop.v.v local.m\n"
         "call.i @@This@@ 0\npushloc.v local.m\ncallv.v 0\nret.v",
         "real 2"},
        // A number naming a script calls it with the self value on the stack.
        {"call.i @@This@@ 0\npush.d 100000\nconv.d.v\ncallv.v 0\nret.v", "real 1"},
        // 499999: the first argument names the script, the others are its arguments.
        {"push.d 100000\nconv.d.v\ncall.i #499999 1\nret.v", "real 1"},
    };
    std::vector<int32_t> entries;
    for (const auto& entry : cases) entries.push_back(game.Code("call", entry.listing));
    const int32_t invalid = game.Code("invalid", "call.i @@This@@ 0\npush.d -5\nconv.d.v\ncallv.v 0\nret.v");
    game.Load();
    const int32_t hp = Variable_FindInstanceName("hp");
    const int32_t bound = Variable_FindInstanceName("bound");
    QKObjectBase* self = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    QKObjectBase* other = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    GC_AddRootObject(self);
    GC_AddRootObject(other);
    RValue number;
    number.flags = 0;
    number.kind = KIND_NUMBER;
    number.real = 1;
    *self->GetOrCreateVar(hp) = number;
    number.real = 2;
    *other->GetOrCreateVar(hp) = number;
    RValue otherValue;
    otherValue.flags = 0;
    otherValue.kind = KIND_OBJECT;
    otherValue.object = other;
    Object_SetVariable(self, bound, static_cast<int32_t>(0x80000000u), &otherValue);
    for (size_t i = 0; i < entries.size(); ++i) {
        RValue result = game.Run(entries[i], Object_AsSelf(self));
        EXPECT_EQ(VMText(result), cases[i].expected) << cases[i].listing;
        RValue_Free(&result);
    }
    RValue_InitUndefined(&otherValue);
    EXPECT_EQ(game.RunError(invalid), "attempting to call invalid function with script index -5");
    GC_RemoveRootObject(self);
    GC_RemoveRootObject(other);
}

// rec(n) calls itself down to 0 and throws there; the try record sits in the outermost call.
const char* const kVMRecursion = R"(
  push.v argpos.#0
  push.d 0
  set.d.v le
  bf deeper
  push.s "deep"
  conv.s.v
  call.i @@throw@@ 1
  popz.v
  exit.i
deeper:
  push.d 1
  push.v argpos.#0
  sub.v.d
  call.i rec 1
  ret.v
)";

const char* const kVMTryAround = R"(
  push.i -1
  conv.i.v
  push.i @caught
  conv.i.v
  call.i @@try_hook@@ 2
  popz.v
  push.d %DEPTH%
  conv.d.v
  call.i rec 1
  popz.v
  call.i @@try_unhook@@ 0
  popz.v
  push.s "none"
  conv.s.v
  ret.v
caught:
  call.i @@finish_catch@@ 0
  popz.v
  ret.v
)";

std::string VMWithDepth(const char* listing, int depth) {
    std::string text = listing;
    text.replace(text.find("%DEPTH%"), 7, std::to_string(depth));
    return text;
}

TEST(VMCalls, ExceptionsUnwindToTheTryRecordAcrossStackGrowth) {
    VMGame game;
    game.Script("rec", game.Code("tsl_Script_rec", kVMRecursion, VMArgs(1)));
    // 3,000 nested frames need far more than the first 32 KB block.
    const int32_t deep = game.Code("deep", VMWithDepth(kVMTryAround, 3000));
    const int32_t shallow = game.Code("shallow", VMWithDepth(kVMTryAround, 0));
    game.Load();
    for (int32_t entry : {deep, shallow}) {
        RValue result = game.Run(entry);
        EXPECT_EQ(VMText(result), "string deep");
        RValue_Free(&result);
        EXPECT_FALSE(g_JSException.pending);
    }
}

// Recursion without end reaches the stack's limit and ends in the overflow error (with
// "-headless"; a windowed game shows the message and exits with code 1).
TEST(VMCalls, RunawayRecursionEndsInTheStackOverflowError) {
    VMGame game;
    game.Script("forever", game.Code("tsl_Script_forever", "call.i forever 0\nret.v"));
    const int32_t entry = game.Code("start", "call.i forever 0\nret.v");
    game.Load();
    Options_Get().headless = true;
    testing::internal::CaptureStdout();
    const std::string message = game.RunError(entry);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message, "Stack overflow detected - tsl_Script_forever");
    EXPECT_NE(console.find("Stack Overflow detected!!! exiting..."), std::string::npos);
}

// Native recursion through a builtin that runs code again stops at the native stack's headroom
// instead of overflowing it.
int32_t g_VMRecursiveEntry = -1;
void VMTestRecurse(RValue* result, CInstance* self, CInstance* other, int32_t, RValue*) {
    Code_Execute(self, other, Code_GetByIndex(g_VMRecursiveEntry), result, 0);
}

TEST(VMCalls, NativeRecursionStopsAtTheStackHeadroom) {
    VMGame game;
    g_VMRecursiveEntry = game.Code("tsl_Script_deep", "call.i vm_test_recurse 0\nret.v");
    game.beforePatch = [] { Function_Add("vm_test_recurse", VMTestRecurse, 0); };
    game.Load();
    Options_Get().headless = true;
    testing::internal::CaptureStdout();
    const std::string message = game.RunError(g_VMRecursiveEntry);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(message, "Stack overflow detected - tsl_Script_deep");
}

// A throw in a nested run of the interpreter (a builtin that runs code) reaches the try record
// of the older context.
int32_t g_VMReenterEntry = -1;
void VMTestReenter(RValue* result, CInstance* self, CInstance* other, int32_t, RValue*) {
    Code_Execute(self, other, Code_GetByIndex(g_VMReenterEntry), result, 0);
}

TEST(VMCalls, ExceptionsUnwindIntoAnOlderContext) {
    VMGame game;
    g_VMReenterEntry = game.Code("inner", "push.s \"inner\"\nconv.s.v\ncall.i @@throw@@ 1\npopz.v");
    const int32_t outer = game.Code("outer", R"(
  push.i -1
  conv.i.v
  push.i @caught
  conv.i.v
  call.i @@try_hook@@ 2
  popz.v
  call.i vm_test_reenter 0
  popz.v
  push.s "none"
  conv.s.v
  ret.v
caught:
  call.i @@finish_catch@@ 0
  popz.v
  ret.v
)");
    game.beforePatch = [] { Function_Add("vm_test_reenter", VMTestReenter, 0); };
    game.Load();
    RValue result = game.Run(outer);
    EXPECT_EQ(VMText(result), "string inner");
    RValue_Free(&result);
}

TEST(VMCalls, ARuntimeErrorInsideATryIsCaughtAsItsExceptionStruct) {
    VMGame game;
    const int32_t entry = game.Code("guarded", R"(
  push.i -1
  conv.i.v
  push.i @caught
  conv.i.v
  call.i @@try_hook@@ 2
  popz.v
  push.s "left on the stack"
  push.i 1
  push.i 0
  div.i.i
  popz.i
  push.s "none"
  conv.s.v
  ret.v
caught:
  call.i @@finish_catch@@ 0
  popz.v
  ret.v
)");
    game.Load();
    RValue result = game.Run(entry);
    const RValue* message = Exception_Member(result, "message");
    ASSERT_NE(message, nullptr) << VMText(result);
    EXPECT_STREQ(RValue_GetCStringOrEmpty(message), "DoDiv :: Divide by zero");
    RValue_Free(&result);
}

TEST(VMCalls, ErrorsNameTheScriptAndLineOfTheSource) {
    VMGame game;
    const int32_t plain = game.Code("tsl_Script_plain", R"(
> x = 1;
  push.i 1
  popz.i
> y = 2 div 0;
  push.i 2
  push.i 0
  div.i.i
)");
    const int32_t directive = game.Code("tsl_Script_directive", R"(
> a = 1;
> ;#line helper 10
  push.i 1
  popz.i
> b = 2 div 0;
  push.i 2
  push.i 0
  div.i.i
)");
    game.Load();
    std::string script;
    int32_t line = 0;
    EXPECT_EQ(game.RunError(plain, &script, &line), "DoDiv :: Divide by zero");
    EXPECT_EQ(script, "tsl_Script_plain");
    EXPECT_EQ(line, 2);
    EXPECT_EQ(game.RunError(directive, &script, &line), "DoDiv :: Divide by zero");
    EXPECT_EQ(script, "helper");
    EXPECT_EQ(line, 11);
}

TEST(VMCalls, NamesInMessagesAreTextAndLongMessagesAreCut) {
    VMGame game;
    const std::string name = "v%s%n" + std::string(2000, 'x');
    const int32_t entry = game.Code("long", "push.v self." + name + "\nret.v");
    game.Load();
    const std::string message = game.RunError(entry);
    EXPECT_EQ(message.rfind("Variable <unknown_object>.v%s%nxxx", 0), 0u) << message;
    EXPECT_LT(message.size(), 1024u);
}

TEST(VMCalls, LocalsAndGlobalsKeepTheirValues) {
    VMGame game;
    const int32_t entry = game.Code("vars", R"(
  push.d 5
  pop.v.d local.count
  push.d 2
  pop.v.d global.total
  pushloc.v local.count
  pushglb.v global.total
  mul.v.v
  ret.v
)");
    const int32_t unset = game.Code("unset", "pushloc.v local.never\nret.v");
    game.Load();
    RValue result = game.Run(entry);
    EXPECT_EQ(VMText(result), "real 10") << game.RunError(entry);
    EXPECT_EQ(game.RunError(unset).rfind("local variable never(", 0), 0u);
}

TEST(VMCalls, VariablesOfATargetValueOnTheStack) {
    VMGame game;
    const int32_t entry = game.Code("target", R"(
  push.d 5
  call.i @@This@@ 0
  pop.v.d target.hp
  call.i @@This@@ 0
  push.v target.hp
  ret.v
)");
    const int32_t undefinedTarget = game.Code("undefined_target", R"(
  call.i @@Null@@ 0
  push.v target.hp
  ret.v
)");
    game.Load();
    QKObjectBase* self = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    RValue result = game.Run(entry, Object_AsSelf(self));
    EXPECT_EQ(VMText(result), "real 5");
    EXPECT_NE(game.RunError(undefinedTarget).find("Variable <unknown_object>.hp("), std::string::npos)
        << game.RunError(undefinedTarget);
}

TEST(VMCalls, InAsksAnObjectForAProperty) {
    VMGame game;
    const int32_t has = game.Code("has", "push.s \"hp\"\nconv.s.v\ncall.i @@This@@ 0\nset.v.v 11\nconv.b.v\nret.v");
    const int32_t lacks = game.Code("lacks", "push.s \"mp\"\nconv.s.v\ncall.i @@This@@ 0\nset.v.v 11\nconv.b.v\nret.v");
    game.Load();
    JS_Runtime_InstallHooks();
    QKObjectBase* self = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    JS_SetStandardHooks(self);
    RValue one;
    one.real = 1;
    one.flags = 0;
    one.kind = KIND_NUMBER;
    *self->GetOrAddVarByName("hp") = one;
    EXPECT_EQ(VMText(game.Run(has, Object_AsSelf(self))), "bool 1");
    EXPECT_EQ(VMText(game.Run(lacks, Object_AsSelf(self))), "bool 0");
}

TEST(VMCalls, WithOnNooneSkipsItsBodyAndOnSelfRunsOnce) {
    VMGame game;
    const int32_t entry = game.Code("with", R"(
  push.d 0
  pop.v.d local.runs
  pushim -4
  pushenv skip
body:
  push.d 1
  pushloc.v local.runs
  add.v.d
  pop.v.v local.runs
skip:
  popenv body
  pushim -1
  pushenv skip2
body2:
  push.d 10
  pushloc.v local.runs
  add.v.d
  pop.v.v local.runs
skip2:
  popenv body2
  pushloc.v local.runs
  ret.v
)");
    game.Load();
    QKObjectBase* self = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    RValue result = game.Run(entry, Object_AsSelf(self));
    EXPECT_EQ(VMText(result), "real 10");
}

}  // namespace
