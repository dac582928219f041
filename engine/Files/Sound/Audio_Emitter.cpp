// Emitters, the listener and the falloff model.
#include "Files/Sound/Audio_Emitter.h"

#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Voice.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

constexpr int32_t kEmitterGrowth = 8;

const ALenum kEmitterMixerModels[] = {
    AL_NONE, AL_INVERSE_DISTANCE, AL_INVERSE_DISTANCE_CLAMPED, AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED, AL_EXPONENT_DISTANCE, AL_EXPONENT_DISTANCE_CLAMPED,
};

CAudioEmitter* EmitterAt(int32_t index) {
    AudioSystemState& state = Audio_State();
    if (index < 0 || index >= static_cast<int32_t>(state.emitters.size())) return nullptr;
    return state.emitters[static_cast<size_t>(index)].get();
}

CAudioEmitter* ActiveEmitter(int32_t index) {
    CAudioEmitter* emitter = EmitterAt(index);
    return emitter != nullptr && emitter->active ? emitter : nullptr;
}

void EmitterReset(CAudioEmitter* emitter) {
    const int32_t mask = Audio_State().defaultListenerMask;
    *emitter = CAudioEmitter{};
    emitter->listenerMask = mask;
    emitter->active = true;
}

// The listener, for index 0 while the audio system runs.
CAudioListener* ListenerAt(int32_t index) {
    if (index != 0 || !Audio_Running()) return nullptr;
    return Audio_State().listener.get();
}

void EmitterPlaceVoice(CAudioEmitter* emitter, CSoundVoice* voice) {
    voice->emitter = emitter;
    voice->listenerMask = emitter->listenerMask;
    for (CSoundVoice*& slot : emitter->voices) {
        if (slot == nullptr || !slot->active) {
            slot = voice;
            return;
        }
    }
    emitter->voices.push_back(voice);
}

}  // namespace

int32_t Audio_CreateEmitter() {
    if (!Audio_Running()) return -1;
    AudioSystemState& state = Audio_State();
    size_t slot = 0;
    while (slot < state.emitters.size() && state.emitters[slot] != nullptr && state.emitters[slot]->active) ++slot;
    if (slot == state.emitters.size()) state.emitters.resize(state.emitters.size() + kEmitterGrowth);
    if (state.emitters[slot] == nullptr) state.emitters[slot] = std::make_unique<CAudioEmitter>();
    EmitterReset(state.emitters[slot].get());
    return static_cast<int32_t>(slot);
}

void Audio_StopEmitterSounds(int32_t index) {
    CAudioEmitter* emitter = EmitterAt(index);
    if (emitter == nullptr) return;
    for (CSoundVoice* voice : emitter->voices) {
        if (voice != nullptr && voice->active && voice->softStopCounter == 0 && voice->sourceSlot >= 0) {
            Audio_StopSound(voice->voiceId);
        }
    }
}

void Audio_FreeEmitter(int32_t index) {
    if (!Audio_Running()) return;
    CAudioEmitter* emitter = EmitterAt(index);
    if (emitter == nullptr) return;
    Audio_StopEmitterSounds(index);
    emitter->active = false;
}

bool Audio_EmitterExists(int32_t index) { return Audio_Running() && ActiveEmitter(index) != nullptr; }

void Audio_EmitterSetPosition(int32_t index, float x, float y, float z) {
    if (CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr) {
        emitter->x = x;
        emitter->y = y;
        emitter->z = z;
    }
}

void Audio_EmitterSetVelocity(int32_t index, float vx, float vy, float vz) {
    if (CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr) {
        emitter->vx = vx;
        emitter->vy = vy;
        emitter->vz = vz;
    }
}

void Audio_EmitterSetGain(int32_t index, float gain) {
    CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr;
    if (emitter != nullptr && gain >= 0.0f) emitter->gain = gain;
}

void Audio_EmitterSetPitch(int32_t index, float pitch) {
    CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr;
    if (emitter == nullptr || !(pitch >= 0.0f)) return;
    emitter->pitch = pitch;
    for (CSoundVoice* voice : emitter->voices) {
        if (voice == nullptr || !voice->active || voice->softStopCounter != 0 || voice->sourceSlot < 0) continue;
        const CSoundAsset* sound = Audio_GetSound(voice->soundId);
        if (sound != nullptr) alSourcef(Audio_SourceOf(voice), AL_PITCH, sound->pitch * pitch);
    }
}

