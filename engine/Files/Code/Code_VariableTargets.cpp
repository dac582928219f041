// Variable access through targets: numeric targets (special targets, object indices, instance
// ids) and target values, with the messages of a failed access.
#include "Files/Code/Code_VariableTargets.h"

#include <cstring>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Variable/Variable_Names.h"

namespace {

bool g_notFound = false;

bool IsNumberLike(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

bool IsObjectValue(const RValue* value) {
    return RValue_KindOf(value) == KIND_OBJECT && value->object != nullptr;
}

bool IsObjectIndex(int32_t target) { return target >= 0 && target < TARGET_INSTANCE_ID_BASE; }

// The instance with an id unless it is missing or marked for deletion.
CInstance* LiveInstance(int32_t id) {
    CInstance* instance = Instance_FindByID(id);
    if (instance == nullptr || (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED)) return nullptr;
    return instance;
}

CInstance* FirstActiveOfObjectList(const CObjectTS* object) {
    if (object == nullptr) return nullptr;
    for (ObjectInstanceNode* node = object->m_allInstances.first; node && node->instance; node = node->next) {
        if (Instance_IsActive(node->instance)) return node->instance;
    }
    return nullptr;
}

template <typename Match>
CInstance* FirstActiveOfPending(const PendingList& list, Match match) {
    for (int32_t i = 0; i < list.count; ++i) {
        auto* instance = static_cast<CInstance*>(list.items[i]);
        if (Instance_IsActive(instance) && match(instance)) return instance;
    }
    return nullptr;
}

// The first active instance of an object index: its all-descendants list, then the pending
// object-change list, then the pending activation list, each pending instance matched by
// matchPending.
template <typename Match>
CInstance* FirstActiveOfObject(int32_t objectIndex, Match matchPending) {
    if (CInstance* listed = FirstActiveOfObjectList(Object_FindByIndex(objectIndex))) return listed;
    if (CInstance* changed = FirstActiveOfPending(g_PendingInstanceLists.objectChanges, matchPending)) {
        return changed;
    }
    return FirstActiveOfPending(g_PendingInstanceLists.activationChanges, matchPending);
}

auto ObjectOrAncestor(int32_t objectIndex) {
    return [objectIndex](const CInstance* instance) { return Instance_IsOfObject(instance, objectIndex); };
}

auto ExactObject(int32_t objectIndex) {
    return [objectIndex](const CInstance* instance) { return instance->m_objectIndex == objectIndex; };
}

const char* ObjectNameOrNull(int32_t objectIndex) {
    const CObjectTS* object = Object_FindByIndex(objectIndex);
    return object != nullptr && object->m_name != nullptr ? object->m_name : "(null)";
}

// The instance the interpreter is running for, as messages name self.
int32_t RunningSelfId() {
    const CInstance* self = VM_Running().self;
    return self != nullptr && self->m_kind == OBJECT_KIND_INSTANCE ? self->m_id : TARGET_SELF;
}

void RaiseReadError(int32_t target, int32_t id, int32_t arrayIndex) {
    if (g_ArrayIndexError.pending) {
        Code_Error("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", g_ArrayIndexError.index,
                   g_ArrayIndexError.length, target, id, id, arrayIndex);
    } else if (g_notFound) {
        Code_Error("Unable to find any instance for object index '%d' name '%s'", target,
                   Object_GetName(target));
    } else {
        Code_Error("Variable Get %d (%d, %d)", target == TARGET_SELF ? RunningSelfId() : target, id,
                   arrayIndex);
    }
}

void BeginAccess() {
    g_notFound = false;
    g_ArrayIndexError.pending = false;
}

// Steps 3 to 7 of the object reader for a user variable: own variable, prototype's, for-write
// creation; no static struct.
bool ReadUserVariable(CInstance* instance, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                      bool grow) {
    RValue_Free(out);
    RValue_SetUnset(out);
    return Object_GetOwnVariable(instance, id, arrayIndex, out, forWrite, grow, false);
}

// The user-variable write: always the instance's own variable, created when missing.
void WriteOwnVariable(CInstance* instance, int32_t id, int32_t arrayIndex, const RValue* value) {
    GCContextScope context(instance);
    Array_SetElement(instance->GetOrCreateVar(id), value, instance, arrayIndex);
}

// The user-variable reader without its messages: 1 read, 0 failed, -1 failed without a message.
int32_t GetUserVarQuiet(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                        bool grow) {
    if (target == TARGET_ALL) {
        if (g_RunRoom == nullptr) return -1;
        bool read = false;
        Room_ForEachActiveInstance([&](CInstance* instance) {
            RValue* variable = instance->FindVar(id);
            QKObjectBase* container = instance;
            if (variable == nullptr && instance->m_prototype != nullptr) {
                container = instance->m_prototype;
                variable = container->FindVar(id);
            }
            if (variable == nullptr) return;
            g_CurrentVariableContainer = container;
            read = Array_GetElement(out, variable, instance, arrayIndex, false, false) || read;
            g_CurrentVariableContainer = nullptr;
        });
        return read ? 1 : 0;
    }
    if (target == TARGET_NOONE) {
        RValue_Free(out);
        RValue_InitUndefined(out);
        return 1;
    }
    if (target < 0) return 0;
    CInstance* instance = nullptr;
    if (target >= TARGET_INSTANCE_ID_BASE) {
        instance = LiveInstance(target);
    } else {
        instance = FirstActiveOfObject(target, ExactObject(target));
    }
    if (instance == nullptr) {
        g_notFound = true;
        return 0;
    }
    return ReadUserVariable(instance, id, arrayIndex, out, forWrite, grow) ? 1 : 0;
}

}  // namespace

bool Variable_NotFound() { return g_notFound; }
void Variable_SetNotFound(bool notFound) { g_notFound = notFound; }

bool Instance_IsOfObject(const CInstance* instance, int32_t objectIndex) {
    if (instance->m_objectIndex == objectIndex) return true;
    return instance->m_object != nullptr && instance->m_object->HasAncestor(objectIndex);
}

CInstance* Room_FirstActiveInstance() {
    if (g_RunRoom == nullptr) return nullptr;
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr; instance = instance->m_next) {
        if (Instance_IsActive(instance)) return instance;
    }
    return nullptr;
}

