// The bytecode assembler: words, references and the errors of malformed listings.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/datafile/DataFile_Assembler.h"

namespace {

uint32_t AssemblerWord(const std::vector<uint8_t>& code, size_t index) {
    uint32_t word;
    std::memcpy(&word, code.data() + 4 * index, 4);
    return word;
}

TEST(DataFileAssembler, EncodesWordsLabelsReferencesAndDebugLines) {
    datafile::GameDataDescription game;
    const datafile::AssembledCode code = datafile::DataFile_Assemble(R"(
> x = "hi"
top:
  push.s "hi"        ; string 0
  conv.s.v
  pop.v.v self.x
> call
  call.i show 0
  bf top
  push.i @top
)",
                                                                     game);
    ASSERT_EQ(code.bytecode.size(), 4u * 10);
    EXPECT_EQ(AssemblerWord(code.bytecode, 0), 0xC0060000u);  // push.s
    EXPECT_EQ(AssemblerWord(code.bytecode, 1), 0u);           // string index
    EXPECT_EQ(AssemblerWord(code.bytecode, 2), 0x07560000u);  // conv.s.v
    EXPECT_EQ(AssemblerWord(code.bytecode, 3), 0x4555FFFFu);  // pop.v.v, instance -1
    EXPECT_EQ(AssemblerWord(code.bytecode, 4), 0xA0000000u);  // no index, immediate instance
    EXPECT_EQ(AssemblerWord(code.bytecode, 5), 0xD9020000u);  // call.i, 0 arguments
    EXPECT_EQ(AssemblerWord(code.bytecode, 7), 0xB87FFFF9u);  // bf back 7 words
    EXPECT_EQ(AssemblerWord(code.bytecode, 9), 0u);           // the label's byte offset
    EXPECT_EQ(game.strings, std::vector<std::string>{"hi"});
    ASSERT_EQ(code.variableRefs.size(), 1u);
    EXPECT_EQ(code.variableRefs[0].instruction, 12u);
    EXPECT_EQ(game.variables[code.variableRefs[0].variable].name, "x");
    ASSERT_EQ(code.functionRefs.size(), 1u);
    EXPECT_EQ(code.functionRefs[0].instruction, 20u);
    EXPECT_EQ(game.functions, std::vector<std::string>{"show"});
    EXPECT_EQ(code.source, "x = \"hi\"\ncall");
    EXPECT_EQ(code.debugPairs, (std::vector<uint32_t>{0, 0, 20, 9}));
}

TEST(DataFileAssembler, MalformedListingsNameTheirLine) {
    const struct {
        const char* listing;
        const char* message;
    } cases[] = {
        {"push.i 1\nfrobnicate", "listing line 2: unknown mnemonic frobnicate"},
        {"b nowhere", "listing line 1: unknown label nowhere"},
        {"a:\na:", "listing line 2: label a defined twice"},
        {"add.q.d", "listing line 1: unknown type q"},
        {"push.i seven", "listing line 1: not an integer: seven"},
        {"push.v x", "listing line 1: variable operand without instance: x"},
    };
    for (const auto& entry : cases) {
        datafile::GameDataDescription game;
        try {
            datafile::DataFile_Assemble(entry.listing, game);
            ADD_FAILURE() << entry.listing;
        } catch (const datafile::WriteError& error) {
            EXPECT_STREQ(error.what(), entry.message);
        }
    }
}

}  // namespace
