// The members of Function.prototype (toString, apply, call, bind) and calls of bound functions.
//
// bind makes a bare function object without code of its own: it keeps its target in the
// internal property "[[TargetFunction]]" (a property, so the collector marks it), its bound
// this in its bound self and the bound arguments in the Array "[[BoundArgs]]". Calling it runs
// the target with the bound this and the bound arguments before the call's own.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;
class CScriptRef;

void JS_Function_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                          RValue* args);
void JS_Function_apply(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                       RValue* args);
void JS_Function_call(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                      RValue* args);
void JS_Function_bind(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                      RValue* args);

// The most values apply passes; a longer array-like raises RangeError "NoMessage".
constexpr int32_t kJSMaxApplyArguments = 1 << 20;

// The target of a function made by bind, or null for any other function object.
CScriptRef* JS_BoundTarget(CScriptRef* function);
// Calls a function made by bind (JS_BoundTarget is not null): the target runs with the bound
// this and the bound arguments followed by args. Status as JS_CallFunctionObject.
int32_t JS_CallBoundFunction(QKObjectBase* other, RValue* result, CScriptRef* function,
                             int32_t argc, RValue* args);
