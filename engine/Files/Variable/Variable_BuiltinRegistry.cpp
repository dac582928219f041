#include "Files/Variable/Variable_BuiltinRegistry.h"

#include "Platform/MemoryManager.h"

BuiltinVariable g_BuiltinVariables[BUILTIN_VARIABLE_LIMIT];
int32_t g_BuiltinVariableCount = 0;
CHashMap<const char*, int32_t>* g_BuiltinVariableNames = nullptr;

void BuiltinVar_InitTable() {
    if (g_BuiltinVariableNames) g_BuiltinVariableNames->Free();
    g_BuiltinVariableNames = CHashMap<const char*, int32_t>::Create(128);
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
