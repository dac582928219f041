// The game-data header chunk ("GEN8"; "GEN7" and "GENL" are read the same way).
//
// Word n is the 32-bit value at byte 4n of the chunk data. Byte 1 of word 0 is the bytecode
// version V, which decides where the room order starts (word 9 for V <= 7, 25 for V = 8 or 9,
// 26 for V = 10, 28 for V = 11, 30 for V = 12, 31 for V = 13, 32 for V >= 14) and which of
// the later words exist. In version-2 games with V >= 14 the game speed (a float) follows the
// room order after ten more words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameChunk;
class GameFileImage;

// Command-line switches the loaders honour. Filled by the command-line parser.
struct GameLoadSwitches {
    bool inAWindow = false;  // "-inawindow": the header's and the options' full-screen flags are ignored
};

// Option flags of header word 17 that the engine uses.
enum : uint32_t {
    kHeaderFullScreen = 0x1,
    kHeaderKeepAspect = 0x10,
    kHeaderShowCursor = 0x20,
    kHeaderResizable = 0x40,
    kHeaderStorePlatform = 0x1000,
    kHeaderRoamingSaves = 0x2000,
    kHeaderBorderless = 0x4000,
    kHeaderNewerRuntime = 0x8000,
    kHeaderStartLogo = 0x10000,
};

struct GameHeader {
    uint32_t kind = 0;         // 800 for "GEN8", 700 for "GEN7" and "GENL" (second pass)
    bool read = false;         // the second pass has read the header
    uint32_t offset = 0;       // file offset of the header's data

    uint8_t debuggerDisabled = 0;  // byte 0: nonzero keeps the remote debugger and profiler off
    uint8_t bytecodeVersion = 0;   // byte 1: V
    std::string configName;        // "Default" when the file has none
    std::string gameName;
    uint32_t gameId = 0;
    uint8_t gameIdBlock[20] = {};  // the game id and the 16 bytes after it (second pass)
    uint32_t lastInstanceId = 0;   // second pass
    uint32_t lastTileId = 0;       // second pass
    uint32_t majorVersion = 0;
    uint32_t windowWidth = 0;      // V >= 8
    uint32_t windowHeight = 0;     // V >= 8
    uint32_t optionFlags = 0;      // V >= 8
    uint32_t word18 = 0;           // words 18-24 are kept; nothing depends on them
    uint8_t words19To22[16] = {};
    uint32_t word23 = 0;
    uint32_t word24 = 0;
    uint64_t value26 = 0;                  // V >= 11
    uint64_t functionCategories = ~0ull;  // V >= 12; all bits set before
    uint32_t storeAppId = 0;               // V >= 13
    uint32_t word31 = 0;                   // V >= 14
    std::vector<int32_t> roomOrder;        // second pass
    double gameSpeed = 0;                  // version-2 games with V >= 14 (second pass)

    bool usesStorePlatform = false;  // option flag 0x1000, read for every version
    bool newerRuntime = false;       // option flag 0x8000 (V >= 8)
    bool newerCodeFormats = false;   // V >= 15
    bool version2 = false;           // major version >= 2
};

// First header word of the room order for a bytecode version.
uint32_t Header_RoomOrderWord(uint32_t bytecodeVersion);

// The first pass ("Get Resolution"): reads the header, CODE (older formats), STRG and VARI,
// registering the builtin functions as soon as the header is read. The file must stay alive
// and writable for the rest of the run. False when the file is not a game-data container or
// a chunk is damaged (the reason is on the debug console and in GameData_FailureText).
bool Header_ReadEarly(uint8_t* file, uint32_t size, const GameLoadSwitches& switches);

// Flags of the header that outlive the loaded game data, for the module set-up of the runner's
// next pass (the builtin constants read them): whether the last header read was of a
// version-2 game, and whether any header read so far set option flag 0x1000, after which the
// game allows no external calls (never cleared again). Both are clear at process start; tests
// set them directly.
bool Header_LastReadVersion2();
bool Header_NoExternalCalls();
void Header_SetLastingFlags(bool version2, bool noExternalCalls);

// The second pass's header reader.
bool Header_ReadSecond(const GameChunk& chunk, const GameLoadSwitches& switches);

// Validates the header chunk and reads its fields for both passes into `header` (without
// changing any state). False with a description of the fault when the chunk is too short for
// what its version says it holds or a text offset is bad.
bool Header_Parse(const GameFileImage& file, const GameChunk& chunk, GameHeader& header,
                  const char*& problem);
