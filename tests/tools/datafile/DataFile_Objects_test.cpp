// Where the writer puts the object and timeline chunks (the engine's loader tests read their
// records back).
#include <gtest/gtest.h>

#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

namespace {

using namespace datafile;

std::string ChunkOrder(const std::vector<uint8_t>& file) {
    std::string order;
    for (uint64_t at = 8; at < file.size();
         at += 8 + uint64_t{DataFile_ReadU32(file, static_cast<uint32_t>(at + 4))}) {
        order += std::string(reinterpret_cast<const char*>(file.data() + at), 4) + " ";
    }
    return order;
}

TEST(DataFileObjects, ChunksFollowTheCodeAndAreLeftOutWhenEmpty) {
    GameDataDescription game = DataFile_SampleGame(17);
    EXPECT_EQ(ChunkOrder(DataFile_Build(game)).find("OBJT"), std::string::npos);
    ObjectDesc object;
    object.name = "oThing";
    object.events = {{3, 0, 2}};
    game.objects = {object};
    game.timeLines = {TimeLineDesc{"tlThing", {{4, 1}}, false}};
    const auto file = DataFile_Build(game);
    EXPECT_EQ(ChunkOrder(file),
              "GEN8 OPTN SCPT GLOB GMEN TPAG CODE VARI FUNC TMLN OBJT STRG TXTR ");
    // The timeline's only moment: time 4, its event record {1 action, action offset}, the
    // action's code index at byte 32.
    const auto timeLines = DataFile_FindChunk(file, "TMLN");
    const uint32_t record = DataFile_ReadU32(file, timeLines->offset + 4);
    EXPECT_EQ(DataFile_ReadU32(file, record + 4), 1u);
    EXPECT_EQ(DataFile_ReadU32(file, record + 8), 4u);
    const uint32_t event = DataFile_ReadU32(file, record + 12);
    EXPECT_EQ(DataFile_ReadU32(file, event), 1u);
    EXPECT_EQ(DataFile_ReadU32(file, DataFile_ReadU32(file, event + 4) + 32), 1u);
}

TEST(DataFileObjects, NegativeEventTypesCannotBeWritten) {
    GameDataDescription game;
    ObjectDesc object;
    object.events = {{-1, 0, 0}};
    game.objects = {object};
    EXPECT_THROW(DataFile_Build(game), WriteError);
}

}  // namespace
