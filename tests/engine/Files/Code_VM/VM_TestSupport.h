// Games of assembled bytecode for the interpreter's tests: code entries from listings, loaded
// through the game-data reader, run through the code executor.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/VM_Exec.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/Run/Run_GlobalObject.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "Platform/MemoryManager.h"
#include "engine/Files/IO/IO_TestSupport.h"
#include "tools/datafile/DataFile_Assembler.h"

class VMGame {
public:
    VMGame() { game.header.bytecodeVersion = 17; }
    ~VMGame() {
        Script_Free();
        Code_FreeTable();
        Exception_Reset();
        ResetLoadState();
    }

    // A code entry from a listing; its index.
    int32_t Code(const std::string& name, const std::string& listing, uint16_t argumentWord = 0) {
        datafile::AssembledCode assembled = datafile::DataFile_Assemble(listing, game);
        datafile::CodeEntryDesc entry;
        entry.name = name;
        entry.bytecode = std::move(assembled.bytecode);
        entry.variableRefs = std::move(assembled.variableRefs);
        entry.functionRefs = std::move(assembled.functionRefs);
        entry.localCount = assembled.localCount;
        entry.argumentWord = argumentWord;
        game.code.push_back(std::move(entry));
        debug.blocks.push_back(assembled.debugPairs);
        debug.sources.push_back(assembled.source.empty() ? std::nullopt : std::optional<std::string>(assembled.source));
        debug.blockOfCode.push_back(static_cast<int32_t>(debug.blocks.size() - 1));
        return static_cast<int32_t>(game.code.size() - 1);
    }
    // A script over a code entry.
    void Script(const std::string& name, int32_t codeIndex) { game.scripts.push_back({name, codeIndex, false}); }

    // Loads the game (and its debug file) and installs the interpreter.
    void Load() {
        Script_RegisterLoader();
        Run_InstallGlobalObjectHook();
        const LoadResult result = LoadGame(game);
        ASSERT_TRUE(result.early && result.loaded) << result.earlyText << result.loadText;
        const auto debugBytes = datafile::DataFile_BuildDebug(debug);
        uint8_t* image = GameData_AllocImage(static_cast<uint32_t>(debugBytes.size()));
        std::memcpy(image, debugBytes.data(), debugBytes.size());
        Debug_LoadFile(image, static_cast<uint32_t>(debugBytes.size()));
        VM_Init();
        if (beforePatch) beforePatch();
        ASSERT_TRUE(VM_PatchFunctionCalls());
        ASSERT_TRUE(Script_PrepareAll());
        for (size_t i = 0; i < game.code.size(); ++i) Code_Add(static_cast<int32_t>(i), 0);
    }

    CCode* Entry(int32_t index) { return Code_GetByIndex(index); }

    // Runs a code entry; the value it returns (undefined when none).
    RValue Run(int32_t index, CInstance* self = nullptr) {
        RValue result;
        RValue_InitUndefined(&result);
        Code_Execute(self, self, Entry(index), &result, 0);
        return result;
    }

    // Runs a code entry that must fail; the runtime error's exception.
    std::string RunError(int32_t index, std::string* script = nullptr, int32_t* line = nullptr) {
        RValue result;
        RValue_InitUndefined(&result);
        try {
            Code_Execute(nullptr, nullptr, Entry(index), &result, 0);
        } catch (const QKTSLException& thrown) {
            if (script != nullptr) {
                const RValue* member = Exception_Member(thrown.Value(), "script");
                *script = member != nullptr ? RValue_GetCStringOrEmpty(member) : "";
            }
            if (line != nullptr) {
                // The innermost entry of the stack texts: "name (line N)".
                *line = -99;
                const RValue* stack = Exception_Member(thrown.Value(), "stacktrace");
                RValue first;
                RValue_SetUnset(&first);
                if (stack != nullptr && Array_GetElement(&first, const_cast<RValue*>(stack), nullptr, 0, false, false)) {
                    const std::string text = RValue_GetCStringOrEmpty(&first);
                    const size_t at = text.rfind("(line ");
                    if (at != std::string::npos) *line = std::atoi(text.c_str() + at + 6);
                }
                RValue_Free(&first);
            }
            return thrown.Message();
        }
        RValue_Free(&result);
        return "<no error>";
    }

    datafile::GameDataDescription game;
    datafile::DebugFileDescription debug;
    std::function<void()> beforePatch;  // registers builtins the listings call
};

// A value's text for comparisons in tests: numbers as %g with their kind.
inline std::string VMText(const RValue& value) {
    char text[96];
    switch (RValue_KindOf(&value)) {
        case KIND_NUMBER: std::snprintf(text, sizeof text, "real %.17g", value.real); return text;
        case KIND_INT32: std::snprintf(text, sizeof text, "int32 %d", value.i32); return text;
        case KIND_INT64: std::snprintf(text, sizeof text, "int64 %lld", static_cast<long long>(value.i64)); return text;
        case KIND_BOOL: std::snprintf(text, sizeof text, "bool %g", value.real); return text;
        case KIND_STRING: return std::string("string ") + RValue_GetCStringOrEmpty(&value);
        case KIND_UNDEFINED: return "undefined";
        default: std::snprintf(text, sizeof text, "kind %u", RValue_KindOf(&value)); return text;
    }
}
