// try/catch/finally, throw and the game's handler of uncaught exceptions.
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_CompilerSupport.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Platform/CScriptRef.h"

JSTryHooks g_JSTryHooks = {nullptr, nullptr, nullptr};

namespace {

JSTryRecord** CurrentTryList() {
    return g_JSTryHooks.currentList != nullptr ? g_JSTryHooks.currentList() : nullptr;
}

void ReplaceWithCountedCopy(RValue* out, const RValue* value) {
    RValue copy;
    copy.kind = value->kind;
    copy.flags = value->flags;
    RValue_CopyRef(&copy, value);
    RValue_Free(out);
    *out = copy;
}

bool IsFunctionIndex(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_BOOL: return true;
        default: return false;
    }
}

// The unbound method value the builtin `method` makes for a function index.
void MethodForIndex(RValue* out, int32_t index) {
    const int32_t builtin = Function_FindBuiltin("method");
    if (builtin < 0) return;
    RValue arguments[2];
    RValue_InitUndefined(&arguments[0]);
    arguments[1].real = index;
    arguments[1].flags = 0;
    arguments[1].kind = KIND_NUMBER;
    RValue* pointers[2] = {&arguments[0], &arguments[1]};
    Builtin_Call(nullptr, nullptr, out, 2, builtin, pointers);
}

}  // namespace

void F_JS_TryHook(RValue*, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    JSTryRecord** list = CurrentTryList();
    if (list == nullptr) return;
    auto* record = new JSTryRecord{};
    record->next = *list;
    record->savedSelf = self;
    record->savedOther = other;
    record->catchTarget = argc > 0 ? QKGetInt32(args, 0) : -1;
    record->finallyTarget = argc > 1 ? QKGetInt32(args, 1) : -1;
    if (g_JSTryHooks.recordContext != nullptr) g_JSTryHooks.recordContext(record, args);
    *list = record;
}

void F_JS_TryUnhook(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    JSTryRecord** list = CurrentTryList();
    if (list == nullptr || *list == nullptr) return;
    JSTryRecord* record = *list;
    if (g_JSTryHooks.restoreSelf != nullptr) {
        g_JSTryHooks.restoreSelf(record->savedSelf, record->savedOther);
    }
    *list = record->next;
    delete record;
}

void F_JS_Throw(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Exception_SetCurrent(argc > 0 ? &args[0] : &g_UndefinedValue);
}

void F_JS_FinishCatch(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    g_JSException.thrown = false;
    g_JSException.catchingContext = nullptr;
}

void F_JS_FinishFinally(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    if (!g_JSException.thrown) return;
    Exception_Dispatch();
    // A counted copy: the result is released by whoever receives it.
    ReplaceWithCountedCopy(result, &g_JSException.current);
}

void exception_unhandled_handler(RValue* result, CInstance*, CInstance*, int32_t argc,
                                 RValue* args) {
    const RValue* argument = argc > 0 ? &args[0] : &g_UndefinedValue;
    ScopedRValue handler;
    if (IsFunctionIndex(argument)) {
        const int32_t index = RValue_ToInt32(argument);
        const bool valid = index >= 0 && (index < Function_Count() ||
                                          (index >= SCRIPT_ID_BASE && Script_Exists(index)));
        if (!valid) {
            Code_Error("attempting to call invalid function with script index %d", index);
            return;
        }
        MethodForIndex(&handler.value, index);
    } else if (RValue_KindOf(argument) != KIND_UNDEFINED) {
        if (!JS_IsCallable(argument)) {
            Code_Error("argument needs to be callable");
            return;
        }
        ReplaceWithCountedCopy(&handler.value, argument);
    }
    ReplaceWithCountedCopy(result, Exception_UnhandledHandler());
    Exception_SetUnhandledHandler(&handler.value);
}
