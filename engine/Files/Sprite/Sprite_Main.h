// The sprite table: every sprite of the running game by index. Slot indices run from 0 to
// Sprite_Count() - 1; an empty slot holds no sprite. Everything else in the engine reaches a
// sprite through Sprite_Get or Sprite_Exists. Names map to indices through a hash map keyed by
// the table's own name texts.
#pragma once

#include <cstdint>

#include "Files/IO/IO_GameFile.h"

class CSprite;

// The sprite of a slot, or null when the index is out of range or the slot is empty.
CSprite* Sprite_Get(int32_t index);
bool Sprite_Exists(int32_t index);
// The index of the sprite of that name (exact), or -1.
int32_t Sprite_Find(const char* name);
// The slot's name, "<undefined>" when the index is out of range or the slot is empty.
const char* Sprite_GetName(int32_t index);
// Number of slots, filled and empty.
int32_t Sprite_Count();
// Number of filled slots.
int32_t Sprite_CountExisting();

// Appends a slot holding a new empty sprite named "__newsprite<index>"; returns its index.
int32_t Sprite_AddEmpty();
// A new sprite loaded from an image file (save folder first, then the program folder), cut into
// a strip of frameCount frames; its index, or -1 (the slot it took is given back) when the file
// is in neither folder or does not load. An address ("http://", "https://") gets its slot at
// once, empty until the reply is decoded into it; the reply arrives as asynchronous event 60
// with a map of "filename", "id", "http_status" and "status". Vector files give -1.
int32_t Sprite_Add(const char* name, int32_t frameCount, bool precise, bool removeBackground, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin);
// Loads the file into an existing slot (an empty one gets a new sprite); true when it loaded.
// An address starts the load of Sprite_Add into the slot and gives false.
bool Sprite_Replace(int32_t index, const char* name, int32_t frameCount, bool precise, bool removeBackground,
                    bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin);
// A copy of a sprite in a new slot (its frames, box, origin and nine-slice); -1 when the slot is
// empty.
int32_t Sprite_Duplicate(int32_t index);
// Copies the source's contents into the destination slot (an empty one gets a new sprite);
// false when the source is missing or the destination out of range.
bool Sprite_Assign(int32_t destination, int32_t source);
// Deletes the slot's sprite and its name; false when the slot is empty.
bool Sprite_Delete(int32_t index);
// Marks the boxes of the current room's instances that show the sprite as out of date.
void Sprite_RefreshInstances(int32_t index);

// The SPRT chunk: u32 slot count, then per slot the file offset of its record (0 = empty).
// A damaged record fails the load naming the chunk, and leaves the table empty.
bool Sprite_Load(const GameFileImage& file, const GameChunk& chunk);
// Empties the table before the game data is read.
void Sprite_Init();
// Deletes every sprite and name at game end.
void Sprite_Free();
// Gives the SPRT chunk its loader and the sprite names to asset lookups.
void Sprite_RegisterLoader();
