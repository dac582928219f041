// The second pass over the game-data file: every chunk goes to the loader that owns its
// records.
//
// The chunk table knows every tag of the format. Chunks whose records belong to other areas
// (sprites, rooms, objects, sounds, ...) are accepted and skipped until their area registers
// its loader with Chunks_SetLoader; an area with a table to empty before loading registers
// that with Chunks_SetReset. Both are explicit calls made at start-up, before LoadGameData.
#pragma once

#include <cstdint>

#include "Files/IO/IO_GameFile.h"
#include "Files/IO/IO_Header.h"

using ChunkLoader = bool (*)(const GameFileImage& file, const GameChunk& chunk);
using AssetReset = void (*)();

// Gives a chunk tag its loader. False for a tag whose handling is fixed here (the header,
// CODE, FUNC, TXTR, OPTN, ...) or that the format does not know.
bool Chunks_SetLoader(uint32_t tag, ChunkLoader loader);
// Gives an asset table the routine that empties it before the chunk walk. The tables are
// emptied in this order: SPRT, BGND, PATH, SCPT, FONT, TMLN, OBJT, ROOM; then the game options
// take their defaults. False for any other tag.
bool Chunks_SetReset(uint32_t tag, AssetReset reset);

// Steps of the load that other areas carry out. Each may stay unset.
struct GameDataHooks {
    AssetReset resetCameras = nullptr;               // version-2 games, after the asset tables
    void (*createGlobalObject)(int32_t slots) = nullptr;  // the object that holds global.*
    AssetReset prepareScriptObjectTables = nullptr;  // newer runtime, when the header is read
    AssetReset initScriptObjectBuiltins = nullptr;   // newer runtime, after the chunk walk
};
void GameData_SetHooks(const GameDataHooks& hooks);
const GameDataHooks& GameData_Hooks();

// "LoadGameData()", then Chunks_LoadAll over the file that Header_ReadEarly read.
bool LoadGameData(const GameLoadSwitches& switches);
// The second pass. False when a chunk tag is unknown (the walk still completes), when the
// file is not a game-data container, or when a chunk is damaged (the walk stops there).
bool Chunks_LoadAll(uint8_t* file, uint32_t size, const GameLoadSwitches& switches);
