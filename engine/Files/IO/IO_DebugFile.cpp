#include "Files/IO/IO_DebugFile.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Files/Debug/Debug_Info.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

struct DebugFile {
    uint8_t* image = nullptr;
    GameFileImage file;
    // DBGI
    uint32_t blockMapCount = 0;
    uint32_t blockMap = 0;  // file offset of the m words
    uint32_t blockCount = 0;
    uint32_t blocks = 0;    // file offset of the k words
    // SCPT and INST: count and the file offset of their record-offset lists
    uint32_t scriptCount = 0;
    uint32_t scripts = 0;
    uint32_t instanceCount = 0;
    uint32_t instances = 0;
};

DebugFile g_debug;

// A damaged debug file costs the debugger its information, not the game its start.
void ReportDamage(const GameChunk& chunk, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ReportDamage(const GameChunk& chunk, const char* format, ...) {
    char detail[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(detail, sizeof detail, format, arguments);
    va_end(arguments);
    Console_Debug().Output("Damaged debug file in chunk %s at offset %u: %s\n", chunk.Name().text, chunk.offset,
                           detail);
}

bool ReadDebugInfo(const GameFileImage& file, const GameChunk& chunk, DebugFile& debug) {
    ChunkReader reader(file, chunk);
    uint32_t mapCount, blockCount;
    if (!reader.CountedList(0, mapCount) || !reader.CountedList(4 + uint64_t{mapCount} * 4, blockCount)) {
        ReportDamage(chunk, "the debug-block tables run past the chunk");
        return false;
    }
    const uint32_t blocks = chunk.offset + 8 + mapCount * 4;
    for (uint32_t i = 0; i < blockCount; ++i) {
        const uint32_t block = file.U32(blocks + i * 4);
        uint32_t words;
        if (block != 0 && (!file.ReadU32(block, words) || !file.Holds(uint64_t{block} + 4, uint64_t{words} * 4))) {
            ReportDamage(chunk, "debug block %u at %u runs past the end of the file", i, block);
            return false;
        }
    }
    debug.blockMapCount = mapCount;
    debug.blockMap = chunk.offset + 4;
    debug.blockCount = blockCount;
    debug.blocks = blocks;
    return true;
}

// A count and that many offsets of records whose first word is a text offset.
bool ReadTextRecords(const GameFileImage& file, const GameChunk& chunk, uint32_t& count, uint32_t& list) {
    ChunkReader reader(file, chunk);
    if (!reader.CountedList(0, count)) {
        ReportDamage(chunk, "the record count runs past the chunk");
        return false;
    }
    list = chunk.offset + 4;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(list + i * 4);
        uint32_t textOffset;
        const char* text;
        if (record != 0 && (!file.ReadU32(record, textOffset) || !file.ReadText(textOffset, text))) {
            ReportDamage(chunk, "record %u at %u has no readable text", i, record);
            return false;
        }
    }
    return true;
}

const char* RecordText(uint32_t count, uint32_t list, int32_t index) {
    if (g_debug.image == nullptr || index < 0 || static_cast<uint32_t>(index) >= count) return nullptr;
    const uint32_t record = g_debug.file.U32(list + index * 4);
    if (record == 0) return nullptr;
    const char* text = nullptr;
    g_debug.file.ReadText(g_debug.file.U32(record), text);
    return text;
}

}  // namespace

const uint8_t* Debug_GetFileBytes(uint32_t* size) {
    *size = g_debug.image != nullptr ? g_debug.file.Size() : 0;
    return g_debug.image != nullptr ? g_debug.file.Base() : nullptr;
}

bool Debug_LoadFile(uint8_t* data, uint32_t size) {
    Debug_FreeFile();
    DebugFile debug;
    debug.image = data;
    debug.file = GameFileImage(data, size);
    std::vector<GameChunk> chunks;
    const char* problem = nullptr;
    GameChunk where;
    if (!debug.file.IsContainer() || !debug.file.ListChunks(chunks, problem, where)) {
        QK_FREE(data);
        return true;
    }
    bool ok = true;
    for (const GameChunk& chunk : chunks) {
        if (chunk.size == 0) continue;
        Console_Startup().Output("Process Chunk: %s   %d\n", chunk.Name().text, static_cast<int32_t>(chunk.size));
        if (chunk.tag == GameFile_Tag("DBGI")) {
            ok = ReadDebugInfo(debug.file, chunk, debug);
        } else if (chunk.tag == GameFile_Tag("SCPT")) {
            ok = ReadTextRecords(debug.file, chunk, debug.scriptCount, debug.scripts);
        } else if (chunk.tag == GameFile_Tag("INST")) {
            ok = ReadTextRecords(debug.file, chunk, debug.instanceCount, debug.instances);
        }
        if (!ok) break;
    }
    if (!ok) {
        Console_Debug().Output("The debug file is damaged; the game runs without its debug information\n");
        QK_FREE(data);
        return false;
    }
    g_debug = debug;
    return true;
}

const uint8_t* Debug_GetCodeDebugInfo(int32_t codeIndex) {
    const DebugFile& debug = g_debug;
    if (debug.image == nullptr || codeIndex < 0 || static_cast<uint32_t>(codeIndex) >= debug.blockMapCount) {
        return nullptr;
    }
    const uint32_t block = debug.file.U32(debug.blockMap + codeIndex * 4);
    if (block >= debug.blockCount) return nullptr;
    const uint32_t offset = debug.file.U32(debug.blocks + block * 4);
    if (offset == 0) return nullptr;
    return debug.image + offset;
}

const char* Debug_GetScriptSource(int32_t codeIndex) {
    return RecordText(g_debug.scriptCount, g_debug.scripts, codeIndex);
}

const char* Debug_GetInstanceName(int32_t index) {
    return RecordText(g_debug.instanceCount, g_debug.instances, index);
}

void Debug_FreeFile() {
    // The line tables are cached by text address: a later file may reuse the addresses.
    Debug_FreeLineTables();
    if (g_debug.image != nullptr) QK_FREE(g_debug.image);
    g_debug = DebugFile{};
}
