#include <gtest/gtest.h>

#include <cstring>

#include "Files/IO/IO_DebugFile.h"
#include "IO_TestSupport.h"
#include "Platform/MemoryManager.h"

namespace {

using datafile::DebugFileDescription;

bool LoadDebug(const std::vector<uint8_t>& bytes, std::string* console = nullptr) {
    uint8_t* image = GameData_AllocImage(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(image, bytes.data(), bytes.size());
    Console_EnableStartup(true);
    testing::internal::CaptureStdout();
    const bool loaded = Debug_LoadFile(image, static_cast<uint32_t>(bytes.size()));
    const std::string text = testing::internal::GetCapturedStdout();
    Console_EnableStartup(false);
    if (console) *console = text;
    return loaded;
}

uint32_t BlockWord(const uint8_t* block, int index) {
    uint32_t value;
    std::memcpy(&value, block + 4 * index, 4);
    return value;
}

DebugFileDescription Sample() {
    DebugFileDescription debug;
    debug.blockOfCode = {1, 0, 5, -1, 2};
    debug.blocks = {{1, 2}, {10, 20, 30, 40}, {}};
    debug.sources = {"x = 1;", std::nullopt, "y = 2;"};
    debug.instances = {"inst_1"};
    return debug;
}

TEST(DebugFile, BlocksSourcesAndInstancesByIndex) {
    const auto bytes = datafile::DataFile_BuildDebug(Sample());
    std::string console;
    ASSERT_TRUE(LoadDebug(bytes, &console));
    EXPECT_NE(console.find("Process Chunk: DBGI   "), std::string::npos);
    EXPECT_NE(console.find("Process Chunk: INST   "), std::string::npos);

    const uint8_t* block = Debug_GetCodeDebugInfo(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockWord(block, 0), 4u);
    EXPECT_EQ(BlockWord(block, 4), 40u);
    ASSERT_NE(Debug_GetCodeDebugInfo(1), nullptr);
    EXPECT_EQ(BlockWord(Debug_GetCodeDebugInfo(1), 2), 2u);
    EXPECT_EQ(Debug_GetCodeDebugInfo(2), nullptr);   // block number past the block table
    EXPECT_EQ(Debug_GetCodeDebugInfo(3), nullptr);   // block number -1
    EXPECT_EQ(Debug_GetCodeDebugInfo(4), nullptr);   // block with offset 0
    EXPECT_EQ(Debug_GetCodeDebugInfo(5), nullptr);   // code index past the map
    EXPECT_EQ(Debug_GetCodeDebugInfo(-1), nullptr);
    EXPECT_STREQ(Debug_GetScriptSource(0), "x = 1;");
    EXPECT_EQ(Debug_GetScriptSource(1), nullptr);
    EXPECT_STREQ(Debug_GetScriptSource(2), "y = 2;");
    EXPECT_EQ(Debug_GetScriptSource(3), nullptr);
    EXPECT_STREQ(Debug_GetInstanceName(0), "inst_1");
    Debug_FreeFile();
    EXPECT_EQ(Debug_GetCodeDebugInfo(0), nullptr);
}

TEST(DebugFile, NotAContainerKeepsNothing) {
    EXPECT_TRUE(LoadDebug({'F', 'O', 'R', 'M', 9, 0, 0, 0}));
    EXPECT_TRUE(LoadDebug({}));
    EXPECT_EQ(Debug_GetCodeDebugInfo(0), nullptr);
}

TEST(DebugFile, DamagedDebugFileIsDroppedWithoutFailingTheGame) {
    auto bytes = datafile::DataFile_BuildDebug(Sample());
    const auto info = datafile::DataFile_FindChunk(bytes, "DBGI");
    const uint32_t firstBlock = info->offset + 4 + 5 * 4 + 4;
    for (uint32_t damage : {0x7FFFFFF0u, static_cast<uint32_t>(bytes.size()) - 4}) {
        auto damaged = bytes;
        datafile::DataFile_WriteU32(damaged, firstBlock, damage);
        ResetLoadState();
        std::string console;
        EXPECT_FALSE(LoadDebug(damaged, &console));
        EXPECT_NE(console.find("Damaged debug file in chunk DBGI"), std::string::npos) << console;
        EXPECT_EQ(Debug_GetScriptSource(0), nullptr);
        EXPECT_FALSE(GameData_LoadFailed());
    }
    auto damaged = bytes;
    const auto sources = datafile::DataFile_FindChunk(damaged, "SCPT");
    datafile::DataFile_WriteU32(damaged, sources->offset, 1000);
    EXPECT_FALSE(LoadDebug(damaged));
}

}  // namespace
