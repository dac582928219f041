#include "Files/IO/IO_CodeChunks.h"

#include <array>
#include <cstring>
#include <utility>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GameData.h"
#include "Files/Function/Function_GameData.h"
#include "Files/IO/IO_GameData.h"

namespace {

// Newer CODE record: name, length, u16 local count, u16 argument word, the bytecode's
// position relative to the field at +12, and the block offset (nonzero: the bytecode belongs
// to another entry's body).
constexpr uint32_t kNewerCodeRecordSize = 20;
// Older CODE record: name, length, then the bytecode itself.
constexpr uint32_t kOlderCodeRecordSize = 8;
constexpr uint32_t kFunctionEntrySize = 12;

// Current opcode of each older low-5-bit opcode.
constexpr std::array<uint8_t, 32> kOlderOpcodes = {
    0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
constexpr uint8_t kCompareOpcode = 21;

// Bytes of an instruction's operand by its data type (bits 16-19 of the word).
uint32_t OperandSize(uint32_t type) {
    switch (type) {
        case 0:  // double
        case 3:  // 64-bit integer
            return 8;
        case 1:  // float
        case 2:  // 32-bit integer
        case 4:  // boolean
        case 5:  // variable
        case 6:  // string
            return 4;
        default:
            return 0;
    }
}

int64_t SignExtend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    value &= mask;
    return static_cast<int64_t>(static_cast<int32_t>((value ^ sign) - sign));
}

struct ChainStep {
    uint32_t patchAt;  // offset of the word the chain writes, relative to the reference
    int bits;          // width of the distance field
};

ChainStep StepOf(ReferenceChain kind) {
    switch (kind) {
        case ReferenceChain::VariableNewer: return {4, 28};
        case ReferenceChain::VariableOlder: return {4, 29};
        case ReferenceChain::FunctionNewer: return {0, 32};
        case ReferenceChain::FunctionOlder: return {4, 32};
    }
    return {4, 32};
}

bool IsVariableChain(ReferenceChain kind) {
    return kind == ReferenceChain::VariableNewer || kind == ReferenceChain::VariableOlder;
}

// Walks a chain; `visit` receives the file offset of each word and returns the value the word
// should hold afterwards. Stops (false) at a word outside the code chunk.
template <typename Visit>
bool WalkChain(ReferenceChain kind, uint32_t first, uint32_t count, Visit visit) {
    const GameData& data = g_GameData;
    const ChainStep step = StepOf(kind);
    int64_t reference = first;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t word = reference + step.patchAt;
        if (reference < 0 || !data.codeChunk.Holds(static_cast<uint64_t>(word), 4)) return false;
        const uint32_t old = data.file.U32(static_cast<uint32_t>(word));
        data.file.PutU32(static_cast<uint32_t>(word), visit(old));
        reference += SignExtend(old, step.bits);
    }
    return true;
}

// Every record of these chunks is reached by its name: a name offset of 0 is damage too.
bool ReadName(const GameFileImage& file, const GameChunk& chunk, uint32_t offset, const char*& name,
              const char* what, uint32_t index) {
    if (file.ReadText(offset, name) && name != nullptr) return true;
    GameData_ReportDamage(chunk, "%s %u has a bad name offset %u", what, index, offset);
    return false;
}

bool ReadNewerCodeRecord(const GameFileImage& file, const GameChunk& chunk, uint32_t index,
                         uint32_t at, GameDataCodeRecord& record) {
    const uint32_t relative = file.U32(at + 12);
    const int64_t start = static_cast<int64_t>(at) + 12 + static_cast<int32_t>(relative);
    record.length = file.U32(at + 4);
    const uint32_t words = file.U32(at + 8);
    record.localCount = static_cast<uint16_t>(words & 0xFFFF);
    record.argumentWord = static_cast<uint16_t>(words >> 16);
    record.blockOffset = static_cast<int32_t>(file.U32(at + 16));
    if (start < 0 || !chunk.Holds(static_cast<uint64_t>(start), record.length)) {
        GameData_ReportDamage(chunk, "code entry %u's %u bytes of bytecode lie outside the chunk",
                              index, record.length);
        return false;
    }
    record.bytecode = file.Base() + start;
    return true;
}

