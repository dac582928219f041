// Voices and playback: finding, starting, stopping, pausing and querying voices, gains with
// fades, pitch, length, track positions and the channel count.
#include "Files/Sound/Audio_Voice.h"

#include <algorithm>
#include <cmath>

#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"

namespace {

constexpr int32_t kAudioMaxChannels = 1024;

ALint VoiceSourceState(const CSoundVoice* voice) {
    ALint state = AL_INITIAL;
    alGetSourcei(Audio_SourceOf(voice), AL_SOURCE_STATE, &state);
    return state;
}

void VoiceLogError(const char* format, int32_t id) {
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) Console_Debug().Output(format, id);
}

// Any voice with the id, whatever its state.
CSoundVoice* VoiceById(int32_t voiceId) {
    for (const auto& voice : Audio_State().voices) {
        if (voice->voiceId == voiceId) return voice.get();
    }
    return nullptr;
}

CSoundVoice* VoiceMake() {
    AudioSystemState& state = Audio_State();
    auto voice = std::make_unique<CSoundVoice>();
    voice->sourceSlot = static_cast<int32_t>(state.voices.size());
    voice->listenerMask = state.defaultListenerMask;
    state.voices.push_back(std::move(voice));
    return state.voices.back().get();
}

void VoiceTake(CSoundVoice* voice, int32_t soundId, int32_t loop, double priority) {
    AudioSystemState& state = Audio_State();
    voice->voiceId = state.nextVoiceId++;
    voice->soundId = soundId;
    voice->gain = 1.0f;
    voice->pitch = 1.0f;
    voice->fade.endTime = 0;
    voice->listenerMask = state.defaultListenerMask;
    voice->loop = loop > 0;
    voice->priority = static_cast<float>(priority);
}

void VoicePause(CSoundVoice* voice) {
    if (!voice->active || Audio_GetSound(voice->soundId) == nullptr) return;
    if (VoiceSourceState(voice) != AL_PLAYING) return;
    alSourcePause(Audio_SourceOf(voice));
    if (!voice->oggPlayed) {
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) Console_Debug().Output("Error pausing sound %d error code %d\n", voice->soundId, error);
    }
}

void VoiceResume(CSoundVoice* voice) {
    if (!voice->active || Audio_GetSound(voice->soundId) == nullptr) return;
    if (VoiceSourceState(voice) != AL_PAUSED) return;
    Mixer_PlayWithMask(Audio_SourceOf(voice), voice->listenerMask);
    if (!voice->oggPlayed) {
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) Console_Debug().Output("Error resuming sound %d error code %d\n", voice->soundId, error);
    }
}

// Runs `action` on the voice of a voice id, or on every voice playing a sound id.
template <typename Action>
void VoiceForId(int32_t id, Action action) {
    if (Audio_IsVoiceId(id)) {
        if (CSoundVoice* voice = Audio_GetVoice(id)) action(voice);
        return;
    }
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId == id) action(voice.get());
    }
}

void VoiceApplySoundGain(int32_t soundId) {
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId == soundId && voice->active && voice->softStopCounter == 0) Audio_ApplyVoiceGain(voice.get());
    }
}

// Starts a fade, or sets a gain at once; gives true when the gain was set at once and changed.
bool VoiceSetGain(float& gain, AudioFade& fade, float value, int32_t milliseconds) {
    if (milliseconds != 0) {
        const int64_t now = Timing_GetMicroseconds();
        fade.targetGain = value;
        fade.startGain = gain;
        fade.startTime = now;
        fade.endTime = now + static_cast<int64_t>(milliseconds) * 1000;
        return false;
    }
    if (value == gain && fade.endTime <= 0) return false;
    gain = value;
    fade.endTime = 0;
    return true;
}

}  // namespace

CSoundVoice* Audio_GetVoice(int32_t voiceId) {
    for (const auto& voice : Audio_State().voices) {
        if (voice->active && voice->softStopCounter == 0 && voice->voiceId == voiceId) return voice.get();
    }
    return nullptr;
}

CSoundVoice* Audio_GetQueueVoice(int32_t id) {
    for (const auto& voice : Audio_State().voices) {
        if (voice->softStopCounter == 0 && voice->soundId == id) return voice.get();
    }
    return nullptr;
}

int32_t Audio_ResolveSoundId(int32_t id) {
    if (!Audio_IsVoiceId(id)) return id;
    const CSoundVoice* voice = VoiceById(id);
    return voice != nullptr ? voice->soundId : -1;
}

