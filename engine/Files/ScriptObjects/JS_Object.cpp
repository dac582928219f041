// Plain script objects, internal slots and accessor descriptor objects.
#include "Files/ScriptObjects/JS_Object.h"

#include <climits>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Struct.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

QKObjectBase* JS_NewPlainObject() {
    RValue made;
    RValue_NewStruct(&made);
    QKObjectBase* object = made.object;
    object->m_className = "Object";
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetStandardHooks(object);
    JS_SetPrototype(object, g_JSObjectPrototype);
    return object;
}

void JS_SetStandardHooks(QKObjectBase* object) {
    object->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
    object->m_deleteProperty = g_DefaultPropertyHooks.deleteProperty;
    object->m_defineOwnProperty = g_DefaultPropertyHooks.defineOwnProperty;
}

void JS_SetPrototype(QKObjectBase* object, QKObjectBase* prototype) {
    object->m_prototype = prototype;
    GC_WriteBarrier(object, prototype);
}

RValue* JS_VariableCell(QKObjectBase* object, int32_t id) {
    if (object->m_slots != nullptr && id >= 0 && id < object->m_slotCount) {
        return &object->m_slots[id];
    }
    return object->GetOrCreateVar(id);
}

RValue* JS_FindVariableCell(QKObjectBase* object, int32_t id) {
    if (object->m_slots != nullptr && id >= 0 && id < object->m_slotCount) {
        return &object->m_slots[id];
    }
    if (object->m_vars == nullptr) return nullptr;
    RValue* cell = nullptr;
    return object->m_vars->Find(id, &cell) ? cell : nullptr;
}

void JS_StoreCell(RValue* cell, const RValue* value, uint32_t flags) {
    const bool ownedPointer =
        RValue_KindOf(value) == KIND_PTR && (value->flags & RVALUE_FLAG_OWNED_POINTER) != 0;
    if (ownedPointer && RValue_KindOf(cell) == KIND_PTR && cell->ptr == value->ptr) {
        // The same owned pointee stays where it is; only the attributes change.
        cell->flags = flags | RVALUE_FLAG_OWNED_POINTER;
        return;
    }
    RValue copy;
    copy.kind = value->kind;
    copy.flags = ownedPointer ? (flags & ~RVALUE_FLAG_OWNED_POINTER) : flags;
    RValue_CopyRef(&copy, value);
    RValue_Free(cell);
    *cell = copy;
}

bool JS_IsAccessorDescriptor(const RValue* value) {
    const QKObjectBase* object = JS_ObjectOf(value);
    return object != nullptr && object->m_kind == OBJECT_KIND_ACCESSOR;
}

QKObjectBase* JS_NewAccessorDescriptor() {
    QKObjectBase* descriptor = QKObjectBase_Alloc(2, KIND_UNSET, OBJECT_KIND_ACCESSOR, true);
    descriptor->m_className = nullptr;
    descriptor->m_getOwnProperty = nullptr;
    descriptor->m_deleteProperty = nullptr;
    descriptor->m_defineOwnProperty = nullptr;
    return descriptor;
}

RValue* JS_AccessorEntry(QKObjectBase* descriptor, int32_t slot) {
    return JS_VariableCell(descriptor, slot);
}

void JS_SetAccessorEntry(QKObjectBase* descriptor, int32_t slot, CScriptRef* function) {
    RValue* entry = JS_AccessorEntry(descriptor, slot);
    RValue_Free(entry);
    entry->ptr = function;
    entry->flags = 0;
    entry->kind = KIND_ACCESSOR;
    GC_WriteBarrier(descriptor, function);
}

bool JS_IsDigitName(const char* name) {
    if (name == nullptr) return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

int32_t JS_DigitNameValue(const char* name) {
    int64_t value = 0;
    for (const char* c = name; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int32_t>(value);
}

JSGCContextScope::JSGCContextScope(QKObjectBase* container) { GCContext_Push(container); }
JSGCContextScope::~JSGCContextScope() { GCContext_PopOne(); }
