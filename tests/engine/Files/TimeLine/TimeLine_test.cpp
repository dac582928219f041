// Timelines: moments, the timeline table and the TMLN chunk.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Events.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Platform/CInstance.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

std::vector<int32_t> TimesOf(const CTimeLine& line) {
    std::vector<int32_t> times;
    for (int32_t i = 0; i < line.GetMomentCount(); ++i) times.push_back(line.GetMomentTime(i));
    return times;
}

TEST(TimeLine, AddingKeepsTimesAscendingAndUnique) {
    CTimeLine line;
    line.AddMoment(10, 1);
    line.AddMoment(5, 3);
    line.AddMoment(10, 2);
    line.AddMoment(7, 4);
    line.AddMoment(0, 5);
    EXPECT_EQ(TimesOf(line), (std::vector<int32_t>{0, 5, 7, 10}));
    EXPECT_EQ(line.GetMomentEvent(1), 7u);  // script 3
    EXPECT_EQ(line.GetMomentEvent(3), 3u);  // the first script added at 10 stays
    EXPECT_EQ(line.GetMomentEvent(4), 0u);
    EXPECT_EQ(line.GetMomentTime(-1), 0);
    line.SetMomentScript(7, 9);
    EXPECT_EQ(line.GetMomentEvent(2), TimeLineSlot_FromScript(4));
    line.SetMomentScript(8, 9);
    EXPECT_EQ(line.FindMoment(8), 3);
    line.Clear();  // script slots are not events: nothing to free
    EXPECT_EQ(line.GetMomentCount(), 0);
}

TEST(TimeLine, MomentSearches) {
    CTimeLine empty;
    EXPECT_EQ(empty.FirstMomentAtOrAfter(3), 0);
    EXPECT_EQ(empty.LastMomentAtOrBefore(3), -1);
    CTimeLine line;
    for (int32_t time : {0, 5, 10}) line.AddMoment(time, 0);
    const struct {
        double position;
        int32_t first;
        int32_t last;
    } cases[] = {{5.5, 2, 1}, {10.5, 3, 2}, {0, 0, 0}, {4.9, 1, 0},
                 {-1, 0, -1}, {10, 2, 2},   {5, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(line.FirstMomentAtOrAfter(c.position), c.first) << c.position;
        EXPECT_EQ(line.LastMomentAtOrBefore(c.position), c.last) << c.position;
    }
    EXPECT_EQ(line.FindMoment(5), 1);
    EXPECT_EQ(line.FindMoment(6), -1);
}

TEST(TimeLine, DeletingAMomentKeepsTheOthersWithTheirEvents) {
    CTimeLine line;
    line.AddMoment(0, 1);
    line.AddMoment(5, 2);
    line.AddMoment(10, 3);
    line.DeleteMoment(5);
    EXPECT_EQ(TimesOf(line), (std::vector<int32_t>{0, 10}));
    EXPECT_EQ(line.GetMomentEvent(0), TimeLineSlot_FromScript(1));
    EXPECT_EQ(line.GetMomentEvent(1), TimeLineSlot_FromScript(3));
    line.DeleteMoment(7);
    EXPECT_EQ(line.GetMomentCount(), 2);
}

int g_runs = 0;
bool g_relativeSeen = true;

RValue* ReadsRelative(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    ++g_runs;
    g_relativeSeen = Event_GetArgumentRelative();
    return result;
}

RValue* Throws(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    RValue value;
    RValue_InitUndefined(&value);
    throw QKTSLException(value);
    return result;
}

CompiledScriptEntry g_compiled[] = {{"tsl_moment_reads", ReadsRelative, nullptr},
                                    {"tsl_moment_throws", Throws, nullptr}};

struct CompiledCode : ::testing::Test {
    void SetUp() override {
        Code_SetCompiledTable(g_compiled, 2);
        g_runs = 0;
    }
    void TearDown() override {
        TimeLine_Free();
        GameData_Free();
        Code_SetCompiledTable(nullptr, 0);
        Event_SetArgumentRelative(false);
    }
};

TEST_F(CompiledCode, EventRunsWithArgumentRelativeClearAndRestoresIt) {
    CEvent event;
    event.SetCodeIndex(0);
    Event_SetArgumentRelative(true);
    EXPECT_TRUE(event.Execute(nullptr, nullptr));
    EXPECT_EQ(g_runs, 1);
    EXPECT_FALSE(g_relativeSeen);
    EXPECT_TRUE(Event_GetArgumentRelative());
    CEvent throwing;
    throwing.SetCodeIndex(1);
    EXPECT_THROW(throwing.Execute(nullptr, nullptr), QKTSLException);
    EXPECT_TRUE(Event_GetArgumentRelative());
    CEvent empty;
    empty.SetCodeIndex(-1);
    EXPECT_EQ(empty.m_code, nullptr);
    EXPECT_TRUE(empty.Execute(nullptr, nullptr));
}

TEST_F(CompiledCode, TableAddsFindsAndDeletesByIndex) {
    TimeLine_Init();
    EXPECT_STREQ(TimeLine_GetName(-1), "<undefined>");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TimeLine_Add(), i);
    EXPECT_STREQ(TimeLine_GetName(3), "__newtimeline3");
    TimeLine_Get(2)->AddMoment(4, 0);
    TimeLine_Get(3)->AddMoment(8, 0);
    EXPECT_TRUE(TimeLine_Delete(1));
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_STREQ(TimeLine_GetName(1), "__newtimeline2");
    EXPECT_EQ(TimeLine_Get(1)->GetMomentTime(0), 4);
    EXPECT_STREQ(TimeLine_GetName(2), "__newtimeline3");
    EXPECT_EQ(TimeLine_Get(2)->GetMomentTime(0), 8);
    EXPECT_EQ(TimeLine_Find("__newtimeline3"), 2);
    EXPECT_EQ(TimeLine_Find("__newtimeline1"), -1);
    EXPECT_FALSE(TimeLine_Delete(3));
    EXPECT_FALSE(TimeLine_Delete(-1));
    EXPECT_EQ(TimeLine_Add(), 3);  // the name says its index, even if another has it
    EXPECT_EQ(TimeLine_Find("__newtimeline3"), 2);
    while (TimeLine_Count() > 0) TimeLine_Delete(0);
    EXPECT_FALSE(TimeLine_Exists(0));
}

