// A small complete game description: header, options, scripts, code with variable and
// function references, the global-init and game-end lists, texture pages and their items.
// The command-line tool writes it, and tests and the fuzzer start from it.
#pragma once

#include "tools/datafile/DataFile.h"

namespace datafile {

// `bytecodeVersion` selects the newer (>= 15) or older code formats.
GameDataDescription DataFile_SampleGame(uint8_t bytecodeVersion = 17);

// One instruction word (opcode in the top byte) and an operand word, for sample bytecode.
void DataFile_AppendInstruction(std::vector<uint8_t>& bytecode, uint32_t word, uint32_t operand);

}  // namespace datafile
