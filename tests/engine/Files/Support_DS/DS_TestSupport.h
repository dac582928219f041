// Calls the data-structure builtins by name, as compiled code reaches them, and gives every
// test empty container tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Files/Function/Function_DataStructures.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_DataStructures_Sequences.h"
#include "Platform/MemoryManager.h"
#include "engine/Files/Function/Function_TestSupport.h"

template <typename T>
void DSTest_ResetTable(DS_Table<T>& table) {
    QK_FREE(table.entries);
    table = DS_Table<T>{};
}

inline void DSTest_ResetTables() {
    DSTest_ResetTable(g_DSMaps);
    DSTest_ResetTable(g_DSLists);
    DSTest_ResetTable(g_DSStacks);
    DSTest_ResetTable(g_DSQueues);
    DSTest_ResetTable(g_DSGrids);
    DSTest_ResetTable(g_DSPriorities);
}

class DSBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        DS_RegisterBuiltins();
        g_DSReleaseMode = false;
    }

    void TearDown() override {
        DS_FreeAll();
        DSTest_ResetTables();
        g_DSReleaseMode = false;
        BuiltinTest::TearDown();
    }

    int32_t Handle(const char* name, std::initializer_list<Arg> args) {
        return static_cast<int32_t>(Real(name, args));
    }

    // The text a call prints on the console.
    std::string Printed(const std::function<void()>& body) {
        testing::internal::CaptureStdout();
        body();
        return testing::internal::GetCapturedStdout();
    }

    bool IsUndefined(const RValue& value) { return RValue_KindOf(&value) == KIND_UNDEFINED; }
};