void Audio_LeaveEmitter(CSoundVoice* voice) {
    if (voice->emitter == nullptr) return;
    for (CSoundVoice*& slot : voice->emitter->voices) {
        if (slot == voice) slot = nullptr;
    }
    voice->emitter = nullptr;
}

CSoundVoice* Audio_FindFreeVoice(int32_t soundId, float priority) {
    AudioSystemState& state = Audio_State();
    const CSoundAsset* sound = Audio_GetSound(soundId);
    const bool newOgg = sound != nullptr && sound->IsOggPlayed();
    if (sound != nullptr && sound->isQueue) {
        if (CSoundVoice* voice = Audio_GetQueueVoice(soundId)) return voice;
    }
    const size_t count = state.voices.size();
    for (size_t i = 0; i < count; ++i) {
        CSoundVoice* voice = state.voices[i].get();
        if (Audio_IsQueueId(voice->soundId)) {
            ALint queued = 0;
            alGetSourcei(Audio_SourceOf(voice), AL_BUFFERS_QUEUED, &queued);
            if (queued > 0) continue;
        }
        if (!voice->active) return voice;
        if (!voice->oggPlayed) {
            const ALint sourceState = VoiceSourceState(voice);
            if (sourceState == AL_STOPPED || sourceState == AL_INITIAL) {
                Audio_ReleaseVoice(voice);
                return voice;
            }
            continue;
        }
        if (voice->stopping && voice->softStopCounter == 0 && newOgg) {
            Audio_LeaveEmitter(voice);
            return voice;
        }
    }
    if (static_cast<int32_t>(count) < state.voiceLimit) return VoiceMake();
    CSoundVoice* victim = nullptr;
    for (size_t i = 0; i < count; ++i) {
        CSoundVoice* voice = state.voices[i].get();
        if (voice->oggPlayed && !newOgg) continue;
        if (voice->priority < priority && (victim == nullptr || voice->priority < victim->priority)) victim = voice;
    }
    if (victim != nullptr) Audio_StopVoice(victim, true);
    return victim;
}

bool Audio_StartVoice(CSoundAsset* sound, CSoundVoice* voice) {
    const ALuint source = Audio_SourceOf(voice);
    bool started = false;
    if (sound->isQueue) {
        Mixer_PlayWithMask(source, voice->listenerMask);
        started = true;
    } else if (sound->IsOggPlayed()) {
        Audio_ResolveStreamPath(sound);
        started = Audio_Ogg().PlaySound(voice->sourceSlot, sound, voice->loop, sound->startPosition,
                                        voice->listenerMask, -1) != -1;
    } else if (sound->hasMixerBuffer()) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->mixerBuffer));
        alSetBufferName(sound->mixerBuffer, sound->fileName.c_str());
        VoiceLogError("Error setting audio sample buffer %d\n", voice->soundId);
        alSourcei(source, AL_LOOPING, voice->loop ? 1 : 0);
        Mixer_PlayWithMask(source, voice->listenerMask);
        // The start position goes in after the play, which would otherwise rewind it to 0.
        if (sound->startPosition > 0.0f) {
            alSourcef(source, AL_SEC_OFFSET, sound->startPosition);
            Audio_CheckError("set track position offset failed");
        }
        started = true;
    }
    if (started) {
        voice->stopping = false;
        voice->oggPlayed = sound->IsOggPlayed();
        voice->active = true;
    } else {
        Audio_LeaveEmitter(voice);
    }
    return started;
}

CSoundAsset* Audio_SoundToPlay(int32_t soundId, int32_t* result, int32_t noSoundResult, int32_t notLoadedResult) {
    CSoundAsset* sound = Audio_GetSound(soundId);
    if (sound == nullptr) {
        Console_Debug().Output("Error: no sound exists for soundid %d\n", soundId);
        *result = noSoundResult;
        return nullptr;
    }
    if (!AudioGroup_IsLoaded(sound->audioGroup)) {
        Console_Debug().Output("%s: Audio Group %d is not loaded\n", Audio_SoundName(soundId), sound->audioGroup);
        *result = notLoadedResult;
        return nullptr;
    }
    return sound;
}

