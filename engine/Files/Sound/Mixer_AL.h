// The engine's own sound mixer behind an OpenAL-1.1-style interface: integer names for sources
// and buffers, one process-wide error slot read with alGetError, the OpenAL enum values, and a
// few extensions (listener masks, buffer names, buffers that own their samples, buffers made
// from PCM or WAV images in memory, unpanned sources).
//
// One context exists, made current at audio start-up; every entry point works on it and takes
// its recursive mutex "ALC" (the mixing thread holds the same mutex for each rendered block).
// Buffers never copy sample data: they point at the caller's memory unless told they own it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Files/Support/Support_Thread.h"

using ALenum = int32_t;
using ALint = int32_t;
using ALuint = uint32_t;
using ALfloat = float;
using ALboolean = bool;

// Errors.
constexpr ALenum AL_NO_ERROR = 0;
constexpr ALenum AL_INVALID_NAME = 0xA001;
constexpr ALenum AL_INVALID_ENUM = 0xA002;
constexpr ALenum AL_INVALID_VALUE = 0xA003;
// Source states.
constexpr ALenum AL_INITIAL = 0x1011;
constexpr ALenum AL_PLAYING = 0x1012;
constexpr ALenum AL_PAUSED = 0x1013;
constexpr ALenum AL_STOPPED = 0x1014;
// Distance models.
constexpr ALenum AL_NONE = 0;
constexpr ALenum AL_INVERSE_DISTANCE = 0xD001;
constexpr ALenum AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr ALenum AL_LINEAR_DISTANCE = 0xD003;
constexpr ALenum AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr ALenum AL_EXPONENT_DISTANCE = 0xD005;
constexpr ALenum AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;
constexpr ALenum AL_UNDETERMINED = 0x1030;
// Source and listener parameters.
constexpr ALenum AL_SOURCE_RELATIVE = 0x202;
constexpr ALenum AL_CONE_INNER_ANGLE = 0x1001;
constexpr ALenum AL_CONE_OUTER_ANGLE = 0x1002;
constexpr ALenum AL_PITCH = 0x1003;
constexpr ALenum AL_POSITION = 0x1004;
constexpr ALenum AL_DIRECTION = 0x1005;
constexpr ALenum AL_VELOCITY = 0x1006;
constexpr ALenum AL_LOOPING = 0x1007;
constexpr ALenum AL_BUFFER = 0x1009;
constexpr ALenum AL_GAIN = 0x100A;
constexpr ALenum AL_MIN_GAIN = 0x100D;
constexpr ALenum AL_MAX_GAIN = 0x100E;
constexpr ALenum AL_ORIENTATION = 0x100F;
constexpr ALenum AL_SOURCE_STATE = 0x1010;
constexpr ALenum AL_BUFFERS_QUEUED = 0x1015;
constexpr ALenum AL_BUFFERS_PROCESSED = 0x1016;
constexpr ALenum AL_REFERENCE_DISTANCE = 0x1020;
constexpr ALenum AL_ROLLOFF_FACTOR = 0x1021;
constexpr ALenum AL_CONE_OUTER_GAIN = 0x1022;
constexpr ALenum AL_MAX_DISTANCE = 0x1023;
constexpr ALenum AL_SEC_OFFSET = 0x1024;
constexpr ALenum AL_SAMPLE_OFFSET = 0x1025;
constexpr ALenum AL_BYTE_OFFSET = 0x1026;
constexpr ALenum AL_SOURCE_TYPE = 0x1027;
constexpr ALenum AL_DOPPLER_FACTOR = 0xC000;
constexpr ALenum AL_DISTANCE_MODEL = 0xD000;
constexpr ALenum AL_SOURCE_UNPANNED = 0xE000;
// Buffer parameters.
constexpr ALenum AL_FREQUENCY = 0x2001;
constexpr ALenum AL_BITS = 0x2002;
constexpr ALenum AL_CHANNELS = 0x2003;
constexpr ALenum AL_SIZE = 0x2004;
// Sample formats.
constexpr ALenum AL_FORMAT_MONO8 = 0x1100;
constexpr ALenum AL_FORMAT_MONO16 = 0x1101;
constexpr ALenum AL_FORMAT_STEREO8 = 0x1102;
constexpr ALenum AL_FORMAT_STEREO16 = 0x1103;
constexpr ALenum AL_FORMAT_QUAD8 = 0x1204;
constexpr ALenum AL_FORMAT_QUAD16 = 0x1205;
constexpr ALenum AL_FORMAT_QUAD32 = 0x1206;
constexpr ALenum AL_FORMAT_51CHN8 = 0x120A;
constexpr ALenum AL_FORMAT_51CHN16 = 0x120B;
constexpr ALenum AL_FORMAT_51CHN32 = 0x120C;
constexpr ALenum AL_FORMAT_61CHN8 = 0x120D;
constexpr ALenum AL_FORMAT_61CHN16 = 0x120E;
constexpr ALenum AL_FORMAT_61CHN32 = 0x120F;
constexpr ALenum AL_FORMAT_71CHN8 = 0x1210;
constexpr ALenum AL_FORMAT_71CHN16 = 0x1211;
constexpr ALenum AL_FORMAT_71CHN32 = 0x1212;
constexpr ALenum AL_FORMAT_QUAD8_LOKI = 0x10004;
constexpr ALenum AL_FORMAT_QUAD16_LOKI = 0x10005;
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr ALenum AL_FORMAT_MONO_DOUBLE_EXT = 0x10012;
constexpr ALenum AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013;
// Device queries.
constexpr ALenum ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
constexpr ALenum ALC_CAPTURE_SAMPLES = 0x312;
constexpr ALenum ALC_DEVICE_SPECIFIER = 0x1005;

