// The variable builtins over the variable access by id.
#include "Files/Function/Function_Variable.h"

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Code/Code_With.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"
#include "Platform/ValuePool.h"

namespace {

enum class SetResult { Nothing, NewValue, OldValue };

bool IsBuiltinId(int32_t id) {
    return id >= 0 && id <= VARIABLE_ID_BUILTIN_LAST;
}

bool IsNumberLike(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// Calls visit (object) for what a target names: an object value's object, or every instance a
// numeric target yields as a `with` target (the first first) until visit answers true. Returns
// whether the target named anything at all.
template <typename Visit>
bool ForEachTarget(const RValue* target, CInstance* self, CInstance* other, Visit visit) {
    if (RValue_KindOf(target) == KIND_OBJECT) {
        if (target->object == nullptr) return false;
        visit(target->object);
        return true;
    }
    if (!IsNumberLike(target)) return false;
    WithIterator loop;
    CInstance* current = self;
    CInstance* currentOther = other;
    const int32_t count = With_Begin(&loop, &current, &currentOther, target);
    bool named = false;
    if (count > 0) {
        do {
            if (current == nullptr) continue;
            named = true;
            if (visit(Self_AsObject(current))) break;
        } while (With_Next(&loop, &current));
    }
    With_End(&loop, &current, &currentOther);
    return named;
}

// The first object a target names, or null.
QKObjectBase* FirstTarget(const RValue* target, CInstance* self, CInstance* other) {
    QKObjectBase* first = nullptr;
    ForEachTarget(target, self, other, [&first](QKObjectBase* object) {
        first = object;
        return true;
    });
    return first;
}

// The id of a name for reading: a builtin variable, else a known game variable; -1 when
// neither.
int32_t IdForReading(QKObjectBase* object, const char* name) {
    if (name == nullptr) return -1;
    const int32_t builtin = BuiltinVar_Find(name);
    return builtin >= 0 ? builtin : Variable_FindInstanceName2(object, name);
}

// The id of a name for writing: a builtin variable, else a game variable (added when new).
int32_t IdForWriting(const char* name) {
    if (name == nullptr) return -1;
    const int32_t builtin = BuiltinVar_Find(name);
    return builtin >= 0 ? builtin : Variable_FindOrAddInstanceName(name);
}

bool IsInstance(const QKObjectBase* object) {
    return object->m_kind == OBJECT_KIND_INSTANCE;
}

// Reads variable id of object into result (left undefined when the variable is missing or
// unset).
void ReadVariable(QKObjectBase* object, int32_t id, RValue* result) {
    RValue_Free(result);
    RValue_SetUnset(result);
    if (object == GC_GlobalObject() || IsBuiltinId(id)) {
        Object_GetVariable(object, id, ARRAY_NO_INDEX, result, false, false);
    } else {
        Object_GetOwnVariable(object, id, ARRAY_NO_INDEX, result, false, false, false);
    }
    if (RValue_KindOf(result) == KIND_UNSET) RValue_InitUndefined(result);
}

// Writes variable id of object; with a result, also returns the new or the old value.
void WriteVariable(QKObjectBase* object, int32_t id, const RValue* value, RValue* result,
                   SetResult mode) {
    if (mode == SetResult::OldValue) ReadVariable(object, id, result);
    if (object == GC_GlobalObject() || IsBuiltinId(id)) {
        Object_SetVariable(object, id, ARRAY_NO_INDEX, value);
    } else {
        GCContextScope context(object);
        Array_SetElement(object->GetOrCreateVar(id), value, Object_AsSelf(object), ARRAY_NO_INDEX);
    }
    if (mode == SetResult::NewValue) RValue_CopyAssign(result, value);
}

void SetByName(CInstance* self, CInstance* other, const RValue* target, const char* name,
               const RValue* value, RValue* result, SetResult mode) {
    QKObjectBase* object = FirstTarget(target, self, other);
    const int32_t id = IdForWriting(name);
    if (object == nullptr || id < 0) return;
    WriteVariable(object, id, value, result, mode);
}

// True when an object holds variable id: an instance when reading it gives a set value, any
// other object when it has fixed slots or its own or its prototype's variable map holds the id.
bool Holds(QKObjectBase* object, int32_t id) {
    if (id < 0) return false;
    if (IsInstance(object)) {
        ScopedRValue read;
        RValue_SetUnset(&read.value);
        return Object_GetVariable(object, id, ARRAY_NO_INDEX, &read.value, false, false) &&
               RValue_KindOf(&read.value) != KIND_UNSET;
    }
    if (object->m_slots != nullptr) return true;
    for (QKObjectBase* holder : {object, object->m_prototype}) {
        if (holder != nullptr && holder->m_vars != nullptr && holder->m_vars->FindIndex(id) >= 0) {
            return true;
        }
    }
    return false;
}

// Tests the name's builtin id first and then, when it names a builtin, its game-variable id.
bool HoldsName(QKObjectBase* object, const char* name) {
    if (Holds(object, IdForReading(object, name))) return true;
    return BuiltinVar_Find(name) >= 0 && Holds(object, Variable_FindInstanceName2(object, name));
}

void ReturnReal(RValue* result, double value) {
    Builtin_ReturnReal(result, value);
}

const char* NameArgument(const RValue* args, int32_t index) {
    return RValue_KindOf(&args[index]) == KIND_UNDEFINED ? nullptr : QKGetString(args, index);
}

}  // namespace

// ---- The global object ------------------------------------------------------------------------

QK_BUILTIN(F_variable_global_exists) {
    CBuiltinArgs<1> a(argc, args);
    QKObjectBase* global = GC_GlobalObject();
    const int32_t id = IdForReading(global, NameArgument(a.Values(), 0));
    bool exists = false;
    if (global != nullptr && id >= 0) {
        ScopedRValue read;
        RValue_SetUnset(&read.value);
        exists = Object_GetVariable(global, id, ARRAY_NO_INDEX, &read.value, false, false) &&
                 RValue_KindOf(&read.value) != KIND_UNSET;
    }
    RValue_SetBool(result, exists);
}

QK_BUILTIN(F_variable_global_get) {
    CBuiltinArgs<1> a(argc, args);
    QKObjectBase* global = GC_GlobalObject();
    const char* name = NameArgument(a.Values(), 0);
    const int32_t builtin = name != nullptr ? BuiltinVar_Find(name) : -1;
    if (global == nullptr || (builtin >= 0 && builtin < BuiltinVar_InstanceMark())) return;
    RValue_Free(result);
    RValue_SetUnset(result);
    if (builtin >= 0) {
        Object_GetVariable(global, builtin, ARRAY_NO_INDEX, result, false, false);
    } else {
        const int32_t id = Variable_FindInstanceName2(global, name);
        if (id >= 0) Global_GetVariable(id, ARRAY_NO_INDEX, result, false, false);
    }
    if (RValue_KindOf(result) == KIND_UNSET) RValue_InitUndefined(result);
}

QK_BUILTIN(F_variable_global_set) {
    CBuiltinArgs<2> a(argc, args);
    QKObjectBase* global = GC_GlobalObject();
    const char* name = NameArgument(a.Values(), 0);
    if (global == nullptr || name == nullptr) return;
    const int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) {
        // Builtin variables of instances have no place on the global object.
        if (builtin >= BuiltinVar_InstanceMark()) {
            Object_SetVariable(global, builtin, ARRAY_NO_INDEX, &a[1]);
        }
        return;
    }
    Global_SetVariable(Variable_FindOrAddInstanceName(name), ARRAY_NO_INDEX, &a[1]);
}