TEST_F(CompiledCode, DeletingATimelineRenumbersTheInstancesOnLaterOnes) {
    TimeLine_Init();
    for (int i = 0; i < 3; ++i) TimeLine_Add();
    CRoom room;
    g_RunRoom = &room;
    std::vector<CInstance*> instances;
    for (int32_t timeline : {0, 1, 2}) {
        auto* instance = new CInstance(100001 + timeline);
        instance->m_pathAndTimeline = new CPathAndTimeline();
        instance->m_pathAndTimeline->timelineIndex = timeline;
        instance->m_instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
        InstanceList_InsertSorted(&room.m_active, instance);
        instances.push_back(instance);
    }
    EXPECT_TRUE(TimeLine_Delete(1));
    EXPECT_EQ(instances[0]->m_pathAndTimeline->timelineIndex, 0);
    EXPECT_EQ(instances[1]->m_pathAndTimeline->timelineIndex, -1);
    EXPECT_FALSE(instances[1]->m_instanceFlags & INSTANCE_FLAG_TIMELINE_RUNNING);
    EXPECT_EQ(instances[2]->m_pathAndTimeline->timelineIndex, 1);
    EXPECT_TRUE(instances[2]->m_instanceFlags & INSTANCE_FLAG_TIMELINE_RUNNING);
    room.m_active = InstanceList{};
    for (CInstance* instance : instances) {
        delete instance->m_pathAndTimeline;
        instance->m_pathAndTimeline = nullptr;
        delete instance;
    }
    g_RunRoom = nullptr;
    while (TimeLine_Count() > 0) TimeLine_Delete(0);
}

datafile::GameDataDescription GameWithTimeLines() {
    datafile::GameDataDescription game;
    game.timeLines = {
        {"tlIntro", {{0, 0}, {30, 1}, {60, std::nullopt}, {90, 0, true}}},
        {std::nullopt, {}, true},
        {"tlEmpty", {}},
    };
    return game;
}

