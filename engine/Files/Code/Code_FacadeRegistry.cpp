// The registry of game code and its link record.
#include "Files/Code/Code_FacadeRegistry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"

namespace {

struct SlotRecord {
    std::unique_ptr<CodeLinkSlot> slot;
    bool global = false;
};

// Registrations run while the program's parts initialise, in no fixed order: everything is
// kept in maps and vectors made on first use and put in order when the record is filled.
struct Registry {
    std::map<std::string, SlotRecord> variables;
    std::map<std::string, std::unique_ptr<CodeLinkSlot>> functions;
    std::vector<CodeRegistryEntry> code;
    bool codeSorted = true;

    // What the last filled link record points into.
    std::vector<CompiledScriptEntry> table;
    std::vector<CodeLinkSlot*> variableSlots;
    std::vector<CodeLinkSlot*> functionSlots;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

CodeLinkSlot* NewSlot(const std::string& key) {
    return new CodeLinkSlot{key.c_str(), -1};
}

void SortCode(Registry& registry) {
    if (registry.codeSorted) return;
    std::stable_sort(registry.code.begin(), registry.code.end(),
                     [](const CodeRegistryEntry& a, const CodeRegistryEntry& b) { return std::strcmp(a.name, b.name) < 0; });
    // A name registered twice keeps its first registration.
    registry.code.erase(std::unique(registry.code.begin(), registry.code.end(),
                                    [](const CodeRegistryEntry& a, const CodeRegistryEntry& b) {
                                        return std::strcmp(a.name, b.name) == 0;
                                    }),
                        registry.code.end());
    registry.codeSorted = true;
}

}  // namespace

namespace tsl {

VarSlot::VarSlot(const char* name, bool global) : link(CodeRegistry_VariableSlot(name, global)) {}

FuncSlot::FuncSlot(const char* name) : link(CodeRegistry_FunctionSlot(name)) {}

CodeRegistration::CodeRegistration(const char* name, QKCompiledFunction function, int32_t* indexSlot,
                                   const char* objectName, int32_t eventType, int32_t eventNumber) {
    CodeRegistry_AddCode({name, function, indexSlot, objectName, eventType, eventNumber});
}

}  // namespace tsl

CodeLinkSlot* CodeRegistry_VariableSlot(const char* name, bool global) {
    Registry& registry = TheRegistry();
    auto found = registry.variables.find(name);
    if (found == registry.variables.end()) {
        found = registry.variables.emplace(name, SlotRecord{}).first;
        found->second.slot.reset(NewSlot(found->first));
    }
    found->second.global = found->second.global || global;
    return found->second.slot.get();
}

CodeLinkSlot* CodeRegistry_FunctionSlot(const char* name) {
    Registry& registry = TheRegistry();
    auto found = registry.functions.find(name);
    if (found == registry.functions.end()) {
        found = registry.functions.emplace(name, nullptr).first;
        found->second.reset(NewSlot(found->first));
    }
    return found->second.get();
}

void CodeRegistry_AddCode(const CodeRegistryEntry& entry) {
    Registry& registry = TheRegistry();
    registry.code.push_back(entry);
    registry.codeSorted = false;
}

int32_t CodeRegistry_CodeCount() {
    Registry& registry = TheRegistry();
    SortCode(registry);
    return static_cast<int32_t>(registry.code.size());
}

const CodeRegistryEntry* CodeRegistry_Code(int32_t index) {
    Registry& registry = TheRegistry();
    SortCode(registry);
    if (index < 0 || index >= static_cast<int32_t>(registry.code.size())) return nullptr;
    return &registry.code[size_t(index)];
}

int32_t CodeRegistry_IndexOf(const char* name) {
    Registry& registry = TheRegistry();
    SortCode(registry);
    if (name == nullptr) return -1;
    auto found = std::lower_bound(registry.code.begin(), registry.code.end(), name,
                                  [](const CodeRegistryEntry& entry, const char* key) { return std::strcmp(entry.name, key) < 0; });
    if (found == registry.code.end() || std::strcmp(found->name, name) != 0) return -1;
    return static_cast<int32_t>(found - registry.code.begin());
}

void CodeRegistry_FillLinkRecord(CodeLinkRecord& record) {
    Registry& registry = TheRegistry();
    SortCode(registry);

    registry.table.clear();
    for (const CodeRegistryEntry& entry : registry.code) {
        registry.table.push_back({entry.name, entry.function, entry.indexSlot});
    }

    // Globals, then the other game variables: their positions are their ids (100000 + i) in
    // every table the loader fills. Names of builtin variables resolve to the builtins and come
    // last, outside both counts.
    std::vector<CodeLinkSlot*> globals, instance, builtins;
    for (auto& [name, slot] : registry.variables) {
        slot.slot->id = -1;
        if (BuiltinVar_Find(name.c_str()) >= 0) {
            builtins.push_back(slot.slot.get());
        } else {
            (slot.global ? globals : instance).push_back(slot.slot.get());
        }
    }
    registry.variableSlots = globals;
    registry.variableSlots.insert(registry.variableSlots.end(), instance.begin(), instance.end());
    registry.variableSlots.insert(registry.variableSlots.end(), builtins.begin(), builtins.end());
    registry.variableSlots.push_back(nullptr);

    registry.functionSlots.clear();
    for (auto& [name, slot] : registry.functions) {
        slot->id = -1;
        registry.functionSlots.push_back(slot.get());
    }
    registry.functionSlots.push_back(nullptr);

    record.globalCount = static_cast<int32_t>(globals.size());
    record.instanceCount = static_cast<int32_t>(globals.size() + instance.size());
    record.scriptCount = static_cast<int32_t>(registry.table.size());
    record.scripts = registry.table.data();
    record.variableSlots = registry.variableSlots.data();
    record.functionSlots = registry.functionSlots.data();
    record.frameChainHead = ScriptFrame_ChainHead();
}

void CodeRegistry_Install() { CodeLink_SetProvider(CodeRegistry_FillLinkRecord); }
