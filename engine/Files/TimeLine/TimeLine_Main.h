// The timeline table: the game's timelines by index, with their names. It is filled from the
// game data's TMLN chunk; scripts add and delete timelines at run time.
//
// TMLN chunk data: u32 count n, then n file offsets of timeline records (0 = an empty slot).
// The records are CTimeLine's.
#pragma once

#include <cstdint>

class CTimeLine;
class GameFileImage;
struct GameChunk;

// Empties the table (run by the game-data reader before the chunks).
void TimeLine_Init();
// Fills the table from the chunk. False (with the damage reported, the table left empty) when
// the chunk, a record or a name does not fit the file.
bool TimeLine_LoadChunk(const GameFileImage& file, const GameChunk& chunk);
// Appends a new empty timeline named "__newtimeline<index>"; returns its index.
int32_t TimeLine_Add();
// The timeline, or null for a negative index, one past the table or an empty slot.
CTimeLine* TimeLine_Get(int32_t index);
bool TimeLine_Exists(int32_t index);
// Frees the timeline and its name and closes the gap: later timelines move down one index, and
// so do the timeline indices of the current room's instances; an instance on the deleted one
// gets -1 and stops.
// False for an index outside the table or an empty slot.
bool TimeLine_Delete(int32_t index);
// The lowest index of a filled slot whose name equals the text exactly, else -1.
int32_t TimeLine_Find(const char* name);
// The name, or "<undefined>" for an index outside the table or an empty slot.
const char* TimeLine_GetName(int32_t index);
// Slots in the table, empty ones included.
int32_t TimeLine_Count();
// Filled slots.
int32_t TimeLine_CountUsed();
// Prepares every timeline's moments in index order, each with the current event object set to
// its index; false at the first failure.
bool TimeLine_PrepareAll();
// Frees the table at the end of a game.
void TimeLine_Free();

// Registers the TMLN loader, the table's reset, the moments' preparation and the lookup of
// timelines by name (asset_get_index) with start-up.
void TimeLine_RegisterLoader();
