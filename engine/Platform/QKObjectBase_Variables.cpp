// Variables of collected objects: lookup by slot id and by name, the properties the engine
// adds, struct views of engine objects and their text form.
#include <cstring>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_ObjectHooks.h"
#include "Files/Code/Code_Property.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"
#include "Platform/ValuePool.h"

namespace {

RValue* FindIn(QKVariableMap* map, int32_t id) {
    if (map == nullptr) return nullptr;
    RValue* cell = nullptr;
    return map->Find(id, &cell) ? cell : nullptr;
}

// Copies a value into a fresh cell: kind, flags and payload, sharing counted payloads.
void CopyInto(RValue* cell, const RValue* value) {
    cell->kind = value->kind;
    cell->flags = value->flags;
    RValue_CopyRef(cell, value);
}

bool IsMethodObject(const QKObjectBase* object) { return object->m_kind == OBJECT_KIND_METHOD; }

// The value runtime's text rendering of a struct: its "toString" method's result.
void CallToString(QKObjectBase* object, RValue* result) {
    const RValue* method = Object_FindMember(object, "toString");
    if (method == nullptr || !CScriptRef_IsCallable(method)) return;
    CScriptRef_Call(method, object, object, result, 0, nullptr);
}

// Ids without a name read as one of these texts; the struct text then shows no name.
bool IsUnknownName(const char* name) {
    return std::strcmp(name, "<unknown variable>") == 0 ||
           std::strcmp(name, "<unknown built-in variable>") == 0;
}

uint32_t g_stringConversionStamp = 0;

}  // namespace

// The object model answers the value runtime's questions about kind-6 values.
ObjectValueHooks g_ObjectValueHooks = {IsMethodObject, CallToString};

QKVariableMap* QKObjectBase::Vars() {
    if (m_vars == nullptr) m_vars = QKVariableMap::Create(8);
    return m_vars;
}

RValue* QKObjectBase::NewCell(int32_t id, QKVariableMap* map) {
    RValue* cell = ValuePool_Alloc();
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = m_defaultKind;
    map->Insert(id, cell);
    return cell;
}

// ---- By slot id ------------------------------------------------------------------------------

RValue* QKObjectBase::GetSlot(int32_t id) {
    // Ids past the fixed slots (a property added by name to the global object) live in the map.
    if (m_slots != nullptr && id >= 0 && id < m_slotCount) return &m_slots[id];
    return GetOrCreateVar(id);
}

RValue* QKObjectBase::GetOrCreateVar(int32_t id) {
    QKVariableMap* map = Vars();
    if (RValue* cell = FindIn(map, id)) return cell;
    return NewCell(id, map);
}

RValue* QKObjectBase::FindVar(int32_t id) { return FindIn(Vars(), id); }

RValue* QKObjectBase::GetVarRef(int32_t id) {
    QKVariableMap* map = Vars();
    if (RValue* cell = FindIn(map, id)) return cell;
    // One level of prototype only.
    if (m_prototype != nullptr) {
        if (RValue* inherited = FindIn(m_prototype->m_vars, id)) return inherited;
    }
    return NewCell(id, map);
}

RValue* QKObjectBase::GetVarRefForWrite(int32_t id) {
    QKVariableMap* map = Vars();
    if (RValue* cell = FindIn(map, id)) return cell;
    RValue* cell = NewCell(id, map);
    // A write never changes the prototype: the own cell starts as a copy of its value.
    if (m_prototype != nullptr) {
        if (const RValue* inherited = FindIn(m_prototype->m_vars, id)) CopyInto(cell, inherited);
    }
    return cell;
}

// ---- By name ---------------------------------------------------------------------------------

RValue* QKObjectBase::GetOrAddVarByName(const char* name) {
    return GetSlot(Variable_FindOrAddInstanceName(name));
}

RValue* QKObjectBase::GetVarByName(const char* name) {
    const int32_t id = Variable_FindInstanceName2(this, name);
    return id < 0 ? nullptr : GetSlot(id);
}