void Audio_EmitterSetFalloff(int32_t index, float reference, float maximum, float factor) {
    CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr;
    if (emitter == nullptr) return;
    emitter->falloffReference = reference;
    emitter->falloffMaximum = maximum;
    emitter->falloffFactor = factor;
    for (CSoundVoice* voice : emitter->voices) {
        if (!Audio_VoiceIsAlive(voice)) continue;
        const ALuint source = Audio_SourceOf(voice);
        alSourcef(source, AL_MAX_DISTANCE, maximum);
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
        alSourcef(source, AL_ROLLOFF_FACTOR, factor);
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) Console_Debug().Output("Error updating audio emitter %d\n", error);
    }
}

void Audio_EmitterSetListenerMask(int32_t index, int32_t mask) {
    if (CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr) emitter->listenerMask = mask;
}

float Audio_EmitterGet(int32_t index, int32_t component) {
    const CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr;
    if (emitter == nullptr) return component == 7 ? 1.0f : 0.0f;
    const float values[] = {emitter->x, emitter->y, emitter->z, emitter->vx, emitter->vy, emitter->vz, emitter->gain, emitter->pitch};
    return component >= 0 && component < 8 ? values[component] : 0.0f;
}

int32_t Audio_EmitterGetListenerMask(int32_t index) {
    const CAudioEmitter* emitter = Audio_Running() ? EmitterAt(index) : nullptr;
    return emitter != nullptr ? emitter->listenerMask : 1;
}

int32_t Audio_CountEmitters() {
    int32_t count = 0;
    for (const auto& emitter : Audio_State().emitters) count += emitter != nullptr ? 1 : 0;
    return count;
}

int32_t Audio_FalloffMixerModel() {
    const int32_t model = Audio_State().falloffModel;
    if (model >= 0 && model <= 6) return kEmitterMixerModels[model];
    Console_Debug().Output("Audio falloff is an unknown model\n");
    return -1;
}

void Audio_SetFalloffModel(int32_t model) {
    AudioSystemState& state = Audio_State();
    if (state.disabled) return;
    state.falloffModel = model;
    if (model >= 0 && model <= 6) {
        alDistanceModel(kEmitterMixerModels[model]);
    } else {
        Console_Debug().Output("Attempting to set audio falloff to unknown model\n");
    }
}

int32_t Audio_PlaySound(int32_t emitterIndex, int32_t soundId, int32_t loop, double priority) {
    if (!Audio_Running()) return -1;
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Console_Debug().Output("Error prior to playing sample 2 %d\n", error);
    }
    CAudioEmitter* emitter = EmitterAt(emitterIndex);
    if (emitterIndex < 0 || emitterIndex >= static_cast<int32_t>(Audio_State().emitters.size())) return -1;
    if (emitter == nullptr || !emitter->active) {
        Console_Debug().Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterIndex);
        return -1;
    }
    int32_t refused = 0;
    CSoundAsset* sound = Audio_SoundToPlay(soundId, &refused, 0, 0);
    if (sound == nullptr) return refused;
    CSoundVoice* voice = Audio_FindFreeVoice(soundId, static_cast<float>(priority));
    if (voice == nullptr) return -1;
    AudioSystemState& state = Audio_State();
    voice->voiceId = state.nextVoiceId++;
    voice->soundId = soundId;
    voice->loop = loop > 0;
    voice->priority = static_cast<float>(priority);
    voice->gain = 1.0f;
    voice->pitch = 1.0f;
    voice->fade.endTime = 0;
    EmitterPlaceVoice(emitter, voice);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) Console_Debug().Output("Error prior to playing sample %d\n", error);
    const ALuint source = Audio_SourceOf(voice);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_MAX_DISTANCE, emitter->falloffMaximum);
    alSourcei(source, AL_DISTANCE_MODEL, Audio_FalloffMixerModel());
    alSourcef(source, AL_GAIN, sound->gain * emitter->gain);
    alSourcef(source, AL_PITCH, sound->pitch * emitter->pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, emitter->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, emitter->falloffFactor);
    alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
    alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
    Audio_StartVoice(sound, voice);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) Console_Debug().Output("Error playing sample %d\n", error);
    return voice->voiceId;
}

