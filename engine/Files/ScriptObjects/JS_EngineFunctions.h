// The global values of the script-object runtime and the engine-functions object.
//
// The global object receives "undefined", "NaN" and "Infinity" (attributes 0), the global
// functions (isNaN, isFinite, parseInt, parseFloat and the URI functions, which are left out),
// "ts" and "global". The engine-functions object exposes the engine to script-object code by
// name: every builtin function, every builtin constant (except `global`) and the global builtin
// variables, all enumerable. Name lookups that run off the global scope end in it. Neither
// object has a prototype: the set-up runs before Object.prototype exists.
#pragma once

struct QKObjectBase;

// The engine-functions object; null until the set-up ran.
extern QKObjectBase* g_JSEngineFunctions;

// The second step of the runtime's set-up.
void JS_SetupGlobals();
void JS_EngineFunctions_ReleaseGlobals();

// True when name is one of the builtin variables the engine-functions object exposes (an exact,
// case-sensitive match).
bool JS_IsGlobalBuiltinVar(const char* name);
