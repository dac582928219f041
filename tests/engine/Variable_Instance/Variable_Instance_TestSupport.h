// The instance builtin variables as start-up registers them, reached through the runtime's own
// variable access (Object_GetVariable / Object_SetVariable) on an instance of the test room.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Variable/Variable_Instance.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "Files/Variable/Variable_Register.h"
#include "engine/Code_Variables/Variables_TestSupport.h"

class InstanceVariables : public VariableWorld {
  protected:
    void SetUp() override {
        VariableWorld::SetUp();
        Variable_ClearBuiltinBlocks();
        Variable_InstallInstanceBlock();
        Variable_BuiltIn_Init();
        self = AddInstance(100001, nullptr);
    }

    void TearDown() override {
        Layer_RemoveAll(&room);
        g_PendingInstanceLists.depthChanges.Clear();
        Variable_ClearBuiltinBlocks();
        Variable_ClearEventMapSources();
        Run_FrameLoopState() = RunFrameState{};
        g_GameData.header.version2 = false;
        VariableWorld::TearDown();
    }

    int32_t Id(const char* variable) {
        const int32_t id = BuiltinVar_Find(variable);
        EXPECT_GE(id, 0) << variable;
        return id;
    }

    // Reads a variable of self as compiled code does; -999 when the result is not a number.
    double Get(const char* variable, int32_t arrayIndex = ARRAY_NO_INDEX) {
        ScopedRValue out;
        EXPECT_TRUE(Object_GetVariable(self, Id(variable), arrayIndex, &out.value, false, false))
            << variable;
        return RValue_KindOf(&out.value) == KIND_NUMBER ? out.value.real : -999;
    }
    void Set(const char* variable, double number, int32_t arrayIndex = ARRAY_NO_INDEX) {
        const RValue value = Num(number);
        EXPECT_TRUE(Object_SetVariable(self, Id(variable), arrayIndex, &value)) << variable;
    }
    // The runtime error a write raises, "" for none.
    std::string WriteError(const char* variable) {
        const int32_t id = Id(variable);
        return RaisedBy([&] {
            const RValue value = Num(1);
            Object_SetVariable(self, id, ARRAY_NO_INDEX, &value);
        });
    }

    CInstance* self = nullptr;
};
