#include "Files/IO/IO_CodeLinkLoad.h"

#include <algorithm>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_GameData.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"

namespace {

CodeLinkProvider g_provider = nullptr;

}  // namespace

void CodeLink_SetProvider(CodeLinkProvider provider) { g_provider = provider; }
CodeLinkProvider CodeLink_GetProvider() { return g_provider; }

void CodeLink_Fetch() {
    GameData& data = g_GameData;
    data.link = CodeLinkRecord{};
    data.hasLink = g_provider != nullptr;
    if (data.hasLink) g_provider(data.link);
    // Code entries made while the chunks are read take their compiled functions from here, and
    // runtime errors read the compiled code's frame chain.
    Code_SetCompiledTable(data.link.scripts, data.link.scriptCount);
    ScriptFrame_SetChainHead(data.link.frameChainHead);
}

void CodeLink_PrepareVariables() {
    const GameData& data = g_GameData;
    if (!data.hasLink) return;
    const CodeLinkRecord& link = data.link;
    if (link.globalCount > 0 || link.instanceCount > 0) {
        Variable_InitTables(std::max(link.globalCount, 0), std::max(link.instanceCount, 0));
    }
    if (link.variableSlots == nullptr) return;
    for (int32_t i = 0; i < link.instanceCount && link.variableSlots[i] != nullptr; ++i) {
        Variable_DefineFromVARI(link.variableSlots[i]->name, VARIABLE_SCOPE_SELF, i);
    }
    for (int32_t i = 0; i < link.globalCount && link.variableSlots[i] != nullptr; ++i) {
        Variable_AddGlobalVariableName(link.variableSlots[i]->name);
    }
    for (CodeLinkSlot** slot = link.variableSlots; *slot != nullptr; ++slot) {
        if ((*slot)->id == -1) (*slot)->id = BuiltinVar_Find((*slot)->name);
    }
}

int32_t CodeLink_GlobalObjectSlots() {
    const GameData& data = g_GameData;
    return data.hasLink ? std::max({data.link.globalCount, data.link.instanceCount, 0}) : 0;
}

void CodeLink_ResolveSlots() {
    GameData& data = g_GameData;
    if (!data.hasLink) return;
    if (data.link.variableSlots != nullptr) {
        for (CodeLinkSlot** slot = data.link.variableSlots; *slot != nullptr; ++slot) {
            (*slot)->id = Variable_FindOrAddGlobalName((*slot)->name);
        }
    }
    Function_RegisterLinkSlots(&data.link);
}
