// Calls the file builtins by name inside a temporary program folder and save folder.
#pragma once

#include "Files/Function/Function_File.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Test_GameFolders.h"

class FileBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        File_RegisterBuiltins();
    }
    void TearDown() override {
        File_CloseAllHandles();
        BuiltinTest::TearDown();
    }
    int Handle(const char* name, std::initializer_list<Arg> args) { return static_cast<int>(Real(name, args)); }

    TestGameFolders m_folders;
};
