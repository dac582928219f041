// The background and tileset table, filled from the game data's BGND chunk.
#pragma once

#include <cstdint>

class CBackground;
class GameFileImage;
struct GameChunk;

// Every background destroyed and the table freed.
void Background_Init();
// Reads the chunk; false (with the damage reported) for a record the file cannot hold.
bool Background_Load(const GameFileImage& file, const GameChunk& chunk);
CBackground* Background_Get(int32_t index);
bool Background_Exists(int32_t index);
int32_t Background_Find(const char* name);
// "<undefined>" outside the table or for an empty slot.
const char* Background_GetName(int32_t index);
int32_t Background_Count();
// At graphics start-up: each background's texture and own entry.
void Background_PrepareTextures();
// At game end: names, textures and backgrounds.
void Background_Shutdown();
// The loader, the table reset, the name finder and the rooms' size lookup.
void Background_RegisterLoader();
