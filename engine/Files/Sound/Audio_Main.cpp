// The audio system's state, start-up, per-frame tick and shutdown.
#include "Files/Sound/Audio_Main.h"

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Timing.h"

namespace {

AudioSystemState g_audioState;
COggAudio g_audioOgg;
AudioAsyncPoster g_audioAsyncPoster = nullptr;

// Opens the output device and its mixer context once per process.
void AudioOpenDevice() {
    AudioSystemState& state = g_audioState;
    if (state.device != nullptr) return;
    state.device = alcOpenDevice(nullptr);
    if (state.device == nullptr) return;
    state.context = alcCreateContext(state.device, nullptr);
    if (state.context == nullptr) {
        alcCloseDevice(state.device);
        state.device = nullptr;
        return;
    }
    alcMakeContextCurrent(state.context);
}

void SoundHardware_Init() {
    if (g_audioState.disabled) return;
    AudioOpenDevice();
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) Console_Debug().Output("AL Error : %08x(%d)\n", error, error);
}

// The voice's gain times its sound's and its emitter's.
void AudioTickVoices() {
    AudioSystemState& state = g_audioState;
    for (size_t i = 0; i < state.voices.size(); ++i) {
        CSoundVoice* voice = state.voices[i].get();
        if (!voice->active) continue;
        if (voice->softStopCounter == 0) {
            voice->gain = Audio_AdvanceFade(voice->fade, voice->gain, state.tickTime);
            if (voice->sourceSlot >= 0) alSourcef(Audio_SourceOf(voice), AL_GAIN, Audio_VoiceMixerGain(voice));
            continue;
        }
        ++voice->softStopCounter;
        if (voice->softStopCounter == 3) Audio_StopVoice(voice, true);
        if (voice->softStopCounter > 3) voice->softStopCounter = 0;
    }
}

void AudioTickSoundFades() {
    AudioSystemState& state = g_audioState;
    for (auto* table : {&state.sounds, &state.bufferSounds, &state.queues}) {
        for (auto& sound : *table) {
            if (sound != nullptr) sound->gain = Audio_AdvanceFade(sound->fade, sound->gain, state.tickTime);
        }
    }
}

}  // namespace

AudioSystemState& Audio_State() { return g_audioState; }

COggAudio& Audio_Ogg() { return g_audioOgg; }

float Audio_AdvanceFade(AudioFade& fade, float gain, int64_t now) {
    if (fade.endTime <= 0) return gain;
    if (now > fade.endTime) {
        fade.endTime = 0;
        return fade.targetGain;
    }
    const double ratio = static_cast<double>(now - fade.startTime) / static_cast<double>(fade.endTime - fade.startTime);
    return static_cast<float>(fade.startGain + (fade.targetGain - fade.startGain) * ratio);
}

CSoundAsset* Audio_GetSound(int32_t id) {
    AudioSystemState& state = g_audioState;
    auto entry = [](std::vector<std::unique_ptr<CSoundAsset>>& table, int64_t i) -> CSoundAsset* {
        return i >= 0 && i < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(i)].get() : nullptr;
    };
    if (id >= 0 && id < kAudioBufferSoundBase) return entry(state.sounds, id);
    if (id >= kAudioBufferSoundBase && id < kAudioQueueBase) return entry(state.bufferSounds, id - kAudioBufferSoundBase);
    if (Audio_IsQueueId(id)) return entry(state.queues, id - kAudioQueueBase);
    if (Audio_IsStreamId(id)) {
        CSoundAsset* stream = entry(state.streams, id - kAudioStreamBase);
        return stream != nullptr && !stream->destroyed ? stream : nullptr;
    }
    return nullptr;
}

const char* Audio_SoundName(int32_t id) {
    const AudioSystemState& state = g_audioState;
    if (id >= 0 && id < static_cast<int32_t>(state.soundNames.size()) && state.sounds[static_cast<size_t>(id)] != nullptr) {
        return state.soundNames[static_cast<size_t>(id)].c_str();
    }
    const CSoundAsset* sound = Audio_GetSound(id);
    return sound != nullptr ? sound->fileName.c_str() : "<undefined>";
}

int32_t Audio_CheckError(const char* label) {
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        if (label != nullptr) Console_Debug().Output("OpenAL error: %d (%s)\n", error, label);
        else Console_Debug().Output("OpenAL error: %d\n", error);
    }
    return error;
}

