// Function objects of the script-object runtime and how they are called.
//
// Every callable is a CScriptRef (object kind 3) whose code is a bytecode script, a native
// routine (the builtin routine signature), a builtin-variable routine reached through the
// internal property "[[Call_Cpp_Builtin]]", or a compiled script function. Calls report a
// pending script exception with status 2 (JS_STATUS_EXCEPTION): the caller returns at once and
// passes it on.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"

struct QKObjectBase;
class CScriptRef;
class CCode;
struct CScript;

// Calls function with this (its bound self when it has one, else self), other and the
// contiguous argument values. 2 when a script exception is pending after the call, else 0.
// A function object with no code leaves result as the caller gave it.
int32_t JS_CallFunctionObject(QKObjectBase* self, QKObjectBase* other, RValue* result,
                              CScriptRef* function, int32_t argc, RValue* args);
// When callee holds a function object, calls it with self as self and other and returns the
// call's status; otherwise returns 1 and does nothing.
int32_t JS_CallIfFunction(QKObjectBase* self, RValue* result, const RValue* callee, int32_t argc,
                          RValue* args);
// out := the getter's result with self as this (undefined without a getter). accessor is the
// property cell holding the accessor descriptor object.
void JS_CallGetter(QKObjectBase* self, RValue* out, const RValue* accessor);
// Calls the setter with self as this and value as its one argument; nothing without a setter.
void JS_CallSetter(QKObjectBase* self, const RValue* value, const RValue* accessor);

// instanceof: 0 false, 1 true, 2 the function has no prototype object (the caller raises).
int32_t JS_FunctionHasInstance(CScriptRef* function, const RValue* value);

// A new function object around a native routine: class "Function", prototype
// Function.prototype, the standard hooks, "length" (attributes 0); constructible ones construct
// with JS_NewObject.
CScriptRef* JS_NewNativeFunction(QKBuiltinRoutine routine, int32_t length, bool constructible);
// result := a new plain object (the construct routine of constructible native functions).
void JS_NewObject(RValue* result, CInstance* function, CInstance* other, int32_t argc,
                  RValue* args);
// A new function object for a bytecode script, with its prototype object in internal slot 0
// and the running bytecode frame's locals as captured scope.
CScriptRef* JS_NewScriptFunction(CScript* script);
// The construct routine of script function objects: a new object whose prototype is the
// function's prototype object, on which the script runs; the result is always the new object.
void JS_ScriptFunctionConstruct(RValue* result, CInstance* function, CInstance* other,
                                int32_t argc, RValue* args);
// Raises TypeError "NoMessage" (the "caller" and "arguments" accessors of bound functions).
void JS_ThrowerRoutine(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                       RValue* args);
// Does nothing (the Function constructor's call and construct routine).
void JS_EmptyNative(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                    RValue* args);

// The declared parameter count of a function object: its "length" property as an integer.
int32_t JS_FunctionLength(QKObjectBase* function);

// Code entry flags that function calls read.
constexpr uint32_t CODE_FLAG_NEEDS_ARGUMENTS = 1;  // the code uses an Arguments object
constexpr uint32_t CODE_FLAG_KEEPS_LOCALS = 2;     // a nested function captured the locals

// What function objects need of the bytecode interpreter, installed by it. run makes the
// call's local-variable struct (its outer scope the function's captured scope), runs the code
// entry (with the profiler's marker) and frees the locals unless the entry keeps them or has an
// Arguments object. captureLocals gives the running bytecode frame's local-variable struct and
// marks the frame so that it keeps it; null outside bytecode.
struct JSBytecodeHooks {
    void (*run)(CScriptRef* function, CCode* code, QKObjectBase* self, QKObjectBase* other,
                RValue* result, int32_t argc, RValue* args, QKObjectBase* argumentsObject);
    QKObjectBase* (*captureLocals)();
};
extern JSBytecodeHooks g_JSBytecodeHooks;