// Bytes per sample and channels of a format; 0 and 0 for a value not in the format table.
int32_t ALu_FormatBytes(ALenum format);
int32_t ALu_FormatChannels(ALenum format);

constexpr int32_t kMixerMaxChannels = 9;
constexpr int32_t kMixerPanRows = 512;

struct MixerBuffer {
    MixerBuffer* next = nullptr;
    MixerBuffer* previous = nullptr;
    MixerBuffer* queueNext = nullptr;
    MixerBuffer* queuePrevious = nullptr;
    const uint8_t* data = nullptr;  // the caller's memory unless the owns-data flag is set
    int32_t size = 0;
    ALenum format = 0;
    int32_t frequency = 0;
    int32_t frameSize = 0;
    int32_t loopStart = 0;
    int32_t length = 0;             // frames
    uint32_t flags = 0;             // bit 0: owns its data
    ALuint id = 0;
    std::string name = "test";      // shown by the audio debug view
};
constexpr uint32_t kMixerBufferOwnsData = 0x1;
// The owned data came from the C library's heap, not the engine allocator.
constexpr uint32_t kMixerBufferSystemHeap = 0x2;

struct MixerSource {
    MixerSource* next = nullptr;
    MixerSource* previous = nullptr;
    MixerBuffer* queueFirst = nullptr;
    MixerBuffer* queueLast = nullptr;
    int32_t buffersQueued = 0;
    int32_t buffersProcessed = 0;
    int32_t listenerMask = 1;
    ALuint id = 0;
    ALenum state = AL_INITIAL;
    bool firstMix = false;
    bool unpanned = false;
    float previousGains[kMixerMaxChannels + 1] = {};
    int64_t playStamp = 0;
    int32_t delayedFrames = 0;
    float pitch = 1.0f;
    float appliedGain = 1.0f;
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = 3.4028235e38f;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    bool headRelative = false;
    bool looping = false;
    ALenum distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t offset = 0;    // frames into the current buffer
    uint32_t fraction = 0;  // 1/16384 of a frame
    float dopplerFactor = 1.0f;
    MixerBuffer* currentBuffer = nullptr;
    ALenum sourceType = AL_UNDETERMINED;
    float pitchFactor = 0.0f;  // doppler pitch factor of the last block that mixed the source
};