bool QKObjectBase::HasOwnVar(const char* name) {
    const int32_t id = Variable_FindInstanceName2(this, name);
    if (id < 0) return false;
    const RValue* cell = FindIn(m_vars, id);
    return cell != nullptr && RValue_KindOf(cell) != KIND_UNSET;
}

void QKObjectBase::CopyVariablesFrom(QKObjectBase* source) {
    if (source->m_vars == nullptr) return;
    if (m_vars != nullptr) FreeNamedVariables(false, nullptr);
    m_vars = QKVariableMap::Create(8);
    int32_t cursor = 0;
    int32_t id = 0;
    while (QKVariableMap::Element* entry = HashMap_Next(source->m_vars, &cursor, &id)) {
        RValue* cell = ValuePool_Alloc();
        CopyInto(cell, entry->value);
        m_vars->Insert(id, cell);
    }
}

RValue* Object_FindMember(QKObjectBase* object, const char* name) {
    const int32_t id = Variable_FindInstanceName(name);
    if (id < 0) return nullptr;
    for (QKObjectBase* holder = object; holder != nullptr; holder = holder->m_prototype) {
        RValue* cell = FindIn(holder->m_vars, id);
        if (cell != nullptr && RValue_KindOf(cell) != KIND_UNSET) return cell;
    }
    return nullptr;
}

// ---- Properties added by the engine ----------------------------------------------------------

RValue* QKObjectBase::SlotForAdd(const char* name, uint32_t attributes) {
    if (!IsExtensible()) return nullptr;
    RValue* slot = GetSlot(Variable_FindOrAddInstanceName(name));
    RValue_Free(slot);
    RValue_InitUndefined(slot);
    slot->flags = attributes;
    return slot;
}

void QKObjectBase::AddString(const char* name, const char* text, uint32_t attributes) {
    if (RValue* slot = SlotForAdd(name, attributes)) RValue_InitString(slot, text);
}

void QKObjectBase::AddRValue(const char* name, const RValue* value, uint32_t attributes) {
    RValue* slot = SlotForAdd(name, attributes);
    if (slot == nullptr) return;
    GCContext_Push(this);
    slot->kind = value->kind;
    RValue_CopyRef(slot, value);
    GCContext_PopOne();
}

void QKObjectBase::AddInt(const char* name, int32_t value, uint32_t attributes) {
    AddReal(name, double(value), attributes);
}

void QKObjectBase::AddReal(const char* name, double value, uint32_t attributes) {
    if (RValue* slot = SlotForAdd(name, attributes)) {
        slot->kind = KIND_NUMBER;
        slot->real = value;
    }
}

void QKObjectBase::AddObject(const char* name, QKObjectBase* object, uint32_t attributes) {
    RValue* slot = SlotForAdd(name, attributes);
    if (slot == nullptr) return;
    slot->kind = KIND_OBJECT;
    slot->object = object;
    GC_WriteBarrier(this, object);
}

void QKObjectBase::AddPtr(const char* name, void* pointer, uint32_t attributes) {
    if (RValue* slot = SlotForAdd(name, attributes)) {
        slot->kind = KIND_PTR;
        slot->ptr = pointer;
    }
}

void QKObjectBase::AddBool(const char* name, bool value, uint32_t attributes) {
    if (RValue* slot = SlotForAdd(name, attributes)) {
        slot->kind = KIND_BOOL;
        slot->real = value ? 1.0 : 0.0;
    }
}

void QKObjectBase::AddAccessorProperty(const char* name, bool unbound, QKBuiltinRoutine getter,
                                       QKBuiltinRoutine setter, uint32_t attributes) {
    const int32_t builtin = BuiltinVar_Find(name);
    const int32_t id = builtin >= 0 ? builtin : Variable_FindOrAddInstanceName(name);
    RValue* slot = GetSlot(id);
    RValue_Free(slot);
    RValue_InitUndefined(slot);
    QKObjectBase* property = Property_Create(unbound ? nullptr : this, getter, setter);
    if (property == nullptr) return;
    slot->kind = KIND_OBJECT;
    slot->object = property;
    slot->flags = attributes;
    GC_WriteBarrier(this, property);
}

