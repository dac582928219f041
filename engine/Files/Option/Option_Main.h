// The game options: defaults, and the options chunk "OPTN" in its two layouts.
//
// Newer layout (first word negative): u32 marker, u32 layout version (only 2 is read), u64
// option flags, then the integer options, the window colour, the display-mode codes, a text
// offset, a byte option, and the game constants at byte 60 (count) and 64 ({name offset,
// value offset} pairs).
// Older layout (first word 0 or positive): one 32-bit word per option (nonzero = on) in a fixed
// order, the constants at bytes 140 and 144. Both layouts fill the same GameOptions; an
// older-layout option is stored under the flag bit the newer layout gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameChunk;
class GameFileImage;
struct GameLoadSwitches;

// Option flags (bits of the newer layout's 64-bit word) that the engine acts on.
enum : uint64_t {
    kOptionFullScreen = 0x1,
    kOptionAudioGroups = 0x4,
    kOptionShowCursor = 0x10,
    kOptionSetDisplayMode = 0x80,
    kOptionAltEnterSwitches = 0x200,
    kOptionFreezeInactive = 0x8000,
    kOptionErrorsAbort = 0x200000,
    kOptionFilesOutsideSandbox = 0x10000000,
};

// Every flag that is on before the options chunk is read.
constexpr uint64_t kOptionDefaultFlags =
    kOptionShowCursor | kOptionAltEnterSwitches | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x10000 | 0x40000;

struct GameOptions {
    uint64_t flags = kOptionDefaultFlags;
    int32_t integerOption16 = 100;     // kept; nothing depends on it
    uint32_t windowColour = 0xFFFFFF;  // 0xBBGGRR
    int32_t colourDepthCode = 0;       // 1 = 16 bits, 2 = 32 bits
    int32_t resolutionCode = 0;        // 1 = 320x240 ... 6 = 1600x1200
    int32_t frequencyCode = 0;         // 1 = 60 ... 5 = 120 Hz
    int32_t integerOption36 = 0;       // kept
    int32_t integerOption40 = 0;       // kept
    std::string text52;                // kept (a copy: the options outlive the file image)
    uint32_t option56 = 255;           // kept; 0 or 1 once the chunk is read
    // The game constants other than "@@SleepMargin" and "@@DrawColour", as parallel lists.
    std::vector<std::string> constantNames;
    std::vector<std::string> constantValues;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;

    bool Has(uint64_t flag) const { return (flags & flag) != 0; }
};

extern GameOptions g_GameOptions;

// The defaults every option takes before the options chunk is read.
void Options_SetDefaults();

// Reads OPTN. False when a newer-layout chunk has a layout version other than 2 (no option
// changes; the load continues) or when the chunk is damaged (reported as such).
bool Options_Load(const GameFileImage& file, const GameChunk& chunk, const GameLoadSwitches& switches);

// Display-mode codes in pixels and hertz; 0 for a code that leaves that part unchanged.
int Options_ColourDepthBits(int32_t code);
void Options_Resolution(int32_t code, int& width, int& height);
int Options_FrequencyHz(int32_t code);
