// The writer's layout, checked word by word (the loader's tests check that it reads it).
#include <gtest/gtest.h>

#include <cstring>

#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

namespace {

using namespace datafile;

uint32_t Word(const std::vector<uint8_t>& file, uint32_t offset) { return DataFile_ReadU32(file, offset); }

std::string TextAt(const std::vector<uint8_t>& file, uint32_t offset) {
    return std::string(reinterpret_cast<const char*>(file.data() + offset));
}

TEST(DataFileWriter, ContainerAndDefaultChunkOrder) {
    const auto file = DataFile_Build(DataFile_SampleGame(17));
    EXPECT_EQ(std::memcmp(file.data(), "FORM", 4), 0);
    EXPECT_EQ(Word(file, 4), file.size() - 8);
    std::string order;
    for (uint64_t at = 8; at < file.size(); at += 8 + uint64_t{Word(file, static_cast<uint32_t>(at + 4))}) {
        order += std::string(reinterpret_cast<const char*>(file.data() + at), 4) + " ";
    }
    EXPECT_EQ(order, "GEN8 OPTN SCPT GLOB GMEN TPAG CODE VARI FUNC STRG TXTR ");
}

// STRG lists records {length, text, NUL}; every other text offset points at a record's text.
TEST(DataFileWriter, StringRecordsAndTextOffsets) {
    GameDataDescription game = DataFile_SampleGame(17);
    game.strings = {"first", "Sample"};
    const auto file = DataFile_Build(game);
    const auto strings = DataFile_FindChunk(file, "STRG");
    const auto header = DataFile_FindChunk(file, "GEN8");
    const uint32_t count = Word(file, strings->offset);
    ASSERT_GE(count, 2u);
    const uint32_t first = Word(file, strings->offset + 4);
    EXPECT_EQ(Word(file, first), 5u);
    EXPECT_EQ(TextAt(file, first + 4), "first");
    const uint32_t second = Word(file, strings->offset + 8);
    // The game name shares the record of the listed "Sample".
    EXPECT_EQ(Word(file, header->offset + 40), second + 4);
    EXPECT_EQ(TextAt(file, second + 4), "Sample");
    EXPECT_EQ(TextAt(file, Word(file, header->offset + 8)), "Default");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = Word(file, strings->offset + 4 + i * 4);
        EXPECT_TRUE(record >= strings->offset && record < strings->offset + strings->size);
        EXPECT_EQ(file[record + 4 + Word(file, record)], 0);
    }
}

TEST(DataFileWriter, HeaderWordsByVersion) {
    GameDataDescription game;
    game.writeCode = false;
    game.header.bytecodeVersion = 14;
    game.header.roomOrder = {3, 1};
    game.header.gameSpeed = 30.0f;
    game.header.configName.reset();
    auto file = DataFile_Build(game);
    auto header = DataFile_FindChunk(file, "GEN8");
    EXPECT_EQ(header->size, (33u + 2 + 10 + 1) * 4);
    EXPECT_EQ(Word(file, header->offset), 0x0E01u);
    EXPECT_EQ(Word(file, header->offset + 8), 0u);  // no configuration name
    EXPECT_EQ(Word(file, header->offset + 32 * 4), 2u);
    EXPECT_EQ(Word(file, header->offset + 34 * 4), 1u);
    float speed;
    const uint32_t bits = Word(file, header->offset + (43 + 2) * 4);
    std::memcpy(&speed, &bits, 4);
    EXPECT_EQ(speed, 30.0f);

    game.header.bytecodeVersion = 10;
    game.header.value26 = 0xFFFFFFFFFFFFFFFFull;
    file = DataFile_Build(game);
    header = DataFile_FindChunk(file, "GEN8");
    EXPECT_EQ(header->size, 29u * 4);
    EXPECT_EQ(Word(file, header->offset + 26 * 4), 2u);  // the room order, not the 64-bit value

    game.header.bytecodeVersion = 7;
    EXPECT_THROW(DataFile_Build(game), WriteError);
    game.header.roomOrder.clear();
    file = DataFile_Build(game);
    EXPECT_EQ(DataFile_FindChunk(file, "GEN8")->size, 25u * 4);
}

