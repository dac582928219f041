// The font table: one CFontTS per slot, with a parallel array of owned names. Slots are numbered
// from 0 and are the fonts' asset indices; an empty slot holds null. The table grows by 5 slots
// at a time and never shrinks: a deleted font leaves its slot empty.
#pragma once

#include <cstdint>

class CFontTS;
class GameFileImage;
struct GameChunk;

// Deletes every font and empties the table (before the game data is read).
void Font_Init();
// The FONT chunk: one font per non-zero record offset, named from the record.
bool Font_Load(const GameFileImage& file, const GameChunk& chunk);
// At game end: every font with its own texture.
void Font_FreeAll();
// Installs the FONT loader and the fonts' asset-name lookup.
void Font_RegisterLoader();

// A sprite font over a new slot named "__newfont%d"; -1 (no slot used) when the sprite has no
// frames. The characters are first, first + 1, ... one per frame.
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
// The same with the characters of a UTF-8 map.
int32_t Font_AddSpriteExt(int32_t sprite, const char* map, bool proportional, int32_t separation);
// Replaces the font in an existing slot (keeping its name); false for an index outside the table
// or a sprite font that cannot be built.
bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* map, bool proportional, int32_t separation);
// font_add: a font rasterised from a font file in the save or program folder, over a new slot
// named "__newfont%d"; -1 (no slot used) when the file or face cannot be opened.
int32_t Font_Add(const char* name, float size, bool bold, bool italic, int32_t first, int32_t last);
// The switch of font_add_enable_aa (on at start): fonts added while it is off are monochrome.
void Font_SetAddAntialias(bool on);
bool Font_GetAddAntialias();
// False for an index outside the table or an empty slot.
bool Font_Delete(int32_t index);

CFontTS* Font_Get(int32_t index);
bool Font_Exists(int32_t index);
// The first filled slot with that name, else -1.
int32_t Font_Find(const char* name);
// "<undefined>" outside the table or for an empty slot.
const char* Font_GetName(int32_t index);
int32_t Font_Count();
int32_t Font_CountLoaded();
