// Variable access by id on one object, on the global object and along the scope chain; the
// global-variable flags and the saved-game block of the globals.
#include "Files/Code/Code_VariableAccess.h"

#include <algorithm>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Property.h"
#include "Files/Code/Code_Serialize.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CScriptRef.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int32_t kGlobalVarFlagCount = 10000;

uint8_t* g_globalVarFlags = nullptr;
int32_t g_globalVarFlagCount = 0;

VMRunningContext g_vmRunning;

bool IsInstanceBuiltin(const QKObjectBase* object, int32_t id) {
    return id <= VARIABLE_ID_BUILTIN_LAST && object->m_kind == OBJECT_KIND_INSTANCE &&
           id < g_BuiltinVariableInstanceMark;
}

// The element access of every accessor here: the container of the current variable is set for
// the access only (cleared also when a runtime error passes through).
class CurrentContainerScope {
public:
    explicit CurrentContainerScope(QKObjectBase* container) { g_CurrentVariableContainer = container; }
    ~CurrentContainerScope() { g_CurrentVariableContainer = nullptr; }
    CurrentContainerScope(const CurrentContainerScope&) = delete;
    CurrentContainerScope& operator=(const CurrentContainerScope&) = delete;
};

bool ReadElement(RValue* out, RValue* variable, QKObjectBase* container, QKObjectBase* self,
                 int32_t arrayIndex, bool forWrite, bool grow) {
    CurrentContainerScope current(container);
    return Array_GetElement(out, variable, Object_AsSelf(self), arrayIndex, forWrite, grow);
}

// Makes a fresh variable an array value holding a new array, stored as far as the collector
// is concerned into holder.
void MakeArrayVariable(RValue* variable, QKObjectBase* holder) {
    RefDynamicArrayOfRValue* array = Array_New();
    RValue_Free(variable);
    variable->array = array;
    variable->flags = 0;
    variable->kind = KIND_ARRAY;
    GC_WriteBarrier(holder, array);
}

// out := a method value whose native routine is the builtin the variable's name resolves to.
bool ReadBuiltinFunctionValue(int32_t id, RValue* out) {
    int32_t function = -1;
    if (!Code_FindFunction(Variable_GetName(id), &function) || function < 0 ||
        function >= FUNCTION_ID_SCRIPT_BASE) {
        return false;
    }
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routine = nullptr;
    int32_t argCount = 0;
    if (!Function_GetEntry(function, &entry, &routine, &argCount)) return false;
    RValue_Free(out);
    RValue_NewMethodObject(out);
    out->flags = 0;
    static_cast<CScriptRef*>(out->object)->m_native = routine;
    return true;
}

bool HasVariables(const QKObjectBase* object) { return object != nullptr && object->m_vars != nullptr; }

// The own variable of id when it reads as set, else null.
RValue* SetVariableOf(QKObjectBase* scope, int32_t id) {
    if (!HasVariables(scope)) return nullptr;
    RValue* cell = scope->FindVar(id);
    return cell != nullptr && RValue_KindOf(cell) != KIND_UNSET ? cell : nullptr;
}

// The scope objects in chain order: the global scope object, then each outer-scope link (the
// link a pooled object keeps its pool chain in). The walk is bounded against a damaged chain.
template <typename Visit>
bool ForEachScope(Visit visit) {
    int32_t steps = 1 << 16;
    for (QKObjectBase* scope = GC_GlobalObject(); scope != nullptr && steps-- > 0;
         scope = scope->m_poolNext) {
        if (visit(scope)) return true;
    }
    return false;
}

// A variable that was unset before gets the property flags 7; an existing one keeps its flags.
void StoreKeepingFlags(QKObjectBase* holder, RValue* variable, int32_t arrayIndex,
                       const RValue* value) {
    const bool wasUnset = RValue_KindOf(variable) == KIND_UNSET;
    const uint32_t flags = variable->flags;
    GCContextScope context(holder);
    Array_SetElement(variable, value, Object_AsSelf(holder), arrayIndex);
    variable->flags = wasUnset ? RVALUE_FLAGS_PROPERTY_DEFAULT : flags;
}

}  // namespace

VMRunningContext& VM_Running() { return g_vmRunning; }

GCContextScope::GCContextScope(QKObjectBase* container) { GCContext_Push(container); }
GCContextScope::~GCContextScope() { GCContext_PopOne(); }

// ---- One object -------------------------------------------------------------------------------

