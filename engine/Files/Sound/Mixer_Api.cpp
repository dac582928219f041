// The mixer's context, error slot, sources, buffers and listener.
#include <algorithm>
#include <cmath>
#include <new>
#include <cstdlib>
#include <cstring>

#include "Files/Sound/Mixer_AL.h"
#include "Platform/MemoryManager.h"

std::atomic<int64_t> g_ALTickTime{0};
std::atomic<int64_t> g_ALLastMixTime{0};

namespace {

// Read by the mixing thread at every block, changed by the game thread.
std::atomic<ALCcontext*> g_mixerCurrentContext{nullptr};
std::atomic<ALenum> g_mixerLastError{AL_NO_ERROR};

// Locks the current context's mutex for a scope; Context() is null without a context.
class MixerLock {
public:
    MixerLock() : m_context(g_mixerCurrentContext.load()) {
        if (m_context != nullptr) m_context->mutex.Lock();
    }
    ~MixerLock() {
        if (m_context != nullptr) m_context->mutex.Unlock();
    }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
    ALCcontext* Context() const { return m_context; }

private:
    ALCcontext* m_context;
};

bool MixerInRange(float value, float low, float high) { return value >= low && value <= high; }

bool MixerAtLeastZero(float value) { return value >= 0.0f; }

void MixerReleaseBuffer(MixerBuffer* buffer) {
    uint8_t* data = const_cast<uint8_t*>(buffer->data);
    if ((buffer->flags & kMixerBufferSystemHeap) != 0) {
        std::free(data);
    } else if ((buffer->flags & kMixerBufferOwnsData) != 0 && data != nullptr) {
        MemoryManager_Free(data);
    }
    delete buffer;
}

// The source's float parameter; false for a parameter that is not one.
bool MixerReadSourceFloat(const MixerSource* source, ALenum param, float* out) {
    const bool live = source->state == AL_PLAYING || source->state == AL_PAUSED;
    switch (param) {
    case AL_CONE_INNER_ANGLE: *out = source->coneInnerAngle; return true;
    case AL_CONE_OUTER_ANGLE: *out = source->coneOuterAngle; return true;
    case AL_PITCH: *out = source->pitch; return true;
    case AL_GAIN: *out = source->appliedGain; return true;
    case AL_MIN_GAIN: *out = source->minGain; return true;
    case AL_MAX_GAIN: *out = source->maxGain; return true;
    case AL_REFERENCE_DISTANCE: *out = source->referenceDistance; return true;
    case AL_ROLLOFF_FACTOR: *out = source->rolloffFactor; return true;
    case AL_CONE_OUTER_GAIN: *out = source->coneOuterGain; return true;
    case AL_MAX_DISTANCE: *out = source->maxDistance; return true;
    case AL_DOPPLER_FACTOR: *out = source->dopplerFactor; return true;
    case AL_SEC_OFFSET:
        *out = (live && source->currentBuffer != nullptr && source->currentBuffer->frequency > 0)
                   ? static_cast<float>(source->offset) / static_cast<float>(source->currentBuffer->frequency)
                   : 0.0f;
        return true;
    case AL_SAMPLE_OFFSET: *out = live ? static_cast<float>(source->offset) : 0.0f; return true;
    case AL_BYTE_OFFSET: *out = 0.0f; return true;
    default: return false;
    }
}

}  // namespace

int32_t ALu_FormatBytes(ALenum format) {
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_STEREO8: case AL_FORMAT_QUAD8: case AL_FORMAT_51CHN8:
    case AL_FORMAT_61CHN8: case AL_FORMAT_71CHN8: case AL_FORMAT_QUAD8_LOKI:
        return 1;
    case AL_FORMAT_MONO16: case AL_FORMAT_STEREO16: case AL_FORMAT_QUAD16: case AL_FORMAT_51CHN16:
    case AL_FORMAT_61CHN16: case AL_FORMAT_71CHN16: case AL_FORMAT_QUAD16_LOKI:
        return 2;
    case AL_FORMAT_QUAD32: case AL_FORMAT_51CHN32: case AL_FORMAT_61CHN32: case AL_FORMAT_71CHN32:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32:
        return 4;
    case AL_FORMAT_MONO_DOUBLE_EXT: case AL_FORMAT_STEREO_DOUBLE_EXT:
        return 8;
    default:
        return 0;
    }
}

int32_t ALu_FormatChannels(ALenum format) {
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_MONO_DOUBLE_EXT:
        return 1;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32: case AL_FORMAT_STEREO_DOUBLE_EXT:
        return 2;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: case AL_FORMAT_QUAD8_LOKI:
    case AL_FORMAT_QUAD16_LOKI:
        return 4;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return 6;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return 7;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return 8;
    default: return 0;
    }
}

