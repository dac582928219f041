// Sound assets: the sound (SOND), audio-data (AUDO) and audio-group (AGRP) chunks, and the
// preparation of sounds for the mixer.
#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Option/Option_Main.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Sound.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr uint32_t kSoundRecordBytes = 36;

enum SoundKind : int32_t {
    kSoundKindStreamed = 100,
    kSoundKindPlain = 101,
    kSoundKindCompressed = 102,
    kSoundKindDecompressOnLoad = 103,
};

void SoundSetKindFlags(CSoundAsset* sound, int32_t kind) {
    if (kind < kSoundKindStreamed) {
        sound->streamed = kind > 0;
        sound->compressed = false;
        sound->decompressOnLoad = false;
        return;
    }
    sound->streamed = kind == kSoundKindStreamed;
    sound->compressed = kind == kSoundKindStreamed || kind == kSoundKindCompressed;
    sound->decompressOnLoad = kind == kSoundKindDecompressOnLoad;
}

bool SoundLoadFailed(const GameChunk& chunk, uint32_t index, const char* problem) {
    GameData_ReportDamage(chunk, "sound %u %s", index, problem);
    return false;
}

// One sound record into a new asset; false (with the reason) for a damaged record.
bool SoundReadRecord(const GameFileImage& file, uint32_t record, CSoundAsset* sound, std::string* name,
                     const char** problem) {
    if (!file.Holds(record, kSoundRecordBytes)) {
        *problem = "has a record outside the file";
        return false;
    }
    const char* nameText = nullptr;
    const char* fileNameText = nullptr;
    if (!file.ReadText(file.U32(record), nameText) || !file.ReadText(file.U32(record + 12), fileNameText)) {
        *problem = "has a name outside the file";
        return false;
    }
    *name = nameText != nullptr ? nameText : "";
    sound->fileName = fileNameText != nullptr ? fileNameText : "";
    float volume = 0.0f;
    const uint32_t volumeBits = file.U32(record + 20);
    std::memcpy(&volume, &volumeBits, sizeof volume);
    sound->gain = volume;
    sound->pitch = 1.0f;
    SoundSetKindFlags(sound, static_cast<int32_t>(file.U32(record + 4)));
    sound->audioGroup = static_cast<int32_t>(file.U32(record + 28));
    sound->audioDataIndex = static_cast<int32_t>(file.U32(record + 32));
    return true;
}

int32_t SoundFindByName(const char* name) { return Sound_Find(name); }

}  // namespace

bool Audio_Load(const GameFileImage& file, const GameChunk& chunk) {
    Console_Debug().Output("Audio_Load()\n");
    AudioSystemState& state = Audio_State();
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the sound count runs past the chunk");
        return false;
    }
    state.sounds.clear();
    state.soundNames.clear();
    state.sounds.resize(count);
    state.soundNames.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        auto sound = std::make_unique<CSoundAsset>();
        std::string name;
        const char* problem = nullptr;
        if (!SoundReadRecord(file, record, sound.get(), &name, &problem)) {
            state.sounds.clear();
            state.soundNames.clear();
            return SoundLoadFailed(chunk, i, problem);
        }
        state.sounds[i] = std::move(sound);
        state.soundNames[i] = std::move(name);
    }
    return true;
}

bool Audio_WAVs(const GameFileImage& file, uint32_t chunkOffset, uint32_t chunkSize, int32_t group,
                const char** problem) {
    Console_Debug().Output("Audio_WAVs()\n");
    AudioSystemState& state = Audio_State();
    GameChunk chunk;
    chunk.offset = chunkOffset;
    chunk.size = chunkSize;
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!file.Holds(chunkOffset, chunkSize) || !reader.CountedList(0, count)) {
        *problem = "the audio-data count runs past the chunk";
        return false;
    }
    for (auto& sound : state.sounds) {
        if (sound == nullptr) continue;
        if (state.groups.empty()) sound->audioGroup = 0;
        if (sound->audioGroup != group) continue;
        sound->data = nullptr;
        sound->dataSize = 0;
        const int32_t index = sound->audioDataIndex;
        if (index < 0 || static_cast<uint32_t>(index) >= count) continue;
        const uint32_t entry = file.U32(reader.At(4 + static_cast<uint32_t>(index) * 4));
        if (entry == 0) continue;
        uint32_t size = 0;
        if (!file.ReadU32(entry, size) || !file.Holds(uint64_t{entry} + 4, size)) {
            *problem = "has an audio-data entry outside the file";
            return false;
        }
        sound->data = file.Base() + entry + 4;
        sound->dataSize = size;
    }
    return true;
}

bool Audio_LoadAudioChunk(const GameFileImage& file, const GameChunk& chunk) {
    const char* problem = nullptr;
    if (Audio_WAVs(file, chunk.offset, chunk.size, 0, &problem)) return true;
    GameData_ReportDamage(chunk, "%s", problem);
    return false;
}

