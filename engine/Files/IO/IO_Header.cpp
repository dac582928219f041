#include "Files/IO/IO_Header.h"

#include <cstring>

#include "Files/Function/Function_Init.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_CodeChunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Variable/Variable_Names.h"

namespace {

constexpr uint32_t kHeaderTag8 = GameFile_Tag("GEN8");
constexpr uint32_t kHeaderTag7 = GameFile_Tag("GEN7");
constexpr uint32_t kHeaderTagL = GameFile_Tag("GENL");
constexpr uint32_t kCodeTag = GameFile_Tag("CODE");
constexpr uint32_t kStringTag = GameFile_Tag("STRG");
constexpr uint32_t kVariableTag = GameFile_Tag("VARI");

// Words 0-24 are read by every version (the option-flag word 17 and words 18-24 included).
constexpr uint32_t kMinimumHeaderWords = 25;
// The game speed lies ten words after the room order.
constexpr uint32_t kWordsBeforeGameSpeed = 10;

bool IsHeaderTag(uint32_t tag) { return tag == kHeaderTag8 || tag == kHeaderTag7 || tag == kHeaderTagL; }

}  // namespace

uint32_t Header_RoomOrderWord(uint32_t version) {
    if (version <= 7) return 9;
    if (version <= 9) return 25;
    if (version == 10) return 26;
    if (version == 11) return 28;
    if (version == 12) return 30;
    if (version == 13) return 31;
    return 32;
}

bool Header_Parse(const GameFileImage& file, const GameChunk& chunk, GameHeader& header,
                  const char*& problem) {
    const uint32_t words = chunk.size / 4;
    auto word = [&](uint32_t index) { return file.U32(chunk.offset + index * 4); };
    if (words < kMinimumHeaderWords) {
        problem = "the header is shorter than 25 words";
        return false;
    }
    header = GameHeader{};
    header.offset = chunk.offset;
    const uint32_t first = word(0);
    header.debuggerDisabled = static_cast<uint8_t>(first & 0xFF);
    header.bytecodeVersion = static_cast<uint8_t>((first >> 8) & 0xFF);
    const uint32_t version = header.bytecodeVersion;

    const char* text = nullptr;
    if (!file.ReadText(word(2), text)) {
        problem = "the configuration name's offset is bad";
        return false;
    }
    header.configName = text ? text : "Default";
    if (!file.ReadText(word(10), text)) {
        problem = "the game name's offset is bad";
        return false;
    }
    header.gameName = text ? text : "";

    header.lastInstanceId = word(3);
    header.lastTileId = word(4);
    header.gameId = word(5);
    std::memcpy(header.gameIdBlock, file.Base() + chunk.offset + 5 * 4, sizeof header.gameIdBlock);
    header.majorVersion = word(11);
    header.version2 = header.majorVersion >= 2;
    header.usesStorePlatform = (word(17) & kHeaderStorePlatform) != 0;
    if (version >= 8) {
        header.windowWidth = word(15);
        header.windowHeight = word(16);
        header.optionFlags = word(17);
        header.newerRuntime = (header.optionFlags & kHeaderNewerRuntime) != 0;
    }
    header.word18 = word(18);
    std::memcpy(header.words19To22, file.Base() + chunk.offset + 19 * 4, sizeof header.words19To22);
    header.word23 = word(23);
    header.word24 = word(24);

    const uint32_t roomWord = Header_RoomOrderWord(version);
    if (words <= roomWord) {
        problem = "the header is too short for its room order";
        return false;
    }
    const uint32_t roomCount = word(roomWord);
    if (roomCount > words - roomWord - 1) {
        problem = "the room order's count runs past the end of the header";
        return false;
    }
    // Later words exist only in the versions that read them; the room order of those
    // versions starts after them, so the length checked above covers them.
    if (version >= 11) header.value26 = word(26) | static_cast<uint64_t>(word(27)) << 32;
    if (version >= 12) header.functionCategories = word(28) | static_cast<uint64_t>(word(29)) << 32;
    if (version >= 13) header.storeAppId = word(30);
    if (version >= 14) header.word31 = word(31);
    header.newerCodeFormats = version >= 15;

    header.roomOrder.resize(roomCount);
    for (uint32_t i = 0; i < roomCount; ++i) {
        header.roomOrder[i] = static_cast<int32_t>(word(roomWord + 1 + i));
    }
    if (header.version2 && version >= 14) {
        const uint64_t speedWord = uint64_t{roomWord} + 1 + roomCount + kWordsBeforeGameSpeed;
        if (speedWord >= words) {
            problem = "the header is too short for its game speed";
            return false;
        }
        uint32_t bits = word(static_cast<uint32_t>(speedWord));
        float speed;
        std::memcpy(&speed, &bits, sizeof speed);
        header.gameSpeed = speed;
    }
    return true;
}

