#include "tools/datafile/DataFile_Sample.h"

namespace datafile {

namespace {

// An instruction that carries a 32-bit operand: bit 0x40 of the top byte set, data type 2.
constexpr uint32_t kPushInt = 0x40u << 24 | 2u << 16;
// An instruction without operand.
constexpr uint32_t kReturn = 0x1Fu << 24;

void AppendWord(std::vector<uint8_t>& bytecode, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytecode.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

}  // namespace

void DataFile_AppendInstruction(std::vector<uint8_t>& bytecode, uint32_t word, uint32_t operand) {
    AppendWord(bytecode, word);
    AppendWord(bytecode, operand);
}

GameDataDescription DataFile_SampleGame(uint8_t bytecodeVersion) {
    GameDataDescription game;
    game.header.bytecodeVersion = bytecodeVersion;
    game.header.gameName = "Sample";
    game.header.configName = "Default";
    game.header.roomOrder = bytecodeVersion <= 7 ? std::vector<int32_t>{} : std::vector<int32_t>{0, 1};
    game.header.gameSpeed = 60.0f;
    game.options->constants = {{"VersionMajor", "1"}, {"VersionMinor", "2"}, {"@@SleepMargin", "5"}};
    game.strings = {"hello", "world"};

    const bool newer = bytecodeVersion >= kNewerCodeFormatVersion;
    for (int i = 0; i < 3; ++i) {
        CodeEntryDesc entry;
        entry.name = "tsl_Script_sample" + std::to_string(i);
        for (int n = 0; n < 4; ++n) DataFile_AppendInstruction(entry.bytecode, kPushInt, 0);
        AppendWord(entry.bytecode, kReturn);
        entry.variableRefs = {{0, 0}, {1, 8}};
        entry.functionRefs = {{0, 16}};
        game.code.push_back(entry);
    }
    if (newer) {
        CodeEntryDesc nested;
        nested.name = "tsl_Script_sample0_inner";
        nested.sharesBodyOf = 0;
        nested.blockOffset = 16;
        game.code.push_back(nested);
        game.codeLocals = {{"tsl_Script_sample0", {{0, "i"}, {1, "count"}}}};
    }
    game.variableCounts = {2, 3, 2};
    game.variables = {{"score", -5, 0}, {"hp", -1, 1}, {"i", -6, 0}};
    game.functions = {"show_debug_message"};
    game.scripts = {{"sample0", 0, false}, {"sample1", 1, false}};
    game.globalInitCodes = std::vector<int32_t>{0};
    game.gameEndCodes = std::vector<int32_t>{1};
    game.texturePages = {{0, 0, DataFile_RawImage(4, 4, 0xFF00FF00)}, {1, 7, DataFile_RawImage(2, 2, 0xFFFFFFFF)}};
    TexturePageItemDesc item;
    item.width = item.height = item.cropWidth = item.cropHeight = item.frameWidth = item.frameHeight = 4;
    item.page = 0;
    game.texturePageItems = {item, item};
    game.texturePageItems[1].page = 1;
    return game;
}

}  // namespace datafile
