// Whole-game saves: the running game written into a buffer or a file of the save folder, and
// restored from one at the start of the next frame step.
//
// The stream: a header (version 852, game id, room, pending room, the legacy score, lives and
// health values and captions, cursor, draw-event switch), the global variables, the camera
// table, the running rooms (count, instance and tile id counters, then per slot a present
// flag and the room's state) and the input section (852, virtual-key count and keys).
//
// A load decodes and checks the whole stream before anything changes: every count against the
// bytes left, the saved current room present, no instance id twice. A refused load changes
// nothing and warns on the debug console.
#pragma once

#include <cstdint>

constexpr int32_t GAME_SAVE_VERSION = 852;

// False when the buffer does not exist; otherwise writes the stream at its position. Raises
// "ERROR: game_save unavailable for rooms using physics" before writing anything when a
// running room has a physics world.
bool Game_SaveToBuffer(int32_t bufferIndex);
// Saves into a file of the save folder through a temporary file, so a failed write keeps the
// old file (and warns); false then.
bool Game_SaveToFile(const char* name);
// Queues the buffer for the next step's load; false (with a warning) when a file load waits
// already or the buffer does not exist.
bool Game_QueueLoad(int32_t bufferIndex);
// Reads the file (save folder first, then program folder) into a buffer of its own and queues
// it; that buffer is freed after its load.
bool Game_LoadFromFile(const char* name);
// The frame step's load: the queued buffer, found again by its index, checked and restored.
// False when nothing was queued or the load was refused.
bool Game_RunQueuedLoad();
// Forgets a queued load (and frees a file's buffer) and the file game_load named.
void Game_ClearQueuedLoad();

// Registers the load with the frame step, and the reading of the file game_load named with the
// pending room -300.
void Game_InstallSaveLoad();

// The builtins game_save, game_load, game_save_buffer and game_load_buffer.
struct RValue;
class CInstance;
void F_game_save(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_game_load(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_game_save_buffer(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_game_load_buffer(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
