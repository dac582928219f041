// The builtin-variable registry: a table of at most 500 builtin variables (native getter and
// setter pairs such as `x` or `room_speed`). A builtin variable's id is its index in the table;
// a name map finds the index of a name.
#pragma once

#include <cstdint>

#include "Platform/HashMap.h"

class CInstance;
struct RValue;

using BuiltinVarGetter = bool (*)(CInstance* self, int32_t arrayIndex, RValue* out);
using BuiltinVarSetter = bool (*)(CInstance* self, int32_t arrayIndex, RValue* value);

struct BuiltinVariable {
    char* name;  // the entry's own copy
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;  // null for a read-only variable
    bool canSet;
};

constexpr int32_t BUILTIN_VARIABLE_LIMIT = 500;

extern BuiltinVariable g_BuiltinVariables[BUILTIN_VARIABLE_LIMIT];
extern int32_t g_BuiltinVariableCount;
// Name -> index; its keys are the entries' own names. Null until the table is set up.
extern CHashMap<const char*, int32_t>* g_BuiltinVariableNames;

// Empties the table (freeing the names of an earlier set-up) and creates the name map with
// capacity 128.
void BuiltinVar_InitTable();
// At game end: releases every entry's name and the name map; the count becomes 0.
void BuiltinVar_FreeAll();
// The index of a builtin variable's name, or -1.
int32_t BuiltinVar_Find(const char* name);
// The name of index, or "<unknown built-in variable>" outside 0 .. count - 1.
const char* BuiltinVar_GetName(int32_t index);

// Adds an entry (its id is the next index). At the limit "INTERNAL ERROR: Adding too many
// variables" is shown in a message box and nothing is added; returns the new index or -1.
int32_t BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter);

// The per-instance builtin variables are registered first; the count reached then is the
// instance mark. Indices below it belong to instances, indices from it on are global.
void BuiltinVar_SetInstanceMark();
int32_t BuiltinVar_InstanceMark();
extern int32_t g_BuiltinVariableInstanceMark;

// Reads builtin variable index of the instance: out becomes unset, then the entry's getter
// gives the result. False for an index above 9999 or without an entry.
bool BuiltinVar_Get(CInstance* instance, int32_t index, int32_t arrayIndex, RValue* out);
// Writes it through the entry's setter. False for an index above 9999, without an entry or
// without a setter (callers pass only settable variables).
bool BuiltinVar_Set(CInstance* instance, int32_t index, int32_t arrayIndex, RValue* value);
// True when index names a registered entry that has a setter.
bool BuiltinVar_CanSet(int32_t index);
