// Fuzz target: the bytecode interpreter on malformed programs. Each input is a code body run as
// a code entry of a small loaded game (a global object, the builtin table, one bytecode script).
// Programs that could legitimately run forever or act outside the process are skipped: backward
// branches, multiplications (a number times a text builds a text as long as the program asks),
// and calls of builtins, extension functions and function values (a builtin may end the
// game or touch files). Everything else must end in a result or a clear runtime error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/VM_Exec.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/Run/Run_GlobalObject.h"
#include "Files/Script/Script_Main.h"
#include "Platform/MemoryManager.h"
#include "Files/ScriptObjects/JS_Exception.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Assembler.h"

namespace {

constexpr size_t kBytecodeFuzzMaxInput = 4096;

bool BytecodeFuzzLoadGame() {
    datafile::GameDataDescription game;
    game.header.bytecodeVersion = 17;
    game.code.push_back(datafile::DataFile_AssembleEntry("tsl_Script_helper", "push.v argpos.#0\nret.v", game, 1));
    game.scripts.push_back({"helper", 0, false});
    const std::vector<uint8_t> bytes = datafile::DataFile_Build(game);
    Script_RegisterLoader();
    Run_InstallGlobalObjectHook();
    uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), {})) return false;
    if (!LoadGameData({})) return false;
    VM_Init();
    // Programs may ask for gigabytes (a write at a huge array index grows the array), as game
    // code may: such requests meet the engine's failure path, raised as a runtime error, rather
    // than exhausting the machine running the fuzzer.
    MemoryManager_SetFailureHandler([](const char* text) { Code_Error("%s", text); });
    MemoryManager_SetBlockLimit(64u << 20);
    // The game lives for the whole run and goes with it.
    std::atexit([] {
        Script_Free();
        GameData_Free();
    });
    return VM_PatchFunctionCalls() && Script_PrepareAll();
}

uint32_t BytecodeFuzzWord(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// Skips programs that may loop for ever or call outside the interpreter.
bool BytecodeFuzzAcceptable(const uint8_t* code, size_t size) {
    for (size_t offset = 0; offset + 4 <= size;) {
        const uint32_t word = BytecodeFuzzWord(code + offset);
        const uint32_t handler = (word >> 24) & 0x1Fu;
        const bool branch = handler >= 22 && handler <= 24;
        if (branch && (static_cast<int32_t>((word & 0x7FFFFFu) << 9) >> 9) <= 0) return false;
        // Repeating a text: the program chooses the cost (up to a 2 GB text) as game code may.
        if (handler == 8) return false;
        if (handler == 25) {
            if (((word >> 16) & 15u) != 2 || (word & 0x40000000u) == 0 || offset + 8 > size) return false;
            const uint32_t function = BytecodeFuzzWord(code + offset + 4);
            if (function < 100000 || function >= 100000 + static_cast<uint32_t>(Script_Count())) return false;
        }
        offset += 4 + VM_OperandSize(word);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = BytecodeFuzzLoadGame();
    if (!loaded || size > kBytecodeFuzzMaxInput) return 0;
    std::vector<uint8_t> body(data, data + (size & ~size_t{3}));
    if (!BytecodeFuzzAcceptable(body.data(), body.size())) return 0;

    CCode code(1000000, 0);
    code.m_name = "tsl_Script_fuzzed";
    auto* buffer = new VMBuffer();
    buffer->code = body.data();
    buffer->size = static_cast<int32_t>(body.size());
    code.m_bytecode = buffer;
    RValue result;
    RValue_InitUndefined(&result);
    try {
        Code_Execute(nullptr, nullptr, &code, &result, 0);
    } catch (const QKTSLException&) {
        // A runtime error: the clear answer to a malformed program.
    }
    RValue_Free(&result);
    Exception_Reset();
    // Runtime errors make exception structs: the collector frees them as the game's frames would.
    static uint32_t runs = 0;
    if (++runs % 256 == 0) GC_CollectNow();
    delete code.m_bytecode;  // before the body it points into goes away
    code.m_bytecode = nullptr;
    return 0;
}