class ALCdevice_struct;

struct ALCcontext {
    ALenum distanceModel = 0;
    float listenerPosition[3] = {};
    float listenerVelocity[3] = {};
    float listenerUp[3] = {0.0f, 1.0f, 0.0f};
    float listenerAt[3] = {0.0f, 0.0f, -1.0f};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    int32_t playListenerMask = 1;
    Mutex mutex{"ALC"};
    MixerSource* firstSource = nullptr;
    MixerSource* lastSource = nullptr;
    ALuint nextSourceId = 1;
    MixerSource* freeSources = nullptr;
    MixerBuffer* firstBuffer = nullptr;
    MixerBuffer* lastBuffer = nullptr;
    ALuint nextBufferId = 1;
    ALCdevice_struct* device = nullptr;
};

// Process-wide values beside the context: the audio tick's time (written by the game thread,
// stamped on sources by alSourcePlay) and the end time of the last rendered block.
extern std::atomic<int64_t> g_ALTickTime;
extern std::atomic<int64_t> g_ALLastMixTime;

// Context and errors.
ALCcontext* alcCreateContext(ALCdevice_struct* device, const ALint* attributes);
// Frees the context and everything it holds (its sources, buffers and owned samples).
void alcDestroyContext(ALCcontext* context);
bool alcMakeContextCurrent(ALCcontext* context);
ALCcontext* alcGetCurrentContext();
ALenum alGetError();
void alDistanceModel(ALenum model);
void alSetListenerMask(int32_t mask);

// Sources.
void alGenSources(int32_t n, ALuint* ids);
void alDeleteSources(int32_t n, const ALuint* ids);
void alSourcef(ALuint id, ALenum param, float value);
void alSource3f(ALuint id, ALenum param, float x, float y, float z);
void alSourcei(ALuint id, ALenum param, ALint value);
void alGetSourcef(ALuint id, ALenum param, float* out);
void alGetSourcei(ALuint id, ALenum param, ALint* out);
void alSourcePlay(ALuint id);
void alSourcePause(ALuint id);
void alSourceStop(ALuint id);
void alSourceQueueBuffers(ALuint id, int32_t n, const ALuint* ids);
void alSourceUnqueueBuffers(ALuint id, int32_t n, ALuint* ids);
void alSetSourceListenerMask(ALuint id, int32_t mask);

// Buffers.
void alGenBuffers(int32_t n, ALuint* ids);
void alDeleteBuffers(int32_t n, const ALuint* ids);
void alBufferData(ALuint id, ALenum format, const void* data, int32_t size, int32_t frequency);
void alGetBufferi(ALuint id, ALenum param, ALint* out);
bool alIsBuffer(ALuint id);
void alSetBufferName(ALuint id, const char* name);
void alSetBufferOwnsData(ALuint id);
// The buffer owns its data, which was allocated with malloc (large decoded sounds, whose
// allocation may fail without the engine allocator's fatal report).
void Mixer_SetBufferOwnsSystemData(ALuint id);
ALuint alCreateBufferFromPcm(const void* data, int32_t bytes, int32_t channels, int32_t bits, float frequency);
ALuint alCreateBufferFromWav(const void* data, int32_t length);

// Listener.
void alListener3f(ALenum param, float x, float y, float z);
void alListenerf(ALenum param, float value);
void alListenerfv(ALenum param, const float* values);

// For the renderer and the debug view: the current context's records, under its mutex.
MixerSource* Mixer_FindSource(ALCcontext* context, ALuint id);
MixerBuffer* Mixer_FindBuffer(ALCcontext* context, ALuint id);
void Mixer_SetError(ALenum error);
// alSetListenerMask and alSourcePlay as one step under the mixer mutex, so that a play from
// another thread cannot stamp its source with this one's mask.
void Mixer_PlayWithMask(ALuint source, int32_t mask);