namespace {

// What the header readers leave for the next pass of the runner (see Header_LastReadVersion2).
bool g_lastReadVersion2 = false;
bool g_noExternalCalls = false;

void KeepLastingFlags(const GameHeader& parsed) {
    g_lastReadVersion2 = parsed.version2;
    if (parsed.usesStorePlatform) g_noExternalCalls = true;
}

// Parses the header chunk; a damaged one is reported against the chunk.
bool Header_ParseOrReport(const GameChunk& chunk, GameHeader& parsed) {
    const char* problem = nullptr;
    if (Header_Parse(g_GameData.file, chunk, parsed, problem)) return true;
    GameData_ReportDamage(chunk, "%s", problem);
    return false;
}

// The first pass keeps what start-up needs before the window exists.
bool Header_ReadFirst(const GameChunk& chunk, const GameLoadSwitches& switches) {
    GameHeader parsed;
    if (!Header_ParseOrReport(chunk, parsed)) return false;
    KeepLastingFlags(parsed);
    GameHeader& header = g_GameData.header;
    header.offset = parsed.offset;
    header.debuggerDisabled = parsed.debuggerDisabled;
    header.bytecodeVersion = parsed.bytecodeVersion;
    header.configName = parsed.configName;
    header.gameName = parsed.gameName;
    header.gameId = parsed.gameId;
    header.usesStorePlatform = parsed.usesStorePlatform;
    header.value26 = parsed.value26;
    header.functionCategories = parsed.functionCategories;
    header.storeAppId = parsed.storeAppId;
    header.word31 = parsed.word31;
    if (parsed.bytecodeVersion >= 8) {
        header.windowWidth = parsed.windowWidth;
        header.windowHeight = parsed.windowHeight;
        header.optionFlags = parsed.optionFlags;
        if (switches.inAWindow) header.optionFlags &= ~kHeaderFullScreen;
        header.newerRuntime = parsed.newerRuntime;
    }
    header.kind = 800;
    header.newerCodeFormats = parsed.newerCodeFormats;
    Variable_SetLegacyNames(!parsed.newerCodeFormats);
    Console_Startup().Output("InitTSLFunctions\n");
    header.majorVersion = parsed.majorVersion;
    header.version2 = parsed.version2;
    Console_Settings().version2Game = parsed.version2;
    InitTSLFunctions();
    return true;
}

}  // namespace

bool Header_LastReadVersion2() { return g_lastReadVersion2; }

bool Header_NoExternalCalls() { return g_noExternalCalls; }

void Header_SetLastingFlags(bool version2, bool noExternalCalls) {
    g_lastReadVersion2 = version2;
    g_noExternalCalls = noExternalCalls;
}

bool Header_ReadSecond(const GameChunk& chunk, const GameLoadSwitches& switches) {
    GameHeader parsed;
    if (!Header_ParseOrReport(chunk, parsed)) return false;
    KeepLastingFlags(parsed);
    GameHeader& header = g_GameData.header;
    header.offset = parsed.offset;
    header.bytecodeVersion = parsed.bytecodeVersion;
    std::memcpy(header.gameIdBlock, parsed.gameIdBlock, sizeof header.gameIdBlock);
    header.lastInstanceId = parsed.lastInstanceId;
    header.lastTileId = parsed.lastTileId;
    if (parsed.bytecodeVersion >= 8) {
        header.windowWidth = parsed.windowWidth;
        header.windowHeight = parsed.windowHeight;
        header.optionFlags = parsed.optionFlags;
        if (switches.inAWindow) header.optionFlags &= ~kHeaderFullScreen;
    }
    header.word18 = parsed.word18;
    std::memcpy(header.words19To22, parsed.words19To22, sizeof header.words19To22);
    header.word23 = parsed.word23;
    header.word24 = parsed.word24;
    header.roomOrder = std::move(parsed.roomOrder);
    header.read = true;
    if (header.newerRuntime && GameData_Hooks().prepareScriptObjectTables != nullptr) {
        GameData_Hooks().prepareScriptObjectTables();
    }
    if (header.version2 && parsed.bytecodeVersion >= 14) {
        header.gameSpeed = parsed.gameSpeed;
        FrameTimer_Game().SetFPS(header.gameSpeed);
    }
    return true;
}

bool Header_ReadEarly(uint8_t* file, uint32_t size, const GameLoadSwitches& switches) {
    GameData& data = g_GameData;
    GameData_ClearFailure();
    // What an earlier file's first pass kept is forgotten.
    data.header = GameHeader{};
    data.hasCode = false;
    data.stringCount = data.stringTable = 0;
    data.codeCount = data.codeTable = 0;
    data.variOffset = data.variWords = data.localVariableCount = 0;
    // Opening lists the chunks and finds the code chunk before any chunk that patches
    // bytecode is read.
    if (!GameData_Open(file, size)) return false;

    for (const GameChunk& chunk : data.chunks) {
        if (chunk.size == 0) continue;
        if (IsHeaderTag(chunk.tag)) {
            Console_Startup().Output("Get Header Information\n");
            Header_ReadFirst(chunk, switches);
        } else if (chunk.tag == kCodeTag) {
            Console_Startup().Output("Code_Load()\n");
            data.hasCode = true;
            if (!data.header.newerCodeFormats) Code_LoadTable(data.file, chunk);
        } else if (chunk.tag == kStringTag) {
            Console_Startup().Output("ID_STRG\n");
            Strings_LoadTable(data.file, chunk);
        } else if (chunk.tag == kVariableTag) {
            Console_Startup().Output("VARI_Load()\n");
            VARI_Load(data.file, chunk);
            data.variOffset = chunk.offset;
            data.variWords = chunk.size / 4;
        }
        if (GameData_LoadFailed()) return false;
    }
    // Start-up takes the window, the game's name and the builtins from the header: a file
    // without one is damaged, not an empty game.
    if (data.header.kind == 0) {
        GameData_ReportDamage(GameChunk{GameFile_Tag("FORM"), 0, size},
                              "the file has no header chunk (GEN8)");
        return false;
    }
    return true;
}
