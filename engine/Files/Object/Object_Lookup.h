// The two engine-wide lookups of game code: instances by id (100000 and above) and object
// records by index. Both are chained hash tables; the instance table lives for the process,
// the object table only while a game is loaded.
#pragma once

#include <cstdint>

class CInstance;
class CObjectTS;
template <typename T>
class CHash;

// Instances enter the table when the room creates them and leave it when it removes them.
void Instance_AddToTable(CInstance* instance);
void Instance_RemoveFromTable(CInstance* instance);
// The instance with this id, or null; negative ids (noone, self, other, all) never reach the
// table.
CInstance* Instance_FindByID(int32_t id);
// Empties the table without destroying the instances (their room owns them).
void Instance_ClearTable();
// The table itself, for walks over every instance in table order.
CHash<CInstance>& Instance_IdTable();
// Takes one instance out of the table (null when it is empty), for the deletion of every
// instance at game end.
CInstance* Instance_TakeFromTable();

// Creates the object table when the game data is loaded.
void Object_CreateTable();
// Enters a record under its index; the table owns it from then on.
void Object_AddToTable(CObjectTS* record);
// The record of this index, or null (also while no game data is loaded).
CObjectTS* Object_FindByIndex(int32_t index);
bool Object_Exists(int32_t index);
// The object's name for messages: "<undefined>" when there is no such object.
const char* Object_GetName(int32_t index);
// Number of object records the game data loaded, and the index of the hidden extra object the
// engine's dummy instances use (0 when none).
int32_t Object_LoadedCount();
void Object_SetLoadedCount(int32_t count);
int32_t Object_ExtraIndex();
void Object_SetExtraIndex(int32_t index);
// At the end of a run: removes and destroys the extra object, resets both counts, destroys
// every record and releases the table.
void Object_FreeTable();
