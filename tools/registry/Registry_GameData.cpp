#include "tools/registry/Registry_GameData.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "Files/Code/Code_FacadeRegistry.h"
#include "game/shared/Game_Objects.h"

namespace registry {

namespace {

// Registry index → index in the file's code chunk (-1: not in the file).
std::vector<int32_t> AddRegistryCode(datafile::GameDataDescription& game, const RegistryGameParts& parts) {
    std::vector<int32_t> fileIndex(static_cast<size_t>(CodeRegistry_CodeCount()), -1);
    for (int32_t i = 0; i < CodeRegistry_CodeCount(); ++i) {
        const CodeRegistryEntry* entry = CodeRegistry_Code(i);
        if (parts.keep && !parts.keep(*entry)) continue;
        const auto index = static_cast<int32_t>(game.code.size());
        fileIndex[static_cast<size_t>(i)] = index;
        datafile::CodeEntryDesc code;
        code.name = entry->name;
        game.code.push_back(code);
        if (entry->eventType < 0) game.scripts.push_back({entry->name, index, false});
    }
    return fileIndex;
}

void AddStartupCode(datafile::GameDataDescription& game, const RegistryGameParts& parts,
                    const std::vector<int32_t>& fileIndex) {
    std::vector<int32_t> codes;
    for (const std::string& name : parts.globalStartup) {
        const int32_t registered = CodeRegistry_IndexOf(name.c_str());
        const int32_t index = registered < 0 ? -1 : fileIndex[static_cast<size_t>(registered)];
        if (index < 0) throw std::logic_error(name + " is not registered");
        codes.push_back(index);
    }
    game.globalInitCodes = codes;
}

void AddRegistryObjects(datafile::GameDataDescription& game, const RegistryGameParts& parts,
                const std::vector<int32_t>& fileIndex) {
    int32_t count = 0;
    for (const RegistryObject& object : parts.objects) count = std::max(count, object.index + 1);
    game.objects.assign(static_cast<size_t>(count), datafile::ObjectDesc{});
    for (datafile::ObjectDesc& slot : game.objects) slot.empty = true;
    for (const RegistryObject& object : parts.objects) {
        datafile::ObjectDesc& desc = game.objects[static_cast<size_t>(object.index)];
        if (!desc.empty) throw std::logic_error("two objects at index " + std::to_string(object.index));
        desc.empty = false;
        desc.name = object.name;
        desc.persistent = object.persistent;
        for (int32_t i = 0; i < CodeRegistry_CodeCount(); ++i) {
            const CodeRegistryEntry* entry = CodeRegistry_Code(i);
            const int32_t index = fileIndex[static_cast<size_t>(i)];
            if (index < 0 || entry->objectName == nullptr || object.name != entry->objectName) continue;
            desc.events.push_back({entry->eventType, entry->eventNumber, index});
        }
    }
}

}  // namespace

RegistryGameParts Registry_GameParts() {
    RegistryGameParts parts;
    for (const game::GameObjectName& object : game::kGameObjects) parts.objects.push_back({object.index, object.name});
    for (const char* name : game::kGlobalStartupScripts) parts.globalStartup.emplace_back(name);
    return parts;
}

void Registry_FillGameData(datafile::GameDataDescription& game, const RegistryGameParts& parts) {
    const std::vector<int32_t> fileIndex = AddRegistryCode(game, parts);
    AddStartupCode(game, parts, fileIndex);
    AddRegistryObjects(game, parts, fileIndex);
}

}  // namespace registry
