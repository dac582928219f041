// Set-up of the script-object runtime's builtin classes, in their fixed order, and the helpers
// the class set-ups share.
//
// The set-up runs only in script-object mode (game-data header option 0x8000), while the
// game-data header is read: the global object exists by then, nothing else of the game does.
// The "resource" object follows once the whole game data is loaded. Every prototype and
// constructor made here is reachable from the global object; the runtime globals that point at
// them are forgotten when the collector drops its global roots at game end, and a restarted
// game builds them again.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"

struct QKObjectBase;
class CScriptRef;

// Puts the classes' own routines into the runtime's hooks (error objects of the throw helpers,
// Number, String and Boolean wrappers, Array element assignment, the Array literal builtin). Runs with
// the runtime's installation, after the compiler support builtins are registered.
void JS_Global_Install();
// Gives the game-data loader the two steps of the runtime, keeping its other hooks: the class
// set-up when the header is read, the resource object after the load. Start-up runs it once.
void JS_Global_InstallLoadHooks();

// Every builtin class in the runtime's order: Function, the global values, Object, Array,
// String, Math, Boolean, the error classes, Number, Date, RegExp and JSON.
void JS_SetupRuntime();

// Forgets the runtime globals of the classes (game end).
void JS_Global_ReleaseGlobals();

// The global object (the struct of the game's global variables), also the global scope.
QKObjectBase* JS_GlobalObject();

// Helpers of the class set-ups.
// Adds a native method: a function object around routine with that "length", not
// constructible, stored under name with the attributes.
CScriptRef* JS_AddNativeMethod(QKObjectBase* object, const char* name, QKBuiltinRoutine routine,
                               int32_t length, uint32_t attributes);
// Adds several names that all run one routine ("length" 0 each).
void JS_AddNativeMethods(QKObjectBase* object, const char* const* names, int32_t count,
                         QKBuiltinRoutine routine, uint32_t attributes);
// A constructor's internal slot 0 := prototype as an object value with the attributes (the
// slot that `new` and instanceof read), with the write barrier.
void JS_SetPrototypeSlot(QKObjectBase* function, QKObjectBase* prototype, uint32_t attributes);
// Links a class's prototype and constructor: prototype.constructor (attributes 0), the
// constructor's prototype slot (with the given attributes) and the global object's property
// globalName (attributes 0).
void JS_InstallConstructor(QKObjectBase* prototype, CScriptRef* constructor,
                           uint32_t prototypeSlotAttributes, const char* globalName);
// A constructor function object around routine that also constructs with construct.
CScriptRef* JS_NewConstructor(QKBuiltinRoutine routine, QKBuiltinRoutine construct, int32_t length);

// The routine of every builtin method the runtime leaves out: raises ReferenceError
// "unimplemented function" whatever its arguments.
void JS_Unimplemented(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                      RValue* args);

// The class name of an object as a C string ("" when it has none).
const char* JS_ClassNameOf(const QKObjectBase* object);
// True when this (self of a native routine) is an object whose class name is exactly className.
bool JS_HasClass(CInstance* self, const char* className);
