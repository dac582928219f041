// Method objects: construction and the direct call of their native or compiled routine.
#include "Platform/CScriptRef.h"

#include <vector>

#include "Files/Code/Code_GC.h"

CScriptRef::CScriptRef(int32_t slotCount, uint32_t defaultKind)
    : QKObjectBase(slotCount, defaultKind) {
    m_kind = OBJECT_KIND_METHOD;
    RValue_SetUnset(&m_capturedScope);
    RValue_SetUnset(&m_boundSelf);
    GC_RegisterObject(this);
}

CScriptRef* CScriptRef_NewNative(QKBuiltinRoutine routine, bool constructor) {
    auto* method = new CScriptRef(0, KIND_UNSET);
    method->m_native = routine;
    method->m_className = "Function";
    if (constructor) method->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
    return method;
}

bool CScriptRef_IsCallable(const RValue* value) {
    if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) return false;
    if (value->object->m_kind != OBJECT_KIND_METHOD) return false;
    const auto* method = static_cast<const CScriptRef*>(value->object);
    return method->m_native != nullptr || method->m_compiled != nullptr;
}

void CScriptRef_Call(const RValue* methodValue, QKObjectBase* self, QKObjectBase* other,
                     RValue* result, int32_t argc, RValue* args) {
    if (!CScriptRef_IsCallable(methodValue)) return;
    auto* method = static_cast<CScriptRef*>(methodValue->object);
    if (method->m_compiled != nullptr) {
        std::vector<RValue*> argv(size_t(argc > 0 ? argc : 0));
        for (int32_t i = 0; i < argc; ++i) argv[size_t(i)] = &args[i];
        method->m_compiled(Object_AsSelf(self), Object_AsSelf(other), result, argc, argv.data());
    } else {
        method->m_native(result, Object_AsSelf(self), Object_AsSelf(other), argc, args);
    }
}
