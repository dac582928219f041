// Voices: playing instances of sounds. A play finds or makes a voice, binds the sound to the
// voice's mixer source (or to the Ogg channel of that source) and returns the voice id; voice ids
// start at 400001 and are never reused. Operations given a sound id instead act on the sound and
// on every voice that plays it.
#pragma once

#include <cstdint>

int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double falloffReference,
                          double falloffMaximum, double falloffFactor, int32_t loop, double priority);
void Audio_StopSound(int32_t id);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_Exists(int32_t id);
void Audio_SoundGain(int32_t id, float gain, int32_t milliseconds);
float Audio_GetSoundGain(int32_t id);
void Audio_SoundPitch(int32_t id, float pitch);
float Audio_GetSoundPitch(int32_t id);
float Audio_SoundLength(int32_t id);
float Audio_GetTrackPos(int32_t id);
void Audio_SetTrackPos(int32_t id, float seconds);
int32_t Audio_GetVoiceListenerMask(int32_t voiceId);
void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask);
void Audio_SetChannelCount(int32_t count);
// The sound id of a voice id (or the id itself).
int32_t Audio_ResolveSoundId(int32_t id);
