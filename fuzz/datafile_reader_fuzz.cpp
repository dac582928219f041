// Fuzz target: the readers of the files that start-up loads untrusted — the game-data file (both
// passes, then what the function table and the string table do with the loaded records), the
// debug file and "options.ini". Each input is read as all three.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Files/Base/Base_IniFile.h"
#include "Files/Code/Code_GameData.h"
#include "Files/Function/Function_GameData.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_CodeChunks.h"
#include "Files/IO/IO_DebugFile.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/Option/Option_Main.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr size_t kMaxInput = 1 << 20;

// Reads everything the loaded tables point at, so that a pointer outside the file shows.
uint64_t TouchLoadedRecords() {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < g_GameData.stringCount; ++i) {
        uint32_t length = 0;
        if (const char* text = GameData_GetString(i, &length)) sum += std::strlen(text) + text[length];
    }
    for (const GameDataCodeRecord& record : Code_GameDataRecords()) {
        if (record.name) sum += std::strlen(record.name);
        for (uint32_t i = 0; i < record.length; ++i) sum += record.bytecode[i];
    }
    const bool newer = Function_LoadedRefsNewerFormats();
    for (const FunctionRefRecord& ref : Function_LoadedRefs()) {
        sum += std::strlen(ref.name);
        GameData_PatchChain(newer ? ReferenceChain::FunctionNewer : ReferenceChain::FunctionOlder,
                            ref.firstReference, ref.referenceCount, 1);
    }
    for (const GameDataCodeLocals& locals : Code_GameDataLocalNames()) {
        sum += std::strlen(locals.codeName);
        for (const auto& local : locals.locals) sum += std::strlen(local.name);
    }
    for (const std::string& name : g_GameOptions.constantNames) sum += name.size();
    return sum;
}

void ReadAsGameData(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> image(new uint8_t[size + 1]);
    if (size != 0) std::memcpy(image.get(), data, size);
    image[size] = 0;  // the loaders' guard after the image
    GameLoadSwitches switches;
    switches.inAWindow = size % 2 == 0;
    if (Header_ReadEarly(image.get(), static_cast<uint32_t>(size), switches)) {
        LoadGameData(switches);
        volatile uint64_t sink = TouchLoadedRecords();
        (void)sink;
    }
    GameData_Free();
}

void ReadAsDebugFile(const uint8_t* data, size_t size) {
    uint8_t* image = GameData_AllocImage(static_cast<uint32_t>(size));
    if (size != 0) std::memcpy(image, data, size);
    if (Debug_LoadFile(image, static_cast<uint32_t>(size))) {
        uint64_t sum = 0;
        for (int32_t i = -1; i < 64; ++i) {
            if (const uint8_t* block = Debug_GetCodeDebugInfo(i)) sum += block[0];
            if (const char* text = Debug_GetScriptSource(i)) sum += std::strlen(text);
            if (const char* text = Debug_GetInstanceName(i)) sum += std::strlen(text);
        }
        volatile uint64_t sink = sum;
        (void)sink;
    }
    Debug_FreeFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    ReadAsGameData(data, size);
    ReadAsDebugFile(data, size);
    auto ini = IniFile_OpenFromText(reinterpret_cast<const char*>(data), size);
    volatile size_t sections = ini->Sections().size();
    (void)sections;
    return 0;
}

// Most mutations break the container's size word, which stops both readers at once; half of
// the mutants get it mended so that the chunks themselves are exercised.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (size >= 8 && (seed & 1) != 0) {
        std::memcpy(data, "FORM", 4);
        const uint32_t rest = static_cast<uint32_t>(size - 8);
        std::memcpy(data + 4, &rest, 4);
    }
    return size;
}