void Mixer_SetError(ALenum error) { g_mixerLastError.store(error); }

MixerSource* Mixer_FindSource(ALCcontext* context, ALuint id) {
    if (context == nullptr) return nullptr;
    for (MixerSource* source = context->firstSource; source != nullptr; source = source->next) {
        if (source->id == id) return source;
    }
    return nullptr;
}

MixerBuffer* Mixer_FindBuffer(ALCcontext* context, ALuint id) {
    if (context == nullptr) return nullptr;
    for (MixerBuffer* buffer = context->firstBuffer; buffer != nullptr; buffer = buffer->next) {
        if (buffer->id == id) return buffer;
    }
    return nullptr;
}

// ---- Context and errors ----

ALCcontext* alcCreateContext(ALCdevice_struct* device, const ALint*) {
    ALCcontext* context = new (std::nothrow) ALCcontext();
    if (context != nullptr) context->device = device;
    return context;
}

void alcDestroyContext(ALCcontext* context) {
    if (context == nullptr) return;
    if (g_mixerCurrentContext.load() == context) g_mixerCurrentContext.store(nullptr);
    for (MixerSource* source = context->firstSource; source != nullptr;) {
        MixerSource* next = source->next;
        delete source;
        source = next;
    }
    for (MixerSource* source = context->freeSources; source != nullptr;) {
        MixerSource* next = source->next;
        delete source;
        source = next;
    }
    for (MixerBuffer* buffer = context->firstBuffer; buffer != nullptr;) {
        MixerBuffer* next = buffer->next;
        MixerReleaseBuffer(buffer);
        buffer = next;
    }
    delete context;
}

bool alcMakeContextCurrent(ALCcontext* context) {
    g_mixerCurrentContext.store(context);
    return true;
}

ALCcontext* alcGetCurrentContext() { return g_mixerCurrentContext.load(); }

ALenum alGetError() { return g_mixerLastError.exchange(AL_NO_ERROR); }

void alDistanceModel(ALenum model) {
    MixerLock lock;
    if (lock.Context() == nullptr) return;
    if (model == AL_NONE || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_CLAMPED)) {
        lock.Context()->distanceModel = model;
    } else {
        Mixer_SetError(AL_INVALID_VALUE);
    }
}

void alSetListenerMask(int32_t mask) {
    if (ALCcontext* context = g_mixerCurrentContext.load()) context->playListenerMask = mask;
}

// ---- Sources ----

void alGenSources(int32_t n, ALuint* ids) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    if (context == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerSource* source = context->freeSources;
        if (source != nullptr) {
            // A deleted source comes back with its id and every field it had.
            context->freeSources = source->next;
        } else {
            source = new MixerSource();
            source->id = context->nextSourceId++;
        }
        source->next = nullptr;
        source->previous = context->lastSource;
        if (context->lastSource != nullptr) context->lastSource->next = source;
        else context->firstSource = source;
        context->lastSource = source;
        ids[i] = source->id;
    }
}

void alDeleteSources(int32_t n, const ALuint* ids) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    if (context == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerSource* source = Mixer_FindSource(context, ids[i]);
        if (source == nullptr) continue;
        if (source->previous != nullptr) source->previous->next = source->next;
        else context->firstSource = source->next;
        if (source->next != nullptr) source->next->previous = source->previous;
        else context->lastSource = source->previous;
        source->previous = nullptr;
        source->next = context->freeSources;
        context->freeSources = source;
    }
}