bool Object_GetVariable(QKObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                        bool forWrite, bool grow) {
    RValue_Free(out);
    RValue_SetUnset(out);
    if (object == nullptr) return false;
    if (IsInstanceBuiltin(object, id)) {
        return BuiltinVar_Get(reinterpret_cast<CInstance*>(object), id, arrayIndex, out);
    }
    return Object_GetOwnVariable(object, id, arrayIndex, out, forWrite, grow, true);
}

bool Object_GetOwnVariable(QKObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                           bool forWrite, bool grow, bool withStatic) {
    QKObjectBase* container = object;
    RValue* variable = object->FindVar(id);
    if (variable == nullptr) {
        if (object->m_prototype != nullptr) {
            container = object->m_prototype;
        } else if (withStatic && g_vmRunning.code != nullptr) {
            container = g_vmRunning.code->GetStatic();
        }
        if (container != object && container != nullptr) variable = container->FindVar(id);
    }
    if (variable == nullptr) {
        if (!forWrite) return false;
        container = object;
        variable = object->GetOrCreateVar(id);
        MakeArrayVariable(variable, object);
    }
    return ReadElement(out, variable, container, object, arrayIndex, forWrite, grow);
}

bool Object_SetVariable(QKObjectBase* object, int32_t id, int32_t arrayIndex,
                        const RValue* value) {
    if (object == nullptr) return false;
    if (IsInstanceBuiltin(object, id)) {
        if (!BuiltinVar_CanSet(id)) {
            Code_Error("unable to set built in variable %s\n", BuiltinVar_GetName(id));
            return false;
        }
        return BuiltinVar_Set(reinterpret_cast<CInstance*>(object), id, arrayIndex,
                              const_cast<RValue*>(value));
    }
    GCContextScope context(object);
    RValue* variable = object->FindVar(id);
    if (variable == nullptr && object->m_prototype != nullptr) {
        RValue* inherited = object->m_prototype->FindVar(id);
        if (inherited != nullptr && Property_Of(inherited) != nullptr) {
            Array_SetElement(inherited, value, Object_AsSelf(object), arrayIndex);
            return true;
        }
    }
    if (variable == nullptr) variable = object->GetOrCreateVar(id);
    Array_SetElement(variable, value, Object_AsSelf(object), arrayIndex);
    return true;
}

// ---- The global object --------------------------------------------------------------------------

bool Global_GetVariable(int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow) {
    QKObjectBase* global = GC_GlobalObject();
    bool result = false;
    if (global != nullptr) {
        RValue* variable = global->GetOrCreateVar(id);
        if (forWrite && RValue_KindOf(variable) != KIND_ARRAY) MakeArrayVariable(variable, global);
        result = ReadElement(out, variable, global, global, arrayIndex, forWrite, grow);
    }
    if (RValue_KindOf(out) == KIND_UNSET && ReadBuiltinFunctionValue(id, out)) result = true;
    return result;
}

bool Global_SetVariable(int32_t id, int32_t arrayIndex, const RValue* value) {
    QKObjectBase* global = GC_GlobalObject();
    if (global == nullptr) return false;
    StoreKeepingFlags(global, global->GetOrCreateVar(id), arrayIndex, value);
    return true;
}

// ---- Global-variable flags ----------------------------------------------------------------------

void Variable_InitGlobalVarFlags() {
    Variable_FreeGlobalVarFlags();
    g_globalVarFlags = static_cast<uint8_t*>(QK_ALLOC_ZERO(kGlobalVarFlagCount));
    g_globalVarFlagCount = kGlobalVarFlagCount;
}

bool Variable_IsGlobalVar(int32_t id) {
    const int64_t index = int64_t(id) - VARIABLE_ID_GAME_BASE;
    return index >= 0 && index < g_globalVarFlagCount && g_globalVarFlags[index] != 0;
}

void Variable_SetGlobalVarFlag(int32_t id, bool global) {
    const int64_t index = int64_t(id) - VARIABLE_ID_GAME_BASE;
    if (index >= 0 && index < g_globalVarFlagCount) g_globalVarFlags[index] = global ? 1 : 0;
}

void Variable_FreeGlobalVarFlags() {
    if (g_globalVarFlags != nullptr) QK_FREE(g_globalVarFlags);
    g_globalVarFlags = nullptr;
    g_globalVarFlagCount = 0;
}

