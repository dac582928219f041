// The room table: the rooms of the game (read from the ROOM chunk, or added and duplicated by
// game code), their names, and the room order that room_goto_next and room_goto_previous walk.
// Room indices are stable for the run: rooms are only appended, never removed.
//
// ROOM chunk: a count n, then n file offsets of room records (0 = empty slot).
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/cARRAY_CLASS.h"

class CRoom;
class GameFileImage;
struct GameChunk;

// The room at an index; null outside the table or for an empty slot.
CRoom* Room_Get(int32_t index);
bool Room_Exists(int32_t index);
// "<undefined>" for an empty or out-of-range slot.
const char* Room_GetName(int32_t index);
// The first filled slot with exactly that name, or -1.
int32_t Room_Find(const char* name);
int32_t Room_Count();

// The room order: first and last room (-1 while it is empty), and the neighbours of a room
// (-1 at either end or for a room not in the order).
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Next(int32_t room);
int32_t Room_Previous(int32_t room);
void Room_LoadOrder(const std::vector<int32_t>& order);

// room_add: a new empty room named "__newroom<index>"; not in the room order.
int32_t Room_Add();
// room_duplicate: a copy with definitions of its own, or -1 when the room does not exist.
int32_t Room_Duplicate(int32_t room);
// room_assign: the destination slot gets a new copy of the source; false when either is missing.
bool Room_Assign(int32_t destination, int32_t source);

// The ROOM chunk's loader: every room record, then the room order and the id counters of the
// header. False (reported as a damaged chunk) when a record does not fit the file.
bool Room_Load(const GameFileImage& file, const GameChunk& chunk);
// Empties the table and the order before the game-data file is read.
void Room_Init();
// Empties everything at game end.
void Room_Free();
bool Room_Prepare();

// The running copies of rooms that room switching keeps by room index (persistent rooms).
cARRAY_CLASS<CRoom>& Room_RunningCopies();

// Registers the ROOM chunk's loader and reset, and the camera table's reset, with the
// game-data reader.
void Room_RegisterLoader();
// Before the chunks are read: an empty camera table and a new default camera.
void Camera_ResetForGameData();
