// Accessor descriptors over native routines and builtin-variable routines.
#include "Files/ScriptObjects/JS_Accessor.h"

#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Platform/CScriptRef.h"

namespace {

CScriptRef* BuiltinVariableFunction(void* routine, int32_t length) {
    CScriptRef* function = JS_NewNativeFunction(nullptr, length, true);
    function->AddPtr("[[Call_Cpp_Builtin]]", routine, 0);
    return function;
}

}  // namespace

QKObjectBase* JS_NewAccessorFromNatives(QKBuiltinRoutine getter, QKBuiltinRoutine setter) {
    QKObjectBase* descriptor = JS_NewAccessorDescriptor();
    if (getter != nullptr) {
        JS_SetAccessorEntry(descriptor, JS_SLOT_GETTER, JS_NewNativeFunction(getter, 0, false));
    }
    if (setter != nullptr) {
        JS_SetAccessorEntry(descriptor, JS_SLOT_SETTER, JS_NewNativeFunction(setter, 0, false));
    }
    return descriptor;
}

QKObjectBase* JS_NewBuiltinVarAccessor(BuiltinVarGetter getter, BuiltinVarSetter setter) {
    QKObjectBase* descriptor = JS_NewAccessorDescriptor();
    if (getter != nullptr) {
        JS_SetAccessorEntry(descriptor, JS_SLOT_GETTER,
                            BuiltinVariableFunction(reinterpret_cast<void*>(getter), 0));
    }
    if (setter != nullptr) {
        JS_SetAccessorEntry(descriptor, JS_SLOT_SETTER,
                            BuiltinVariableFunction(reinterpret_cast<void*>(setter), 1));
    }
    return descriptor;
}
