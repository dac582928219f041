// A running room whose instances are made by the instance commands themselves, objects with
// recording handlers, and calls of the game group's builtins with a chosen self.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Function/Function_Game.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Object/Object_TestSupport.h"

namespace cmdtest {

using objtest::CalledCodes;

// Handler codes the tests give their objects.
constexpr int32_t kPreCreate = 1;
constexpr int32_t kCreate = 2;
constexpr int32_t kDestroy = 3;
constexpr int32_t kCleanUp = 4;

class Commands : public objtest::World {
  protected:
    void SetUp() override {
        World::SetUp();
        Function_Game_Init();
        Room_SetLastInstanceId(100000);
        m_running = new CRoom();
        g_RunRoom = m_running;
    }

    void TearDown() override {
        delete m_running;
        g_RunRoom = nullptr;
        g_RoomPendingDeletions = 0;
        g_CachedInstanceListFlags = CachedInstanceListFlags{};
        g_GameData.header = GameHeader{};
        Function_FreeTable();
        World::TearDown();
    }

    // An object whose pre-create, create, destroy and clean-up events record themselves.
    CObjectTS* AddRecordingObject(int32_t index, const char* name, int32_t parent = -1) {
        CObjectTS* object = AddObject(index, name, parent);
        AddHandler(object, EVENT_PRE_CREATE, 0, kPreCreate);
        AddHandler(object, EVENT_CREATE, 0, kCreate);
        AddHandler(object, EVENT_DESTROY, 0, kDestroy);
        AddHandler(object, EVENT_CLEAN_UP, 0, kCleanUp);
        return object;
    }

    // An instance made without its events, so that the calls recorded afterwards are the test's.
    CInstance* Create(int32_t object, float x = 0, float y = 0) {
        return Instance_CreateDepth(object, x, y, 0, nullptr, false);
    }

    // Builtin name with self (and other) given; the result is released at the end of the test.
    const RValue& Call(CInstance* self, const char* name, std::initializer_list<double> numbers) {
        return Call(self, name, std::vector<double>(numbers));
    }

    const RValue& Call(CInstance* self, const char* name, const std::vector<double>& numbers) {
        std::vector<RValue> values;
        for (double number : numbers) values.push_back(Number(number));
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        m_results.emplace_back();
        Builtin_Call(self, self, &m_results.back().value, static_cast<int32_t>(pointers.size()),
                     index, pointers.data());
        return m_results.back().value;
    }

    double Real(CInstance* self, const char* name, std::initializer_list<double> numbers) {
        const RValue& result = Call(self, name, numbers);
        EXPECT_EQ(RValue_KindOf(&result), KIND_NUMBER) << name;
        return result.real;
    }

    CRoom* m_running = nullptr;
    std::deque<ScopedRValue> m_results;
};

inline bool IsDeactivated(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
}

inline bool IsDestroyed(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) != 0;
}

}  // namespace cmdtest
