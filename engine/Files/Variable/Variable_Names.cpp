#include "Files/Variable/Variable_Names.h"

#include <algorithm>
#include <cstring>

#include "Files/Code/Code_String.h"
#include "Files/Support/Support_Various.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Platform/HashMap.h"
#include "Platform/MemoryManager.h"

namespace {

const char kUnknownVariable[] = "<unknown variable>";

// A growable list of owned name copies.
struct NameList {
    char** names = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    void Reserve(int32_t wanted) {
        if (wanted <= capacity) return;
        int32_t grown = capacity > 0 ? capacity : 16;
        while (grown < wanted) grown *= 2;
        names = static_cast<char**>(QK_REALLOC(names, sizeof(char*) * grown));
        capacity = grown;
    }
    int32_t Append(const char* name) {
        Reserve(count + 1);
        names[count] = QKStrDup(name);
        return count++;
    }
    int32_t Find(const char* name) const {
        for (int32_t i = 0; i < count; ++i) {
            if (std::strcmp(names[i], name) == 0) return i;
        }
        return -1;
    }
    void Clear() {
        for (int32_t i = 0; i < count; ++i) QK_FREE(names[i]);
        if (names) QK_FREE(names);
        *this = NameList{};
    }
};

using NameToId = CHashMap<const char*, int32_t>;
using IndexToName = CHashMap<int32_t, char*>;

void FreeMapKey(const char** key, NameToId::Element*) { QK_FREE(const_cast<char*>(*key)); }
void FreeListName(int32_t*, IndexToName::Element* entry) { QK_FREE(entry->value); }

// The variable-name list: index i names id 100000 + i. Indices given by the game data can be
// far apart (the newer runtime defines "arguments" at index 10,000,000), so the names are kept
// by index in a map rather than in an array that long; the used count is the highest index
// set + 1, where new names are appended.
IndexToName* g_variableNames = nullptr;
int32_t g_variableNamesUsed = 0;

NameToId* g_nameToId = nullptr;
NameList g_globalVariables;
NameList g_legacyGlobalNames;
bool g_legacyNames = false;

NameToId& NameMap() {
    if (!g_nameToId) {
        g_nameToId = NameToId::Create(128);
        g_nameToId->m_valueHook = FreeMapKey;
    }
    return *g_nameToId;
}

IndexToName& VariableNames() {
    if (!g_variableNames) {
        g_variableNames = IndexToName::Create(128);
        g_variableNames->m_valueHook = FreeListName;
    }
    return *g_variableNames;
}

// Stores a copy of the name at index i of the variable-name list. A game variable's name
// replaces what is there; a local's name never hides a game variable's name at the same index.
void StoreListName(const char* name, int32_t index, bool replaceExisting) {
    IndexToName& names = VariableNames();
    if (replaceExisting || names.FindIndex(index) < 0) names.Insert(index, QKStrDup(name));
    if (g_variableNamesUsed <= index) g_variableNamesUsed = index + 1;
}

void MapName(const char* name, int32_t id) { NameMap().Insert(QKStrDup(name), id); }

int32_t MappedId(const char* name) {
    int32_t id = -1;
    if (!g_nameToId || !g_nameToId->Find(name, &id)) return -1;
    return id;
}

// The name of the map entry whose id is `id`, searched from the last occupied slot backwards.
const char* SearchMapForId(int32_t id) {
    if (!g_nameToId) return nullptr;
    for (int32_t slot = g_nameToId->m_capacity - 1; slot >= 0; --slot) {
        const NameToId::Element& entry = g_nameToId->m_elements[slot];
        if (entry.hash > 0 && entry.value == id) return entry.key;
    }
    return nullptr;
}

int32_t DefineLocal(const char* name, int32_t index) {
    int32_t position = g_globalVariables.Find(name);
    if (position >= 0) return position;
    int32_t id = MappedId(name);
    if (id >= 0) return id;
    int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) return builtin;
    if (index < 0 || index > INT32_MAX - VARIABLE_ID_LOCAL_BASE) return -1;
    StoreListName(name, index, false);
    MapName(name, VARIABLE_ID_LOCAL_BASE + index);
    return VARIABLE_ID_LOCAL_BASE + index;
}

}  // namespace

