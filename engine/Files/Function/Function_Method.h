// Method values made and read by game code: method, method_get_index and method_get_self.
#pragma once

#include "Files/Function/Function_Args.h"

class CScriptRef;

QK_BUILTIN(F_method);
QK_BUILTIN(F_method_get_index);
QK_BUILTIN(F_method_get_self);

// result := a method value for function (a method value or a function id) bound to self (null:
// unbound), as the builtin method makes it; result is left alone when function names nothing.
// The result must hold no counted payload.
void Method_NewFromFunction(RValue* result, QKObjectBase* self, const RValue* function);

// The function id a method runs: 100000 + n for script n, a builtin's index, or -1.
int32_t Method_FunctionId(const CScriptRef* method);
