// The table of native library functions behind external_define / external_call and the
// extension packages. Libraries load only from the program folder (the game-data file's
// folder): a name is joined to that folder, symlinks and ".." are resolved, and the result must
// still lie inside it (and outside the save folder) before it is opened by its absolute path, so
// no search path is ever consulted. A library's own dependencies are found through its runpath.
//
// Calls follow the platform's C calling convention; every shape the table allows (up to four
// arguments of either kind, five to sixteen numbers, a number or text result) is one typed call.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

constexpr int32_t kDLLMaxArguments = 16;
constexpr int32_t kDLLFlagPositions = 17;

// A native routine registered directly (engine-internal functions and tests), called with the
// converted arguments (numbers as doubles, texts as they are) and the result value to fill.
using DLLNativeRoutine = void (*)(int32_t argc, const RValue* args, RValue* result);

// Adds an entry for a routine; returns its index.
int32_t DLL_AddNative(const char* name, int32_t argCount, DLLNativeRoutine routine);

// Defines (or redefines) a library function: the index of its entry, or -1 with a line on the
// debug console. stringArgs has kDLLFlagPositions flags (may be null: all numbers). kind is
// accepted and ignored. A function whose name contains "RegisterCallbacks" is called at once with
// the engine's callback set.
int32_t DLL_Define(const char* path, const char* functionName, int32_t kind, int32_t argCount,
                   const bool* stringArgs, bool returnsText);
// Sets result to the number 0, then calls entry index when the index is in the table, argc equals
// its defined count and its library is loaded (and external calls are on).
void DLL_Call(int32_t index, int32_t argc, RValue* args, RValue* result);
// external_call's work: argument 0 is the entry's index (a negative one gives -1), the rest its
// arguments (more than 16 give 0), then DLL_Call.
void DLL_ExternalCall(RValue* result, int32_t argc, RValue* args);
// Closes the library of every entry with this path once and detaches those entries.
void DLL_Free(const char* path);
// Closes every library and forgets every entry.
void DLL_FreeAll();
