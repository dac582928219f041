// The table of named constants: the numbers builtins take and return (instance targets, event
// types, key codes, colours, buffer types, ...), the game's own option constants and the
// constants extension packages declare.
//
// Compiled game code has the values it uses built in; the table serves what still goes from a
// name to a value at run time: asset_get_index, the key names of the virtual-button settings
// and the script-object runtime's engine-functions object.
//
// Entries are kept in registration order with no uniqueness rule: every lookup runs from the
// newest entry to the oldest, so the latest registration of a name wins. Main thread only.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Appends an entry holding a copy of the name and a copy of the value (with its reference).
// Names are not checked: builtin names are trusted.
void Code_Constant_Add(const char* name, const RValue* value);
void Code_Constant_AddReal(const char* name, double value);

// The identifier rule of constant names: not empty, an ASCII letter or "_" first, then ASCII
// letters, digits and "_" only.
bool Code_Constant_IsValidName(const char* name);

// Registers a constant declared by name only (an extension's or a game option's) with the value
// 0. The text is trimmed of bytes at or below the space and of bytes of 128 and above at both
// ends first. A name that breaks the identifier rule is shown in a message box ("Constant name
// %s  is not valid.") and not registered; the answer is then false.
bool Code_Constant_AddName(const char* text);

// Registers the game's option constants (the names of the game-data options chunk), in order;
// stops at the first invalid name and answers false.
bool Code_Constant_Prepare();

// result := the index of the asset of that name (assets win over constants), else a copy of
// the newest constant of exactly that name; true when either was found. Otherwise result is the
// number -1 and the answer is false.
bool Code_Constant_Find(const char* name, RValue* result);

// The newest constant whose name equals name ignoring ASCII case: its stored value, read in
// place; null when there is none.
const RValue* Code_Constant_FindNoCase(const char* name);

// Empties the table: every name freed, every value released.
void Code_Constant_Free();

// Registers the builtin constants, then the platform's own (Platform_RegisterConstants). The
// families that depend on the game-data header follow the flags of the last header read
// (Header_LastReadVersion2, Header_NoExternalCalls): on the first pass both are clear.
void Code_Constant_Init();

// The entries in registration order, for the engine-functions object.
int32_t Code_Constant_Count();
const char* Code_Constant_NameAt(int32_t index);
const RValue* Code_Constant_ValueAt(int32_t index);

// The platform area's constants (operating-system, device, browser, achievement, asset and
// data-structure codes, and the virtual-keyboard codes of version-2 games).
void Platform_RegisterConstants();
