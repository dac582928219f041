// The audio system's shared state and records: sounds, voices, emitters, the listener and the
// audio groups, as the audio sources (Audio_*.cpp) and their tests see them. Everything here
// is main-thread only unless a field says otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/Sound/Mixer_AL.h"
#include "Files/Support/Support_Thread.h"

class ALCdevice_struct;
class COggAudio;
struct CAudioEmitter;
struct CSoundVoice;

// Sound ids: assets from 0, then one range per kind.
constexpr int32_t kAudioBufferSoundBase = 100000;
constexpr int32_t kAudioQueueBase = 200000;
constexpr int32_t kAudioStreamBase = 300000;
constexpr int32_t kAudioVoiceBase = 400000;
constexpr int32_t kAudioFirstVoiceId = 400001;

inline bool Audio_IsVoiceId(int32_t id) { return id >= kAudioVoiceBase; }
inline bool Audio_IsQueueId(int32_t id) { return id >= kAudioQueueBase && id < kAudioStreamBase; }
inline bool Audio_IsStreamId(int32_t id) { return id >= kAudioStreamBase && id < kAudioVoiceBase; }

// A gain moving linearly from a start to a target between two times (microseconds); an end
// time of 0 or less means no fade.
struct AudioFade {
    float startGain = 0.0f;
    float targetGain = 0.0f;
    int64_t startTime = 0;
    int64_t endTime = 0;
};
// Advances the fade at `now` and gives the gain it sets (or `gain` unchanged when none runs).
float Audio_AdvanceFade(AudioFade& fade, float gain, int64_t now);

struct CSoundAsset {
    std::string fileName;
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* data = nullptr;  // the entry's bytes (after its size word), inside a loaded file
    uint32_t dataSize = 0;
    int32_t sourceBuffer = -1;       // buffer sounds: the game buffer they were made from
    int32_t audioDataIndex = -1;
    ALuint mixerBuffer = 0;          // 0 (or -1 after an unload) when there is none
    bool hasMixerBuffer() const { return mixerBuffer != 0 && mixerBuffer != static_cast<ALuint>(-1); }
    AudioFade fade;
    bool streamed = false;
    bool compressed = false;
    bool decompressOnLoad = false;
    bool destroyed = false;
    const uint8_t* oggData = nullptr;
    uint32_t oggSize = 0;
    std::string filePath;
    float length = -1.0f;
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t sampleTotal = 0;
    float startPosition = 0.0f;
    int32_t audioGroup = 0;
    int32_t queueFormat = 0;
    int32_t queueChannels = 0;
    CSoundVoice* queueVoice = nullptr;
    bool isQueue = false;

    bool IsOggPlayed() const { return streamed || compressed; }
};

struct CSoundVoice {
    bool loop = false;
    bool active = false;
    int32_t softStopCounter = 0;
    bool oggPlayed = false;
    bool stopping = false;
    int32_t sourceSlot = -1;
    int32_t voiceId = 0;
    int32_t soundId = -1;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    int32_t syncGroup = -1;
    int32_t listenerMask = 1;
    AudioFade fade;
    CAudioEmitter* emitter = nullptr;
};

struct CAudioEmitter {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    bool active = false;
    float falloffReference = 100.0f;
    float falloffMaximum = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    int32_t listenerMask = 1;
    std::vector<CSoundVoice*> voices;
};

struct CAudioListener {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    float lookAtX = 0, lookAtY = 0, lookAtZ = 1;
    float upX = 0, upY = 1, upZ = 0;
    float gain = 1.0f;
};

enum AudioGroupState : int32_t {
    kAudioGroupUnloaded = 0,
    kAudioGroupLoading = 1,
    kAudioGroupLoaded = 2,
    kAudioGroupUnloading = 3,
};

struct CAudioGroup {
    int32_t state = kAudioGroupUnloaded;
    int32_t index = 0;
    int32_t soundCount = 0;
    int32_t filledCount = 0;
    int32_t loadedCount = 0;
    int32_t progress = 0;  // under the load mutex
    std::vector<uint8_t> fileData;
    std::string name;
    std::unique_ptr<Thread> loadThread;
    Mutex loadMutex{"Audio group load"};
    std::vector<CSoundAsset*> sounds;
};

