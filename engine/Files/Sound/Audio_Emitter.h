// Emitters, the listener and the falloff model: positional sound. Voices played on an emitter
// take its position every tick; the mixer computes the attenuation from each source's settings.
#pragma once

#include <cstdint>

int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
void Audio_EmitterSetPosition(int32_t index, float x, float y, float z);
void Audio_EmitterSetVelocity(int32_t index, float vx, float vy, float vz);
void Audio_EmitterSetGain(int32_t index, float gain);
void Audio_EmitterSetPitch(int32_t index, float pitch);
void Audio_EmitterSetFalloff(int32_t index, float reference, float maximum, float factor);
void Audio_EmitterSetListenerMask(int32_t index, int32_t mask);
// Component getters: 0 x, 1 y, 2 z, 3 vx, 4 vy, 5 vz, 6 gain, 7 pitch (0 or 1 when invalid).
float Audio_EmitterGet(int32_t index, int32_t component);
int32_t Audio_EmitterGetListenerMask(int32_t index);
int32_t Audio_CountEmitters();
// Stops (soft) every voice on the emitter.
void Audio_StopEmitterSounds(int32_t index);
int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, int32_t loop, double priority);

void Audio_SetFalloffModel(int32_t model);
// Listener index 0 only; another index does nothing.
void Audio_ListenerSetPosition(int32_t index, float x, float y, float z);
void Audio_ListenerSetVelocity(int32_t index, float vx, float vy, float vz);
void Audio_ListenerSetOrientation(int32_t index, const float values[6]);
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);
int32_t Audio_ListenerData(int32_t index);  // a new map, or -1
int32_t Audio_ListenerInfo(int32_t index);  // a new map, or -1
