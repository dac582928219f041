// The variable world of the access tests with the engine's own builtin variable table: the
// global block registered as start-up registers it, the global values at their start values and
// test routines standing in for the rooms.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Files/IO/IO_GameData.h"
#include "Files/Run/Run_Main.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Variable/Variable_GlobalInput.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Files/Variable/Variable_Register.h"
#include "engine/Code_Variables/Variables_TestSupport.h"

// What the test rooms hold.
struct GlobalsProbe {
    std::vector<int32_t> rooms{0, 1, 2};
    int32_t currentRoom = 1;
    int32_t roomSpeed = 30;
    bool hasRoom = true;
};
inline GlobalsProbe g_probe;

class GlobalVariables : public VariableWorld {
  protected:
    void SetUp() override {
        VariableWorld::SetUp();
        g_probe = GlobalsProbe{};
        Variable_ClearGlobalSources();
        Variable_ClearBuiltinBlocks();
        GlobalVariableSources sources;
        sources.currentRoom = [] { return g_probe.hasRoom ? g_probe.currentRoom : -1; };
        sources.roomExists = [](int32_t room) {
            for (int32_t index : g_probe.rooms) {
                if (index == room) return true;
            }
            return false;
        };
        sources.roomFirst = [] { return g_probe.rooms.front(); };
        sources.roomLast = [] { return g_probe.rooms.back(); };
        sources.currentRoomSpeed = []() -> int32_t* {
            return g_probe.hasRoom ? &g_probe.roomSpeed : nullptr;
        };
        Variable_SetGlobalSources(sources);
        Variable_BuiltIn_Init();
        Variable_InitGlobalValues();
        Variable_ClearInputValues();
        Run_ResetState();
        g_GameData.header.version2 = false;
    }

    void TearDown() override {
        Variable_ClearGlobalSources();
        Variable_InitGlobalValues();
        Run_ResetState();
        FrameTimer_Game().SetFPS(0);
        g_GameData.header = GameHeader{};
        g_GameData.gameFilePath.clear();
        VariableWorld::TearDown();
    }

    int32_t Id(const char* name) {
        const int32_t id = BuiltinVar_Find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }

    // Reads a global builtin variable (without an array index unless given), as compiled code does.
    void Read(const char* name, ScopedRValue& out, int32_t arrayIndex = ARRAY_NO_INDEX) {
        EXPECT_TRUE(BuiltinVar_Get(nullptr, Id(name), arrayIndex, &out.value)) << name;
    }
    double GetNumber(const char* name, int32_t arrayIndex = ARRAY_NO_INDEX) {
        ScopedRValue out;
        Read(name, out, arrayIndex);
        EXPECT_EQ(RValue_KindOf(&out.value), KIND_NUMBER) << name;
        return out.value.real;
    }
    std::string GetText(const char* name) {
        ScopedRValue out;
        Read(name, out);
        const char* text = RValue_GetCString(&out.value);
        return text != nullptr ? text : "<not a string>";
    }
    bool Set(const char* name, RValue value, int32_t arrayIndex = ARRAY_NO_INDEX) {
        return BuiltinVar_Set(nullptr, Id(name), arrayIndex, &value);
    }
    bool SetText(const char* name, const char* text) {
        ScopedRValue value;
        RValue_InitString(&value.value, text);
        return BuiltinVar_Set(nullptr, Id(name), ARRAY_NO_INDEX, &value.value);
    }
};