bool ReadOlderCodeRecord(const GameFileImage& file, const GameChunk& chunk, uint32_t index,
                         uint32_t at, GameDataCodeRecord& record) {
    record.length = file.U32(at + 4);
    if (!chunk.Holds(uint64_t{at} + kOlderCodeRecordSize, record.length)) {
        GameData_ReportDamage(chunk, "code entry %u's %u bytes of bytecode run past the chunk",
                              index, record.length);
        return false;
    }
    record.bytecode = file.Base() + at + kOlderCodeRecordSize;
    Code_ConvertOpcodes(record.bytecode, record.length);
    return true;
}

bool ReadCodeLocals(const GameFileImage& file, const GameChunk& chunk, uint64_t position,
                    std::vector<GameDataCodeLocals>& table) {
    ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.U32(position, count)) {
        GameData_ReportDamage(chunk, "the code-locals table is missing");
        return false;
    }
    position += 4;
    // Each entry takes at least 8 bytes: a bad count fails here instead of allocating.
    if (count > (chunk.size - position) / 8) {
        GameData_ReportDamage(chunk, "the code-locals table's count %u runs past the chunk", count);
        return false;
    }
    table.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t localCount, nameOffset;
        if (!reader.U32(position, localCount) || !reader.U32(position + 4, nameOffset) ||
            localCount > (chunk.size - position - 8) / 8) {
            GameData_ReportDamage(chunk, "code-locals entry %u runs past the chunk", i);
            return false;
        }
        if (!ReadName(file, chunk, nameOffset, table[i].codeName, "code-locals entry", i)) return false;
        position += 8;
        table[i].locals.resize(localCount);
        for (uint32_t j = 0; j < localCount; ++j, position += 8) {
            uint32_t localName = 0;
            reader.U32(position, table[i].locals[j].index);
            reader.U32(position + 4, localName);
            if (!ReadName(file, chunk, localName, table[i].locals[j].name,
                          "local name of code-locals entry", i)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool GameData_CheckChain(ReferenceChain kind, uint32_t first, uint32_t count) {
    // A check must not change the file: every visited word keeps its value.
    const GameData& data = g_GameData;
    const ChainStep step = StepOf(kind);
    int64_t reference = first;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t word = reference + step.patchAt;
        if (reference < 0 || !data.codeChunk.Holds(static_cast<uint64_t>(word), 4)) return false;
        reference += SignExtend(data.file.U32(static_cast<uint32_t>(word)), step.bits);
    }
    return true;
}

bool GameData_PatchChain(ReferenceChain kind, uint32_t first, uint32_t count, uint32_t value) {
    if (IsVariableChain(kind)) {
        return WalkChain(kind, first, count,
                         [value](uint32_t old) { return (old & 0xF8000000u) | (value & 0x07FFFFFFu); });
    }
    return WalkChain(kind, first, count, [value](uint32_t) { return value; });
}

bool Strings_LoadTable(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the string count runs past the chunk");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(chunk.offset + 4 + i * 4);
        if (record == 0) continue;
        if (!chunk.Holds(record, 4)) {
            GameData_ReportDamage(chunk, "string %u's offset %u lies outside the chunk", i, record);
            return false;
        }
        const uint32_t length = file.U32(record);
        // The text and its NUL must fit inside the chunk and the NUL must be where the
        // length says it is.
        if (!chunk.Holds(uint64_t{record} + 4, uint64_t{length} + 1) || file.Base()[record + 4 + length] != 0) {
            GameData_ReportDamage(chunk, "string %u's length %u does not match its text", i, length);
            return false;
        }
    }
    g_GameData.stringCount = count;
    g_GameData.stringTable = chunk.offset + 4;
    return true;
}

bool Code_LoadTable(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the code-entry count runs past the chunk");
        return false;
    }
    g_GameData.codeCount = count;
    g_GameData.codeTable = chunk.offset + 4;
    return true;
}

uint8_t* Code_ConvertOpcodes(uint8_t* bytecode, uint32_t length) {
    uint32_t position = 0;
    while (uint64_t{position} + 4 <= length) {
        uint32_t word;
        std::memcpy(&word, bytecode + position, 4);
        const uint32_t top = word >> 24;
        const uint32_t opcode = kOlderOpcodes[top & 0x1F];
        word = (word & 0x00FFFFFFu) | ((top & 0xE0u) | opcode) << 24;
        if (opcode == kCompareOpcode) word = (word & 0xFFFF00FFu) | ((top - 16) & 0xFFu) << 8;
        std::memcpy(bytecode + position, &word, 4);
        uint32_t size = 4;
        if (top & 0x40) size += OperandSize((word >> 16) & 0xF);
        if (size > length - position) break;
        position += size;
    }
    return bytecode;
}

