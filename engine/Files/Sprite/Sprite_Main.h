// The sprite table: every sprite of the running game by index. Slot indices run from 0 to
// Sprite_Count() - 1; an empty slot holds no sprite. Everything else in the engine reaches a
// sprite through Sprite_Get or Sprite_Exists.
#pragma once

#include <cstdint>

class CSprite;

// The sprite of a slot, or null when the index is out of range or the slot is empty.
CSprite* Sprite_Get(int32_t index);
bool Sprite_Exists(int32_t index);
// The slot's name, "<undefined>" when the index is out of range or the slot is empty.
const char* Sprite_GetName(int32_t index);
// Number of slots, filled and empty.
int32_t Sprite_Count();

// Appends a slot holding a new empty sprite named "__newsprite<index>"; returns its index.
int32_t Sprite_AddEmpty();

// Empties the table before the game data is read.
void Sprite_Init();
// Deletes every sprite and name at game end.
void Sprite_Free();