// ---- Scope chain --------------------------------------------------------------------------------

bool ScopeChain_GetVariable(int32_t id, int32_t arrayIndex, RValue* out) {
    RValue_Free(out);
    RValue_SetUnset(out);
    bool found = ForEachScope([&](QKObjectBase* scope) {
        RValue* variable = SetVariableOf(scope, id);
        return variable != nullptr && ReadElement(out, variable, scope, scope, arrayIndex, false, false);
    });
    if (RValue_KindOf(out) == KIND_UNSET && ReadBuiltinFunctionValue(id, out)) found = true;
    return found;
}

bool ScopeChain_SetVariable(int32_t id, int32_t arrayIndex, const RValue* value) {
    QKObjectBase* holder = nullptr;
    RValue* variable = nullptr;
    ForEachScope([&](QKObjectBase* scope) {
        variable = SetVariableOf(scope, id);
        holder = scope;
        return variable != nullptr;
    });
    if (variable == nullptr) {
        holder = GC_GlobalObject();
        if (holder == nullptr) return false;
        variable = holder->GetOrCreateVar(id);
    }
    StoreKeepingFlags(holder, variable, arrayIndex, value);
    return true;
}

bool ScopeChain_DeleteVariable(int32_t id, int32_t) {
    RValue* variable = nullptr;
    ForEachScope([&](QKObjectBase* scope) {
        variable = SetVariableOf(scope, id);
        return variable != nullptr;
    });
    if (variable == nullptr) return true;
    if ((variable->flags & RVALUE_FLAG_CONFIGURABLE) == 0) return false;
    RValue_Free(variable);
    RValue_SetUnset(variable);
    return true;
}

// ---- Saved games -------------------------------------------------------------------------------

void SaveGame_WriteGlobals(IBuffer* stream) {
    QKObjectBase* global = GC_GlobalObject();
    const int32_t count = Variable_GlobalVariableCount();
    Stream_WriteInt(stream, count);
    for (int32_t i = 0; i < count; ++i) {
        const RValue* variable = global != nullptr ? global->FindVar(VARIABLE_ID_GAME_BASE + i) : nullptr;
        RValue undefined;
        RValue_InitUndefined(&undefined);
        RValue_Serialize(variable != nullptr ? variable : &undefined, stream);
    }
    Stream_WriteInt(stream, g_globalVarFlagCount);
    for (int32_t i = 0; i < g_globalVarFlagCount; ++i) {
        RValue flag;
        flag.real = g_globalVarFlags[i];
        flag.flags = 0;
        flag.kind = KIND_NUMBER;
        RValue_Serialize(&flag, stream);
    }
}

namespace {

bool ReadInt(IBuffer* stream, int32_t* n) {
    ScopedRValue field;
    if (stream->Read(BUFFER_S32, &field.value) != BUFFER_STATUS_DONE) return false;
    *n = RValue_ToInt32(&field.value);
    return true;
}

}  // namespace

bool SaveGame_ReadGlobals(IBuffer* stream) {
    int32_t count = 0;
    if (!ReadInt(stream, &count)) return false;
    if (count != Variable_GlobalVariableCount()) {
        Code_Error("Save game format has changed");
        return false;
    }
    QKObjectBase* global = GC_GlobalObject();
    for (int32_t i = 0; i < count; ++i) {
        ScopedRValue value;
        if (!RValue_Deserialize(&value.value, stream)) return false;
        if (global != nullptr) {
            GCContextScope context(global);
            RValue_Assign(global->GetOrCreateVar(VARIABLE_ID_GAME_BASE + i), &value.value);
        }
    }
    int32_t length = 0;
    if (!ReadInt(stream, &length) || length < 0) return false;
    if (length == 0) {
        Variable_FreeGlobalVarFlags();
        return true;
    }
    // Each byte is one saved value: a length beyond what the stream can hold is damage.
    std::vector<uint8_t> flags;
    for (int32_t i = 0; i < length; ++i) {
        ScopedRValue value;
        if (!RValue_Deserialize(&value.value, stream)) return false;
        flags.push_back(QKGetBool(&value.value, 0) ? 1 : 0);
    }
    Variable_FreeGlobalVarFlags();
    g_globalVarFlags = static_cast<uint8_t*>(QK_ALLOC_ZERO(size_t(length)));
    std::copy(flags.begin(), flags.end(), g_globalVarFlags);
    g_globalVarFlagCount = length;
    return true;
}