// With compiled game code, code entry i of the file runs the compiled table's entry i: a name
// that differs means the file was made for other code, which must not run in its place.
bool CompiledCodeMatches(const std::vector<GameDataCodeRecord>& records) {
    if (Code_CompiledCount() == 0) return true;
    for (size_t i = 0; i < records.size(); ++i) {
        const char* name = records[i].name;
        if (name == nullptr) continue;
        const CompiledScriptEntry* compiled = Code_GetCompiledEntry(static_cast<int32_t>(i));
        if (compiled != nullptr && compiled->name != nullptr && std::strcmp(compiled->name, name) == 0) continue;
        // Past the compiled table, an entry with bytecode runs through the interpreter.
        if (compiled == nullptr && records[i].length > 0) continue;
        GameData_ReportFatal("Error on load\nUnable to find code %s\n", name);
        return false;
    }
    return true;
}

bool Code_ConvertChunk(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the code-entry count runs past the chunk");
        return false;
    }
    const bool newer = g_GameData.header.newerCodeFormats;
    const uint32_t recordSize = newer ? kNewerCodeRecordSize : kOlderCodeRecordSize;
    std::vector<GameDataCodeRecord> records(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = file.U32(chunk.offset + 4 + i * 4);
        if (at == 0) continue;
        if (!chunk.Holds(at, recordSize)) {
            GameData_ReportDamage(chunk, "code entry %u's record at %u lies outside the chunk", i, at);
            return false;
        }
        GameDataCodeRecord& record = records[i];
        if (!ReadName(file, chunk, file.U32(at), record.name, "code entry", i)) return false;
        const bool read = newer ? ReadNewerCodeRecord(file, chunk, i, at, record)
                                : ReadOlderCodeRecord(file, chunk, i, at, record);
        if (!read) return false;
    }
    if (!CompiledCodeMatches(records)) return false;
    Code_RegisterGameData(std::move(records), newer);
    return true;
}

bool Function_LoadRefs(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    const bool newer = g_GameData.header.newerCodeFormats;
    uint32_t count;
    uint64_t position = 0;
    if (newer) {
        if (!reader.U32(0, count) || count > (chunk.size - 4) / kFunctionEntrySize) {
            GameData_ReportDamage(chunk, "the function count runs past the chunk");
            return false;
        }
        position = 4;
    } else {
        count = chunk.size / kFunctionEntrySize;
    }
    // In a sound file every reference is its own bytecode word, so all chains together
    // cannot have more references than the code chunk has words.
    uint64_t totalReferences = 0;
    const ReferenceChain kind = newer ? ReferenceChain::FunctionNewer : ReferenceChain::FunctionOlder;
    std::vector<FunctionRefRecord> records(count);
    for (uint32_t i = 0; i < count; ++i, position += kFunctionEntrySize) {
        FunctionRefRecord& record = records[i];
        uint32_t nameOffset = 0;
        reader.U32(position, nameOffset);
        reader.U32(position + 4, record.referenceCount);
        reader.U32(position + 8, record.firstReference);
        if (!ReadName(file, chunk, nameOffset, record.name, "function", i)) return false;
        totalReferences += record.referenceCount;
        if (totalReferences > g_GameData.codeChunk.size / 4) {
            GameData_ReportDamage(chunk, "function %u (%s) brings the reference count to %llu, more "
                                  "than the code chunk has words", i, record.name,
                                  static_cast<unsigned long long>(totalReferences));
            return false;
        }
        if (!GameData_CheckChain(kind, record.firstReference, record.referenceCount)) {
            GameData_ReportDamage(chunk, "the references of function %u (%s) leave the code chunk", i,
                                  record.name);
            return false;
        }
    }
    std::vector<GameDataCodeLocals> locals;
    if (newer && !ReadCodeLocals(file, chunk, position, locals)) return false;
    if (!Function_RegisterLoadedRefs(std::move(records), newer)) return false;
    if (newer) Code_RegisterLocalNames(std::move(locals));
    return true;
}

bool CodeList_Load(const GameFileImage& file, const GameChunk& chunk, std::vector<int32_t>& codes) {
    ChunkReader reader(file, chunk);
    uint32_t count;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the code-id count runs past the chunk");
        return false;
    }
    codes.resize(count);
    for (uint32_t i = 0; i < count; ++i) codes[i] = static_cast<int32_t>(file.U32(chunk.offset + 4 + i * 4));
    return true;
}
