// Reading the event maps that the asynchronous request list delivers, and recording the
// events a test's handlers saw.
#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace asynctest {

// The entry of a key text in the map, or null (map or key missing).
inline const RValue* MapEntry(int32_t map, const char* key) {
    DsMutexHold hold;
    CDS_Map* record = DS_MapGetById(map);
    if (record == nullptr) return nullptr;
    RValue name;
    RValue_InitUndefined(&name);
    RValue_SetString(&name, key);
    DS_MapEntry* entry = record->Find(&name);
    RValue_Free(&name);
    return entry != nullptr ? &entry->value : nullptr;
}

// The number under the key; NaN when absent or not a number.
inline double MapReal(int32_t map, const char* key) {
    const RValue* value = MapEntry(map, key);
    if (value == nullptr || RValue_KindOf(value) != KIND_NUMBER) return std::numeric_limits<double>::quiet_NaN();
    return value->real;
}

// The text under the key; "<none>" when absent or not a string.
inline std::string MapText(int32_t map, const char* key) {
    const RValue* value = MapEntry(map, key);
    if (value == nullptr || RValue_KindOf(value) != KIND_STRING) return "<none>";
    return RValue_GetCStringOrEmpty(value);
}

// A room with one instance whose handlers (code 1) take every asynchronous event: onEvent
// sees each event's number and map while the handlers run.
class EventWorld : public objtest::World {
protected:
    void SetUp() override {
        World::SetUp();
        CObjectTS* object = AddObject(0, "oAsyncWatcher");
        for (int32_t number = 60; number <= 76; ++number) AddHandler(object, EVENT_OTHER, number, 1);
        Object_BuildEventLists();
        AddInstance(0);
        objtest::Behaviours()[1] = [this](CInstance*, CInstance*) {
            if (m_onEvent) m_onEvent(objtest::Calls().back().event.number, Async_CurrentMap());
        };
    }
    void TearDown() override {
        Async_FreeAll();
        Async_SetBufferRelease(nullptr);
        World::TearDown();
    }

    // Runs frames of the request list until done() holds; false after 10 s.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            if (m_pump) m_pump();
            Async_ProcessRequests();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::function<void(int32_t number, int32_t map)> m_onEvent;
    // Work done before each pumped frame (the network pass, for the socket tests).
    std::function<void()> m_pump;
};

}  // namespace asynctest
