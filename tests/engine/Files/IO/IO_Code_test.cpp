#include <gtest/gtest.h>

#include <cstring>

#include "Files/Code/Code_GameData.h"
#include "Files/Function/Function_GameData.h"
#include "Files/IO/IO_CodeChunks.h"
#include "Files/Variable/Variable_Names.h"
#include "IO_TestSupport.h"

namespace {

using datafile::CodeEntryDesc;
using datafile::GameDataDescription;

uint32_t Word(const uint8_t* bytes, uint32_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    return bytes;
}

// The sample's three entries push with operands at bytes 4, 12, 20 and 28; variable 0 refers
// at instruction 0, variable 1 at instruction 8, the function at instruction 16.
TEST(CodeChunks, NewerRecordsAndReferencePatches) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.code[1].localCount = 3;
    game.code[1].argumentWord = 0x2005;
    ASSERT_TRUE(LoadGame(game).loaded);
    ASSERT_TRUE(Code_GameDataNewLayout());
    const auto& records = Code_GameDataRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_STREQ(records[1].name, "tsl_Script_sample1");
    EXPECT_EQ(records[1].length, 36u);
    EXPECT_EQ(records[1].localCount, 3);
    EXPECT_EQ(records[1].argumentWord, 0x2005);
    EXPECT_EQ(records[1].blockOffset, 0);
    // The nested function shares the first entry's body.
    EXPECT_STREQ(records[3].name, "tsl_Script_sample0_inner");
    EXPECT_EQ(records[3].bytecode, records[0].bytecode);
    EXPECT_EQ(records[3].blockOffset, 16);

    // Variables got their ids (score: global 0, hp: self 1) under the operand's top bits.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Word(records[i].bytecode, 4), 100000u) << i;
        EXPECT_EQ(Word(records[i].bytecode, 12), 100001u) << i;
    }
    // Function chains are checked and left for the function table to patch.
    const auto& refs = Function_LoadedRefs();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_STREQ(refs[0].name, "show_debug_message");
    EXPECT_EQ(refs[0].referenceCount, 3u);
    ASSERT_TRUE(GameData_PatchChain(ReferenceChain::FunctionNewer, refs[0].firstReference, 3, 42));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Word(records[i].bytecode, 20), 42u) << i;
    // The code-locals table.
    ASSERT_EQ(Code_GameDataLocalNames().size(), 1u);
    EXPECT_STREQ(Code_GameDataLocalNames()[0].codeName, "tsl_Script_sample0");
    ASSERT_EQ(Code_GameDataLocalNames()[0].locals.size(), 2u);
    EXPECT_EQ(Code_GameDataLocalNames()[0].locals[1].index, 1u);
    EXPECT_STREQ(Code_GameDataLocalNames()[0].locals[1].name, "count");
}

TEST(CodeChunks, VariablePatchKeepsTheOperandsTopBits) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.code.resize(1);
    game.codeLocals.clear();
    game.code[0].bytecode = Words({0x45020000, 0xA0000000, 0x45020000, 0x50000000});
    game.code[0].variableRefs = {{0, 0}, {0, 8}};
    game.code[0].functionRefs.clear();
    ASSERT_TRUE(LoadGame(game).loaded);
    const auto& record = Code_GameDataRecords()[0];
    EXPECT_EQ(Word(record.bytecode, 4), 0xA0000000u | 100000u);
    EXPECT_EQ(Word(record.bytecode, 12), 0x50000000u | 100000u);
}