void alSourcef(ALuint id, ALenum param, float value) {
    MixerLock lock;
    MixerSource* source = Mixer_FindSource(lock.Context(), id);
    if (source == nullptr) return;
    bool valid = true;
    switch (param) {
    case AL_CONE_INNER_ANGLE:
        if ((valid = MixerInRange(value, 0.0f, 360.0f))) source->coneInnerAngle = value;
        break;
    case AL_CONE_OUTER_ANGLE:
        if ((valid = MixerInRange(value, 0.0f, 360.0f))) source->coneOuterAngle = value;
        break;
    case AL_PITCH:
        if ((valid = MixerAtLeastZero(value))) source->pitch = std::max(0.001f, value);
        break;
    case AL_GAIN:
        if ((valid = MixerAtLeastZero(value))) source->gain = value;
        break;
    case AL_MIN_GAIN:
        if ((valid = MixerInRange(value, 0.0f, 1.0f))) source->minGain = value;
        break;
    case AL_MAX_GAIN:
        if ((valid = MixerInRange(value, 0.0f, 1.0f))) source->maxGain = value;
        break;
    case AL_REFERENCE_DISTANCE:
        if ((valid = MixerAtLeastZero(value))) source->referenceDistance = value;
        break;
    case AL_ROLLOFF_FACTOR:
        if ((valid = MixerAtLeastZero(value))) source->rolloffFactor = value;
        break;
    case AL_CONE_OUTER_GAIN:
        if ((valid = MixerInRange(value, 0.0f, 1.0f))) source->coneOuterGain = value;
        break;
    case AL_MAX_DISTANCE:
        if ((valid = MixerAtLeastZero(value))) source->maxDistance = value;
        break;
    case AL_SEC_OFFSET:
        if ((valid = MixerAtLeastZero(value)) && source->currentBuffer != nullptr) {
            const double frames = static_cast<double>(value) * source->currentBuffer->frequency;
            source->offset = frames < 4294967295.0 ? static_cast<uint32_t>(frames) : 0xFFFFFFFFu;
        }
        break;
    case AL_SAMPLE_OFFSET:
        if ((valid = MixerAtLeastZero(value))) {
            source->offset = value < 4294967295.0f ? static_cast<uint32_t>(value) : 0xFFFFFFFFu;
        }
        break;
    case AL_BYTE_OFFSET:
        valid = MixerAtLeastZero(value);
        break;
    case AL_DOPPLER_FACTOR:
        if ((valid = MixerInRange(value, 0.0f, 1.0f))) source->dopplerFactor = value;
        break;
    default:
        Mixer_SetError(AL_INVALID_ENUM);
        return;
    }
    if (!valid) Mixer_SetError(AL_INVALID_VALUE);
}

void alSource3f(ALuint id, ALenum param, float x, float y, float z) {
    MixerLock lock;
    MixerSource* source = Mixer_FindSource(lock.Context(), id);
    if (source == nullptr) return;
    float* target = nullptr;
    switch (param) {
    case AL_POSITION: target = source->position; break;
    case AL_VELOCITY: target = source->velocity; break;
    case AL_DIRECTION: target = source->direction; break;
    default: Mixer_SetError(AL_INVALID_ENUM); return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alSourcei(ALuint id, ALenum param, ALint value) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    MixerSource* source = Mixer_FindSource(context, id);
    if (source == nullptr) return;
    switch (param) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
        if (value != 0 && value != 1) {
            Mixer_SetError(AL_INVALID_VALUE);
        } else if (param == AL_LOOPING) {
            source->looping = value == 1;
        } else {
            source->headRelative = value == 1;
        }
        return;
    case AL_BUFFER: {
        if (source->state != AL_INITIAL && source->state != AL_STOPPED) {
            Mixer_SetError(AL_INVALID_VALUE);
            return;
        }
        MixerBuffer* buffer = value == 0 ? nullptr : Mixer_FindBuffer(context, static_cast<ALuint>(value));
        source->currentBuffer = buffer;
        if (buffer != nullptr) {
            source->offset = static_cast<uint32_t>(buffer->loopStart);
        } else {
            source->buffersProcessed = 0;
            source->offset = 0;
        }
        return;
    }
    case AL_DISTANCE_MODEL: source->distanceModel = value; return;
    case AL_SOURCE_UNPANNED: source->unpanned = value != 0; return;
    default: Mixer_SetError(AL_INVALID_ENUM); return;
    }
}