// ---- Instances and structs ------------------------------------------------------------------

QK_BUILTIN(F_variable_instance_exists) {
    CBuiltinArgs<2> a(argc, args);
    const char* name = NameArgument(a.Values(), 1);
    bool exists = false;
    if (name != nullptr) {
        ForEachTarget(&a[0], self, other, [&](QKObjectBase* object) {
            if (IsInstance(object) && !Instance_IsActive(static_cast<CInstance*>(object))) {
                return false;
            }
            exists = HoldsName(object, name);
            return exists;
        });
    }
    RValue_SetBool(result, exists);
}

QK_BUILTIN(F_variable_instance_get) {
    CBuiltinArgs<2> a(argc, args);
    QKObjectBase* object = FirstTarget(&a[0], self, other);
    if (object == nullptr) return;
    const int32_t id = IdForReading(object, NameArgument(a.Values(), 1));
    if (id >= 0) ReadVariable(object, id, result);
}

QK_BUILTIN(F_variable_instance_set) {
    CBuiltinArgs<3> a(argc, args);
    SetByName(self, other, &a[0], NameArgument(a.Values(), 1), &a[2], nullptr, SetResult::Nothing);
}

QK_BUILTIN(F_variable_struct_set_pre) {
    CBuiltinArgs<3> a(argc, args);
    SetByName(self, other, &a[0], NameArgument(a.Values(), 1), &a[2], result, SetResult::NewValue);
}

QK_BUILTIN(F_variable_struct_set_post) {
    CBuiltinArgs<3> a(argc, args);
    SetByName(self, other, &a[0], NameArgument(a.Values(), 1), &a[2], result, SetResult::OldValue);
}

void Variable_SetByNameDirect(CInstance* self, CInstance* other, const RValue* target,
                              const char* name, const RValue* value) {
    SetByName(self, other, target, name, value, nullptr, SetResult::Nothing);
}

QK_BUILTIN(F_variable_instance_get_names) {
    CBuiltinArgs<1> a(argc, args);
    QKObjectBase* object = FirstTarget(&a[0], self, other);
    if (object == nullptr) return;
    RefDynamicArrayOfRValue* names = Array_New();
    names->owner = g_CopyOnWriteOwner;
    if (object->m_vars != nullptr) {
        Array_Resize(names, object->m_vars->m_count);
        int32_t cursor = 0;
        int32_t id = 0;
        int32_t at = 0;
        while (HashMap_Next(object->m_vars, &cursor, &id) != nullptr) {
            RValue_SetString(&names->items[at++], Variable_GetName(id));
        }
    }
    RValue_Free(result);
    result->array = names;
    result->flags = 0;
    result->kind = KIND_ARRAY;
}

QK_BUILTIN(F_variable_instance_names_count) {
    CBuiltinArgs<1> a(argc, args);
    QKObjectBase* object = FirstTarget(&a[0], self, other);
    if (object == nullptr) {
        ReturnReal(result, -1);
        return;
    }
    ReturnReal(result, object->m_vars != nullptr ? object->m_vars->m_count : 0);
}

QK_BUILTIN(F_variable_struct_remove) {
    CBuiltinArgs<2> a(argc, args);
    QKObjectBase* object = FirstTarget(&a[0], self, other);
    const char* name = NameArgument(a.Values(), 1);
    if (object == nullptr || object->m_vars == nullptr) return;
    QKVariableMap* map = object->m_vars;
    int32_t slot = map->FindIndex(IdForReading(object, name));
    if (slot < 0) slot = map->FindIndex(Variable_FindInstanceName2(object, name));
    if (slot < 0) return;
    RValue* cell = map->m_elements[slot].value;
    RValue_Free(cell);
    RValue_InitUndefined(cell);
    map->RemoveAt(slot);
    ValuePool_Free(cell, nullptr);
}
