// A small world for the object and event tests: compiled handler functions that record each
// call (and may act through a per-code hook), objects built in memory, a running room and its
// instances.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Script/Script_Main.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Error.h"

namespace objtest {

// One run of a compiled handler, with what it saw.
struct Call {
    int32_t code;  // the code index of the handler
    int32_t self;  // instance ids (-1: none)
    int32_t other;
    CurrentEvent event;
    int32_t depth;
    bool argumentRelative;
};

inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

constexpr int32_t kCodeCount = 16;

// What a handler does besides recording itself; empty by default.
inline std::array<std::function<void(CInstance* self, CInstance* other)>, kCodeCount>&
Behaviours() {
    static std::array<std::function<void(CInstance*, CInstance*)>, kCodeCount> behaviours;
    return behaviours;
}

inline int32_t IdOf(const CInstance* instance) {
    return instance ? instance->m_id : -1;
}

template <int N>
RValue* RecordingHandler(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**) {
    Calls().push_back({N, IdOf(self), IdOf(other), Event_GetCurrent(), Event_DispatchDepth(),
                       Event_GetArgumentRelative()});
    if (Behaviours()[N]) Behaviours()[N](self, other);
    return result;
}

template <int... N>
std::array<CompiledScriptEntry, sizeof...(N)> MakeTable(std::integer_sequence<int, N...>) {
    return {CompiledScriptEntry{"tsl_Object_test", RecordingHandler<N>, nullptr}...};
}

inline std::array<CompiledScriptEntry, kCodeCount>& CompiledTable() {
    static auto table = MakeTable(std::make_integer_sequence<int, kCodeCount>{});
    return table;
}

// The codes the recorded calls ran, in order.
inline std::vector<int32_t> CalledCodes() {
    std::vector<int32_t> codes;
    for (const Call& call : Calls()) codes.push_back(call.code);
    return codes;
}

class World : public ::testing::Test {
  protected:
    void SetUp() override {
        Code_SetCompiledTable(CompiledTable().data(), kCodeCount);
        Object_InitTable();
        g_RunRoom = &m_room;
        Calls().clear();
        for (auto& behaviour : Behaviours()) behaviour = nullptr;
    }

    void TearDown() override {
        // The instances are deleted here, not by the room.
        m_room.m_active = InstanceList{};
        m_room.m_deactivated = InstanceList{};
        for (CInstance* instance : m_instances) {
            if (instance->m_object) instance->m_object->RemoveInstance(instance);
            delete instance->m_pathAndTimeline;
            instance->m_pathAndTimeline = nullptr;
            delete instance;
        }
        Instance_ClearTable();
        PendingLists_FreeAll();
        Object_FreeTable();
        TimeLine_Free();
        Script_Free();
        Code_SetCompiledTable(nullptr, 0);
        g_RunRoom = nullptr;
        Run_ResetState();
        Error_ResetState();
        for (auto& behaviour : Behaviours()) behaviour = nullptr;
        Calls().clear();
    }

    // A record at the index (the object count grows to cover it).
    CObjectTS* AddObject(int32_t index, const char* name, int32_t parent = -1) {
        auto* record = new CObjectTS(index, name);
        record->m_parentIndex = parent;
        Object_AddToTable(record);
        if (Object_LoadedCount() <= index) Object_SetLoadedCount(index + 1);
        return record;
    }

    static void AddHandler(CObjectTS* record, int32_t type, int32_t number, int32_t code) {
        auto* event = new CEvent();
        event->SetCodeIndex(code);
        record->AddOwnEvent(type, number, event);
    }

    // An instance of an object, in the running room and in the object's instance lists.
    CInstance* AddInstance(int32_t objectIndex, int32_t id = 0) {
        auto* instance = new CInstance(id != 0 ? id : m_nextId++);
        instance->m_objectIndex = objectIndex;
        instance->m_object = Object_FindByIndex(objectIndex);
        instance->m_creationPass = Event_PassCounter();
        if (instance->m_object) instance->m_object->AddInstance(instance);
        InstanceList_InsertSorted(&m_room.m_active, instance);
        Instance_AddToTable(instance);
        m_instances.push_back(instance);
        return instance;
    }

    CRoom m_room;
    std::vector<CInstance*> m_instances;
    int32_t m_nextId = 100001;
};

}  // namespace objtest