ALuint Audio_SourceOf(const CSoundVoice* voice) {
    const AudioSystemState& state = g_audioState;
    if (voice == nullptr || voice->sourceSlot < 0 || voice->sourceSlot >= static_cast<int32_t>(state.sources.size())) {
        return 0;
    }
    return state.sources[static_cast<size_t>(voice->sourceSlot)];
}

void Audio_CreateSources(int32_t count) {
    AudioSystemState& state = g_audioState;
    state.channelCount = count;
    state.voiceLimit = count - 1;
    state.sources.assign(static_cast<size_t>(count), 0);
    alGenSources(count, state.sources.data());
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) Console_Debug().Output("Error creating audio sources %d\n", error);
    g_audioOgg.Init(4, count);
    state.voiceLimit = count;
    Audio_CheckError("Audio_CreateSources");
}

void Audio_SetAsyncPoster(AudioAsyncPoster poster) { g_audioAsyncPoster = poster; }

void Audio_PostMapEvent(int32_t eventNumber, int32_t mapIndex) {
    if (g_audioAsyncPoster != nullptr) g_audioAsyncPoster(eventNumber, mapIndex, -1);
    else Async_PostMapEvent(mapIndex, eventNumber);
}

void Audio_PostMapEventWithBuffer(int32_t eventNumber, int32_t mapIndex, int32_t bufferIndex) {
    if (g_audioAsyncPoster != nullptr) g_audioAsyncPoster(eventNumber, mapIndex, bufferIndex);
    else Async_PostMapEventWithBuffer(mapIndex, bufferIndex, eventNumber);
}

void Audio_Init() {
    AudioSystemState& state = g_audioState;
    state.disabled = !Options_Get().audio;
    state.on = g_GameOptions.Has(kOptionAudioGroups);
    state.soundHardwareMade = true;
    SoundHardware_Init();
    if (state.disabled) {
        state.on = false;
        return;
    }
    if (!state.on || state.context == nullptr) {
        state.on = state.on && state.context != nullptr;
        return;
    }
    if (state.listener == nullptr) state.listener = std::make_unique<CAudioListener>();
    // A second preparation of the same process keeps the sources it made the first time.
    if (state.sources.empty()) Audio_CreateSources(state.voiceLimit + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const float orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    Audio_CheckError("Audio_Init");
}

void Audio_PostStatusNotice() {
    const DSMapPair pairs[] = {{"event_type", 0.0, "audio_system_status"}, {"status", 0.0, "available"}};
    Audio_PostMapEvent(75, DS_MapCreateFromPairs(2, pairs));
}

void Audio_Tick() {
    AudioSystemState& state = g_audioState;
    if (!Audio_Running()) return;
    if (g_ALLastMixTime.load() == 0) g_ALLastMixTime.store(Timing_GetMicroseconds());
    state.tickTime = Timing_GetMicroseconds();
    g_ALTickTime.store(state.tickTime);
    AudioGroup_Tick();
    Audio_UpdateListener();
    Audio_CheckError("Audio_Tick Start");
    g_audioOgg.Tick(state.voices);
    AudioTickSoundFades();
    AudioTickVoices();
    Audio_UpdateEmitters();
    Audio_TickRecorders();
    Audio_TickQueues();
    Audio_CheckError("Audio_Tick End");
}

void Audio_StopAll(bool hard) {
    if (!Audio_Running()) return;
    AudioSystemState& state = g_audioState;
    for (size_t i = 0; i < state.voices.size(); ++i) Audio_StopVoice(state.voices[i].get(), hard);
}

void SoundHardware_Free() {
    AudioSystemState& state = g_audioState;
    g_audioOgg.Reset();
    for (auto& group : state.groups) {
        if (group != nullptr && group->loadThread != nullptr) group->loadThread->Join();
    }
    Audio_FreeRecorders();
    Audio_FreeVoices();
    if (!state.sources.empty()) {
        alDeleteSources(static_cast<int32_t>(state.sources.size()), state.sources.data());
        state.sources.clear();
    }
    if (state.device != nullptr) {
        // The device's thread stops before the context it renders goes.
        state.device->StopMixing();
        state.device->Stop();
        alcMakeContextCurrent(nullptr);
        alcCloseDevice(state.device);
        state.device = nullptr;
    }
    alcDestroyContext(state.context);
    state.context = nullptr;
    Audio_FreeSoundTables();
    const bool disabled = state.disabled;
    state = AudioSystemState{};
    state.disabled = disabled;
    g_ALLastMixTime.store(0);
    g_ALTickTime.store(0);
}