int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, int32_t loop) {
    if (!Audio_Running()) return -1;
    int32_t result = 0;
    CSoundAsset* sound = Audio_SoundToPlay(soundId, &result, 0, -1);
    if (sound == nullptr) return result;
    CSoundVoice* voice = Audio_FindFreeVoice(soundId, static_cast<float>(priority));
    if (voice == nullptr) return -1;
    const ALuint source = Audio_SourceOf(voice);
    if (sound->isQueue && VoiceSourceState(voice) == AL_PLAYING) return -1;
    VoiceLogError("Error before playing sample %d\n", soundId);
    VoiceTake(voice, soundId, loop, priority);
    alSourcef(source, AL_MAX_DISTANCE, 100000.0f);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    Audio_StartVoice(sound, voice);
    VoiceLogError("Error playing simple sound %d\n", soundId);
    return voice->voiceId;
}

int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double falloffReference,
                          double falloffMaximum, double falloffFactor, int32_t loop, double priority) {
    if (!Audio_Running()) return -1;
    int32_t result = 0;
    CSoundAsset* sound = Audio_SoundToPlay(soundId, &result, 0, 0);
    if (sound == nullptr) return result;
    CSoundVoice* voice = Audio_FindFreeVoice(soundId, static_cast<float>(priority));
    if (voice == nullptr) return -1;
    VoiceLogError("Error prior to playing sample %d\n", soundId);
    VoiceTake(voice, soundId, loop, priority);
    const ALuint source = Audio_SourceOf(voice);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    alSourcef(source, AL_MAX_DISTANCE, static_cast<float>(falloffMaximum));
    alSourcei(source, AL_DISTANCE_MODEL, Audio_FalloffMixerModel());
    alSourcef(source, AL_REFERENCE_DISTANCE, static_cast<float>(falloffReference));
    alSourcef(source, AL_ROLLOFF_FACTOR, static_cast<float>(falloffFactor));
    alSource3f(source, AL_POSITION, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    VoiceLogError("Error updating audio sample position %d\n", soundId);
    Audio_StartVoice(sound, voice);
    VoiceLogError("Error playing sample %d\n", soundId);
    return voice->voiceId;
}

void Audio_ReleaseVoice(CSoundVoice* voice) {
    voice->active = false;
    voice->softStopCounter = 0;
    voice->stopping = false;
    Audio_LeaveEmitter(voice);
    Audio_ReturnQueueBuffers(voice, voice->soundId, true);
    alSourcei(Audio_SourceOf(voice), AL_BUFFER, 0);
}

void Audio_StopVoice(CSoundVoice* voice, bool hard) {
    if (voice == nullptr || (!voice->active && !Audio_IsQueueId(voice->soundId))) return;
    if (hard) {
        voice->stopping = true;
        if (voice->oggPlayed) {
            Audio_Ogg().StopChannel(voice->sourceSlot);
            return;
        }
        alSourceStop(Audio_SourceOf(voice));
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) Console_Debug().Output("Error stopping sound %d error code %d\n", voice->soundId, error);
        Audio_ReleaseVoice(voice);
        return;
    }
    if (voice->softStopCounter != 0) return;
    voice->softStopCounter = 1;
    voice->gain = 0.0f;
    voice->priority = -1e9f;
    if (voice->sourceSlot >= 0) alSourcef(Audio_SourceOf(voice), AL_GAIN, 0.0f);
}

void Audio_FreeVoices() {
    AudioSystemState& state = Audio_State();
    for (auto& emitter : state.emitters) {
        if (emitter != nullptr) emitter->voices.clear();
    }
    for (auto& queue : state.queues) {
        if (queue != nullptr) queue->queueVoice = nullptr;
    }
    state.voices.clear();
}

void Audio_StopSound(int32_t id) {
    if (!Audio_Running()) return;
    if (Audio_IsVoiceId(id)) {
        Audio_StopVoice(Audio_GetVoice(id), false);
        return;
    }
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId == id && !voice->stopping) Audio_StopVoice(voice.get(), false);
    }
}

void Audio_PauseSound(int32_t id) {
    if (Audio_Running()) VoiceForId(id, VoicePause);
}

void Audio_ResumeSound(int32_t id) {
    if (Audio_Running()) VoiceForId(id, VoiceResume);
}

void Audio_PauseAll() {
    if (!Audio_Running()) return;
    for (const auto& voice : Audio_State().voices) VoicePause(voice.get());
}

void Audio_ResumeAll() {
    if (!Audio_Running()) return;
    for (const auto& voice : Audio_State().voices) VoiceResume(voice.get());
}

