// Variable-name tables: every variable stored by name is reached by a numeric id, so that
// instance, struct and global variables are slots keyed by small integers.
//
// Id ranges:
//   0 .. 9999        a builtin variable: its index in the builtin-variable registry
//   100000 + i       game variable i (instance, struct, global or static: one id space)
//   1000000 + i      local variable i of the game data's variable definitions
//
// The game's own names live in the variable-name list (index i for id 100000 + i) and the
// name -> id map; the global-variable list keeps the names of the compiled code's globals in
// order; games of the older format name their variables through the legacy global-name list.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct QKObjectBase;

constexpr int32_t VARIABLE_ID_BUILTIN_LAST = 9999;
constexpr int32_t VARIABLE_ID_GAME_BASE = 100000;
constexpr int32_t VARIABLE_ID_LOCAL_BASE = 1000000;

// Scope codes of the game data's variable definitions.
constexpr int32_t VARIABLE_SCOPE_SELF = -1;
constexpr int32_t VARIABLE_SCOPE_GLOBAL = -5;
constexpr int32_t VARIABLE_SCOPE_LOCAL = -6;
constexpr int32_t VARIABLE_SCOPE_STATIC = -16;

// Scope kinds of the remote debugger's watch lookup.
constexpr int32_t VARIABLE_WATCH_GLOBAL = 0;
constexpr int32_t VARIABLE_WATCH_INSTANCE = 1;
constexpr int32_t VARIABLE_WATCH_LOCAL = 2;
constexpr int32_t VARIABLE_WATCH_ANY = 4;

// Empties the global-variable list and the variable-name list, sizes them for the counts and
// creates a new name -> id map of capacity 128.
void Variable_InitTables(int32_t globalCount, int32_t instanceCount);
// Selects how ids are named: legacy (older game data: the legacy global-name list) or
// new-style (the variable-name list and the map). Set from the game-data header.
void Variable_SetLegacyNames(bool legacy);
// Appends a name to the global-variable list (in the order of the compiled code's variable
// table); returns its position.
int32_t Variable_AddGlobalVariableName(const char* name);
// Number of names on the global-variable list; global i has id 100000 + i.
int32_t Variable_GlobalVariableCount();
// The name at a place of the global-variable list, or null outside it.
const char* Variable_GetGlobalVariableName(int32_t position);
// The names of the variable-name list with their indices, in index order (indices may be far
// apart, so only the names given are listed).
std::vector<std::pair<int32_t, const char*>> Variable_ListedNames();

// Registers one variable definition of the game data; returns its id, or -1 when it cannot
// be defined (no name, or a negative or out-of-range index where one is stored).
int32_t Variable_DefineFromVARI(const char* name, int32_t scope, int32_t index);
// The id of a name for a variable stored in an object, adding the name when new.
int32_t Variable_FindOrAddInstanceName(const char* name);
// The id that fills compiled code's variable slots: a builtin's index, else the name's place
// in the legacy global-name list (added when new).
int32_t Variable_FindOrAddGlobalName(const char* name);
// Lookups in the name -> id map only; -1 when absent. The object is not used.
int32_t Variable_FindInstanceName(const char* name);
int32_t Variable_FindInstanceName2(QKObjectBase* object, const char* name);
// The name of an id, or "<unknown variable>" ("<unknown built-in variable>" below 100000).
const char* Variable_GetName(int32_t id);
// The remote debugger's watch lookup: a builtin first, then the map for the global, instance
// and any kinds; -1 when nothing matches.
int32_t Variable_FindForDebugger(const char* name, int32_t scopeKind);