void Variable_InitTables(int32_t globalCount, int32_t instanceCount) {
    g_globalVariables.Clear();
    g_globalVariables.Reserve(globalCount);
    if (g_variableNames) g_variableNames->Free();
    int32_t expected = instanceCount > 0 ? instanceCount : 0;
    g_variableNames = IndexToName::Create(static_cast<int32_t>(NextPowerOfTwo(static_cast<uint32_t>(expected) * 2 + 1)));
    g_variableNames->m_valueHook = FreeListName;
    g_variableNamesUsed = 0;
    if (g_nameToId) g_nameToId->Free();
    g_nameToId = nullptr;
    NameMap();
}

void Variable_SetLegacyNames(bool legacy) { g_legacyNames = legacy; }

int32_t Variable_AddGlobalVariableName(const char* name) {
    return name ? g_globalVariables.Append(name) : -1;
}

int32_t Variable_GlobalVariableCount() { return g_globalVariables.count; }

const char* Variable_GetGlobalVariableName(int32_t position) {
    if (position < 0 || position >= g_globalVariables.count) return nullptr;
    return g_globalVariables.names[position];
}

std::vector<std::pair<int32_t, const char*>> Variable_ListedNames() {
    std::vector<std::pair<int32_t, const char*>> listed;
    if (g_variableNames == nullptr) return listed;
    for (int32_t slot = 0; slot < g_variableNames->m_capacity; ++slot) {
        const IndexToName::Element& entry = g_variableNames->m_elements[slot];
        if (entry.hash != 0 && entry.value != nullptr) listed.emplace_back(entry.key, entry.value);
    }
    std::sort(listed.begin(), listed.end());
    return listed;
}

int32_t Variable_DefineFromVARI(const char* name, int32_t scope, int32_t index) {
    if (!name) return -1;
    switch (scope) {
        case VARIABLE_SCOPE_LOCAL:
            return DefineLocal(name, index);
        case VARIABLE_SCOPE_SELF:
        case VARIABLE_SCOPE_GLOBAL:
        case VARIABLE_SCOPE_STATIC:
            if (index < 0 || index > INT32_MAX - VARIABLE_ID_GAME_BASE) return -1;
            StoreListName(name, index, true);
            MapName(name, VARIABLE_ID_GAME_BASE + index);
            return VARIABLE_ID_GAME_BASE + index;
        default:
            if (index < 0 || index > INT32_MAX - VARIABLE_ID_GAME_BASE) return -1;
            return VARIABLE_ID_GAME_BASE + index;
    }
}

int32_t Variable_FindOrAddInstanceName(const char* name) {
    if (!name) return -1;
    int32_t id = MappedId(name);
    if (id >= 0) return id;
    int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) return builtin;
    int32_t index = g_variableNamesUsed;
    StoreListName(name, index, true);
    MapName(name, VARIABLE_ID_GAME_BASE + index);
    return VARIABLE_ID_GAME_BASE + index;
}

int32_t Variable_FindOrAddGlobalName(const char* name) {
    if (!name) return -1;
    int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) return builtin;
    int32_t position = g_legacyGlobalNames.Find(name);
    if (position < 0) position = g_legacyGlobalNames.Append(name);
    return VARIABLE_ID_GAME_BASE + position;
}

int32_t Variable_FindInstanceName(const char* name) { return name ? MappedId(name) : -1; }

int32_t Variable_FindInstanceName2(QKObjectBase*, const char* name) { return Variable_FindInstanceName(name); }

const char* Variable_GetName(int32_t id) {
    if (id < VARIABLE_ID_GAME_BASE) return BuiltinVar_GetName(id);
    int32_t index = id - VARIABLE_ID_GAME_BASE;
    if (g_legacyNames) {
        return index < g_legacyGlobalNames.count ? g_legacyGlobalNames.names[index] : kUnknownVariable;
    }
    if (index < g_variableNamesUsed && g_variableNames) {
        char* name = nullptr;
        if (g_variableNames->Find(index, &name)) return name;
    }
    // Ids beyond the list (locals) and indices the list never received are named by the map.
    const char* mapped = SearchMapForId(id);
    return mapped ? mapped : kUnknownVariable;
}

int32_t Variable_FindForDebugger(const char* name, int32_t scopeKind) {
    if (!name) return -1;
    int32_t builtin = BuiltinVar_Find(name);
    if (builtin >= 0) return builtin;
    if (scopeKind == VARIABLE_WATCH_ANY || scopeKind == VARIABLE_WATCH_INSTANCE ||
        scopeKind == VARIABLE_WATCH_GLOBAL) {
        int32_t id = MappedId(name);
        if (id >= 0) return id;
    }
    return -1;
}