// ---- Struct views of engine objects ----------------------------------------------------------

void QKObjectBase_InitBuiltinStruct(QKObjectBase* object, QKObjectBase** prototypeVariable,
                                    const char* className, const char* prototypeClassName,
                                    const QKAccessorEntry* accessors, int32_t accessorCount) {
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_className = className;
    object->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
    object->m_deleteProperty = g_DefaultPropertyHooks.deleteProperty;
    object->m_defineOwnProperty = g_DefaultPropertyHooks.defineOwnProperty;
    if (prototypeVariable == nullptr) return;
    if (*prototypeVariable == nullptr) {
        QKObjectBase* prototype = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
        prototype->m_className = prototypeClassName;
        prototype->AddObject("toString",
                             CScriptRef_NewNative(Struct_ToStringWithPrototypes, false), 6);
        prototype->m_getOwnProperty = g_DefaultPropertyHooks.getOwnProperty;
        for (int32_t i = 0; i < accessorCount; ++i) {
            prototype->AddAccessorProperty(accessors[i].name, true, accessors[i].getter,
                                           accessors[i].setter, 0);
        }
        GC_AddRootObject(prototype);
        *prototypeVariable = prototype;
    }
    object->m_prototype = *prototypeVariable;
    GC_WriteBarrier(object, object->m_prototype);
}

namespace {

// "{ name : value, ... }" over the object's named variables, and with walkPrototypes over those
// of its prototype chain after them.
void RenderStruct(RValue* result, QKObjectBase* object, bool walkPrototypes) {
    const uint32_t stamp = ++g_stringConversionStamp;
    object->m_stringStamp = stamp;

    TextBuffer text = {};
    const auto write = [&](const char* piece) { TextBuffer_AppendCString(&text, piece); };
    write("{ ");
    bool wroteItem = false;
    for (QKObjectBase* holder = object; holder != nullptr;
         holder = walkPrototypes ? holder->m_prototype : nullptr) {
        holder->m_stringStamp = stamp;
        if (holder->m_vars == nullptr) continue;
        int32_t entryCursor = 0;
        int32_t id = 0;
        while (QKVariableMap::Element* entry = HashMap_Next(holder->m_vars, &entryCursor, &id)) {
            const RValue* value = entry->value;
            const uint32_t kind = RValue_KindOf(value);
            if (kind == KIND_UNSET) continue;
            if (wroteItem) write(", ");
            wroteItem = true;
            const char* name = Variable_GetName(id);
            if (!IsUnknownName(name)) write(name);
            write(" : ");
            if (kind == KIND_UNDEFINED) {
                write("undefined");
            } else if (kind == KIND_OBJECT && value->object != nullptr &&
                       !(value->object->m_stringStamp < stamp)) {
                write("\"Warning: recursive struct found\"");
            } else if (kind == KIND_STRING) {
                // Members are nested values: a string shows in double quotes, as inside an
                // array, also when the struct's toString is called directly.
                if (const char* chars = RValue_GetCString(value)) {
                    write("\"");
                    write(chars);
                    write("\"");
                }
            } else {
                TextBuffer_AppendValue(&text, value);
            }
        }
    }
    write(" }");
    RValue_Free(result);
    RValue_InitString(result, text.chars != nullptr ? text.chars : "");
    result->flags = 0;
    TextBuffer_Free(&text);
}

}  // namespace

void Struct_ToStringWithPrototypes(RValue* result, CInstance* self, CInstance*, int32_t,
                                   RValue*) {
    if (QKObjectBase* object = Self_AsObject(self)) RenderStruct(result, object, true);
}

void Struct_ToString(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    if (QKObjectBase* object = Self_AsObject(self)) RenderStruct(result, object, false);
}
