// Builtin function entries and the builtin being run.
//
// Every builtin is registered once at start-up as an entry of the builtin table; the table's
// dispatcher records the entry of the builtin it runs as the current builtin, so that the
// argument readers can name that builtin in their error messages.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Size of a builtin's name field, NUL included (names are at most 63 bytes).
constexpr int32_t BUILTIN_NAME_SIZE = 64;

// Native routine of a builtin: (result, self, other, argument count, argument values). The
// arguments are the values themselves, stored contiguously, read with the QKGet* readers.
using QKBuiltinRoutine = void (*)(RValue* result, CInstance* self, CInstance* other,
                                  int32_t argc, RValue* args);

struct QKBuiltinEntry {
    char name[BUILTIN_NAME_SIZE];  // first field: the readers print it
    QKBuiltinRoutine routine;
    int32_t argCount;  // as registered; -1 takes any number
    int32_t reserved;  // -1 from registration on
};

// The entry of the builtin being run, or null while none runs. Nested calls save the previous
// entry, set their own and restore the previous one afterwards.
QKBuiltinEntry* Function_GetCurrentBuiltin();
// Makes entry the current builtin and returns the one it replaces.
QKBuiltinEntry* Function_SetCurrentBuiltin(QKBuiltinEntry* entry);

// The current builtin's name for messages; "<unknown>" while no builtin runs.
const char* Function_CurrentBuiltinName();

// ---------------------------------------------------------------------------------------------
// The builtin table. Every engine area registers its builtins once at start-up, area by area;
// the order of registration fixes each builtin's index, which compiled code calls by.

// Appends an entry; names longer than 63 bytes are cut to 63.
void Function_Add(const char* name, QKBuiltinRoutine routine, int32_t argCount);
// Puts another routine into the entry of an already registered name; an unknown name changes
// nothing.
void Function_Replace(const char* name, QKBuiltinRoutine routine);
// The entry of index within the table; false (outputs untouched) outside it.
bool Function_GetEntry(int32_t index, QKBuiltinEntry** entry, QKBuiltinRoutine* routine,
                       int32_t* argCount);
// The index of the first builtin registered under exactly this name, or -1.
int32_t Function_FindBuiltin(const char* name);
int32_t Function_Count();
int32_t Function_Capacity();
void Function_FreeTable();
// Counts the frees of the table, so that a registration can tell whether the table it filled
// is still the one in use.
uint32_t Function_TableGeneration();

// Calls builtin index with copies of the arguments laid out contiguously. The result is
// released and made undefined first. An index outside the table raises a runtime error instead
// of running whatever lies past its end.
RValue* Builtin_Call(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                     int32_t index, RValue** args);

// ---------------------------------------------------------------------------------------------
// Function ids: one space for everything a compiled call or a function value can name.
//   0 .. 99999      a builtin index
//   100000 + n      script n of the script table
//   500000 + n      extension function n
constexpr int32_t FUNCTION_ID_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_ID_EXTENSION_BASE = 500000;

// Resolves a name: a script (newest first) wins over an extension function, which wins over a
// builtin. False (id -1) for a null, empty or unknown name.
bool Code_FindFunction(const char* name, int32_t* id);

// Calls extension function id - 500000 with copies of the arguments; the callee writes the
// result (it is not reset first).
RValue* Extension_Call(CInstance* self, CInstance* other, RValue* result, int32_t argc, int32_t id,
                       RValue** args);
// Calls extension function index with values already copied; false outside the table or for a
// function without a native kind.
bool Extension_CallByIndex(int32_t index, int32_t argc, RValue* args, RValue* result);

// Calls a function value: a method (with its bound self when it has one), or a number naming a
// builtin or an existing script (called with the caller's self).
RValue* Method_Call(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                    const RValue* callee, RValue** args);

// Calls whatever a function id names. A slot whose name was not found at load holds -1: calling
// it raises "unable to call function %s: no script, extension function or builtin of that name
// was found when the game was loaded" naming the function (name may be null for an id alone).
RValue* Function_CallById(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                          int32_t id, RValue** args, const char* name);

struct CodeLinkSlot;
struct CodeLinkRecord;
inline RValue* Function_CallSlot(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                 const CodeLinkSlot* slot, RValue** args);

// After load: every function slot gets the id of its name (-1 when unknown), and every compiled
// script-table entry with an index slot gets the id of its name when that id is above 0.
void Function_ResolveLinkSlots(CodeLinkRecord* link);

#include "Files/IO/IO_CodeLink.h"

inline RValue* Function_CallSlot(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                                 const CodeLinkSlot* slot, RValue** args) {
    return Function_CallById(self, other, result, argc, slot->id, args, slot->name);
}
