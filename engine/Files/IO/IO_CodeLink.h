// The link record through which the compiled game code announces its tables to the loader.
// The game fills it once at load (through the provider it registers); the loader then sizes
// the variable tables from it and, after the chunk walk, resolves the game's variable and
// function slots by name.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct ScriptFrame;

// Signature of every compiled game function: (self, other, result, argument count, arguments).
using QKCompiledFunction = QKScriptFunction;

// A {name, id} slot of compiled code: a variable id or a function id, filled at load.
struct CodeLinkSlot {
    const char* name;
    int32_t id;
};

// One entry of the compiled script table: the code's name, its function and, when the code
// is also reachable by id, the slot that receives that id.
struct CompiledScriptEntry {
    const char* name;
    QKCompiledFunction function;
    int32_t* indexSlot;
};

struct CodeLinkRecord {
    const void* image = nullptr;  // a game-data image built into the executable; null = use the file
    uint32_t imageSize = 0;
    int32_t globalCount = 0;    // number of global variables
    int32_t instanceCount = 0;  // number of instance variables
    int32_t scriptCount = 0;    // entries of the compiled script table
    CodeLinkSlot** variableSlots = nullptr;  // null-terminated
    CodeLinkSlot** functionSlots = nullptr;  // null-terminated
    CompiledScriptEntry* scripts = nullptr;  // scriptCount entries
    ScriptFrame** frameChainHead = nullptr;
};

// The compiled game code registers the routine that fills the link record. Without one the
// game has no compiled code and the loader skips every step that uses the record.
using CodeLinkProvider = void (*)(CodeLinkRecord& record);
void CodeLink_SetProvider(CodeLinkProvider provider);
CodeLinkProvider CodeLink_GetProvider();