TEST_F(CompiledCode, ChunkIsReadBackWithItsMomentsAndEmptySlots) {
    TimeLine_RegisterLoader();
    const LoadResult result = LoadGame(GameWithTimeLines());
    ASSERT_TRUE(result.loaded) << GameData_FailureText();
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_EQ(TimeLine_CountUsed(), 2);
    EXPECT_FALSE(TimeLine_Exists(1));
    EXPECT_STREQ(TimeLine_GetName(1), "<undefined>");
    EXPECT_EQ(TimeLine_Find("tlEmpty"), 2);
    AssetKind kind = ASSET_UNKNOWN;
    EXPECT_EQ(Asset_Find("tlEmpty", &kind), 2);
    EXPECT_EQ(kind, ASSET_TIMELINE);
    const CTimeLine* intro = TimeLine_Get(0);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(TimesOf(*intro), (std::vector<int32_t>{0, 30, 60, 90}));
    for (int32_t i = 0; i < 4; ++i) {
        const CEvent* event = TimeLineSlot_Event(intro->GetMomentEvent(i));
        ASSERT_NE(event, nullptr) << i;  // every moment of the file has an event holder
        EXPECT_EQ(event->m_objectIndex, -1);
        const bool hasCode = i < 2;
        ASSERT_EQ(event->m_code != nullptr, hasCode) << i;
        if (hasCode) {
            EXPECT_EQ(event->m_code->m_compiled, &g_compiled[i]);
        }
    }
    EXPECT_EQ(TimeLine_Get(2)->GetMomentCount(), 0);
    // Preparation names each timeline as the current event object, then restores it.
    EXPECT_TRUE(Run_PrepareHooks().timeLines());
    EXPECT_EQ(Event_GetCurrent().objectIndex, -1);
}

struct DamageCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>& file, const datafile::ChunkLocation& chunk);
};

uint32_t Word(const std::vector<uint8_t>& file, uint32_t at) {
    return datafile::DataFile_ReadU32(file, at);
}

TEST_F(CompiledCode, DamagedChunksFailWithAClearError) {
    TimeLine_RegisterLoader();
    const DamageCase cases[] = {
        {"count",
         [](auto& f, const auto& c) { datafile::DataFile_WriteU32(f, c.offset, 0x10000); }},
        {"record",
         [](auto& f, const auto& c) { datafile::DataFile_WriteU32(f, c.offset + 4, 0x7FFFFFF0); }},
        {"name",
         [](auto& f, const auto& c) {
             datafile::DataFile_WriteU32(f, Word(f, c.offset + 4), 0x7FFFFFF0);
         }},
        {"moment count",
         [](auto& f, const auto& c) {
             datafile::DataFile_WriteU32(f, Word(f, c.offset + 4) + 4, 0x40000000);
         }},
        {"event record",
         [](auto& f, const auto& c) {
             datafile::DataFile_WriteU32(f, Word(f, c.offset + 4) + 12, 0xFFFFFFF0);
         }},
        {"action record",
         [](auto& f, const auto& c) {
             const uint32_t event = Word(f, Word(f, c.offset + 4) + 12);
             datafile::DataFile_WriteU32(f, event + 4, static_cast<uint32_t>(f.size()) - 8);
         }},
        {"times out of order",
         [](auto& f, const auto& c) {
             datafile::DataFile_WriteU32(f, Word(f, c.offset + 4) + 16, 0);
         }},
    };
    for (const DamageCase& damage : cases) {
        auto bytes = datafile::DataFile_Build(GameWithTimeLines());
        const auto chunk = datafile::DataFile_FindChunk(bytes, "TMLN");
        ASSERT_TRUE(chunk);
        damage.damage(bytes, *chunk);
        const LoadResult result = LoadGame(bytes);
        EXPECT_FALSE(result.loaded) << damage.name;
        EXPECT_NE(GameData_FailureText().find("chunk TMLN"), std::string::npos) << damage.name;
        EXPECT_EQ(TimeLine_Count(), 0) << damage.name;
    }
}

}  // namespace
