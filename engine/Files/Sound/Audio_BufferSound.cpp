// Buffer sounds (part of a game buffer as one mixer buffer, by reference), play queues (pieces
// queued one after another on one voice, each handed back by an asynchronous event once played)
// and the delivery of recorded samples.
#include "Files/Sound/Audio_BufferSound.h"

#include <algorithm>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Error.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

constexpr int32_t kBufferSoundGrowth = 16;
constexpr int32_t kBufferSoundQueuePriority = 10;

ALenum BufferSoundMixerFormat(int32_t format, int32_t channels) {
    const bool stereo = channels == 1;  // audio_stereo; audio_mono and audio_3d are mono
    if (format == BUFFER_U8) return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

CSoundAsset* BufferSoundAt(int32_t id) {
    auto& table = Audio_State().bufferSounds;
    const int64_t slot = static_cast<int64_t>(id) - kAudioBufferSoundBase;
    if (slot < 0 || slot >= static_cast<int64_t>(table.size())) return nullptr;
    return table[static_cast<size_t>(slot)].get();
}

CSoundAsset* QueueAt(int32_t id) {
    auto& table = Audio_State().queues;
    const int64_t slot = static_cast<int64_t>(id) - kAudioQueueBase;
    if (slot < 0 || slot >= static_cast<int64_t>(table.size())) return nullptr;
    return table[static_cast<size_t>(slot)].get();
}

// True while a play queue's source still holds the mixer buffer in its queue: the mixing thread
// may be reading the game buffer's bytes through it.
bool BufferSoundIsQueued(ALuint mixerBuffer) {
    ALCcontext* context = Audio_State().context;
    if (context == nullptr) return false;
    MutexHold hold(context->mutex);
    for (const auto& voice : Audio_State().voices) {
        if (!Audio_IsQueueId(voice->soundId)) continue;
        const MixerSource* source = Mixer_FindSource(context, Audio_SourceOf(voice.get()));
        for (const MixerBuffer* queued = source != nullptr ? source->queueFirst : nullptr; queued != nullptr;
             queued = queued->queueNext) {
            if (queued->id == mixerBuffer) return true;
        }
    }
    return false;
}

void BufferSoundLogError(const char* format, int32_t id) {
    if (alGetError() != AL_NO_ERROR) Console_Debug().Output(format, id);
}

}  // namespace

