// The part of a game-data file that comes from the code registry: the code chunk, the scripts,
// the global start-up code and the objects' events. The end-to-end tests, the game's tests and
// the demo builder all write it through this one routine, so the code indices of a file always
// match the compiled table of the runner it is made for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile.h"

struct CodeRegistryEntry;

namespace registry {

struct RegistryObject {
    int32_t index;
    std::string name;
    bool persistent = false;
};

struct RegistryGameParts {
    // The object table; indices without an object become empty slots. Each object's events are
    // the registered events of its name.
    std::vector<RegistryObject> objects;
    // Code names of the global start-up code, in the order the engine runs them.
    std::vector<std::string> globalStartup;
    // The registered entries the file holds (all when empty): a file for a runner that links
    // less code than this program lists only that runner's entries.
    std::function<bool(const CodeRegistryEntry&)> keep;
};

// The game's own objects and global start-up scripts (game/shared), every registered entry.
RegistryGameParts Registry_GameParts();

// Writes the code entries (by name, without bytecode: the runner runs the compiled function at
// the same index), the scripts under their code names, the global start-up code and the
// objects into the description. Throws std::logic_error when a start-up script is not
// registered or two objects share an index.
void Registry_FillGameData(datafile::GameDataDescription& game, const RegistryGameParts& parts);

}  // namespace registry