bool Audio_VoiceIsAlive(const CSoundVoice* voice) {
    if (voice == nullptr || !voice->active) return false;
    const CSoundAsset* sound = Audio_GetSound(voice->soundId);
    if (sound == nullptr) return false;
    if (sound->IsOggPlayed()) return true;
    const ALint state = VoiceSourceState(voice);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_IsPlaying(int32_t id) {
    if (!Audio_Running()) return false;
    if (Audio_IsVoiceId(id)) return Audio_VoiceIsAlive(Audio_GetVoice(id));
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId == id && voice->softStopCounter == 0 && Audio_VoiceIsAlive(voice.get())) return true;
    }
    return false;
}

bool Audio_IsPaused(int32_t id) {
    if (!Audio_Running()) return false;
    bool paused = false;
    VoiceForId(id, [&paused](CSoundVoice* voice) {
        if (voice->active && VoiceSourceState(voice) == AL_PAUSED) paused = true;
    });
    return paused;
}

bool Audio_Exists(int32_t id) {
    const AudioSystemState& state = Audio_State();
    if (state.disabled) return false;
    if (Audio_IsVoiceId(id)) return Audio_VoiceIsAlive(Audio_GetVoice(id));
    if (Audio_IsStreamId(id) || Audio_IsQueueId(id)) return true;
    return id >= 0 && id < static_cast<int32_t>(state.sounds.size()) && state.sounds[static_cast<size_t>(id)] != nullptr;
}

float Audio_VoiceMixerGain(const CSoundVoice* voice) {
    const CSoundAsset* sound = Audio_GetSound(voice->soundId);
    const float soundGain = sound != nullptr ? sound->gain : 1.0f;
    const float emitterGain = voice->emitter != nullptr ? voice->emitter->gain : 1.0f;
    return voice->gain * soundGain * emitterGain;
}

void Audio_ApplyVoiceGain(CSoundVoice* voice) {
    if (voice->softStopCounter != 0 || voice->sourceSlot < 0) return;
    alSourcef(Audio_SourceOf(voice), AL_GAIN, Audio_VoiceMixerGain(voice));
}

void Audio_SoundGain(int32_t id, float gain, int32_t milliseconds) {
    if (!Audio_Running()) return;
    gain = std::max(gain, 0.0f);
    if (Audio_IsVoiceId(id)) {
        CSoundVoice* voice = Audio_GetVoice(id);
        if (voice != nullptr && VoiceSetGain(voice->gain, voice->fade, gain, milliseconds)) Audio_ApplyVoiceGain(voice);
        return;
    }
    CSoundAsset* sound = Audio_GetSound(id);
    if (sound != nullptr && VoiceSetGain(sound->gain, sound->fade, gain, milliseconds)) VoiceApplySoundGain(id);
}

float Audio_GetSoundGain(int32_t id) {
    if (Audio_IsVoiceId(id)) {
        const CSoundVoice* voice = Audio_GetVoice(id);
        return voice != nullptr ? voice->gain : 0.0f;
    }
    const CSoundAsset* sound = Audio_GetSound(id);
    return sound != nullptr ? sound->gain : 0.0f;
}

void Audio_SoundPitch(int32_t id, float pitch) {
    if (!Audio_Running()) return;
    pitch = std::isnan(pitch) ? 0.0039f : std::clamp(pitch, 0.0039f, 256.0f);
    if (Audio_IsVoiceId(id)) {
        CSoundVoice* voice = Audio_GetVoice(id);
        if (voice == nullptr) return;
        voice->pitch = pitch;
        alSourcef(Audio_SourceOf(voice), AL_PITCH, pitch);
        return;
    }
    CSoundAsset* sound = Audio_GetSound(id);
    if (sound == nullptr) return;
    sound->pitch = pitch;
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId != id || !voice->active || voice->softStopCounter != 0) continue;
        const float emitterPitch = voice->emitter != nullptr ? voice->emitter->pitch : 1.0f;
        alSourcef(Audio_SourceOf(voice.get()), AL_PITCH, pitch * emitterPitch);
    }
}

float Audio_GetSoundPitch(int32_t id) {
    if (Audio_IsVoiceId(id)) {
        const CSoundVoice* voice = Audio_GetVoice(id);
        return voice != nullptr ? voice->pitch : 1.0f;
    }
    const CSoundAsset* sound = Audio_GetSound(id);
    return sound != nullptr ? sound->pitch : 1.0f;
}