int32_t Audio_CreateBufferSound(int32_t bufferIndex, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels) {
    if (format != BUFFER_U8 && format != BUFFER_S16) {
        Code_Error("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr) {
        Console_Debug().Output("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferIndex);
        return -1;
    }
    if (buffer->m_used == 0) {
        Console_Debug().Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferIndex);
        return -1;
    }
    rate = std::clamp(rate, 1000, 48000);
    if (channels < 0 || channels > 2) {
        Code_Error("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    offset = std::max(offset, 0);
    // Computed in 64 bits: offset + length cannot wrap round, and a negative length is refused.
    if (static_cast<int64_t>(offset) + length > buffer->m_used || length < 0) {
        Console_Debug().Output("audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d",
                               offset, length);
        return -1;
    }
    if (length == 0) length = buffer->m_used - offset;
    auto& table = Audio_State().bufferSounds;
    size_t slot = 0;
    while (slot < table.size() && table[slot] != nullptr) ++slot;
    if (slot == table.size()) table.resize(table.size() + kBufferSoundGrowth);
    auto sound = std::make_unique<CSoundAsset>();
    ALuint mixerBuffer = 0;
    alGenBuffers(1, &mixerBuffer);
    bool failed = Audio_CheckError("Audio_CreateBufferSound(1)") != AL_NO_ERROR;
    if (!failed) {
        alBufferData(mixerBuffer, BufferSoundMixerFormat(format, channels), buffer->m_data + offset, length, rate);
        failed = Audio_CheckError("Audio_CreateBufferSound(2)") != AL_NO_ERROR;
        if (failed) {
            Console_Debug().Output(
                "audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        }
    }
    if (failed) {
        if (mixerBuffer != 0) alDeleteBuffers(1, &mixerBuffer);
        return -1;
    }
    const int32_t soundChannels = channels == 1 ? 2 : 1;
    const int32_t bytesPerSample = format == BUFFER_U8 ? 1 : 2;
    sound->mixerBuffer = mixerBuffer;
    sound->channels = soundChannels;
    sound->length = static_cast<float>(static_cast<double>(length) / (static_cast<double>(rate) * soundChannels * bytesPerSample));
    sound->sourceBuffer = bufferIndex;
    ++buffer->m_references;
    table[slot] = std::move(sound);
    return kAudioBufferSoundBase + static_cast<int32_t>(slot);
}

int32_t Audio_FreeBufferSound(int32_t id) {
    CSoundAsset* sound = BufferSoundAt(id);
    if (sound == nullptr) return 0;
    // A piece still queued on a play queue stays: the mixer may be reading its bytes.
    if (BufferSoundIsQueued(sound->mixerBuffer)) return 0;
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId == id) Audio_StopVoice(voice.get(), true);
    }
    if (IBuffer* buffer = Buffer_Get(sound->sourceBuffer)) {
        if (--buffer->m_references < 0) {
            Console_Debug().Output("Decrementing buffer ref count to less than zero\n");
        }
    }
    if (sound->hasMixerBuffer()) alDeleteBuffers(1, &sound->mixerBuffer);
    Audio_State().bufferSounds[static_cast<size_t>(id - kAudioBufferSoundBase)].reset();
    return 1;
}

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels) {
    if (channels < 0 || channels > 2) {
        Code_Error("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    rate = std::max(rate, 1000);
    if (format != BUFFER_U8 && format != BUFFER_S16) {
        Code_Error("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    auto& table = Audio_State().queues;
    size_t slot = 0;
    while (slot < table.size() && table[slot] != nullptr) ++slot;
    if (slot == table.size()) table.emplace_back();
    auto queue = std::make_unique<CSoundAsset>();
    queue->isQueue = true;
    queue->mixerBuffer = static_cast<ALuint>(-1);
    queue->channels = 1;
    queue->length = 0.0f;
    queue->sampleRate = std::min(rate, 48000);
    queue->queueFormat = format;
    queue->queueChannels = channels;
    table[slot] = std::move(queue);
    const int32_t id = kAudioQueueBase + static_cast<int32_t>(slot);
    Console_Debug().Output("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t bufferIndex, int32_t offset, int32_t length) {
    CSoundAsset* queue = QueueAt(queueId);
    if (queue == nullptr) {
        Console_Debug().Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    const int32_t piece = Audio_CreateBufferSound(bufferIndex, queue->queueFormat, queue->sampleRate, offset, length,
                                                  queue->queueChannels);
    if (piece == -1) {
        Console_Debug().Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", piece);
        return -1;
    }
    // A voice released since the last piece may play something else by now.
    if (queue->queueVoice != nullptr && queue->queueVoice->soundId != queueId) queue->queueVoice = nullptr;
    CSoundVoice* voice = queue->queueVoice;
    if (voice == nullptr) {
        voice = Audio_FindFreeVoice(queueId, kBufferSoundQueuePriority);
        if (voice == nullptr) {
            Audio_FreeBufferSound(piece);
            return -1;
        }
        AudioSystemState& state = Audio_State();
        voice->voiceId = state.nextVoiceId++;
        voice->soundId = queueId;
        voice->gain = 1.0f;
        voice->fade.endTime = 0;
        voice->listenerMask = state.defaultListenerMask;
        voice->loop = false;
        voice->priority = kBufferSoundQueuePriority;
        const ALuint source = Audio_SourceOf(voice);
        alSourcef(source, AL_MAX_DISTANCE, 100000.0f);
        alSourcef(source, AL_GAIN, queue->gain);
        alSourcef(source, AL_PITCH, queue->pitch);
        alSourcei(source, AL_SOURCE_RELATIVE, 1);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcei(source, AL_DISTANCE_MODEL, AL_NONE);
        queue->queueVoice = voice;
    }
    const ALuint source = Audio_SourceOf(voice);
    const CSoundAsset* sound = Audio_GetSound(piece);
    if (sound != nullptr && sound->hasMixerBuffer()) {
        alSourceQueueBuffers(source, 1, &sound->mixerBuffer);
        BufferSoundLogError("audio_queue_buffer_sound : OpenAL Error queueing buffer %d\n", piece);
    }
    alSourcei(source, AL_LOOPING, 0);
    BufferSoundLogError("audio_queue_buffer_sound : OpenAL Error playing queued sound %d\n", piece);
    return voice->voiceId;
}

void Audio_ReturnQueueBuffers(CSoundVoice* voice, int32_t queueId, bool shutdown) {
    if (voice == nullptr) return;
    AudioSystemState& state = Audio_State();
    const ALuint source = Audio_SourceOf(voice);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        int32_t gameBuffer = -1;
        for (size_t i = 0; i < state.bufferSounds.size(); ++i) {
            const CSoundAsset* piece = state.bufferSounds[i].get();
            if (piece != nullptr && piece->mixerBuffer == buffer) {
                gameBuffer = piece->sourceBuffer;
                Audio_FreeBufferSound(kAudioBufferSoundBase + static_cast<int32_t>(i));
                break;
            }
        }
        if (!Audio_IsQueueId(voice->soundId)) continue;
        const DSMapPair pairs[] = {{"queue_id", static_cast<double>(queueId), nullptr},
                                   {"buffer_id", static_cast<double>(gameBuffer), nullptr},
                                   {"queue_shutdown", shutdown ? 1.0 : 0.0, nullptr}};
        Audio_PostMapEvent(74, DS_MapCreateFromPairs(3, pairs));
    }
}

int32_t Audio_FreePlayQueue(int32_t id) {
    CSoundAsset* queue = QueueAt(id);
    if (queue == nullptr) return 0;
    CSoundVoice* voice = queue->queueVoice;
    if (voice != nullptr && voice->soundId == id) {
        // Played and stopped at once, every queued piece counts as played and is handed back.
        const ALuint source = Audio_SourceOf(voice);
        alSourcePlay(source);
        alSourceStop(source);
        Audio_ReturnQueueBuffers(voice, id, true);
        Audio_StopVoice(voice, true);
    }
    Audio_State().queues[static_cast<size_t>(id - kAudioQueueBase)].reset();
    return 1;
}

void Audio_TickQueues() {
    AudioSystemState& state = Audio_State();
    for (size_t i = 0; i < state.queues.size(); ++i) {
        if (state.queues[i] == nullptr) continue;
        const int32_t id = kAudioQueueBase + static_cast<int32_t>(i);
        Audio_ReturnQueueBuffers(Audio_GetQueueVoice(id), id, false);
    }
}

void Audio_TickRecorders() {
    AudioSystemState& state = Audio_State();
    for (size_t i = 0; i < state.recorders.size(); ++i) {
        CAudioRecorder* recorder = state.recorders[i].get();
        if (recorder == nullptr || !recorder->recording) continue;
        int32_t available = 0;
        alcGetIntegerv(recorder->captureDevice, ALC_CAPTURE_SAMPLES, 1, &available);
        if (static_cast<double>(available) / recorder->sampleRate <= 0.1) continue;
        const int32_t bytes = 2 * available;
        const int32_t handle = Buffer_Create(bytes, BUFFER_FAST, 1);
        IBuffer* buffer = Buffer_Get(handle);
        if (buffer == nullptr) continue;
        alcCaptureSamples(recorder->captureDevice, buffer->m_data, available);
        buffer->m_used = std::min(bytes, buffer->m_size);
        const DSMapPair pairs[] = {{"buffer_id", static_cast<double>(handle), nullptr},
                                   {"channel_index", static_cast<double>(i), nullptr},
                                   {"data_len", static_cast<double>(bytes), nullptr}};
        Audio_PostMapEventWithBuffer(73, DS_MapCreateFromPairs(3, pairs), handle);
    }
}

void Audio_FreeRecorders() {
    AudioSystemState& state = Audio_State();
    for (auto& recorder : state.recorders) {
        if (recorder == nullptr || recorder->captureDevice == nullptr) continue;
        alcCaptureCloseDevice(recorder->captureDevice);
        delete recorder->captureDevice;
    }
    state.recorders.clear();
}
