// Function references of the game-data file, as the FUNC loader and the compiled-code link
// hand them over.
//
// Bytecode calls functions by index. Each FUNC entry names a function and the chain of
// bytecode words that call it; the function table resolves the name (`Code_FindFunction`: a
// script, an extension function or a builtin) and writes the index into every word of the
// chain with GameData_PatchFunctionChain. An unknown name is the fatal load error
// "Error on load\nUnable to find function %s\n".
//
// The FUNC references are kept as given until the bytecode interpreter patches its call words;
// the link slots are resolved at once (Function_ResolveLinkSlots).
#pragma once

#include <cstdint>
#include <vector>

struct CodeLinkRecord;

// One FUNC entry. The chain has been checked: all of its words lie inside the code chunk.
struct FunctionRefRecord {
    const char* name = nullptr;
    uint32_t referenceCount = 0;
    uint32_t firstReference = 0;  // file offset
};

// Called by the FUNC loader with every entry of the chunk. False when a name cannot be
// resolved (the registration has then reported the fatal error).
bool Function_RegisterLoadedRefs(std::vector<FunctionRefRecord> records, bool newerFormats);
// Called after the chunk walk with the compiled code's link record: its function slots and
// its compiled script table get the ids of their names.
void Function_RegisterLinkSlots(CodeLinkRecord* link);

const std::vector<FunctionRefRecord>& Function_LoadedRefs();
bool Function_LoadedRefsNewerFormats();
CodeLinkRecord* Function_LinkSlots();
void Function_ClearLoadedRefs();