TEST(DataFileWriter, ReferenceChainsRunInFileOrder) {
    const auto file = DataFile_Build(DataFile_SampleGame(17));
    const auto code = DataFile_FindChunk(file, "CODE");
    const auto variables = DataFile_FindChunk(file, "VARI");
    const auto functions = DataFile_FindChunk(file, "FUNC");
    const uint32_t firstBytecode = code->offset + 4 + 4 * 4;  // after the count and four offsets
    // Variable 0 ("score"): three references at instruction 0 of each 36-byte body.
    EXPECT_EQ(Word(file, variables->offset + 12 + 12), 3u);
    EXPECT_EQ(Word(file, variables->offset + 12 + 16), firstBytecode);
    EXPECT_EQ(Word(file, firstBytecode + 4), 36u);
    EXPECT_EQ(Word(file, firstBytecode + 36 + 4), 36u);
    EXPECT_EQ(Word(file, firstBytecode + 72 + 4), 0u);
    // The function's chain (newer formats) starts at the operand word after the call.
    EXPECT_EQ(Word(file, functions->offset + 4 + 8), firstBytecode + 16 + 4);
    EXPECT_EQ(Word(file, firstBytecode + 20), 36u);
    // The list of variables ends with an entry of zeros.
    EXPECT_EQ(variables->size, 12u + 3 * 20 + 20);
}

TEST(DataFileWriter, RejectsDescriptionsTheFormatCannotHold) {
    GameDataDescription outside = DataFile_SampleGame(17);
    outside.code[0].variableRefs.push_back({0, 32});  // the last instruction has no operand word
    EXPECT_THROW(DataFile_Build(outside), WriteError);

    GameDataDescription shared = DataFile_SampleGame(17);
    shared.code[1].variableRefs.push_back({1, 0});  // variable 0 already uses that word
    EXPECT_THROW(DataFile_Build(shared), WriteError);

    GameDataDescription older = DataFile_SampleGame(17);
    older.header.bytecodeVersion = 14;
    EXPECT_THROW(DataFile_Build(older), WriteError);  // a shared body and code locals

    GameDataDescription tag = DataFile_SampleGame(17);
    tag.extraChunks = {{"LONGER", {}, ""}};
    EXPECT_THROW(DataFile_Build(tag), WriteError);
}

TEST(DataFileWriter, RawImagesAndDebugFiles) {
    const auto image = DataFile_RawImage(2, 3, 0xAABBCCDD);
    ASSERT_EQ(image.size(), 16u + 2 * 3 * 4);
    EXPECT_EQ(std::memcmp(image.data(), "RAW ", 4), 0);
    EXPECT_EQ(Word(image, 4), 2u);
    EXPECT_EQ(Word(image, 8), 3u);
    EXPECT_EQ(Word(image, 16), 0xAABBCCDDu);

    DebugFileDescription debug;
    debug.blockOfCode = {1};
    debug.blocks = {{}, {7, 8}};
    debug.sources = {"src"};
    const auto file = DataFile_BuildDebug(debug);
    const auto info = DataFile_FindChunk(file, "DBGI");
    EXPECT_EQ(Word(file, info->offset), 1u);
    EXPECT_EQ(Word(file, info->offset + 8), 2u);
    EXPECT_EQ(Word(file, info->offset + 12), 0u);
    const uint32_t block = Word(file, info->offset + 16);
    EXPECT_EQ(Word(file, block), 2u);
    EXPECT_EQ(Word(file, block + 8), 8u);
    const auto sources = DataFile_FindChunk(file, "SCPT");
    const uint32_t record = Word(file, sources->offset + 4);
    EXPECT_EQ(TextAt(file, Word(file, record)), "src");
}

}  // namespace
