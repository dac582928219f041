// Element writes through pushac/popaf, keyed, scope and enclosing variables, deletes, and callv
// of a bound function, on assembled programs.
#include "Files/Code/Code_Struct.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/ScriptObjects/JS_FunctionPrototype.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"
#include "VM_TestSupport.h"

namespace {

// local.a = [] before the rest of a listing.
std::string VMWithEmptyArray(const std::string& rest) {
    return "call.i @@NewTSLArray@@ 0\npop.v.v local.a\n" + rest;
}

TEST(VMElements, NestedElementWritesGrowTheArraysTheyPassThrough) {
    VMGame game;
    // a[3][1] = 7, then a[3][1] read back and the length of a.
    const std::string write = R"(
  push.d 7
  conv.d.v
  pushloc.v local.a
  push.i 3
  break.e -4
  push.i 1
  break.e -3
)";
    const int32_t element = game.Code("element", VMWithEmptyArray(write + R"(
  pushloc.v local.a
  push.i 3
  break.e -2
  push.i 1
  break.e -2
  ret.v
)"));
    const int32_t length = game.Code("length", VMWithEmptyArray(write + "pushloc.v local.a\ncall.i array_length 1\nret.v"));
    const int32_t made = game.Code("made", VMWithEmptyArray(write + R"(
  pushloc.v local.a
  push.i 3
  break.e -2
  call.i array_length 1
  ret.v
)"));
    game.Load();
    const struct {
        int32_t entry;
        const char* expected;
    } cases[] = {{element, "real 7"}, {length, "real 4"}, {made, "real 2"}};
    for (const auto& entry : cases) {
        RValue result = game.Run(entry.entry);
        EXPECT_EQ(VMText(result), entry.expected) << game.RunError(entry.entry);
        RValue_Free(&result);
    }
}

TEST(VMElements, ElementWritesRefuseWhatIsNoArrayOrNoElement) {
    VMGame game;
    const struct {
        const char* listing;
        const char* error;
    } cases[] = {
        // popaf needs a pointer made by pushac: a plain value is refused, not followed.
        {"push.d 7\nconv.d.v\npush.d 1\nconv.d.v\npush.i 0\nbreak.e -3", "Array setup incorrect"},
        {"push.d 7\nconv.d.v\npush.i 0\nbreak.e -4", "variable is not an array"},
        {"call.i @@NewTSLArray@@ 0\npush.i -1\nbreak.e -4", "Variable Index [-1] out of range [0]"},
    };
    std::vector<int32_t> entries;
    for (const auto& entry : cases) entries.push_back(game.Code("refused", entry.listing));
    game.Load();
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_NE(game.RunError(entries[i]).find(cases[i].error), std::string::npos) << game.RunError(entries[i]);
    }
}

TEST(VMElements, KeyedScopeAndEnclosingVariables) {
    VMGame game;
    const struct {
        const char* listing;
        const char* expected;
    } cases[] = {
        // a[2] = 9 through a keyed store, read back keyed.
        {"call.i @@NewTSLArray@@ 0\npop.v.v local.a\n"
         "push.d 9\nconv.d.v\npush.d 2\nconv.d.v\npushloc.v local.a\npop.v.v keyed.k\n"
         "push.d 2\nconv.d.v\npushloc.v local.a\npush.v keyed.k\nret.v",
         "real 9"},
        // A store no scope holds lands in the global scope object, where the read finds it.
        {"push.d 4\nconv.d.v\npop.v.v scope.level\npush.v scope.level\nret.v", "real 4"},
        // A declaration makes the variable in the frame's own Locals struct.
        {"pop.v.u enclosing.n\npush.d 3\nconv.d.v\npop.v.v enclosing.n\npush.v enclosing.n\nret.v", "real 3"},
        // A declared local is not configurable: deleting it is refused.
        {"pop.v.u enclosing.n\npop.v.del enclosing.n\nret.v", "bool 0"},
    };
    std::vector<int32_t> entries;
    for (const auto& entry : cases) entries.push_back(game.Code("vars", entry.listing));
    const int32_t undeclared = game.Code("undeclared", "push.d 3\nconv.d.v\npop.v.v enclosing.m\nexit.i");
    const int32_t undefinedTarget = game.Code("undefined_target", "push.d 1\nconv.d.v\ncall.i @@Null@@ 0\npush.v keyed.k\nret.v");
    game.Load();
    for (size_t i = 0; i < entries.size(); ++i) {
        RValue result = game.Run(entries[i]);
        EXPECT_EQ(VMText(result), cases[i].expected) << game.RunError(entries[i]);
        RValue_Free(&result);
    }
    EXPECT_NE(game.RunError(undeclared).find("Variable set failed m"), std::string::npos) << game.RunError(undeclared);
    EXPECT_NE(game.RunError(undefinedTarget).find("cannot be resolved"), std::string::npos) << game.RunError(undefinedTarget);
}

QKObjectBase* g_VMBoundSeenSelf = nullptr;

// The three arguments as the digits of a number; remembers its self.
void VMBoundTargetRoutine(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    g_VMBoundSeenSelf = Self_AsObject(self);
    RValue_SetReal(result, argc == 3 ? args[0].real * 100 + args[1].real * 10 + args[2].real : -1);
}

TEST(VMElements, CallvOfABoundFunctionPutsTheBoundArgumentsFirstAndUsesTheBoundThis) {
    VMGame game;
    const int32_t entry = game.Code("callv", "push.d 3\nconv.d.v\ncall.i @@This@@ 0\npush.v self.f\ncallv.v 1\nret.v");
    game.Load();
    JS_Runtime_InstallHooks();
    RValue target;
    RValue_InitUndefined(&target);
    RValue_NewMethodObject(&target);
    static_cast<CScriptRef*>(target.object)->m_native = VMBoundTargetRoutine;
    QKObjectBase* boundThis = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    QKObjectBase* self = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    JS_SetStandardHooks(self);
    RValue bindArgs[3];
    bindArgs[0].object = boundThis;
    bindArgs[0].flags = 0;
    bindArgs[0].kind = KIND_OBJECT;
    RValue_SetReal(&bindArgs[1], 1);
    RValue_SetReal(&bindArgs[2], 2);
    RValue bound;
    RValue_InitUndefined(&bound);
    JS_Function_bind(&bound, Object_AsSelf(target.object), nullptr, 3, bindArgs);
    ASSERT_EQ(RValue_KindOf(&bound), KIND_OBJECT);
    ASSERT_NE(JS_BoundTarget(static_cast<CScriptRef*>(bound.object)), nullptr);
    *self->GetOrCreateVar(Variable_FindInstanceName("f")) = bound;
    RValue result = game.Run(entry, Object_AsSelf(self));
    EXPECT_EQ(VMText(result), "real 123") << game.RunError(entry);
    EXPECT_EQ(g_VMBoundSeenSelf, boundThis);
}

}  // namespace
