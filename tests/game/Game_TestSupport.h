// The game's code in the test's own process, over the real builtins and builtin variables: the
// code registry loaded as the game-data loader loads it, the game's objects in the object table,
// a room to hold instances, and the game's global start-up scripts run. Debug output goes to a
// file the test reads back; scripts are called through their facade slots (fn::trace(...)).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Facade.h"
#include "Files/Function/Function_Init.h"
#include "Files/Support/Support_Console.h"
#include "Files/Variable/Variable_Register.h"
#include "engine/Code_Variables/Facade_TestSupport.h"
#include "engine/Code_Variables/Variables_TestSupport.h"
#include "game/shared/Game_Objects.h"

class GameWorld : public VariableWorld {
protected:
    void SetUp() override {
        VariableWorld::SetUp();
        Variable_BuiltIn_Init();
        Function_FreeTable();
        InitTSLFunctions();
        for (const game::GameObjectName& object : game::kGameObjects) AddObject(object.index, object.name);
        m_debugLog = testing::TempDir() + "game_world_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(m_debugLog.c_str());
        Console_Settings().debugOutputFile = m_debugLog;
        ASSERT_TRUE(FacadeTest_LoadCode());
        m_frame = new tsl::Frame("game test", nullptr, nullptr);
        for (const char* script : game::kGlobalStartupScripts) RunScript(script);
    }

    void TearDown() override {
        delete m_frame;
        // The game never frees its formatter buffers or the buffers its scripts hand out.
        Buffer_FreeAll();
        ScratchString_Reset();
        Console_ResetOutputSettings();
        std::remove(m_debugLog.c_str());
        FacadeTest_UnloadCode();
        VariableWorld::TearDown();
    }

    // Runs a registered script by its code name, as the engine runs start-up code.
    static void RunScript(const char* codeName) {
        const int32_t index = CodeRegistry_IndexOf(codeName);
        ASSERT_GE(index, 0) << codeName;
        RValue result;
        RValue_InitUndefined(&result);
        CodeRegistry_Code(index)->function(nullptr, nullptr, &result, 0, nullptr);
        RValue_Free(&result);
    }

    // The debug output written so far.
    std::string DebugOutput() const {
        std::ifstream file(m_debugLog, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string m_debugLog;
    tsl::Frame* m_frame = nullptr;
};

// A value's text as a C++ string ("" for a value that is not a string).
inline std::string GameText(const tsl::Value& value) {
    const char* text = value.Text();
    return text != nullptr ? text : "";
}
