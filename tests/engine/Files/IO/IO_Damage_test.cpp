// Damaged files: every offset, count and size is checked against the file. A damaged file
// fails the load with a message naming the chunk; nothing is read outside the file (the
// sanitizer builds catch any read that is).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "IO_TestSupport.h"

namespace {

using datafile::ChunkLocation;
using datafile::DataFile_FindChunk;
using datafile::DataFile_WriteU32;

bool LoadsCompletely(const std::vector<uint8_t>& bytes) {
    LoadResult result = LoadGame(bytes);
    return result.early && result.loaded;
}

// Cut the sample file at every length: as it is (the container's size no longer matches)
// and with the container's size set to the cut (the last chunk then runs past the end).
TEST(Damage, TruncatedFilesNeverLoad) {
    for (uint8_t version : {uint8_t{17}, uint8_t{14}}) {
        const auto whole = datafile::DataFile_Build(datafile::DataFile_SampleGame(version));
        std::vector<uint32_t> chunkEnds = {8};
        for (uint64_t at = 8; at + 8 <= whole.size();) {
            at += 8 + datafile::DataFile_ReadU32(whole, static_cast<uint32_t>(at + 4));
            chunkEnds.push_back(static_cast<uint32_t>(at));
        }
        for (uint32_t length = 0; length < whole.size(); ++length) {
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
            EXPECT_FALSE(LoadsCompletely(cut)) << length;
            if (length < 8) continue;
            DataFile_WriteU32(cut, 4, length - 8);
            const bool atChunkEnd = std::find(chunkEnds.begin(), chunkEnds.end(), length) != chunkEnds.end();
            if (atChunkEnd) continue;  // the file just lost its last chunks
            EXPECT_FALSE(LoadsCompletely(cut)) << "resized " << length;
            EXPECT_FALSE(GameData_FailureText().empty());
        }
    }
}

struct DamageCase {
    const char* name;
    uint8_t version;
    const char* chunk;  // the chunk the message must name
    std::function<void(std::vector<uint8_t>&, const ChunkLocation&)> damage;
};

constexpr uint32_t kHuge = 0x7FFFFFF0;

const DamageCase kCases[] = {
    {"string count", 17, "STRG", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset, kHuge); }},
    {"string offset", 17, "STRG", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 4, 8); }},
    {"string length", 17, "STRG",
     [](auto& f, const auto& c) {
         const uint32_t record = datafile::DataFile_ReadU32(f, c.offset + 4);
         DataFile_WriteU32(f, record, 3);
     }},
    {"code count", 17, "CODE", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset, kHuge); }},
    {"code count, older", 14, "CODE", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset, kHuge); }},
    {"code record", 17, "CODE", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 4, c.offset + c.size); }},
    {"code bytecode position", 17, "CODE",
     [](auto& f, const auto& c) {
         const uint32_t record = datafile::DataFile_ReadU32(f, c.offset + 4);
         DataFile_WriteU32(f, record + 12, 0x80000000u);
     }},
    {"code length, older", 14, "CODE",
     [](auto& f, const auto& c) {
         const uint32_t record = datafile::DataFile_ReadU32(f, c.offset + 4);
         DataFile_WriteU32(f, record + 4, kHuge);
     }},
    {"variable reference", 17, "VARI", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 12 + 16, 4); }},
    {"variable reference count", 17, "VARI",
     [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 12 + 12, kHuge); }},
    {"variable counts", 17, "VARI", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 4, kHuge); }},
    {"variable name", 17, "VARI", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 12, kHuge); }},
    {"variable reference, older", 14, "VARI", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 8, 0); }},
    {"function count", 17, "FUNC", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset, kHuge); }},
    {"function reference", 17, "FUNC",
     [](auto& f, const auto& c) {
         const auto code = DataFile_FindChunk(f, "CODE");
         DataFile_WriteU32(f, c.offset + 4 + 8, code->offset + code->size);
     }},
    {"function chain distance", 17, "FUNC",
     [](auto& f, const auto& c) {
         const uint32_t first = datafile::DataFile_ReadU32(f, c.offset + 4 + 8);
         DataFile_WriteU32(f, first, 0x10000000);
     }},
    {"code-locals count", 17, "FUNC", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 16, kHuge); }},
    {"global-init count", 17, "GLOB", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset, kHuge); }},
    {"game-end count", 17, "GMEN", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset, 2); }},
    {"page item", 17, "TPAG", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 4, c.offset + c.size - 4); }},
    {"page image", 17, "TXTR",
     [](auto& f, const auto& c) {
         const uint32_t entry = datafile::DataFile_ReadU32(f, c.offset + 4);
         DataFile_WriteU32(f, entry + 8, static_cast<uint32_t>(f.size()) - 2);
     }},
    {"page image size", 17, "TXTR",
     [](auto& f, const auto& c) {
         const uint32_t entry = datafile::DataFile_ReadU32(f, c.offset + 4);
         const uint32_t image = datafile::DataFile_ReadU32(f, entry + 8);
         DataFile_WriteU32(f, image + 4, 0x10000);
     }},
    {"page image size that overflows", 17, "TXTR",
     [](auto& f, const auto& c) {
         const uint32_t entry = datafile::DataFile_ReadU32(f, c.offset + 4);
         const uint32_t image = datafile::DataFile_ReadU32(f, entry + 8);
         DataFile_WriteU32(f, image + 4, 0x80000000u);  // 2^31 x 2^31 pixels x 4 bytes wraps to 0
         DataFile_WriteU32(f, image + 8, 0x80000000u);
     }},
    {"page entry", 17, "TXTR", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 4, kHuge); }},
    {"option constants", 17, "OPTN", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 60, kHuge); }},
    {"option constant name", 17, "OPTN", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 64, kHuge); }},
    {"room order", 17, "GEN8", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 32 * 4, kHuge); }},
    {"game name", 17, "GEN8", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset + 40, kHuge); }},
    {"game name at the very end", 17, "GEN8",
     [](auto& f, const auto& c) {
         f.back() = 'x';
         DataFile_WriteU32(f, c.offset + 40, static_cast<uint32_t>(f.size()) - 1);
     }},
    {"chunk size", 17, "FUNC", [](auto& f, const auto& c) { DataFile_WriteU32(f, c.offset - 4, kHuge); }},
};

TEST(Damage, EachDamagedFieldFailsNamingItsChunk) {
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bytes = datafile::DataFile_Build(datafile::DataFile_SampleGame(c.version));
        const auto chunk = DataFile_FindChunk(bytes, c.chunk);
        ASSERT_TRUE(chunk);
        c.damage(bytes, *chunk);
        EXPECT_FALSE(LoadsCompletely(bytes));
        EXPECT_NE(GameData_FailureText().find(std::string("chunk ") + c.chunk), std::string::npos)
            << GameData_FailureText();
    }
}

TEST(Damage, ShortHeaderFails) {
    datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
    game.chunkOrder = {"OPTN", "STRG"};
    game.extraChunks = {{"GEN8", std::vector<uint8_t>(96, 0), "OPTN"}};
    EXPECT_FALSE(LoadsCompletely(datafile::DataFile_Build(game)));
    EXPECT_NE(GameData_FailureText().find("chunk GEN8"), std::string::npos);
}

TEST(Damage, NotAContainer) {
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'F', 'O', 'R', 'M'},
                                       std::vector<uint8_t>{'M', 'R', 'O', 'F', 0, 0, 0, 0}}) {
        EXPECT_FALSE(LoadsCompletely(bytes));
        EXPECT_NE(GameData_FailureText().find("not a game-data file"), std::string::npos);
    }
}

}  // namespace
