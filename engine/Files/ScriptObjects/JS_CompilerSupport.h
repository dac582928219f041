// The builtins the script compiler turns language constructs into: object and array literals,
// new, typeof, instanceof, delete, throw, try/catch/finally, for-in, and the values self,
// other, global and null. Compiled game code calls four of them through the builtin dispatcher
// (@@NewTSLObject@@, @@NewTSLArray@@, @@This@@, @@Other@@); the others serve bytecode.
//
// All have the builtin routine signature; a builtin that writes nothing leaves its result
// undefined.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Registers the 32 builtins in their fixed order.
void JS_CompilerSupport_RegisterBuiltins();

// ---- Try records -----------------------------------------------------------------------------
// One per active try statement of a bytecode function, in a list whose head lives in the
// current frame record of the running interpreter context.
struct JSTryRecord {
    JSTryRecord* next;       // the previously hooked record
    CInstance* savedSelf;    // self and other of the hooking call, restored when unhooked
    CInstance* savedOther;
    intptr_t stackOffset;    // the hooking call's argument values in the context's stack block
    int32_t catchTarget;     // byte offset of the catch block, -1 for none
    int32_t finallyTarget;   // byte offset of the finally block, -1 for none
    int32_t savedArgCount;   // the context's argument count
    intptr_t argumentsOffset;  // the context's argument array in its stack block
};

// What the try builtins need of the bytecode interpreter, installed by it.
struct JSTryHooks {
    // The try-record list head of the running context's current frame (its marker checked);
    // null when no interpreter context runs.
    JSTryRecord** (*currentList)();
    // Fills the context fields of a new record (stack-pointer offset of args, argument count,
    // argument-array offset).
    void (*recordContext)(JSTryRecord* record, const RValue* args);
    // The running context's self and other become these.
    void (*restoreSelf)(CInstance* self, CInstance* other);
};
extern JSTryHooks g_JSTryHooks;

// ---- The builtins ----------------------------------------------------------------------------
#define JS_COMPILER_BUILTIN(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

JS_COMPILER_BUILTIN(F_JS_Print);          // $PRINT
JS_COMPILER_BUILTIN(F_JS_Fail);           // $FAIL, $ERROR, ERROR, testFailed
JS_COMPILER_BUILTIN(F_JS_TypeOf);         // @@typeof@@
JS_COMPILER_BUILTIN(F_JS_New);            // @@new@@
JS_COMPILER_BUILTIN(F_JS_Delete);         // @@delete@@
JS_COMPILER_BUILTIN(F_JS_TryHook);        // @@try_hook@@
JS_COMPILER_BUILTIN(F_JS_TryUnhook);      // @@try_unhook@@
JS_COMPILER_BUILTIN(exception_unhandled_handler);
JS_COMPILER_BUILTIN(F_JS_Throw);          // @@throw@@
JS_COMPILER_BUILTIN(F_JS_FinishCatch);    // @@finish_catch@@
JS_COMPILER_BUILTIN(F_JS_FinishFinally);  // @@finish_finally@@
JS_COMPILER_BUILTIN(F_JS_ScriptRef);      // @@script_ref@@
JS_COMPILER_BUILTIN(F_JS_InstanceOf);     // @@instanceof@@
JS_COMPILER_BUILTIN(F_JS_This);           // @@This@@
JS_COMPILER_BUILTIN(F_JS_Null);           // @@Null@@
JS_COMPILER_BUILTIN(F_JS_NullObject);     // @@NullObject@@
JS_COMPILER_BUILTIN(F_JS_Other);          // @@Other@@
JS_COMPILER_BUILTIN(F_JS_Global);         // @@Global@@ and @@GlobalScope@@
JS_COMPILER_BUILTIN(F_JS_GetInstance);    // @@GetInstance@@
JS_COMPILER_BUILTIN(F_JS_NewTSLArray);    // @@NewTSLArray@@
JS_COMPILER_BUILTIN(F_JS_NewObject);      // @@NewObject@@
JS_COMPILER_BUILTIN(F_JS_NewTSLObject);   // @@NewTSLObject@@
JS_COMPILER_BUILTIN(F_JS_NewProperty);    // @@NewProperty@@
JS_COMPILER_BUILTIN(F_JS_CopyStatic);     // @@CopyStatic@@
JS_COMPILER_BUILTIN(F_JS_ForInIterator);         // @@ForInIterator@@
JS_COMPILER_BUILTIN(F_JS_ForInIteratorGetNext);  // @@ForInIteratorGetNext@@
JS_COMPILER_BUILTIN(F_JS_ForInIteratorDelete);   // @@ForInIteratorDelete@@

#undef JS_COMPILER_BUILTIN
