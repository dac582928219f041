// Weak references: retargeting, release, and the "ref" property.
#include "Platform/CWeakRef.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Property.h"
#include "Files/Room/Room_StructView.h"

CWeakRef::CWeakRef() : QKObjectBase(0, KIND_UNSET) {
    m_kind = OBJECT_KIND_WEAKREF;
    GC_RegisterObject(this);
    Struct_InitAsObject(this);
    m_className = "WeakRef";
    QKObjectBase* ref = Property_Create(this, WeakRef_GetRef, nullptr);
    if (ref != nullptr) AddObject("ref", ref, 0);
}

void CWeakRef::SetTarget(QKObjectBase* target) {
    if (m_target != nullptr && m_target != target) m_target->RemoveWeakRef(this);
    m_target = target;
}

void CWeakRef::PreFree() {
    if (m_target != nullptr) {
        m_target->RemoveWeakRef(this);
        m_target = nullptr;
    }
    QKObjectBase::PreFree();
}

void CWeakRef::Free(bool keepMap) {
    QKObjectBase::Free(keepMap);
    delete this;
}

void CWeakRef::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

CWeakRef* WeakRef_Create(QKObjectBase* target) {
    auto* weakRef = new CWeakRef();
    weakRef->SetTarget(target);
    if (target != nullptr) target->AddWeakRef(weakRef);
    return weakRef;
}

void WeakRef_GetRef(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    // The access's array index comes as an int64 whose low word is 0x80000000 without one.
    if (argc > 0 && static_cast<uint32_t>(args[0].i64) != 0x80000000u) {
        Code_Error("trying to index a property which is not an array");
        return;
    }
    auto* weakRef = static_cast<CWeakRef*>(Self_AsObject(self));
    QKObjectBase* target = weakRef != nullptr ? weakRef->m_target : nullptr;
    result->flags = 0;
    if (target != nullptr) {
        result->kind = KIND_OBJECT;
        result->object = target;
    } else {
        result->kind = KIND_PTR;
        result->ptr = nullptr;
    }
}
