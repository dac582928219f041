#include "Files/TimeLine/TimeLine_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Events.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Platform/CInstance.h"
#include "Platform/cARRAY_CLASS.h"

namespace {

// Two parallel arrays of one length: the timelines (owned) and their names (owned copies).
struct TimeLineTable {
    cARRAY_CLASS<CTimeLine> timeLines;
    cARRAY_MEMORY<char> names;
};

TimeLineTable* g_Table = nullptr;

TimeLineTable& Table() {
    if (g_Table == nullptr) g_Table = new TimeLineTable();
    return *g_Table;
}

void SetName(int32_t index, const char* name) {
    TimeLineTable& table = Table();
    char* old = table.names.Get(index);
    table.names.Set(index, nullptr);
    if (old != nullptr) cARRAY_FreeManagedBlock::Release(old);
    table.names.Set(index, name != nullptr ? QKStrDup(name) : nullptr);
}

void SetLength(int32_t length) {
    Table().timeLines.SetLength(length);
    Table().names.SetLength(length);
}

bool FailLoad(const GameChunk& chunk, const char* problem, uint32_t index) {
    GameData_ReportDamage(chunk, "timeline %u %s", index, problem);
    SetLength(0);
    return false;
}

}  // namespace

void TimeLine_Init() {
    delete g_Table;
    g_Table = new TimeLineTable();
}

bool TimeLine_LoadChunk(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the timeline count runs past the chunk");
        return false;
    }
    SetLength(0);
    SetLength(static_cast<int32_t>(count));
    TimeLineTable& table = Table();
    for (uint32_t i = 0; i < count; ++i) {
        const auto index = static_cast<int32_t>(i);
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        if (!file.ReadU32(record, nameOffset) ||
            (nameOffset != 0 && !file.ReadText(nameOffset, name))) {
            return FailLoad(chunk, "has a record or name outside the file", i);
        }
        auto* timeLine = new CTimeLine();
        delete table.timeLines.Get(index);
        table.timeLines.Set(index, timeLine);
        SetName(index, name);
        if (!timeLine->LoadFromChunk(file, record)) {
            return FailLoad(chunk, "has moments outside the file or out of order", i);
        }
    }
    return true;
}

int32_t TimeLine_Add() {
    TimeLineTable& table = Table();
    const int32_t index = table.timeLines.Length();
    SetLength(index + 1);
    table.timeLines.Set(index, new CTimeLine());
    char name[32];
    std::snprintf(name, sizeof name, "__newtimeline%d", index);
    SetName(index, name);
    return index;
}

CTimeLine* TimeLine_Get(int32_t index) {
    return g_Table != nullptr ? g_Table->timeLines.Get(index) : nullptr;
}

bool TimeLine_Exists(int32_t index) {
    return TimeLine_Get(index) != nullptr;
}

namespace {

// Later timelines move down one index when one is deleted: the instances' timeline indices
// follow them, and an instance running the deleted timeline loses it and stops.
void TimeLineRenumberInstances(InstanceList& list, int32_t deleted) {
    for (CInstance* instance = list.first; instance != nullptr; instance = instance->m_next) {
        CPathAndTimeline* record = instance->m_pathAndTimeline;
        if (record == nullptr || record->timelineIndex < deleted) continue;
        if (record->timelineIndex == deleted) {
            record->timelineIndex = -1;
            instance->m_instanceFlags &= ~INSTANCE_FLAG_TIMELINE_RUNNING;
        } else {
            --record->timelineIndex;
        }
    }
}

}  // namespace

bool TimeLine_Delete(int32_t index) {
    if (!TimeLine_Exists(index)) return false;
    Table().timeLines.Delete(index);
    Table().names.Delete(index);
    if (g_RunRoom != nullptr) {
        TimeLineRenumberInstances(g_RunRoom->m_active, index);
        TimeLineRenumberInstances(g_RunRoom->m_deactivated, index);
    }
    return true;
}

int32_t TimeLine_Find(const char* name) {
    if (g_Table == nullptr || name == nullptr) return -1;
    for (int32_t i = 0; i < g_Table->timeLines.Length(); ++i) {
        const char* slotName = g_Table->names.Get(i);
        if (g_Table->timeLines.Get(i) != nullptr && slotName != nullptr &&
            std::strcmp(slotName, name) == 0)
            return i;
    }
    return -1;
}

const char* TimeLine_GetName(int32_t index) {
    if (!TimeLine_Exists(index)) return "<undefined>";
    const char* name = g_Table->names.Get(index);
    return name != nullptr ? name : "<undefined>";
}

int32_t TimeLine_Count() {
    return g_Table != nullptr ? g_Table->timeLines.Length() : 0;
}

int32_t TimeLine_CountUsed() {
    int32_t used = 0;
    for (int32_t i = 0; i < TimeLine_Count(); ++i) used += TimeLine_Exists(i) ? 1 : 0;
    return used;
}

bool TimeLine_PrepareAll() {
    CurrentEventScope scope;
    for (int32_t i = 0; i < TimeLine_Count(); ++i) {
        CTimeLine* timeLine = TimeLine_Get(i);
        if (timeLine == nullptr) continue;
        Event_SetCurrent({EVENT_TIMELINE, 0, i});
        if (!timeLine->PrepareMoments()) return false;
    }
    return true;
}

void TimeLine_Free() {
    delete g_Table;
    g_Table = nullptr;
}

void TimeLine_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("TMLN"), TimeLine_LoadChunk);
    Chunks_SetReset(GameFile_Tag("TMLN"), TimeLine_Init);
    Asset_SetNameFinder(ASSET_TIMELINE, TimeLine_Find);
    Asset_SetNameSource(ASSET_TIMELINE, TimeLine_Exists, TimeLine_GetName);
    PrepareGameHooks hooks = Run_PrepareHooks();
    hooks.timeLines = TimeLine_PrepareAll;
    Run_SetPrepareHooks(hooks);
}