TEST(CodeChunks, OlderFormatsPatchVariablesAndConvertOpcodes) {
    GameDataDescription game = datafile::DataFile_SampleGame(14);
    CodeEntryDesc& entry = game.code[2];
    // 0x12: a comparison; 0x57: an instruction with an int32 operand that looks like an
    // instruction; 0x41 with a double operand; 0x1F returns.
    entry.bytecode = Words({0x12000000, 0x57020000, 0x12000000, 0x41000000, 0x12000000, 0x12000000, 0x1F000000});
    entry.variableRefs.clear();
    entry.functionRefs.clear();
    ASSERT_TRUE(LoadGame(game).loaded);
    ASSERT_FALSE(Code_GameDataNewLayout());
    const auto& records = Code_GameDataRecords();
    ASSERT_EQ(records.size(), 3u);
    const uint8_t* code = records[2].bytecode;
    EXPECT_EQ(Word(code, 0), 0x15000200u);   // comparison, kind 2
    EXPECT_EQ(Word(code, 4), 0x56020000u);   // 0x17 -> 0x16 under bit 0x40
    EXPECT_EQ(Word(code, 8), 0x12000000u);   // operand: untouched
    EXPECT_EQ(Word(code, 12), 0x45000000u);  // 0x01 -> 0x05
    EXPECT_EQ(Word(code, 16), 0x12000000u);  // double operand, both words untouched
    EXPECT_EQ(Word(code, 20), 0x12000000u);
    EXPECT_EQ(Word(code, 24), 0x1F000000u);  // 31 stays 31
    // Older variables are named through the global-name list; their chains were patched.
    const uint32_t score = static_cast<uint32_t>(Variable_FindOrAddGlobalName("score"));
    const uint32_t hp = static_cast<uint32_t>(Variable_FindOrAddGlobalName("hp"));
    EXPECT_NE(score, hp);
    EXPECT_EQ(Word(records[0].bytecode, 4) & 0x07FFFFFF, score);
    EXPECT_EQ(Word(records[1].bytecode, 12) & 0x07FFFFFF, hp);
    ASSERT_EQ(Function_LoadedRefs().size(), 1u);
    ASSERT_TRUE(GameData_PatchChain(ReferenceChain::FunctionOlder, Function_LoadedRefs()[0].firstReference, 3, 7));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Word(records[i].bytecode, 20), 7u);
}

TEST(CodeChunks, ShortVariableChunks) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.writeCode = false;
    game.chunkOrder = {"GEN8", "VARI", "STRG"};
    struct Case {
        std::vector<uint8_t> vari;
        const char* expected;
    };
    const Case cases[] = {
        // 28 bytes: nothing is defined, not even the counts.
        {Words({5, 6, 7, 0, 0, 0, 0}), ""},
        // 32 bytes: the counts and the entry that ends the list; an instance count of 0 is 2.
        {Words({5, 0, 7, 0, 0, 0, 0, 0}), "got 5 global variables\ngot 2 instance variables\ngot 7 local variables\n"},
    };
    for (const Case& c : cases) {
        game.extraChunks = {{"VARI", c.vari, "STRG"}};
        LoadResult result = LoadGame(game);
        ASSERT_TRUE(result.early) << result.earlyText;
        EXPECT_NE(result.earlyText.find(std::string("VARI_Load()\n") + c.expected + "ID_STRG"), std::string::npos)
            << result.earlyText;
    }
}

TEST(CodeChunks, UndefinableVariableIsFatal) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.variables[1] = {"broken", -1, -3};
    LoadResult result = LoadGame(game);
    EXPECT_FALSE(result.early);
    EXPECT_TRUE(g_GameData.fatal);
    EXPECT_EQ(GameData_FailureText(), "Error on load\nUnable to find variable broken\n");
}

TEST(CodeChunks, ArgumentsIsASelfVariableUnderTheNewerRuntime) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.header.optionFlags = kHeaderNewerRuntime;
    game.variables[1] = {"arguments", -6, 0};
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Word(Code_GameDataRecords()[0].bytecode, 12), 100000u + 10000000u);
    game.header.optionFlags = 0;
    ASSERT_TRUE(LoadGame(game).loaded);
    EXPECT_EQ(Word(Code_GameDataRecords()[0].bytecode, 12), 1000000u);
}

TEST(CodeChunks, EmptyCodeSlotsGiveEmptyRecords) {
    GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.code[2].empty = true;
    game.code[2].variableRefs.clear();
    game.code[2].functionRefs.clear();
    ASSERT_TRUE(LoadGame(game).loaded);
    const auto& records = Code_GameDataRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].name, nullptr);
    EXPECT_EQ(records[2].bytecode, nullptr);
    EXPECT_EQ(Function_LoadedRefs()[0].referenceCount, 2u);
}

}  // namespace
