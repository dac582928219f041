// The Arguments object of script function calls: "length", "callee" and the argument values as
// the elements "0", "1", ... of an element store in internal slot 1. The store has room for the
// larger of the declared parameter count and the number of arguments; elements past the passed
// arguments read as undefined.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;
class CScriptRef;

// out := a new Arguments object for a call of function with the given arguments; noCallee
// leaves out "callee".
void JS_CreateArgumentsObject(RValue* out, CScriptRef* function, int32_t argc, RValue* args,
                              bool noCallee);
// The get-own hook of Arguments objects: digit names below the store's size read elements.
void JS_ArgumentsGetOwnProperty(QKObjectBase* object, RValue* out, const char* name);
// Assignment of a property of an Arguments object: a digit name writes that element, any other
// name goes to the define hooks without throwing. Returns the define result.
int32_t JS_ArgumentsPutByName(QKObjectBase* object, const RValue* value, const char* name);
