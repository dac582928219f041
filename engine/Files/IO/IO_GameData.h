// The loaded game-data file and what the loaders keep of it for the rest of the run.
//
// The file image stays in memory for the whole run: loaders keep pointers into it and patch
// it in place (bytecode references, texture-page ids). `GameData_Free` releases it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/IO/IO_CodeLink.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/IO/IO_Header.h"

class IniFile;

struct GameData {
    GameFileImage file;          // the image being loaded (all text offsets count from its base)
    uint8_t* ownedImage = nullptr;  // the image read by RunnerLoadGame, freed by GameData_Free
    std::vector<GameChunk> chunks;  // every chunk of the file in file order (first pass)

    GameHeader header;

    // STRG: count and the file offset of its table of string-record offsets.
    uint32_t stringCount = 0;
    uint32_t stringTable = 0;

    // CODE: whether the file has a code chunk, where it lies, and (older formats, from the
    // first pass) its entry count and the file offset of its entry-offset table.
    bool hasCode = false;
    GameChunk codeChunk;
    uint32_t codeCount = 0;
    uint32_t codeTable = 0;

    // VARI: its position and size in words, kept by the first pass.
    uint32_t variOffset = 0;
    uint32_t variWords = 0;
    // The largest number of local variables of any code entry (VARI, newer formats): the
    // size of every frame's locals.
    uint32_t localVariableCount = 0;

    // GLOB and GMEN: the code ids of the global initialisation scripts and of the game-end
    // scripts, in file order.
    std::vector<int32_t> globalInitCodes;
    std::vector<int32_t> gameEndCodes;

    // TPAG is kept for TXTR, which rewrites the page number of every TPAG record.
    bool hasTexturePageItems = false;
    GameChunk texturePageItems;
    bool texturesLoaded = false;
    std::vector<int32_t> pageTextureIds;  // texture id of each texture page

    // Paths and the options file found by RunnerLoadGame.
    std::string gameFilePath;
    std::string iniPath;
    std::string debugFilePath;
    bool gameFileInSaveFolder = false;
    std::string programFileName;  // the program's own file name, when nothing set it before
    std::unique_ptr<IniFile> optionsIni;

    // The compiled code's link record, when the game registered a provider.
    bool hasLink = false;
    CodeLinkRecord link;

    // Load result: a damaged or unusable file stops loading with `failure` describing why.
    bool failed = false;
    bool fatal = false;  // an unresolvable name: the start-up ends with exit code 1
    std::string failure;
};

extern GameData g_GameData;

// Reports a damaged chunk on the debug console, naming the chunk, and marks the load failed.
void GameData_ReportDamage(const GameChunk& chunk, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Reports an unrecoverable load error (an unresolvable variable or function name): the text
// goes to the debug console and is kept for the error report; the load fails.
void GameData_ReportFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool GameData_LoadFailed();
const std::string& GameData_FailureText();
void GameData_ClearFailure();

// Makes `file` the image being loaded: the container test and the chunk list. The byte after
// the image must be 0 (images from GameData_AllocImage have it): texts are NUL-terminated in
// place, and a text that a damaged file's bytecode patch runs into still ends there.
bool GameData_Open(uint8_t* file, uint32_t size);
// An image buffer of `size` bytes followed by a 0 byte; freed with QK_FREE.
uint8_t* GameData_AllocImage(uint32_t size);
// Copies bytes into a new image that the game data owns (freed by GameData_Free) and makes it
// the image being loaded; returns it.
uint8_t* GameData_LoadFromBytes(const uint8_t* bytes, uint32_t size);

// True when the pointer lies inside the loaded file image (such blocks are never freed).
bool GameData_Contains(const void* pointer);

// The string of the STRG table at an index: the record {u32 length, text, NUL} and its text.
// Null for an index outside the table or an empty entry.
const char* GameData_GetString(uint32_t index, uint32_t* length = nullptr);

// Frees the file image, the debug file, the link record and every table kept here.
void GameData_Free();
