// CScriptRef: the function or method object behind every method value. It names what to run
// (a bytecode script, a native routine or a compiled script function) and carries the scope and
// self the method was bound to.
#pragma once

#include <cstdint>

#include "Platform/QKObjectBase.h"

struct CScript;
class CScriptRef;

// instanceof of a function object: 0 false, 1 true, 2 the function cannot answer (no prototype
// object); the caller raises the TypeError.
using QKHasInstanceRoutine = int32_t (*)(CScriptRef* function, const RValue* value);

class CScriptRef : public QKObjectBase {
public:
    CScriptRef(int32_t slotCount, uint32_t defaultKind);

    CScript* m_script = nullptr;             // bytecode script, or null
    QKBuiltinRoutine m_native = nullptr;     // native routine, or null
    QKScriptFunction m_compiled = nullptr;   // compiled script function, or null
    RValue m_capturedScope;                  // outer scope of each call's locals when an object
    RValue m_boundSelf;                      // kind 6 when the method is bound to a self
    QKObjectBase* m_constructPrototype = nullptr;  // the script's static struct
    QKHasInstanceRoutine m_hasInstance = nullptr;  // instanceof
    // new: (result, the function object, other, argument count, arguments)
    QKBuiltinRoutine m_construct = nullptr;
};

// A method object over a native routine, class "Function" (the form the engine's own struct
// views give their "toString"). Registered with the collector like every method.
CScriptRef* CScriptRef_NewNative(QKBuiltinRoutine routine, bool constructor);

// True when the value holds a method object that has something to run here (a native routine
// or a compiled function).
bool CScriptRef_IsCallable(const RValue* value);

// Calls a callable method value with the given self and other; the result arrives undefined and
// is left undefined when there is nothing to run.
void CScriptRef_Call(const RValue* method, QKObjectBase* self, QKObjectBase* other,
                     RValue* result, int32_t argc, RValue* args);
