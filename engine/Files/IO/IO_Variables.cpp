// VARI: the variables the bytecode uses, defined in the variable-name tables, and the patch
// of each variable's reference chain with its id.
#include <cstring>
#include <vector>

#include "Files/IO/IO_CodeChunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_Names.h"

namespace {

constexpr uint32_t kNewerMinimumSize = 32;
constexpr uint32_t kNewerCountsSize = 12;
constexpr uint32_t kNewerEntrySize = 20;
constexpr uint32_t kOlderEntrySize = 12;
// Under the newer scripting runtime "arguments" is a self variable with this index.
constexpr int32_t kArgumentsIndex = 10000000;

struct VariableEntry {
    const char* name = nullptr;
    int32_t kind = 0;
    int32_t index = 0;
    uint32_t referenceCount = 0;
    uint32_t firstReference = 0;
};

// Reads every entry and checks names and reference counts before anything is defined.
bool ReadEntries(const GameFileImage& file, const GameChunk& chunk, bool newer, std::vector<VariableEntry>& entries) {
    ChunkReader reader(file, chunk);
    const uint32_t entrySize = newer ? kNewerEntrySize : kOlderEntrySize;
    uint64_t totalReferences = 0;
    for (uint64_t position = newer ? kNewerCountsSize : 0; chunk.size - position >= entrySize;
         position += entrySize) {
        VariableEntry entry;
        uint32_t nameOffset = 0;
        reader.U32(position, nameOffset);
        if (newer && nameOffset == 0) break;  // the entry that ends the list
        if (!file.ReadText(nameOffset, entry.name) || entry.name == nullptr) {
            GameData_ReportDamage(chunk, "variable %zu has a bad name offset %u", entries.size(), nameOffset);
            return false;
        }
        if (newer) {
            reader.S32(position + 4, entry.kind);
            reader.S32(position + 8, entry.index);
        }
        reader.U32(position + entrySize - 8, entry.referenceCount);
        reader.U32(position + entrySize - 4, entry.firstReference);
        // In a sound file every reference is its own bytecode word.
        totalReferences += entry.referenceCount;
        if (totalReferences > g_GameData.codeChunk.size / 4) {
            GameData_ReportDamage(chunk, "variable %s brings the reference count past the code chunk's words",
                                  entry.name);
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

bool PatchReferences(const GameChunk& chunk, const VariableEntry& entry, ReferenceChain kind, int32_t id) {
    if (GameData_CheckChain(kind, entry.firstReference, entry.referenceCount) &&
        GameData_PatchChain(kind, entry.firstReference, entry.referenceCount, static_cast<uint32_t>(id))) {
        return true;
    }
    GameData_ReportDamage(chunk, "the references of variable %s leave the code chunk", entry.name);
    return false;
}

bool LoadNewer(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    if (chunk.size < kNewerMinimumSize) {
        Variable_InitTables(0, 0);
        g_GameData.localVariableCount = 0;
        return false;
    }
    uint32_t globals = 0, instances = 0, locals = 0;
    reader.U32(0, globals);
    reader.U32(4, instances);
    reader.U32(8, locals);
    if (instances == 0) instances = 2;
    // The counts size the variable tables. Every variable has a name somewhere in the file, so
    // a count above the file's size is damage, not a reason to allocate gigabytes.
    if (globals > file.Size() || instances > file.Size() || locals > file.Size()) {
        GameData_ReportDamage(chunk, "the variable counts %u, %u and %u exceed the file's size", globals, instances,
                              locals);
        return false;
    }
    Variable_InitTables(static_cast<int32_t>(globals), static_cast<int32_t>(instances));
    g_GameData.localVariableCount = locals;
    Console_Startup().Output("got %d global variables\n", static_cast<int32_t>(globals));
    Console_Startup().Output("got %d instance variables\n", static_cast<int32_t>(instances));
    Console_Startup().Output("got %d local variables\n", static_cast<int32_t>(locals));

    std::vector<VariableEntry> entries;
    if (!ReadEntries(file, chunk, true, entries)) return false;
    const bool newerRuntime = g_GameData.header.newerRuntime;
    if (newerRuntime) Variable_DefineFromVARI("arguments", VARIABLE_SCOPE_SELF, kArgumentsIndex);
    for (const VariableEntry& entry : entries) {
        // A local variable (kind -6) keeps its kind and local index, except "arguments" under
        // the newer scripting runtime.
        int32_t kind = entry.kind;
        int32_t index = entry.index;
        if (kind == VARIABLE_SCOPE_LOCAL && newerRuntime && std::strcmp(entry.name, "arguments") == 0) {
            kind = VARIABLE_SCOPE_SELF;
            index = kArgumentsIndex;
        }
        const int32_t id = Variable_DefineFromVARI(entry.name, kind, index);
        if (id < 0) {
            GameData_ReportFatal("Error on load\nUnable to find variable %s\n", entry.name);
            return false;
        }
        if (!PatchReferences(chunk, entry, ReferenceChain::VariableNewer, id)) return false;
    }
    return true;
}

bool LoadOlder(const GameFileImage& file, const GameChunk& chunk) {
    std::vector<VariableEntry> entries;
    if (!ReadEntries(file, chunk, false, entries)) return false;
    for (const VariableEntry& entry : entries) {
        const int32_t id = Variable_FindOrAddGlobalName(entry.name);
        if (id < 0) {
            GameData_ReportFatal("Error on load\nUnable to find variable %s\n", entry.name);
            return false;
        }
        if (!PatchReferences(chunk, entry, ReferenceChain::VariableOlder, id)) return false;
    }
    return true;
}

}  // namespace

bool VARI_Load(const GameFileImage& file, const GameChunk& chunk) {
    return g_GameData.header.newerCodeFormats ? LoadNewer(file, chunk) : LoadOlder(file, chunk);
}
