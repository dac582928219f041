// Audio groups: each group's sample data lives in "audiogroup%d.dat" beside the game, loaded on
// request by a background thread and announced by an asynchronous event once loaded.
#include <cstdio>
#include <cstring>

#include "Files/IO/IO_GameFile.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Sound.h"
#include "Files/Sound/Audio_Voice.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

const char* const kAudioGroupStateNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};

CAudioGroup* GroupAt(int32_t index) {
    AudioSystemState& state = Audio_State();
    if (index < 0 || index >= static_cast<int32_t>(state.groups.size())) return nullptr;
    return state.groups[static_cast<size_t>(index)].get();
}

void GroupEnterState(CAudioGroup* group, int32_t newState) {
    group->state = newState;
    Console_Debug().Output("Audio group %d -> %s\n", group->index, kAudioGroupStateNames[newState]);
}

bool GroupVoicesPlaying(int32_t index) {
    for (const auto& voice : Audio_State().voices) {
        if (!voice->active) continue;
        const CSoundAsset* sound = Audio_GetSound(voice->soundId);
        if (sound != nullptr && sound->audioGroup == index) return true;
    }
    return false;
}

void GroupSoftStopVoices(int32_t index) {
    for (const auto& voice : Audio_State().voices) {
        if (!voice->active) continue;
        const CSoundAsset* sound = Audio_GetSound(voice->soundId);
        if (sound != nullptr && sound->audioGroup == index) Audio_StopVoice(voice.get(), false);
    }
}

// The load thread: prepares the group's sounds, counting progress under the group's mutex.
uint32_t GroupLoadThread(Thread* thread) {
    CAudioGroup* group = static_cast<CAudioGroup*>(thread->GetArgument());
    for (const auto& sound : Audio_State().sounds) {
        if (sound == nullptr || sound->audioGroup != group->index) continue;
        CSoundAsset_Prepare(sound.get(), group->index);
        MutexHold hold(group->loadMutex);
        ++group->loadedCount;
        group->progress = group->soundCount > 0 ? group->loadedCount * 100 / group->soundCount : 100;
    }
    return 0;
}

}  // namespace

bool AudioGroup_LoadGroup(int32_t index) {
    CAudioGroup* group = GroupAt(index);
    if (index == 0 || group == nullptr || group->soundCount == 0 || group->state != kAudioGroupUnloaded) return false;
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", index);
    std::string bytes;
    if (!File_ReadFromBundle(fileName, bytes)) {
        Console_Debug().Output("Failed to load %s\n", fileName);
        return false;
    }
    uint32_t chunkSize = 0;
    if (bytes.size() >= 16) std::memcpy(&chunkSize, bytes.data() + 12, 4);
    if (bytes.size() < 16 || std::memcmp(bytes.data() + 8, "AUDO", 4) != 0 || chunkSize == 0) {
        Console_Debug().Output("Format error loading %s\n", fileName);
        return false;
    }
    group->fileData.assign(bytes.begin(), bytes.end());
    GameFileImage image(group->fileData.data(), static_cast<uint32_t>(group->fileData.size()));
    const char* problem = nullptr;
    // The chunk size is checked against the file: a chunk that claims more is a format error.
    if (!image.Holds(16, chunkSize) || !Audio_WAVs(image, 16, chunkSize, index, &problem)) {
        Console_Debug().Output("Format error loading %s\n", fileName);
        for (const auto& sound : Audio_State().sounds) {
            if (sound != nullptr && sound->audioGroup == index) sound->data = nullptr;
        }
        group->fileData.clear();
        return false;
    }
    GroupEnterState(group, kAudioGroupLoading);
    group->loadedCount = 0;
    group->progress = 0;
    if (group->loadThread == nullptr) group->loadThread = std::make_unique<Thread>();
    group->loadThread->Start(GroupLoadThread, group, "Audio group load thread", ThreadPriority_Normal);
    return true;
}

bool AudioGroup_Unload(int32_t index) {
    CAudioGroup* group = GroupAt(index);
    if (index == 0 || group == nullptr || group->state != kAudioGroupLoaded) return false;
    GroupEnterState(group, kAudioGroupUnloading);
    GroupSoftStopVoices(index);
    return true;
}

bool AudioGroup_IsLoaded(int32_t index) {
    if (index == 0) return true;
    const CAudioGroup* group = GroupAt(index);
    return group != nullptr && group->state == kAudioGroupLoaded;
}

int32_t AudioGroup_LoadProgress(int32_t index) {
    if (index == 0) return 100;
    CAudioGroup* group = GroupAt(index);
    if (group == nullptr) return 0;
    if (group->state == kAudioGroupLoaded) return 100;
    if (group->state != kAudioGroupLoading) return 0;
    MutexHold hold(group->loadMutex);
    return group->progress;
}

const char* AudioGroup_GetName(int32_t index) {
    const CAudioGroup* group = GroupAt(index);
    return group != nullptr ? group->name.c_str() : "<undefined>";
}

void AudioGroup_Tick() {
    AudioSystemState& state = Audio_State();
    for (size_t i = 1; i < state.groups.size(); ++i) {
        CAudioGroup* group = state.groups[i].get();
        const int32_t index = static_cast<int32_t>(i);
        if (group->state == kAudioGroupUnloading && !GroupVoicesPlaying(index)) {
            for (CSoundAsset* sound : group->sounds) {
                if (sound->hasMixerBuffer() && alIsBuffer(sound->mixerBuffer)) alDeleteBuffers(1, &sound->mixerBuffer);
                sound->mixerBuffer = static_cast<ALuint>(-1);
                sound->data = nullptr;
                sound->oggData = nullptr;
            }
            group->fileData.clear();
            group->fileData.shrink_to_fit();
            GroupEnterState(group, kAudioGroupUnloaded);
        } else if (group->state == kAudioGroupLoading && !group->loadThread->IsRunning()) {
            group->loadThread->Join();
            GroupEnterState(group, kAudioGroupLoaded);
            const DSMapPair pairs[] = {{"type", 0.0, "audiogroup_load"}, {"group_id", static_cast<double>(index), nullptr}};
            Audio_PostMapEvent(72, DS_MapCreateFromPairs(2, pairs));
        }
    }
}

void AudioGroup_SetGain(int32_t index, float gain, int32_t milliseconds) {
    const AudioSystemState& state = Audio_State();
    for (size_t i = 0; i < state.sounds.size(); ++i) {
        if (state.sounds[i] != nullptr && state.sounds[i]->audioGroup == index) {
            Audio_SoundGain(static_cast<int32_t>(i), gain, milliseconds);
        }
    }
}

void AudioGroup_StopAll(int32_t index) { GroupSoftStopVoices(index); }