void alGetSourcef(ALuint id, ALenum param, float* out) {
    MixerLock lock;
    if (out == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    MixerSource* source = Mixer_FindSource(lock.Context(), id);
    if (source == nullptr) {
        Mixer_SetError(AL_INVALID_NAME);
        return;
    }
    if (!MixerReadSourceFloat(source, param, out)) Mixer_SetError(AL_INVALID_ENUM);
}

void alGetSourcei(ALuint id, ALenum param, ALint* out) {
    MixerLock lock;
    if (out == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    MixerSource* source = Mixer_FindSource(lock.Context(), id);
    if (source == nullptr) {
        Mixer_SetError(AL_INVALID_NAME);
        return;
    }
    switch (param) {
    case AL_SOURCE_RELATIVE: *out = source->headRelative ? 1 : 0; return;
    case AL_LOOPING: *out = source->looping ? 1 : 0; return;
    case AL_BUFFER: *out = source->currentBuffer != nullptr ? 1 : 0; return;
    case AL_SOURCE_STATE: *out = source->state; return;
    case AL_BUFFERS_QUEUED: *out = source->buffersQueued; return;
    case AL_BUFFERS_PROCESSED: *out = source->buffersProcessed; return;
    case AL_SOURCE_TYPE: *out = source->sourceType; return;
    case AL_DISTANCE_MODEL: *out = source->distanceModel; return;
    case AL_CONE_INNER_ANGLE: case AL_CONE_OUTER_ANGLE: case AL_REFERENCE_DISTANCE: case AL_ROLLOFF_FACTOR:
    case AL_MAX_DISTANCE: case AL_DOPPLER_FACTOR: case AL_SEC_OFFSET: case AL_SAMPLE_OFFSET: case AL_BYTE_OFFSET: {
        float value = 0.0f;
        MixerReadSourceFloat(source, param, &value);
        *out = static_cast<ALint>(value);
        return;
    }
    default: Mixer_SetError(AL_INVALID_ENUM); return;
    }
}

namespace {

// The live source of a state call; AL_INVALID_NAME when there is none.
MixerSource* MixerSourceOrNameError(ALCcontext* context, ALuint id) {
    MixerSource* source = Mixer_FindSource(context, id);
    if (source == nullptr) Mixer_SetError(AL_INVALID_NAME);
    return source;
}

}  // namespace

void alSourcePlay(ALuint id) {
    MixerLock lock;
    MixerSource* source = MixerSourceOrNameError(lock.Context(), id);
    if (source == nullptr) return;
    const ALenum previous = source->state;
    source->state = AL_PLAYING;
    source->listenerMask = lock.Context()->playListenerMask;
    source->playStamp = g_ALTickTime.load();
    source->firstMix = true;
    if (previous != AL_PAUSED) {
        source->offset = 0;
        source->fraction = 0;
    }
    source->delayedFrames = 0;
}

void Mixer_PlayWithMask(ALuint source, int32_t mask) {
    MixerLock lock;
    alSetListenerMask(mask);
    alSourcePlay(source);
}

void alSourcePause(ALuint id) {
    MixerLock lock;
    MixerSource* source = MixerSourceOrNameError(lock.Context(), id);
    if (source != nullptr) source->state = AL_PAUSED;
}

void alSourceStop(ALuint id) {
    MixerLock lock;
    MixerSource* source = MixerSourceOrNameError(lock.Context(), id);
    if (source == nullptr) return;
    source->state = AL_STOPPED;
    source->buffersProcessed = source->buffersQueued;
}

void alSourceQueueBuffers(ALuint id, int32_t n, const ALuint* ids) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    MixerSource* source = MixerSourceOrNameError(context, id);
    if (source == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        if (ids[i] == 0) continue;
        MixerBuffer* buffer = Mixer_FindBuffer(context, ids[i]);
        if (buffer == nullptr) continue;
        buffer->queueNext = nullptr;
        buffer->queuePrevious = source->queueLast;
        if (source->queueLast != nullptr) source->queueLast->queueNext = buffer;
        else source->queueFirst = buffer;
        source->queueLast = buffer;
        ++source->buffersQueued;
    }
    if (source->currentBuffer == nullptr) source->currentBuffer = source->queueFirst;
}

void alSourceUnqueueBuffers(ALuint id, int32_t n, ALuint* ids) {
    MixerLock lock;
    MixerSource* source = MixerSourceOrNameError(lock.Context(), id);
    if (source == nullptr) return;
    if (source->buffersProcessed < n) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        MixerBuffer* buffer = source->queueFirst;
        if (buffer == nullptr) break;
        source->queueFirst = buffer->queueNext;
        if (source->queueFirst != nullptr) source->queueFirst->queuePrevious = nullptr;
        else source->queueLast = nullptr;
        buffer->queueNext = nullptr;
        buffer->queuePrevious = nullptr;
        ids[i] = buffer->id;
        if (source->currentBuffer == buffer) source->currentBuffer = nullptr;
        --source->buffersQueued;
        --source->buffersProcessed;
    }
}

void alSetSourceListenerMask(ALuint id, int32_t mask) {
    MixerLock lock;
    MixerSource* source = MixerSourceOrNameError(lock.Context(), id);
    if (source != nullptr) source->listenerMask = mask;
}

// ---- Buffers ----

void alGenBuffers(int32_t n, ALuint* ids) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    if (context == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerBuffer* buffer = new MixerBuffer();
        buffer->id = context->nextBufferId++;
        buffer->previous = context->lastBuffer;
        if (context->lastBuffer != nullptr) context->lastBuffer->next = buffer;
        else context->firstBuffer = buffer;
        context->lastBuffer = buffer;
        ids[i] = buffer->id;
    }
}

