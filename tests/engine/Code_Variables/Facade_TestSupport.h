// Loading the game code written with the facade in this test program as the game-data loader
// loads it through the link record, and unloading it again.
#pragma once

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_Function.h"
#include "Files/IO/IO_CodeLinkLoad.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Script/Script_Main.h"

// The code registry installed, variable slots prepared, every script added and prepared, slots
// resolved; false when the scripts could not be prepared.
inline bool FacadeTest_LoadCode() {
    CodeRegistry_Install();
    CodeLink_Fetch();
    CodeLink_PrepareVariables();
    for (int32_t i = 0; i < CodeRegistry_CodeCount(); ++i) {
        const CodeRegistryEntry* entry = CodeRegistry_Code(i);
        if (entry->eventType < 0) Script_Add(entry->name, i);
    }
    if (!Script_PrepareAll()) return false;
    CodeLink_ResolveSlots();
    return true;
}

// Scripts, code, link provider, game data, the script frame chain and the builtin functions
// released.
inline void FacadeTest_UnloadCode() {
    Script_Free();
    Code_FreeTable();
    Code_SetCompiledTable(nullptr, 0);
    CodeLink_SetProvider(nullptr);
    GameData_Free();
    ScriptFrame_SetChainHead(nullptr);
    Function_FreeTable();
}