float Audio_SoundLength(int32_t id) {
    if (!Audio_Running()) return -1.0f;
    CSoundAsset* sound = Audio_GetSound(Audio_ResolveSoundId(id));
    if (sound == nullptr) return -1.0f;
    if (sound->length > 0.0f) return sound->length;
    if (sound->IsOggPlayed()) {
        COggAudio::ReadInfo(sound);
        return sound->length;
    }
    if (!sound->hasMixerBuffer()) return sound->length;
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(sound->mixerBuffer, AL_SIZE, &size);
    alGetBufferi(sound->mixerBuffer, AL_CHANNELS, &channels);
    alGetBufferi(sound->mixerBuffer, AL_BITS, &bits);
    alGetBufferi(sound->mixerBuffer, AL_FREQUENCY, &frequency);
    if (alGetError() != AL_NO_ERROR || channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
    sound->length = static_cast<float>(size / channels / (bits / 8)) / static_cast<float>(frequency);
    return sound->length;
}

float Audio_GetTrackPos(int32_t id) {
    if (!Audio_Running()) return 0.0f;
    CSoundVoice* voice = nullptr;
    if (Audio_IsVoiceId(id)) {
        voice = Audio_GetVoice(id);
    } else if (Audio_IsQueueId(id)) {
        voice = Audio_GetQueueVoice(id);
    } else {
        const CSoundAsset* sound = Audio_GetSound(id);
        return sound != nullptr ? sound->startPosition : 0.0f;
    }
    CSoundAsset* sound = voice != nullptr ? Audio_GetSound(voice->soundId) : nullptr;
    if (sound == nullptr) return 0.0f;
    if (!sound->IsOggPlayed()) {
        float seconds = 0.0f;
        alGetSourcef(Audio_SourceOf(voice), AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    if (voice->stopping) return 0.0f;
    if (sound->sampleRate == 0) COggAudio::ReadInfo(sound);
    return Audio_Ogg().ChannelTrackPosition(voice->sourceSlot, sound, voice->loop);
}

void Audio_SetTrackPos(int32_t id, float seconds) {
    if (!Audio_Running()) return;
    seconds = std::max(seconds, 0.0f);
    if (!Audio_IsVoiceId(id)) {
        if (Audio_IsQueueId(id)) {
            Console_Debug().Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
            return;
        }
        if (id < 0) return;
        CSoundAsset* sound = Audio_GetSound(id);
        if (sound != nullptr && seconds < Audio_SoundLength(id)) sound->startPosition = seconds;
        return;
    }
    CSoundVoice* voice = Audio_GetVoice(id);
    if (voice == nullptr) return;
    if (voice->oggPlayed) {
        Audio_Ogg().SeekChannel(voice->sourceSlot, seconds);
    } else if (Audio_VoiceIsAlive(voice)) {
        alSourcef(Audio_SourceOf(voice), AL_SEC_OFFSET, seconds);
        Audio_CheckError("Set track position failed");
    }
}

int32_t Audio_GetVoiceListenerMask(int32_t voiceId) {
    const CSoundVoice* voice = Audio_IsVoiceId(voiceId) ? Audio_GetVoice(voiceId) : nullptr;
    return voice != nullptr ? voice->listenerMask : 1;
}

void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask) {
    CSoundVoice* voice = Audio_IsVoiceId(voiceId) ? Audio_GetVoice(voiceId) : nullptr;
    if (voice == nullptr) return;
    voice->listenerMask = mask;
    alSetSourceListenerMask(Audio_SourceOf(voice), mask);
}

void Audio_SetChannelCount(int32_t count) {
    AudioSystemState& state = Audio_State();
    if (!Audio_Running()) return;
    // A count beyond what any game mixes is cut, so the rounding cannot overflow and the source
    // pool stays bounded.
    count = std::clamp(count, 2, kAudioMaxChannels);
    count += count % 4;
    if (count == state.channelCount) return;
    Console_Debug().Output("Audio setting channel count to %d\n", count);
    Audio_StopAll(true);
    Audio_Ogg().Reset();
    for (ALuint source : state.sources) alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(static_cast<int32_t>(state.sources.size()), state.sources.data());
    state.sources.clear();
    Audio_FreeVoices();
    Audio_CreateSources(count);
}
