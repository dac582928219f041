#include "Files/Option/Option_Main.h"

#include <cstdlib>
#include <cstring>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Option/Option_Settings.h"
#include "Files/Support/Support_Timing.h"

GameOptions g_GameOptions;
RunnerSettings g_RunnerSettings;

namespace {

constexpr uint32_t kNewerLayoutVersion = 2;
constexpr uint32_t kNewerConstantsCount = 60;
constexpr uint32_t kOlderConstantsCount = 140;

// Where the older layout keeps each flag option: byte offset of its word and the flag bit of
// the newer layout it stands for.
struct OlderFlagWord {
    uint32_t byte;
    uint64_t flag;
};
constexpr OlderFlagWord kOlderFlagWords[] = {
    {0, 0x1},         {4, 0x2},         {8, 0x4},         {12, 0x8},       {16, 0x10},
    {24, 0x20},       {28, 0x40},       {36, 0x80},       {52, 0x100},     {60, 0x200},
    {64, 0x400},      {68, 0x800},      {72, 0x1000},     {76, 0x2000},    {80, 0x4000},
    {88, 0x8000},     {92, 0x10000},    {108, 0x20000},   {116, 0x40000},  {124, 0x100000},
    {128, 0x200000},  {132, 0x400000},
};
// Read only when the header's bytecode version is above 4.
constexpr OlderFlagWord kOlderLateFlagWord = {136, 0x800000};

int32_t Word(const GameFileImage& file, const GameChunk& chunk, uint32_t byte) {
    return static_cast<int32_t>(file.U32(chunk.offset + byte));
}

bool ReadText(const GameFileImage& file, const GameChunk& chunk, uint32_t byte, const char*& text) {
    if (file.ReadText(file.U32(chunk.offset + byte), text)) return true;
    GameData_ReportDamage(chunk, "the text offset at byte %u is bad", byte);
    return false;
}

void ReadNewerLayout(const GameFileImage& file, const GameChunk& chunk, GameOptions& options) {
    options.flags = file.U32(chunk.offset + 8) | static_cast<uint64_t>(file.U32(chunk.offset + 12)) << 32;
    options.integerOption16 = Word(file, chunk, 16);
    options.windowColour = static_cast<uint32_t>(Word(file, chunk, 20));
    options.colourDepthCode = Word(file, chunk, 24);
    options.resolutionCode = Word(file, chunk, 28);
    options.frequencyCode = Word(file, chunk, 32);
    options.integerOption36 = Word(file, chunk, 36);
    options.integerOption40 = Word(file, chunk, 40);
    options.option56 = Word(file, chunk, 56) != 0;
}

void ReadOlderLayout(const GameFileImage& file, const GameChunk& chunk, GameOptions& options) {
    options.flags = 0;
    for (const OlderFlagWord& word : kOlderFlagWords) {
        if (Word(file, chunk, word.byte) != 0) options.flags |= word.flag;
    }
    if (g_GameData.header.bytecodeVersion > 4 && Word(file, chunk, kOlderLateFlagWord.byte) != 0) {
        options.flags |= kOlderLateFlagWord.flag;
    }
    options.integerOption16 = Word(file, chunk, 20);
    options.windowColour = static_cast<uint32_t>(Word(file, chunk, 32));
    options.colourDepthCode = Word(file, chunk, 40);
    options.resolutionCode = Word(file, chunk, 44);
    options.frequencyCode = Word(file, chunk, 48);
    options.integerOption36 = Word(file, chunk, 56);
    options.integerOption40 = Word(file, chunk, 84);
    options.option56 = Word(file, chunk, 112) != 0;
}

// "@@SleepMargin" and "@@DrawColour" are settings of the engine, not game constants; "VersionMajor"
// and "VersionMinor" are constants that also set an option.
bool ReadConstants(const GameFileImage& file, const GameChunk& chunk, uint32_t countByte, GameOptions& options) {
    const uint32_t count = file.U32(chunk.offset + countByte);
    const uint32_t first = countByte + 4;
    if (count > (chunk.size - first) / 8) {
        GameData_ReportDamage(chunk, "the constant count %u runs past the chunk", count);
        return false;
    }
    options.constantNames.clear();
    options.constantValues.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        if (!ReadText(file, chunk, first + i * 8, name) || !ReadText(file, chunk, first + i * 8 + 4, value)) {
            return false;
        }
        if (name == nullptr) name = "";
        if (value == nullptr) value = "";
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            const long margin = std::strtol(value, nullptr, 10);
            Timing_SetSleepMargin(margin < 0 ? 0 : static_cast<uint32_t>(margin));
            continue;
        }
        if (std::strcmp(name, "@@DrawColour") == 0) {
            const uint32_t colour = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
            g_RunnerSettings.drawColourSet = true;
            g_RunnerSettings.drawColour = colour;
            g_RunnerSettings.initialDrawColour = colour;
            Draw_SetColourDirect(colour);
            continue;
        }
        if (std::strcmp(name, "VersionMajor") == 0) options.versionMajor = std::atoi(value);
        if (std::strcmp(name, "VersionMinor") == 0) options.versionMinor = std::atoi(value);
        options.constantNames.emplace_back(name);
        options.constantValues.emplace_back(value);
    }
    return true;
}

}  // namespace

void Options_SetDefaults() { g_GameOptions = GameOptions{}; }

bool Options_Load(const GameFileImage& file, const GameChunk& chunk, const GameLoadSwitches& switches) {
    if (chunk.size < 8) {
        GameData_ReportDamage(chunk, "the options chunk is only %u bytes", chunk.size);
        return false;
    }
    const bool newer = Word(file, chunk, 0) < 0;
    if (newer && file.U32(chunk.offset + 4) != kNewerLayoutVersion) return false;
    const uint32_t countByte = newer ? kNewerConstantsCount : kOlderConstantsCount;
    if (chunk.size < countByte + 4) {
        GameData_ReportDamage(chunk, "the options chunk is only %u bytes, too short for its layout", chunk.size);
        return false;
    }
    GameOptions options;
    if (newer) {
        ReadNewerLayout(file, chunk, options);
    } else {
        ReadOlderLayout(file, chunk, options);
    }
    const char* text52 = nullptr;
    if (!ReadText(file, chunk, newer ? 52 : 104, text52)) return false;
    options.text52 = text52 ? text52 : "";
    if (switches.inAWindow) options.flags &= ~kOptionFullScreen;
    if (!ReadConstants(file, chunk, countByte, options)) return false;
    g_GameOptions = std::move(options);
    return true;
}

int Options_ColourDepthBits(int32_t code) {
    switch (code) {
        case 1: return 16;
        case 2: return 32;
        default: return 0;
    }
}

void Options_Resolution(int32_t code, int& width, int& height) {
    static constexpr int kSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    if (code >= 1 && code <= 6) {
        width = kSizes[code - 1][0];
        height = kSizes[code - 1][1];
    } else {
        width = height = 0;
    }
}

int Options_FrequencyHz(int32_t code) {
    static constexpr int kRates[] = {60, 70, 85, 100, 120};
    return code >= 1 && code <= 5 ? kRates[code - 1] : 0;
}
