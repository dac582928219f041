// The code records of the game-data file, as the CODE and FUNC loaders hand them over.
//
// The code table (`CCode`, `Code_Add`) builds its entries from these records; until it takes
// them over they are kept here as the loaders registered them. The texts and bytecode point
// into the loaded file image, which lives for the whole run.
#pragma once

#include <cstdint>
#include <vector>

// One entry of the CODE chunk, checked against the file: the bytecode lies inside the code
// chunk. An empty slot of the chunk has a null name and no bytecode.
struct GameDataCodeRecord {
    const char* name = nullptr;
    uint8_t* bytecode = nullptr;
    uint32_t length = 0;         // bytes of bytecode
    uint16_t localCount = 0;     // newer formats
    uint16_t argumentWord = 0;   // newer formats: low 13 bits the argument count, top 3 bits flags
    int32_t blockOffset = 0;     // newer formats: nonzero for code that shares another entry's body
};

// One entry of FUNC's code-locals table (newer formats): the local variable names of a code
// entry by local index.
struct GameDataCodeLocals {
    struct Local {
        uint32_t index;
        const char* name;
    };
    const char* codeName = nullptr;
    std::vector<Local> locals;
};

// Called by the CODE loader with every entry of the chunk in index order; `newLayout` is set
// for the newer code formats.
void Code_RegisterGameData(std::vector<GameDataCodeRecord> records, bool newLayout);
// Called by the FUNC loader with the code-locals table.
void Code_RegisterLocalNames(std::vector<GameDataCodeLocals> table);

const std::vector<GameDataCodeRecord>& Code_GameDataRecords();
bool Code_GameDataNewLayout();
const std::vector<GameDataCodeLocals>& Code_GameDataLocalNames();
// Forgets the registered records (the file image is being freed).
void Code_ClearGameData();
