#include "Files/Code/Code_GameData.h"

#include <utility>

#include "Files/Code/Code_Entry.h"

namespace {
std::vector<GameDataCodeRecord> g_records;
std::vector<GameDataCodeLocals> g_localNames;
bool g_newLayout = false;
}  // namespace

void Code_RegisterGameData(std::vector<GameDataCodeRecord> records, bool newLayout) {
    g_records = std::move(records);
    g_newLayout = newLayout;
    Code_Switches().codeObjectsInUse = !g_records.empty();
}

void Code_RegisterLocalNames(std::vector<GameDataCodeLocals> table) { g_localNames = std::move(table); }

const std::vector<GameDataCodeRecord>& Code_GameDataRecords() { return g_records; }
bool Code_GameDataNewLayout() { return g_newLayout; }
const std::vector<GameDataCodeLocals>& Code_GameDataLocalNames() { return g_localNames; }

void Code_ClearGameData() {
    g_records.clear();
    g_records.shrink_to_fit();
    g_localNames.clear();
    g_localNames.shrink_to_fit();
    g_newLayout = false;
    Code_Switches().codeObjectsInUse = false;
}
