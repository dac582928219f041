// The audio system over an offline output device and a fake clock: games are described with
// tools/datafile, their sound chunks loaded, and every block is rendered by the test itself, so
// voices change state only when the test renders or ticks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Files/Code/Code_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Sound.h"
#include "Files/Sound/Audio_Voice.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Sound/Mixer_Render.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_FakeClock.h"
#include "Win32/Win32_Platform.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "tools/datafile/DataFile.h"

// An asynchronous event the audio system posted: its number and its map as texts.
struct AudioTestEvent {
    int32_t number;
    std::map<std::string, std::string> values;
    int32_t buffer;
};

inline std::vector<AudioTestEvent>& AudioTestEvents() {
    static std::vector<AudioTestEvent> events;
    return events;
}

inline void AudioTestRecordEvent(int32_t number, int32_t map, int32_t buffer = -1) {
    AudioTestEvent event{number, {}, buffer};
    DsMutex_Lock();
    if (CDS_Map* record = DS_MapGetById(map)) {
        record->ForEach([&event](const DS_MapEntry& entry) {
            const std::string key = RValue_GetCStringOrEmpty(&entry.key);
            event.values[key] = entry.value.kind == 1 ? RValue_GetCStringOrEmpty(&entry.value)
                                                       : std::to_string(static_cast<int64_t>(entry.value.real));
        });
    }
    DsMutex_Unlock();
    DS_MapDestroyById(map);
    AudioTestEvents().push_back(std::move(event));
}

// The offline device: a stereo float device without a thread of its own.
inline ALCdevice_struct* AudioTestOfflineDevice() {
    ALCdevice_struct* device = new ALCdevice_struct();
    device->format = AL_FORMAT_STEREO_FLOAT32;
    return device;
}

// 16-bit mono samples of a tone.
inline std::vector<int16_t> AudioTestTone(int32_t frames, int32_t rate = 48000) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(8000.0 * std::sin(i * 0.05)));
    }
    (void)rate;
    return samples;
}

class AudioSystemTest : public testing::Test {
protected:
    void SetUp() override {
        Timing_InstallSource(&m_clock);
        m_clock.SetMicroseconds(1000000);
        Mixer_SetOutputFactory(AudioTestOfflineDevice);
        Audio_SetAsyncPoster(AudioTestRecordEvent);
        AudioTestEvents().clear();
        Options_Get().audio = true;
        g_GameOptions.flags |= kOptionAudioGroups;
        g_GameData.gameFilePath = m_folder.File("game.win");
        Platform_ResetGamePaths();
    }
    void TearDown() override {
        SoundHardware_Free();
        Audio_State().disabled = false;
        Mixer_SetOutputFactory(nullptr);
        Audio_SetAsyncPoster(nullptr);
        Timing_InstallSource(nullptr);
        g_GameOptions.flags &= ~static_cast<uint64_t>(kOptionAudioGroups);
        Options_Get().audio = true;
        g_GameData.gameFilePath.clear();
        Platform_ResetGamePaths();
        DS_FreeAll();
    }

    // A game whose sounds are tones as WAV data, one audio entry each, all in group 0.
    static datafile::GameDataDescription GameWithTones(int32_t count, int32_t frames = 4800) {
        datafile::GameDataDescription game;
        for (int32_t i = 0; i < count; ++i) {
            datafile::SoundDesc sound;
            sound.name = "snd" + std::to_string(i);
            sound.fileName = sound.name + ".wav";
            sound.audioIndex = i;
            game.sounds.push_back(sound);
            game.audio.push_back(datafile::DataFile_WavImage16(1, 48000, AudioTestTone(frames)));
        }
        return game;
    }

    // Loads the game's sound chunks as the chunk walk does, then starts the audio system.
    void Start(const datafile::GameDataDescription& game) {
        m_file = datafile::DataFile_Build(game);
        GameFileImage image(m_file.data(), static_cast<uint32_t>(m_file.size()));
        const struct {
            const char* tag;
            bool (*load)(const GameFileImage&, const GameChunk&);
        } loaders[] = {{"SOND", Audio_Load}, {"AGRP", AudioGroup_Load}, {"AUDO", Audio_LoadAudioChunk}};
        for (const auto& loader : loaders) {
            const auto location = datafile::DataFile_FindChunk(m_file, loader.tag);
            if (!location) continue;
            GameChunk chunk;
            std::memcpy(&chunk.tag, loader.tag, 4);
            chunk.offset = location->offset;
            chunk.size = location->size;
            ASSERT_TRUE(loader.load(image, chunk)) << loader.tag;
        }
        Audio_Init();
        Audio_PrepareSounds();
    }

    void Tick(int64_t milliseconds = 16) {
        m_clock.Advance(milliseconds * 1000);
        Audio_Tick();
    }

    // Mixes one block of the device (the sources advance as on the device's thread).
    void Render(int32_t frames = 1024) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        ALu_RenderBlock(Audio_State().device, out.data(), frames, true);
        ALu_AdvanceSources(Audio_State().device, frames);
    }

    ALint SourceState(int32_t voiceId) {
        for (const auto& voice : Audio_State().voices) {
            if (voice->voiceId == voiceId) {
                ALint state = 0;
                alGetSourcei(Audio_SourceOf(voice.get()), AL_SOURCE_STATE, &state);
                return state;
            }
        }
        return 0;
    }

    CSoundVoice* Voice(int32_t voiceId) {
        for (const auto& voice : Audio_State().voices) {
            if (voice->voiceId == voiceId) return voice.get();
        }
        return nullptr;
    }

    float SourceFloat(int32_t voiceId, ALenum param) {
        float value = 0.0f;
        alGetSourcef(Audio_SourceOf(Voice(voiceId)), param, &value);
        return value;
    }

    MixerSource* SourceRecord(int32_t voiceId) {
        return Mixer_FindSource(Audio_State().context, Audio_SourceOf(Voice(voiceId)));
    }

    CFakeClock m_clock;
    TempFolder m_folder;
    std::vector<uint8_t> m_file;
};