// ---- By numeric target --------------------------------------------------------------------------

bool Id_GetVariable(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                    bool grow) {
    g_notFound = false;
    CInstance* instance = nullptr;
    if (target == TARGET_ALL) {
        instance = Room_FirstActiveInstance();
    } else if (target >= TARGET_INSTANCE_ID_BASE) {
        instance = LiveInstance(target);
    } else if (IsObjectIndex(target)) {
        instance = FirstActiveOfObject(target, ObjectOrAncestor(target));
    }
    if (instance == nullptr) {
        g_notFound = true;
        return false;
    }
    return Object_GetVariable(instance, id, arrayIndex, out, forWrite, grow);
}

bool Id_GetBuiltinVar(int32_t target, int32_t id, int32_t arrayIndex, RValue* out) {
    g_ArrayIndexError.pending = false;
    if (Id_GetVariable(target, id, arrayIndex, out, false, false)) return true;
    RaiseReadError(target, id, arrayIndex);
    return false;
}

bool Id_SetBuiltinVar(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value) {
    if (target == TARGET_ALL) {
        const int32_t written = Room_ForEachActiveInstance(
            [&](CInstance* instance) { Object_SetVariable(instance, id, arrayIndex, value); });
        if (written == 0) Code_Error("Unable to find any instance for object index '%d'", target);
        return written > 0;
    }
    if (IsObjectIndex(target)) {
        bool any = false;
        if (const CObjectTS* object = Object_FindByIndex(target)) {
            for (ObjectInstanceNode* node = object->m_allInstances.first; node && node->instance;) {
                ObjectInstanceNode* next = node->next;
                if (Instance_IsActive(node->instance)) {
                    any = true;
                    Object_SetVariable(node->instance, id, arrayIndex, value);
                }
                node = next;
            }
        }
        for (const PendingList* list :
             {&g_PendingInstanceLists.objectChanges, &g_PendingInstanceLists.activationChanges}) {
            for (int32_t i = 0; i < list->count; ++i) {
                auto* instance = static_cast<CInstance*>(list->items[i]);
                if (!Instance_IsOfObject(instance, target)) continue;
                any = true;  // a matching inactive instance counts as found
                if (Instance_IsActive(instance)) Object_SetVariable(instance, id, arrayIndex, value);
            }
        }
        if (!any) {
            Code_Error("Unable to find any instance for object index '%d' name '%s'", target,
                       ObjectNameOrNull(target));
        }
        return any;
    }
    if (target >= TARGET_INSTANCE_ID_BASE) {
        CInstance* instance = Instance_FindByID(target);
        if (instance == nullptr) {
            Code_Error("Unable to find any instance for object index '%d'", target);
            return false;
        }
        if (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) return false;
        return Object_SetVariable(instance, id, arrayIndex, value);
    }
    return false;
}

bool Id_GetUserVar(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                   bool grow) {
    BeginAccess();
    const int32_t read = GetUserVarQuiet(target, id, arrayIndex, out, forWrite, grow);
    if (read == 0) RaiseReadError(target, id, arrayIndex);
    return read == 1;
}

bool Id_SetUserVar(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value) {
    if (target == TARGET_ALL) {
        Room_ForEachActiveInstance([&](CInstance* instance) { WriteOwnVariable(instance, id, arrayIndex, value); });
        return true;
    }
    if (target < 0) return false;
    if (target >= TARGET_INSTANCE_ID_BASE) {
        if (CInstance* instance = LiveInstance(target)) WriteOwnVariable(instance, id, arrayIndex, value);
        return true;
    }
    if (const CObjectTS* object = Object_FindByIndex(target)) {
        for (ObjectInstanceNode* node = object->m_allInstances.first; node && node->instance;) {
            ObjectInstanceNode* next = node->next;
            if (Instance_IsActive(node->instance)) WriteOwnVariable(node->instance, id, arrayIndex, value);
            node = next;
        }
    }
    const PendingList& changed = g_PendingInstanceLists.objectChanges;
    for (int32_t i = 0; i < changed.count; ++i) {
        auto* instance = static_cast<CInstance*>(changed.items[i]);
        if (Instance_IsActive(instance) && instance->m_objectIndex == target) {
            WriteOwnVariable(instance, id, arrayIndex, value);
        }
    }
    return true;
}

