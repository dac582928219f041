// The error classes of the script-object runtime (Error, EvalError, RangeError, ReferenceError,
// SyntaxError, TypeError, URIError) and the error objects that their constructors and the native
// throw helpers make.
//
// An error object is a plain object of class "Error" whose prototype is its class's prototype,
// with "message", "name" and "callstack" (all attributes 0). Its text ("TypeError: x") comes
// from the toString that every error prototype carries; that toString refuses everything that
// is not of class "Error", the prototypes themselves included.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"

struct QKObjectBase;
class CScriptRef;

// The seven class prototypes (null until the set-up ran, and outside script-object mode).
extern QKObjectBase* g_JSErrorPrototype;
extern QKObjectBase* g_JSEvalErrorPrototype;
extern QKObjectBase* g_JSRangeErrorPrototype;
extern QKObjectBase* g_JSReferenceErrorPrototype;
extern QKObjectBase* g_JSSyntaxErrorPrototype;
extern QKObjectBase* g_JSTypeErrorPrototype;
extern QKObjectBase* g_JSURIErrorPrototype;

// out := a new error object of the class: "message" is argument 0 as text (the empty string
// without arguments), "name" the class name, "callstack" the empty text. out is released first.
void JS_NewErrorObject(const char* className, QKObjectBase* classPrototype, RValue* out,
                       int32_t argc, RValue* args);
// The error object a native throw helper throws: the class's object with message as its only
// argument (the runtime's error-object builder).
void JS_BuildThrownError(RValue* out, const char* className, const char* message);

// Builds a class: its prototype (stored into *prototypeStore, class "[[Error]]", prototype
// parentPrototype, "name", "message" and toString) and its constructor, whose call and construct
// routine is classRoutine. Returns the constructor.
CScriptRef* JS_MakeErrorClass(const char* className, QKBuiltinRoutine classRoutine,
                              QKObjectBase** prototypeStore, QKObjectBase* parentPrototype);
// The seven classes in their order; the global object receives the seven constructors.
void JS_SetupErrorClasses();
void JS_Error_ReleaseGlobals();

// Error.prototype.toString: "name: message", or the one that is not empty.
void JS_ErrorToString(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                      RValue* args);
