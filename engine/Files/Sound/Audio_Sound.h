// Sound assets and audio groups as the rest of the engine reaches them: the chunk loaders,
// the sound-name lookups of the asset builtins, and the group operations of the builtins.
#pragma once

#include <cstdint>

class GameFileImage;
struct GameChunk;

// The sound chunk: one record per asset slot.
bool Audio_Load(const GameFileImage& file, const GameChunk& chunk);
// An audio-data chunk (at chunkOffset, chunkSize bytes, in `file`) points the sounds of `group`
// at their data. False (with the reason) for a chunk or entry outside the file.
bool Audio_WAVs(const GameFileImage& file, uint32_t chunkOffset, uint32_t chunkSize, int32_t group,
                const char** problem);
void AudioGroup_CountSounds();
// The game-data file's audio-data chunk (group 0) and audio-group chunk.
bool Audio_LoadAudioChunk(const GameFileImage& file, const GameChunk& chunk);
bool AudioGroup_Load(const GameFileImage& file, const GameChunk& chunk);

int32_t Sound_Count();
bool Sound_Exists(int32_t index);
const char* Sound_GetName(int32_t index);  // "<undefined>" for an empty or unknown index
int32_t Sound_Find(const char* name);       // the last index with that name, -1 when none

bool AudioGroup_LoadGroup(int32_t index);
bool AudioGroup_Unload(int32_t index);
int32_t AudioGroup_LoadProgress(int32_t index);
const char* AudioGroup_GetName(int32_t index);
void AudioGroup_SetGain(int32_t index, float gain, int32_t milliseconds);
void AudioGroup_StopAll(int32_t index);
