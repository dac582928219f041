// The Boolean class: its constructor (Boolean(x) gives a bool, new Boolean(x) a Boolean object)
// and Boolean.prototype with toString and valueOf.
#pragma once

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

extern QKObjectBase* g_JSBooleanPrototype;

// Boolean.prototype, its methods and the constructor, which the global object receives as
// "Boolean".
void JS_SetupBoolean();
void JS_Boolean_ReleaseGlobals();
// out := a new Boolean object holding value (the wrapper of ToObject); out is released first.
void JS_NewBooleanObject(RValue* out, bool value);
