#include "Files/Variable/Variable_BuiltinRegistry.h"

#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_MessageBox.h"

BuiltinVariable g_BuiltinVariables[BUILTIN_VARIABLE_LIMIT];
int32_t g_BuiltinVariableCount = 0;
int32_t g_BuiltinVariableInstanceMark = 0;
CHashMap<const char*, int32_t>* g_BuiltinVariableNames = nullptr;

void BuiltinVar_InitTable() {
    if (g_BuiltinVariableNames) g_BuiltinVariableNames->Free();
    g_BuiltinVariableNames = CHashMap<const char*, int32_t>::Create(128);
    for (BuiltinVariable& entry : g_BuiltinVariables) {
        if (entry.name) QK_FREE(entry.name);
        entry = BuiltinVariable{};
    }
    g_BuiltinVariableCount = 0;
    g_BuiltinVariableInstanceMark = 0;
}

void BuiltinVar_FreeAll() {
    if (g_BuiltinVariableNames) g_BuiltinVariableNames->Free();
    g_BuiltinVariableNames = nullptr;
    for (BuiltinVariable& entry : g_BuiltinVariables) {
        if (entry.name) QK_FREE(entry.name);
        entry = BuiltinVariable{};
    }
    g_BuiltinVariableCount = 0;
}

int32_t BuiltinVar_Find(const char* name) {
    int32_t index = -1;
    if (!name || !g_BuiltinVariableNames || !g_BuiltinVariableNames->Find(name, &index)) return -1;
    return index;
}

const char* BuiltinVar_GetName(int32_t index) {
    if (index < 0 || index >= g_BuiltinVariableCount || !g_BuiltinVariables[index].name) {
        return "<unknown built-in variable>";
    }
    return g_BuiltinVariables[index].name;
}

int32_t BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter) {
    if (g_BuiltinVariableCount >= BUILTIN_VARIABLE_LIMIT) {
        Win32_MessageBoxUtf8("INTERNAL ERROR: Adding too many variables");
        return -1;
    }
    if (!g_BuiltinVariableNames) g_BuiltinVariableNames = CHashMap<const char*, int32_t>::Create(128);
    const int32_t index = g_BuiltinVariableCount;
    BuiltinVariable& entry = g_BuiltinVariables[index];
    if (entry.name) QK_FREE(entry.name);
    entry.name = QKStrDup(name);
    entry.getter = getter;
    entry.setter = setter;
    entry.canSet = setter != nullptr;
    g_BuiltinVariableNames->Insert(entry.name, index);
    ++g_BuiltinVariableCount;
    return index;
}

void BuiltinVar_SetInstanceMark() { g_BuiltinVariableInstanceMark = g_BuiltinVariableCount; }
int32_t BuiltinVar_InstanceMark() { return g_BuiltinVariableInstanceMark; }

bool BuiltinVar_Get(CInstance* instance, int32_t index, int32_t arrayIndex, RValue* out) {
    RValue_SetUnset(out);
    if (index < 0 || index > 9999 || index >= g_BuiltinVariableCount) return false;
    BuiltinVarGetter getter = g_BuiltinVariables[index].getter;
    return getter != nullptr && getter(instance, arrayIndex, out);
}

bool BuiltinVar_Set(CInstance* instance, int32_t index, int32_t arrayIndex, RValue* value) {
    if (!BuiltinVar_CanSet(index)) return false;
    return g_BuiltinVariables[index].setter(instance, arrayIndex, value);
}

bool BuiltinVar_CanSet(int32_t index) {
    return index >= 0 && index <= 9999 && index < g_BuiltinVariableCount &&
           g_BuiltinVariables[index].canSet;
}