void alDeleteBuffers(int32_t n, const ALuint* ids) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    if (context == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        MixerBuffer* buffer = Mixer_FindBuffer(context, ids[i]);
        if (buffer == nullptr) continue;
        if (buffer->previous != nullptr) buffer->previous->next = buffer->next;
        else context->firstBuffer = buffer->next;
        if (buffer->next != nullptr) buffer->next->previous = buffer->previous;
        else context->lastBuffer = buffer->previous;
        MixerReleaseBuffer(buffer);
    }
}

void alBufferData(ALuint id, ALenum format, const void* data, int32_t size, int32_t frequency) {
    MixerLock lock;
    MixerBuffer* buffer = Mixer_FindBuffer(lock.Context(), id);
    if (buffer == nullptr) {
        Mixer_SetError(AL_INVALID_NAME);
        return;
    }
    if (size <= 0) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16:
    case AL_FORMAT_MONO_FLOAT32: case AL_FORMAT_STEREO_FLOAT32: case AL_FORMAT_MONO_DOUBLE_EXT:
    case AL_FORMAT_STEREO_DOUBLE_EXT:
        break;
    default:
        Mixer_SetError(AL_INVALID_ENUM);
        return;
    }
    const int32_t frameSize = ALu_FormatBytes(format) * ALu_FormatChannels(format);
    if (size % frameSize != 0) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    buffer->data = static_cast<const uint8_t*>(data);
    buffer->format = format;
    buffer->size = size;
    buffer->frequency = frequency;
    buffer->frameSize = frameSize;
    buffer->length = size / frameSize;
    buffer->loopStart = 0;
}

void alGetBufferi(ALuint id, ALenum param, ALint* out) {
    MixerLock lock;
    MixerBuffer* buffer = id == 0 ? nullptr : Mixer_FindBuffer(lock.Context(), id);
    if (buffer == nullptr) {
        Mixer_SetError(AL_INVALID_NAME);
        return;
    }
    if (out == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    switch (param) {
    case AL_FREQUENCY: *out = buffer->frequency; return;
    case AL_BITS: *out = ALu_FormatBytes(buffer->format) * 8; return;
    case AL_CHANNELS: *out = ALu_FormatChannels(buffer->format); return;
    case AL_SIZE: *out = buffer->size; return;
    default: Mixer_SetError(AL_INVALID_ENUM); return;
    }
}

bool alIsBuffer(ALuint id) {
    MixerLock lock;
    if (lock.Context() == nullptr || id == 0) return false;
    return Mixer_FindBuffer(lock.Context(), id) != nullptr;
}

void alSetBufferName(ALuint id, const char* name) {
    MixerLock lock;
    MixerBuffer* buffer = Mixer_FindBuffer(lock.Context(), id);
    if (buffer != nullptr) buffer->name = name != nullptr ? name : "";
}

void alSetBufferOwnsData(ALuint id) {
    MixerLock lock;
    MixerBuffer* buffer = Mixer_FindBuffer(lock.Context(), id);
    if (buffer != nullptr) buffer->flags |= kMixerBufferOwnsData;
}

void Mixer_SetBufferOwnsSystemData(ALuint id) {
    MixerLock lock;
    MixerBuffer* buffer = Mixer_FindBuffer(lock.Context(), id);
    if (buffer != nullptr) buffer->flags |= kMixerBufferOwnsData | kMixerBufferSystemHeap;
}

// ---- Listener ----

void alListener3f(ALenum param, float x, float y, float z) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    if (context == nullptr) return;
    float* target = nullptr;
    if (param == AL_POSITION) target = context->listenerPosition;
    else if (param == AL_VELOCITY) target = context->listenerVelocity;
    if (target == nullptr) {
        Mixer_SetError(AL_INVALID_ENUM);
        return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alListenerf(ALenum param, float value) {
    MixerLock lock;
    if (lock.Context() == nullptr) return;
    if (param != AL_GAIN) {
        Mixer_SetError(AL_INVALID_ENUM);
    } else if (!(value >= 0.0f)) {
        Mixer_SetError(AL_INVALID_VALUE);
    } else {
        lock.Context()->listenerGain = value;
    }
}

void alListenerfv(ALenum param, const float* values) {
    MixerLock lock;
    ALCcontext* context = lock.Context();
    if (context == nullptr) return;
    switch (param) {
    case AL_POSITION:
    case AL_VELOCITY: alListener3f(param, values[0], values[1], values[2]); return;
    case AL_GAIN: alListenerf(param, values[0]); return;
    case AL_ORIENTATION:
        std::memcpy(context->listenerAt, values, 3 * sizeof(float));
        std::memcpy(context->listenerUp, values + 3, 3 * sizeof(float));
        return;
    default: Mixer_SetError(AL_INVALID_ENUM); return;
    }
}