struct CAudioRecorder {
    int32_t sampleRate = 16000;
    ALenum format = AL_FORMAT_MONO16;
    std::string deviceName;
    bool recording = false;
    ALCdevice_struct* captureDevice = nullptr;
};

struct AudioSystemState {
    bool disabled = false;       // "-noaudio"
    bool on = false;             // the options' audio-system flag
    std::vector<std::unique_ptr<CSoundAsset>> sounds;
    std::vector<std::string> soundNames;
    std::vector<bool> soundSlotFilled;
    std::vector<std::unique_ptr<CSoundAsset>> bufferSounds;
    std::vector<std::unique_ptr<CSoundAsset>> queues;
    std::vector<std::unique_ptr<CSoundAsset>> streams;
    std::vector<std::unique_ptr<CSoundVoice>> voices;
    std::vector<std::unique_ptr<CAudioEmitter>> emitters;
    std::unique_ptr<CAudioListener> listener;
    std::vector<ALuint> sources;
    int32_t channelCount = 128;
    int32_t voiceLimit = 127;
    int32_t nextVoiceId = kAudioFirstVoiceId;
    int32_t defaultListenerMask = 1;
    int32_t falloffModel = 0;
    std::vector<std::unique_ptr<CAudioGroup>> groups;
    std::vector<std::string> recorderNames;
    std::vector<std::unique_ptr<CAudioRecorder>> recorders;
    int64_t tickTime = 0;
    ALCdevice_struct* device = nullptr;
    ALCcontext* context = nullptr;
    bool soundHardwareMade = false;
};

AudioSystemState& Audio_State();
COggAudio& Audio_Ogg();

// True when the audio system answers: not disabled and its flag on.
inline bool Audio_Running() { return !Audio_State().disabled && Audio_State().on; }

// The sound of a non-voice id, or null.
CSoundAsset* Audio_GetSound(int32_t id);
const char* Audio_SoundName(int32_t id);
int32_t Audio_CheckError(const char* label);
void Audio_CreateSources(int32_t count);
ALuint Audio_SourceOf(const CSoundVoice* voice);

// Voices (Audio_Voice.cpp).
// The sound a play may start: null (with the message logged and *result set to the answer for
// that case) when the id names no sound or the sound's group is not loaded.
CSoundAsset* Audio_SoundToPlay(int32_t soundId, int32_t* result, int32_t noSoundResult, int32_t notLoadedResult);
CSoundVoice* Audio_GetVoice(int32_t voiceId);
CSoundVoice* Audio_GetQueueVoice(int32_t id);
CSoundVoice* Audio_FindFreeVoice(int32_t soundId, float priority);
bool Audio_StartVoice(CSoundAsset* sound, CSoundVoice* voice);
void Audio_StopVoice(CSoundVoice* voice, bool hard);
void Audio_ReleaseVoice(CSoundVoice* voice);
bool Audio_VoiceIsAlive(const CSoundVoice* voice);
void Audio_ApplyVoiceGain(CSoundVoice* voice);
float Audio_VoiceMixerGain(const CSoundVoice* voice);
void Audio_LeaveEmitter(CSoundVoice* voice);
void Audio_FreeVoices();

// Emitters (Audio_Emitter.cpp).
int32_t Audio_FalloffMixerModel();
void Audio_UpdateListener();
void Audio_UpdateEmitters();

// Sounds and groups (Audio_Sound.cpp, Audio_Group.cpp).
bool AudioGroup_IsLoaded(int32_t index);
void AudioGroup_Tick();
void CSoundAsset_Prepare(CSoundAsset* sound, int32_t group);
void Audio_FreeSoundTables();

// Buffer sounds and queues (Audio_BufferSound.cpp).
void Audio_ReturnQueueBuffers(CSoundVoice* voice, int32_t queueId, bool shutdown);
void Audio_TickQueues();
void Audio_TickRecorders();
void Audio_FreeRecorders();

// Asynchronous events, delivered by the request list. Tests may take them instead (a poster
// receives the map, and the buffer that travels with it or -1, and owns both).
using AudioAsyncPoster = void (*)(int32_t eventNumber, int32_t mapIndex, int32_t bufferIndex);
void Audio_SetAsyncPoster(AudioAsyncPoster poster);
void Audio_PostMapEvent(int32_t eventNumber, int32_t mapIndex);
void Audio_PostMapEventWithBuffer(int32_t eventNumber, int32_t mapIndex, int32_t bufferIndex);
