// Number objects of the script-object runtime: the Number constructor with its constants and
// Number.prototype with toString (with a radix), toLocaleString, valueOf, toFixed,
// toExponential and toPrecision.
#pragma once

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

// Number.prototype (class "Number", [[PrimitiveValue]] 0); null until the set-up ran.
extern QKObjectBase* g_JSNumberPrototype;

// Number.prototype, its methods, the constructor and its constants; the global object receives
// "Number".
void JS_SetupNumber();
void JS_Number_ReleaseGlobals();

// out := a new Number object holding value (the wrapper of ToObject); out is released first.
void JS_NewNumberObject(RValue* out, double value);
