// The script-object runtime's globals and its installation.
//
// The builtin classes (Object, Function, Array ...) exist only in script-object mode: the game
// data header's option flag 0x8000. Outside it the prototype globals stay null, objects made by
// the runtime get a null prototype, and every property algorithm still works on them.
#pragma once

struct QKObjectBase;

// Object.prototype and Function.prototype: set by the set-up of the builtin classes, null until
// then and outside script-object mode. Objects made by the runtime take them as prototypes.
extern QKObjectBase* g_JSObjectPrototype;
extern QKObjectBase* g_JSFunctionPrototype;

// True when the game data asked for the script-object runtime (header option 0x8000).
bool JS_IsScriptObjectMode();

// Installs the runtime's standard property hooks (g_DefaultPropertyHooks), the object branch of
// number conversion and the compiler support builtins. Start-up runs it once while the builtin
// table is filled; it can run again (a restarted game) without registering anything twice.
void JS_Runtime_Install();

// Installs the hooks only (tests and tools that need no builtin table).
void JS_Runtime_InstallHooks();

// Forgets the prototype globals and the current exception (game end: the collector is
// releasing its global roots).
void JS_Runtime_ReleaseGlobals();