void Audio_UpdateEmitters() {
    for (const auto& emitter : Audio_State().emitters) {
        if (emitter == nullptr || !emitter->active) continue;
        for (CSoundVoice*& voice : emitter->voices) {
            if (voice == nullptr) continue;
            const CSoundAsset* sound = Audio_GetSound(voice->soundId);
            bool live = false;
            if (voice->active) {
                if (sound != nullptr && sound->IsOggPlayed()) {
                    live = true;
                } else {
                    ALint sourceState = AL_INITIAL;
                    alGetSourcei(Audio_SourceOf(voice), AL_SOURCE_STATE, &sourceState);
                    live = sourceState == AL_PLAYING || sourceState == AL_PAUSED;
                }
            }
            if (live) {
                const ALuint source = Audio_SourceOf(voice);
                alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
                alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
                const ALenum error = alGetError();
                if (error != AL_NO_ERROR) Console_Debug().Output("Error updating audio emitter %d\n", error);
                continue;
            }
            voice->active = false;
            voice->softStopCounter = 0;
            voice->stopping = false;
            voice->emitter = nullptr;
            voice = nullptr;
        }
    }
}

void Audio_UpdateListener() {
    const CAudioListener* listener = Audio_State().listener.get();
    if (listener == nullptr) return;
    alListener3f(AL_POSITION, listener->x, listener->y, listener->z);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) Console_Debug().Output("Error setting listener position %d\n", error);
    alListener3f(AL_VELOCITY, listener->vx, listener->vy, listener->vz);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) Console_Debug().Output("Error setting listener velocity %d\n", error);
    const float orientation[6] = {listener->lookAtX, listener->lookAtY, listener->lookAtZ,
                                  listener->upX,     listener->upY,     listener->upZ};
    alListenerfv(AL_ORIENTATION, orientation);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Console_Debug().Output("Error setting listener orientation %d\n", error);
    }
}

void Audio_ListenerSetPosition(int32_t index, float x, float y, float z) {
    if (CAudioListener* listener = ListenerAt(index)) {
        listener->x = x;
        listener->y = y;
        listener->z = z;
    }
}

void Audio_ListenerSetVelocity(int32_t index, float vx, float vy, float vz) {
    if (CAudioListener* listener = ListenerAt(index)) {
        listener->vx = vx;
        listener->vy = vy;
        listener->vz = vz;
    }
}

void Audio_ListenerSetOrientation(int32_t index, const float values[6]) {
    if (CAudioListener* listener = ListenerAt(index)) {
        listener->lookAtX = values[0];
        listener->lookAtY = values[1];
        listener->lookAtZ = values[2];
        listener->upX = values[3];
        listener->upY = values[4];
        listener->upZ = values[5];
    }
}

void Audio_SetMasterGain(int32_t index, float gain) {
    CAudioListener* listener = ListenerAt(index);
    if (listener == nullptr) return;
    listener->gain = gain < 0.0f ? 0.0f : gain;
    alListenerf(AL_GAIN, listener->gain);
}

float Audio_GetMasterGain(int32_t index) {
    const CAudioListener* listener = ListenerAt(index);
    return listener != nullptr ? listener->gain : 0.0f;
}

int32_t Audio_ListenerData(int32_t index) {
    const CAudioListener* listener = ListenerAt(index);
    if (listener == nullptr) return -1;
    const DSMapPair pairs[] = {
        {"x", listener->x, nullptr},           {"y", listener->y, nullptr},           {"z", listener->z, nullptr},
        {"vx", listener->vx, nullptr},         {"vy", listener->vy, nullptr},         {"vz", listener->vz, nullptr},
        {"lookat_x", listener->lookAtX, nullptr}, {"lookat_y", listener->lookAtY, nullptr},
        {"lookat_z", listener->lookAtZ, nullptr}, {"up_x", listener->upX, nullptr},   {"up_y", listener->upY, nullptr},
        {"up_z", listener->upZ, nullptr},
    };
    return DS_MapCreateFromPairs(12, pairs);
}

int32_t Audio_ListenerInfo(int32_t index) {
    if (index != 0) return -1;
    const DSMapPair pairs[] = {{"name", 0.0, "default"}, {"mask", 1.0, nullptr}, {"index", 0.0, nullptr}};
    return DS_MapCreateFromPairs(3, pairs);
}
