// The two engine-wide lookups of game code: instances by id (100000 and above) and object
// records by index. Both are chained hash tables; the instance table lives for the process,
// the object table only while a game is loaded.
//
// Object indices run from 0 to the object count - 1; an index may have no record. After the
// OBJT chunk is loaded one more record, the internal object, is appended: the engine's own
// service instances (layer and camera scripts) are instances of it.
#pragma once

#include <cstdint>

#include "Platform/Hash.h"

class CInstance;
class CObjectTS;
class GameFileImage;
struct GameChunk;

// Instances enter the table when the room creates them and leave it when it removes them.
void Instance_AddToTable(CInstance* instance);
void Instance_RemoveFromTable(CInstance* instance);
// The table, made when the first instance enters it. Game code looks instances up by id on
// every access of another instance's variable, so the lookup is inline.
extern CHash<CInstance>* g_InstanceIdTable;

// The instance with this id, or null; negative ids (noone, self, other, all) never reach the
// table.
inline CInstance* Instance_FindByID(int32_t id) {
    if (id < 0 || g_InstanceIdTable == nullptr) return nullptr;
    return g_InstanceIdTable->Find(id);
}
// Empties the table without destroying the instances (their room owns them).
void Instance_ClearTable();
// The table itself, for walks over every instance in table order.
CHash<CInstance>& Instance_IdTable();

// An empty object table (512 buckets) and object count 0; records of an earlier game are
// destroyed. The game-data reader runs it before the chunks.
void Object_InitTable();
// Creates the table when there is none (keeping one that exists).
void Object_CreateTable();
// Fills the table from the OBJT chunk: the object count becomes the chunk's count, every
// non-empty slot a record; then the table is prepared (Object_PrepareAll) and the internal
// object appended. False, with the damage reported and the table left empty, when the chunk
// or a record does not fit the file or when objects are their own ancestors.
bool Object_Load(const GameFileImage& file, const GameChunk& chunk);
// Enters a record under its index; the table owns it from then on.
void Object_AddToTable(CObjectTS* record);
// Appends a record at index = object count, named "__QKInternalObject__<index>"; the count
// grows by one. Returns the index.
int32_t Object_Add();
// Removes the record and destroys it. Handlers it defined leave the maps of the objects that
// inherited them, it leaves its parent's children, its children lose their parent link, and
// the collision pairs that named it are dropped.
void Object_Delete(int32_t index);
// The record of this index, or null (also while no game data is loaded).
CObjectTS* Object_FindByIndex(int32_t index);
bool Object_Exists(int32_t index);
// The object's name for messages: "<undefined>" when there is no such object.
const char* Object_GetName(int32_t index);
// The index of the first record in table order whose name equals the text exactly, else -1.
int32_t Object_FindByName(const char* name);
// Empties both instance lists of every record.
void Object_ClearInstanceLists();
// The object count (the size of the object index space), and the index of the internal
// object (0 when none).
int32_t Object_LoadedCount();
void Object_SetLoadedCount(int32_t count);
int32_t Object_ExtraIndex();
void Object_SetExtraIndex(int32_t index);
// At the end of a run: destroys every record, frees the event lists and releases the table.
void Object_FreeTable();

// Registers the OBJT loader and the table's reset with the game-data reader.
void Object_RegisterLoader();