bool AudioGroup_Load(const GameFileImage& file, const GameChunk& chunk) {
    Console_Debug().Output("AudioGroup_Load()\n");
    AudioSystemState& state = Audio_State();
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the audio-group count runs past the chunk");
        return false;
    }
    state.groups.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        if (!file.ReadU32(record, nameOffset) || !file.ReadText(nameOffset, name)) {
            state.groups.clear();
            GameData_ReportDamage(chunk, "audio group %u has a record or name outside the file", i);
            return false;
        }
        auto group = std::make_unique<CAudioGroup>();
        group->index = static_cast<int32_t>(i);
        group->name = name != nullptr ? name : "";
        state.groups.push_back(std::move(group));
    }
    return true;
}

void Audio_RegisterLoaders() {
    Chunks_SetLoader(GameFile_Tag("SOND"), Audio_Load);
    Chunks_SetLoader(GameFile_Tag("AUDO"), Audio_LoadAudioChunk);
    Chunks_SetLoader(GameFile_Tag("AGRP"), AudioGroup_Load);
    Asset_SetNameFinder(ASSET_SOUND, SoundFindByName);
}

void Audio_FreeSoundTables() {
    AudioSystemState& state = Audio_State();
    state.sounds.clear();
    state.soundNames.clear();
    state.bufferSounds.clear();
    state.queues.clear();
    state.streams.clear();
    state.groups.clear();
}

void CSoundAsset_Prepare(CSoundAsset* sound, int32_t group) {
    const AudioSystemState& state = Audio_State();
    if (state.disabled || sound->data == nullptr) return;
    if (state.groups.empty()) {
        sound->audioGroup = 0;
    } else if (sound->audioGroup != group) {
        return;
    }
    if (sound->streamed) {
        sound->filePath.clear();
        return;
    }
    if (sound->decompressOnLoad) {
        sound->oggData = sound->data;
        sound->oggSize = sound->dataSize;
        const ALuint buffer = DecompressOgg(sound);
        if (buffer != 0) {
            alSetBufferOwnsData(buffer);
            sound->mixerBuffer = buffer;
        }
        return;
    }
    if (sound->compressed) {
        sound->oggData = sound->data;
        sound->oggSize = sound->dataSize;
        return;
    }
    const ALuint buffer = alCreateBufferFromWav(sound->data, static_cast<int32_t>(std::min<uint32_t>(sound->dataSize, 0x7FFFFFFF)));
    if (alGetError() == AL_NO_ERROR && buffer != 0) sound->mixerBuffer = buffer;
}

void AudioGroup_CountSounds() {
    AudioSystemState& state = Audio_State();
    if (state.groups.empty()) return;
    for (auto& group : state.groups) group->soundCount = 0;
    for (auto& sound : state.sounds) {
        if (sound == nullptr) continue;
        const int32_t index = sound->audioGroup;
        if (index >= 0 && index < static_cast<int32_t>(state.groups.size())) ++state.groups[static_cast<size_t>(index)]->soundCount;
    }
    for (auto& group : state.groups) {
        if (group->sounds.empty()) group->sounds.reserve(static_cast<size_t>(group->soundCount));
    }
    for (auto& sound : state.sounds) {
        if (sound == nullptr) continue;
        const int32_t index = sound->audioGroup;
        if (index < 0 || index >= static_cast<int32_t>(state.groups.size())) continue;
        CAudioGroup& group = *state.groups[static_cast<size_t>(index)];
        if (group.filledCount < group.soundCount) {
            group.sounds.push_back(sound.get());
            ++group.filledCount;
        }
    }
}

void Audio_PrepareSounds() {
    if (!Audio_Running()) return;
    AudioGroup_CountSounds();
    for (auto& sound : Audio_State().sounds) {
        if (sound != nullptr) CSoundAsset_Prepare(sound.get(), 0);
    }
}

int32_t Sound_Count() { return static_cast<int32_t>(Audio_State().sounds.size()); }

bool Sound_Exists(int32_t index) {
    const AudioSystemState& state = Audio_State();
    return index >= 0 && index < static_cast<int32_t>(state.sounds.size()) && state.sounds[static_cast<size_t>(index)] != nullptr;
}

const char* Sound_GetName(int32_t index) {
    if (!Sound_Exists(index)) return "<undefined>";
    return Audio_State().soundNames[static_cast<size_t>(index)].c_str();
}

int32_t Sound_Find(const char* name) {
    if (name == nullptr) return -1;
    const AudioSystemState& state = Audio_State();
    for (int32_t i = static_cast<int32_t>(state.sounds.size()) - 1; i >= 0; --i) {
        if (state.sounds[static_cast<size_t>(i)] != nullptr && state.soundNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}
