// Native property objects.
#include "Files/Code/Code_Property.h"

#include "Platform/QKObjectBase.h"

namespace {

enum PropertySlot { kTargetSlot = 0, kGetterSlot = 1, kSetterSlot = 2, kSlotCount = 3 };

void SetPointer(RValue* slot, void* pointer) {
    slot->ptr = pointer;
    slot->flags = 0;
    slot->kind = KIND_PTR;
}

}  // namespace

QKObjectBase* Property_Create(QKObjectBase* target, QKBuiltinRoutine getter,
                              QKBuiltinRoutine setter) {
    QKObjectBase* property = QKObjectBase_Alloc(kSlotCount, KIND_UNSET, OBJECT_KIND_PROPERTY, true);
    property->m_prototype = nullptr;
    property->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    property->m_className = "Property";
    property->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
    property->m_deleteProperty = g_DefaultPropertyHooks.deleteProperty;
    property->m_defineOwnProperty = g_DefaultPropertyHooks.defineOwnProperty;
    SetPointer(&property->m_slots[kTargetSlot], target);
    SetPointer(&property->m_slots[kGetterSlot], reinterpret_cast<void*>(getter));
    SetPointer(&property->m_slots[kSetterSlot], reinterpret_cast<void*>(setter));
    return property;
}

QKObjectBase* Property_Of(const RValue* value) {
    if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) return nullptr;
    return value->object->m_kind == OBJECT_KIND_PROPERTY ? value->object : nullptr;
}

QKObjectBase* Property_Target(QKObjectBase* property) {
    return static_cast<QKObjectBase*>(property->m_slots[kTargetSlot].ptr);
}

QKBuiltinRoutine Property_Getter(QKObjectBase* property) {
    return reinterpret_cast<QKBuiltinRoutine>(property->m_slots[kGetterSlot].ptr);
}

QKBuiltinRoutine Property_Setter(QKObjectBase* property) {
    return reinterpret_cast<QKBuiltinRoutine>(property->m_slots[kSetterSlot].ptr);
}
