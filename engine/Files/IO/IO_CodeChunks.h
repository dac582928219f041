// The chunks that tie names to code: STRG (string constants), CODE (code entries), VARI
// (variables) and FUNC (function references), and the reference chains through which VARI and
// FUNC patch the bytecode.
//
// Newer code formats (bytecode version >= 15) and older ones differ in the CODE record, the
// VARI entry and the chain encoding; each loader reads the header's version.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/IO/IO_GameFile.h"

// STRG: u32 count, then count u32 offsets of string records {u32 length, text, NUL}. Every
// record must lie inside the STRG chunk. Keeps the table for GameData_GetString.
bool Strings_LoadTable(const GameFileImage& file, const GameChunk& chunk);

// CODE, first pass (older formats): keeps the entry count and the entry-offset table.
bool Code_LoadTable(const GameFileImage& file, const GameChunk& chunk);
// CODE, second pass: reads every entry (converting older-format bytecode to the current
// opcode numbering in place) and registers the records with the code table.
bool Code_ConvertChunk(const GameFileImage& file, const GameChunk& chunk);
// Converts older-format bytecode in place; returns the same bytecode.
uint8_t* Code_ConvertOpcodes(uint8_t* bytecode, uint32_t length);

// VARI (first pass): defines every variable and patches its reference chain. False for a
// newer-format chunk shorter than 32 bytes (the variable tables are then reset to empty).
bool VARI_Load(const GameFileImage& file, const GameChunk& chunk);

// FUNC (second pass): reads the function references (and, in newer formats, the code-locals
// table), checks their chains and hands them to the function table.
bool Function_LoadRefs(const GameFileImage& file, const GameChunk& chunk);

// GLOB and GMEN: u32 count, then count code ids.
bool CodeList_Load(const GameFileImage& file, const GameChunk& chunk, std::vector<int32_t>& codes);

// Reference chains. A chain is `count` bytecode words; the entry gives the first one's offset
// and, until it is patched, each word holds the distance to the next.
enum class ReferenceChain {
    VariableNewer,  // word at offset + 4: top 5 bits kept, low 27 bits := id; next: low 28 bits
    VariableOlder,  // word at offset + 4: as above; next: low 29 bits
    FunctionNewer,  // word at offset: := index; next: the whole word
    FunctionOlder,  // word at offset + 4: := index; next: the whole word
};
// Checks that every word of the chain lies inside the code chunk, without changing anything.
bool GameData_CheckChain(ReferenceChain kind, uint32_t first, uint32_t count);
// Writes `value` into every word of a chain. Each step is checked again (chains of a damaged
// file may cross, so a patch can change a later chain): false, with the rest of the chain left
// alone, when a word lies outside the code chunk.
bool GameData_PatchChain(ReferenceChain kind, uint32_t first, uint32_t count, uint32_t value);
