// A game built in memory for the room-switching tests: objects whose handlers are compiled
// functions recording each run ("create 100001", "room start 100002", ...), rooms made with the
// room table's own operations, and the room-switching routines installed as start-up installs
// them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Prepare.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_Room.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Error.h"
#include "Win32/Win32_Messages.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace roomtest {

// Code indices of the recording handlers, and what the log calls them.
enum Code : int32_t {
    kPreCreate = 1,
    kCreate,
    kGameStart,
    kRoomStart,
    kRoomEnd,
    kGameEnd,
    kCleanUp,
    kCreationCode,
    kPreCreationCode,
    kRoomCreationCode,
};

inline std::string CodeName(int32_t code) {
    static const char* const names[] = {"?",
                                        "pre-create",
                                        "create",
                                        "game start",
                                        "room start",
                                        "room end",
                                        "game end",
                                        "clean-up",
                                        "creation code",
                                        "pre-creation code",
                                        "room creation code"};
    return code >= 0 && code <= kRoomCreationCode ? names[code] : "?";
}

// "create 100001": the handler and the instance it ran as.
inline std::vector<std::string> Log() {
    std::vector<std::string> log;
    for (const objtest::Call& call : objtest::Calls())
        log.push_back(CodeName(call.code) + " " + std::to_string(call.self));
    return log;
}

inline int32_t CountOf(const std::string& entry) {
    int32_t count = 0;
    for (const std::string& logged : Log()) count += logged == entry ? 1 : 0;
    return count;
}

inline std::vector<CInstance*> InstancesOf(const CRoom* room) {
    std::vector<CInstance*> instances;
    for (CInstance* instance = room->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        instances.push_back(instance);
    }
    return instances;
}

class RoomSwitching : public ::testing::Test {
  protected:
    static constexpr int32_t kObjectPlain = 0;
    static constexpr int32_t kObjectPersistent = 1;

    void SetUp() override {
        g_GameData.header.version2 = true;
        Code_SetCompiledTable(objtest::CompiledTable().data(), objtest::kCodeCount);
        Object_InitTable();
        Room_Init();
        Room_SetLastInstanceId(100000);
        objtest::Calls().clear();
        for (auto& behaviour : objtest::Behaviours()) behaviour = nullptr;
        Run_ResetState();
        Run_SetGameHooks(RunGameHooks{});
        Run_SetFrameHooks(RunFrameHooks{});
        Variable_ClearGlobalSources();
        Room_InstallFrameHooks();
        Run_InstallRoomSwitching();
        Runner_SetRunning(true);
        AddObject(kObjectPlain, "oPlain", false);
        AddObject(kObjectPersistent, "oKeeper", true);
    }

    void TearDown() override {
        Run_ResetRoomState();
        Room_Free();
        Instance_ClearTable();
        PendingLists_FreeAll();
        Object_FreeTable();
        Code_FreeTable();
        Code_SetCompiledTable(nullptr, 0);
        Run_SetGameHooks(RunGameHooks{});
        Run_SetFrameHooks(RunFrameHooks{});
        Run_ClearRoomSwitchServices();
        Variable_ClearGlobalSources();
        Run_ResetState();
        Runner_SetRunning(false);
        Error_ResetState();
        g_GameData.header = GameHeader{};
        for (auto& behaviour : objtest::Behaviours()) behaviour = nullptr;
        objtest::Calls().clear();
    }

    // An object with a handler for every event the room routines raise.
    static void AddObject(int32_t index, const char* name, bool persistent) {
        auto* record = new CObjectTS(index, name);
        if (persistent) record->m_flags |= OBJECT_PERSISTENT;
        Object_AddToTable(record);
        if (Object_LoadedCount() <= index) Object_SetLoadedCount(index + 1);
        AddHandler(record, EVENT_PRE_CREATE, 0, kPreCreate);
        AddHandler(record, EVENT_CREATE, 0, kCreate);
        AddHandler(record, EVENT_OTHER, 2, kGameStart);
        AddHandler(record, EVENT_OTHER, 4, kRoomStart);
        AddHandler(record, EVENT_OTHER, 5, kRoomEnd);
        AddHandler(record, EVENT_OTHER, 3, kGameEnd);
        AddHandler(record, EVENT_CLEAN_UP, 0, kCleanUp);
    }

    static void AddHandler(CObjectTS* record, int32_t type, int32_t number, int32_t code) {
        auto* event = new CEvent();
        event->SetCodeIndex(code);
        record->AddOwnEvent(type, number, event);
    }

    // Rooms in the room order, as the table holds them after loading.
    static int32_t AddRoom(bool persistent = false) {
        const int32_t index = Room_Add();
        Room_Get(index)->m_persistent = persistent;
        std::vector<int32_t> order;
        for (int32_t room = 0; room <= index; ++room) order.push_back(room);
        Room_LoadOrder(order);
        return index;
    }

    // An instance definition of the room; returns its instance id.
    static int32_t Place(int32_t room, int32_t object, int32_t creationCode = -1,
                         int32_t preCreationCode = -1) {
        CRoom* table = Room_Get(room);
        const int32_t id = table->AddInstanceDefinition(0.0f, 0.0f, object);
        RoomInstanceDefinition* definition =
            table->m_instanceDefinitions.entries[table->m_instanceDefinitions.count - 1];
        if (creationCode >= 0) definition->creationCode = Code_Add(creationCode, 0);
        if (preCreationCode >= 0) definition->preCreationCode = Code_Add(preCreationCode, 0);
        return id;
    }

    static void Prepare() {
        Object_PrepareAll();
        Object_BuildEventLists();
    }

    static CInstance* Find(int32_t id) { return Instance_FindByID(id); }
};

}  // namespace roomtest
