// The Object constructor with its functions and Object.prototype with its methods.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The Object constructor as an object value (kind 6); undefined until the set-up ran.
extern RValue g_JSObjectConstructor;

// Object.prototype (the runtime's Object.prototype global) and the Object constructor, which the
// global object receives as "Object". Function.prototype gets Object.prototype as prototype.
void JS_SetupObject();
void JS_Object_ReleaseGlobals();

// Object(value) and new Object(value).
void JS_ObjectCall(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_ObjectConstruct(RValue* result, CInstance* function, CInstance* other, int32_t argc,
                        RValue* args);