// ---- By target value ---------------------------------------------------------------------------

bool Target_GetBuiltinVar(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out) {
    if (IsNumberLike(target)) return Id_GetBuiltinVar(RValue_ToInt32(target), id, arrayIndex, out);
    if (IsObjectValue(target)) return Object_GetVariable(target->object, id, arrayIndex, out, false, false);
    return false;
}

bool Target_SetBuiltinVar(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value) {
    if (IsNumberLike(target)) return Id_SetBuiltinVar(RValue_ToInt32(target), id, arrayIndex, value);
    if (IsObjectValue(target)) return Object_SetVariable(target->object, id, arrayIndex, value);
    return false;
}

bool Target_GetUserVar(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                       bool grow) {
    BeginAccess();
    bool read = false;
    int32_t quiet = 0;
    if (IsObjectValue(target)) {
        read = Object_GetVariable(target->object, id, arrayIndex, out, forWrite, grow);
    } else {
        quiet = GetUserVarQuiet(RValue_ToInt32(target), id, arrayIndex, out, forWrite, grow);
        read = quiet == 1;
    }
    if (read || quiet == -1) return read;
    if (g_ArrayIndexError.pending) {
        RaiseReadError(IsObjectValue(target) ? TARGET_SELF : RValue_ToInt32(target), id, arrayIndex);
    } else if (g_notFound) {
        const int32_t number = RValue_ToInt32(target);
        Code_Error("Unable to find any instance for object index '%d' name '%s'", number,
                   Object_GetName(number));
    } else {
        const void* object = IsObjectValue(target) ? static_cast<const void*>(target->object)
                                                    : static_cast<const void*>(VM_Running().self);
        Code_Error("Unable to get variable %s from object %p\n", Variable_GetName(id), object);
    }
    return false;
}

bool Target_SetUserVar(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value) {
    if (IsObjectValue(target)) return Object_SetVariable(target->object, id, arrayIndex, value);
    if (IsNumberLike(target)) return Id_SetUserVar(RValue_ToInt32(target), id, arrayIndex, value);
    return false;
}

// ---- Resolving and describing targets ---------------------------------------------------------------

CInstance* Instance_Resolve(int32_t target) {
    CInstance* found = nullptr;
    if (IsObjectIndex(target) && Object_Exists(target)) {
        found = FirstActiveOfObjectList(Object_FindByIndex(target));
        const auto match = ObjectOrAncestor(target);
        if (CInstance* changed = FirstActiveOfPending(g_PendingInstanceLists.objectChanges, match)) {
            found = changed;
        }
        if (CInstance* activated = FirstActiveOfPending(g_PendingInstanceLists.activationChanges, match)) {
            found = activated;
        }
    }
    if (found == nullptr && target >= 0) found = Instance_FindByID(target);
    if (found == nullptr) {
        Code_Error("Unable to find any instance for object index '%d' name '%s'", target,
                   ObjectNameOrNull(target));
    }
    return found;
}

const char* Target_Describe(const RValue* target, CInstance* self, CInstance* other) {
    QKObjectBase* object = nullptr;
    if (IsObjectValue(target)) {
        object = target->object;
    } else if (IsNumberLike(target)) {
        const int32_t number = RValue_ToInt32(target);
        if (number == TARGET_SELF) {
            object = self;
        } else if (number == TARGET_OTHER) {
            object = other;
        } else if (number == TARGET_ALL) {
            object = Room_FirstActiveInstance();
        } else if (number >= TARGET_INSTANCE_ID_BASE) {
            object = Instance_FindByID(number);
        } else if (IsObjectIndex(number)) {
            object = FirstActiveOfObject(number, ObjectOrAncestor(number));
        }
    }
    const char* name = nullptr;
    if (object != nullptr) {
        if (object->m_kind == OBJECT_KIND_INSTANCE) {
            const CObjectTS* record = static_cast<CInstance*>(object)->m_object;
            name = record != nullptr ? record->m_name : nullptr;
        } else if (object->m_kind == OBJECT_KIND_ACCESSOR) {
            name = "accessor";
        } else if (object->m_kind == OBJECT_KIND_METHOD) {
            name = "function";
        } else if (object->m_className != nullptr) {
            name = object->m_className;
            if (std::strncmp(name, "tsl_Script_", 11) == 0) name += 11;
            if (std::strncmp(name, "___struct___", 12) == 0) name = "struct";
        }
    }
    if (name == nullptr) {
        g_notFound = true;
        return "<unknown_object>";
    }
    return name;
}
