// Ogg Vorbis decoding: whole-sound decoding, the channel threads that stream sounds into their
// voices' sources, and the streams table.
#include "Files/Sound/Audio_Ogg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "Files/IO/IO_LoadSave.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_OggSync.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kOggThreadsPerSet = 4;
constexpr size_t kOggLogEntryLimit = 255;
constexpr size_t kOggLogLimit = 2047;

// ---- Memory streams over a sound's Ogg bytes ----

size_t OggMemoryRead(void* out, size_t size, size_t count, void* source) {
    SOggChannel* channel = static_cast<SOggChannel*>(source);
    const CSoundAsset* sound = channel->sound;
    const uint32_t left = sound->oggSize - std::min(channel->readPosition, sound->oggSize);
    const size_t wanted = size * count;
    const size_t take = std::min<size_t>(wanted, left);
    std::memcpy(out, sound->oggData + channel->readPosition, take);
    channel->readPosition += static_cast<uint32_t>(take);
    return take;
}

int OggMemorySeek(void* source, ogg_int64_t offset, int whence) {
    SOggChannel* channel = static_cast<SOggChannel*>(source);
    const int64_t size = channel->sound->oggSize;
    int64_t position = 0;
    if (whence == SEEK_SET) position = offset;
    else if (whence == SEEK_CUR) position = channel->readPosition + offset;
    else position = size - offset;
    if (position < 0) position = 0;
    if (position > size) {
        channel->readPosition = static_cast<uint32_t>(size);
        return -1;
    }
    channel->readPosition = static_cast<uint32_t>(position);
    return 0;
}

int OggMemoryClose(void*) { return 0; }

long OggMemoryTell(void* source) { return static_cast<long>(static_cast<SOggChannel*>(source)->readPosition); }

const ov_callbacks kOggMemoryCallbacks = {OggMemoryRead, OggMemorySeek, OggMemoryClose, OggMemoryTell};

std::string OggFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string OggFormat(const char* format, ...) {
    char text[kOggLogEntryLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

ALenum OggFormatOf(const vorbis_info* info) { return info != nullptr && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// ---- Channel operations on the decoding thread ----

void OggLog(COggThread* thread, const std::string& text) { thread->log.Append(thread->mutex, "%s", text.c_str()); }

void OggClose(SOggChannel* channel) {
    alSourceStop(channel->source);
    ALint queued = 0;
    alGetSourcei(channel->source, AL_BUFFERS_QUEUED, &queued);
    ALuint ids[8];
    while (queued > 0) {
        const int32_t take = std::min<ALint>(queued, 8);
        alSourceUnqueueBuffers(channel->source, take, ids);
        queued -= take;
    }
    ogg_detail::CloseDecoder(channel);
    channel->state = kOggChannelClosed;
    channel->playedBuffers = 0;
}

void OggSetPlaying(COggThread* thread, SOggChannel* channel, bool playing) {
    MutexHold hold(thread->mutex);
    channel->playing = playing;
}

// Decodes a block into one of the channel's buffers; the byte count (0 at the end or on error).
int32_t OggFillBuffer(COggThread* thread, SOggChannel* channel, ALuint buffer, bool loop) {
    std::string error;
    const uint8_t* half = channel->half[channel->currentHalf];
    const int32_t bytes = ogg_detail::DecodeBlock(channel, loop, &error);
    if (!error.empty()) OggLog(thread, error);
    if (bytes <= 0) return 0;
    alBufferData(buffer, OggFormatOf(channel->info), half, bytes, channel->info->rate);
    return bytes;
}

// Decodes two blocks into the channel's buffers, queues them and plays the source; false
// (channel closed) when the first block is empty.
bool OggPrime(COggThread* thread, SOggChannel* channel) {
    const bool loop = channel->state == kOggChannelLooping;
    if (OggFillBuffer(thread, channel, channel->buffers[0], loop) == 0) {
        OggClose(channel);
        OggSetPlaying(thread, channel, false);
        return false;
    }
    const int32_t second = OggFillBuffer(thread, channel, channel->buffers[1], loop);
    alSourceQueueBuffers(channel->source, second > 0 ? 2 : 1, channel->buffers);
    return true;
}

void OggStart(COggThread* thread, SOggChannel* channel, bool loop, int32_t seekTime) {
    std::string error;
    if (!ogg_detail::OpenChannel(channel, channel->sound, &error)) {
        // The voice stays active and silent until it is stopped.
        OggLog(thread, error);
        return;
    }
    channel->state = loop ? kOggChannelLooping : kOggChannelOpen;
    channel->playedBuffers = 0;
    alSourcei(channel->source, AL_BUFFER, 0);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) OggLog(thread, OggFormat("AL Error %x detaching buffer", e));
    alSourcei(channel->source, AL_LOOPING, 0);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) OggLog(thread, OggFormat("AL Error %x set looping to false", e));
    if (seekTime > 0) ov_time_seek(&channel->decoder, seekTime);
    channel->currentHalf = 0;
    if (!OggPrime(thread, channel)) return;
    Mixer_PlayWithMask(channel->source, channel->listenerMask);
}

void OggSeek(COggThread* thread, SOggChannel* channel, int32_t seekTime) {
    if (channel->state == kOggChannelClosed) return;
    ALint sourceState = AL_INITIAL;
    alGetSourcei(channel->source, AL_SOURCE_STATE, &sourceState);
    const int32_t state = channel->state;
    OggClose(channel);  // stops and unqueues; the decoder is reopened below
    std::string error;
    if (!ogg_detail::OpenChannel(channel, channel->sound, &error)) {
        OggLog(thread, error);
        OggSetPlaying(thread, channel, false);
        return;
    }
    channel->state = state;
    ov_time_seek(&channel->decoder, seekTime);
    if (!OggPrime(thread, channel)) return;
    Mixer_PlayWithMask(channel->source, channel->listenerMask);
    alSourcef(channel->source, AL_SAMPLE_OFFSET, 0.0f);
    if (sourceState == AL_PAUSED) alSourcePause(channel->source);
}

void OggService(COggThread* thread, SOggChannel* channel) {
    ALint processed = 0;
    alGetSourcei(channel->source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(channel->source, 1, &buffer);
        if (buffer == 0) break;
        ++channel->playedBuffers;
        if (channel->state == kOggChannelEnded ||
            OggFillBuffer(thread, channel, buffer, channel->state == kOggChannelLooping) == 0) {
            channel->state = kOggChannelEnded;
        } else {
            alSourceQueueBuffers(channel->source, 1, &buffer);
        }
    }
    ALint sourceState = AL_INITIAL;
    alGetSourcei(channel->source, AL_SOURCE_STATE, &sourceState);
    if (sourceState != AL_STOPPED) return;
    if (channel->state == kOggChannelEnded) {
        OggClose(channel);
        OggSetPlaying(thread, channel, false);
    } else {
        Mixer_PlayWithMask(channel->source, channel->listenerMask);  // ran dry: go on
    }
}

uint32_t OggThreadMain(Thread* wrapper) {
    COggThread* thread = static_cast<COggThread*>(wrapper->GetArgument());
    for (;;) {
        const int64_t passStart = Timing_GetMicroseconds();
        bool quit = false;
        {
            MutexHold hold(thread->mutex);
            quit = thread->quitRequest;
            for (size_t c = 0; c < thread->channels.size(); ++c) {
                SOggChannel* channel = thread->channels[c].get();
                thread->commandSnapshot[c] = channel->pendingCommand;
                if (channel->pendingSound != nullptr) {
                    channel->sound = channel->pendingSound;
                    channel->pendingSound = nullptr;
                }
                channel->pendingCommand = 0;
                channel->seekTime = static_cast<int32_t>(channel->position * 1000.0f);
            }
        }
        if (quit) break;
        for (size_t c = 0; c < thread->channels.size(); ++c) {
            SOggChannel* channel = thread->channels[c].get();
            const uint8_t command = thread->commandSnapshot[c];
            if (command == 0 && channel->state == kOggChannelClosed) continue;
            if ((command & kOggCommandStart) != 0 || command == kOggCommandStop) {
                if (channel->state != kOggChannelClosed) OggClose(channel);
                if (command == kOggCommandStop) OggSetPlaying(thread, channel, false);
            }
            if ((command & kOggCommandStart) != 0) {
                OggStart(thread, channel, (command & kOggCommandLoop) != 0,
                         (command & kOggCommandSeek) != 0 ? channel->seekTime : 0);
            } else if ((command & kOggCommandSeek) != 0) {
                OggSeek(thread, channel, channel->seekTime);
            }
            if (channel->state != kOggChannelClosed) OggService(thread, channel);
        }
        const int64_t left = 16000 - (Timing_GetMicroseconds() - passStart);
        if (left > 0) Thread_Sleep(static_cast<uint32_t>((left + 999) / 1000));
    }
    for (auto& channel : thread->channels) {
        if (channel->state != kOggChannelClosed) OggClose(channel.get());
        OggSetPlaying(thread, channel.get(), false);
    }
    return 0;
}

void OggFreeChannel(SOggChannel* channel) {
    ogg_detail::CloseDecoder(channel);
    if (channel->buffersMade) alDeleteBuffers(2, channel->buffers);
    channel->buffersMade = false;
}

}  // namespace

SOggChannel::SOggChannel() = default;

void OggThreadLog::Append(Mutex& mutex, const char* format, ...) {
    char entry[kOggLogEntryLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(entry, sizeof entry, format, arguments);
    va_end(arguments);
    MutexHold hold(mutex);
    const size_t room = kOggLogLimit > text.size() ? kOggLogLimit - text.size() : 0;
    text.append(entry, std::min(room, std::strlen(entry)));
    pending = true;
}

// ---- Decoding helpers ----

namespace ogg_detail {

bool OpenChannel(SOggChannel* channel, CSoundAsset* sound, std::string* error) {
    CloseDecoder(channel);
    channel->sound = sound;
    if (sound->streamed) {
        FILE* file = sound->filePath.empty() ? nullptr : std::fopen(sound->filePath.c_str(), "rb");
        if (file == nullptr) {
            *error = OggFormat("Could not open Ogg file %s\n", sound->filePath.c_str());
            return false;
        }
        const int result = ov_open(file, &channel->decoder, nullptr, 0);
        if (result != 0) {
            std::fclose(file);
            *error = OggFormat("ov_open error %d\n", result);
            return false;
        }
    } else {
        if (sound->oggData == nullptr) {
            *error = OggFormat("ov_open_callbacks error %d\n", OV_EREAD);
            return false;
        }
        channel->readPosition = 0;
        const int result = ov_open_callbacks(channel, &channel->decoder, nullptr, 0, kOggMemoryCallbacks);
        if (result != 0) {
            *error = OggFormat("ov_open_callbacks error %d\n", result);
            return false;
        }
    }
    channel->decoderOpen = true;
    channel->info = ov_info(&channel->decoder, -1);
    if (channel->info == nullptr || channel->info->channels < 1 || channel->info->rate < 1) {
        CloseDecoder(channel);
        *error = OggFormat("ov_open_callbacks error %d\n", OV_EBADHEADER);
        return false;
    }
    return true;
}

void CloseDecoder(SOggChannel* channel) {
    if (channel->decoderOpen) ov_clear(&channel->decoder);
    channel->decoderOpen = false;
    channel->info = nullptr;
}

int32_t DecodeBlock(SOggChannel* channel, bool loop, std::string* error) {
    uint8_t* half = channel->half[channel->currentHalf];
    int32_t got = 0;
    bool seekedSinceData = false;
    while (got < kOggBlockBytes) {
        int bitstream = 0;
        const long read = ov_read(&channel->decoder, reinterpret_cast<char*>(half + got), kOggBlockBytes - got, &bitstream);
        if (read == 0) {
            // A stream without samples would loop for ever: one wrap per block at most.
            if (!loop || seekedSinceData) break;
            const int result = ov_raw_seek(&channel->decoder, 0);
            if (result != 0) {
                *error = OggFormat("ov_raw_seek error %d\n", result);
                break;
            }
            seekedSinceData = true;
            continue;
        }
        if (read < 0) {
            *error = OggFormat("ov_read error: %d\n", static_cast<int>(read));
            channel->currentHalf ^= 1;
            return 0;
        }
        got += static_cast<int32_t>(read);
        seekedSinceData = false;
    }
    channel->currentHalf ^= 1;
    return got;
}

}  // namespace ogg_detail

// ---- Whole decoding and information ----

ALuint DecompressOgg(CSoundAsset* sound) {
    if (sound->oggData == nullptr) return 0;
    Console_Debug().Output("Decoding ogg %s ...\n", sound->fileName.c_str());
    SOggChannel stream;
    std::string error;
    stream.sound = sound;
    stream.readPosition = 0;
    const int opened = ov_open_callbacks(&stream, &stream.decoder, nullptr, 0, kOggMemoryCallbacks);
    if (opened != 0) {
        Console_Debug().Output("Error %d opening ogg stream for %s\n", opened, sound->fileName.c_str());
        return 0;
    }
    stream.decoderOpen = true;
    vorbis_info* info = ov_info(&stream.decoder, -1);
    const int32_t channels = info != nullptr ? info->channels : 0;
    const int64_t total = ov_pcm_total(&stream.decoder, -1);
    const int64_t size = total * (channels == 1 ? 2 : 4);
    // A damaged stream can claim any total: only sizes a mixer buffer can hold are tried, and
    // the allocation's failure is reported here, never as the allocator's fatal error.
    void* data = nullptr;
    if (info != nullptr && info->rate > 0 && total > 0 && size <= 0x7FFFFFFF) data = std::malloc(static_cast<size_t>(size));
    if (data == nullptr) {
        Console_Debug().Output("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                               static_cast<int32_t>(size), sound->fileName.c_str());
        ogg_detail::CloseDecoder(&stream);
        return 0;
    }
    int64_t got = 0;
    while (got < size) {
        int bitstream = 0;
        const int chunk = static_cast<int>(std::min<int64_t>(size - got, 65536));
        const long read = ov_read(&stream.decoder, static_cast<char*>(data) + got, chunk, &bitstream);
        if (read == 0) break;
        if (read < 0) {
            Console_Debug().Output("ov_read error: %d\n", static_cast<int>(read));
            break;
        }
        got += read;
    }
    if (got != size) {
        Console_Debug().Output("Ogg unexpected decompressed size: %d (expected: %d)\n", static_cast<int32_t>(got),
                               static_cast<int32_t>(size));
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data, static_cast<int32_t>(got),
                 info->rate);
    const int32_t failed = Audio_CheckError("DecompressOgg: alBufferData");
    ogg_detail::CloseDecoder(&stream);
    if (failed != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        std::free(data);
        return 0;
    }
    Mixer_SetBufferOwnsSystemData(buffer);
    return buffer;
}

void COggAudio::ReadInfo(CSoundAsset* sound) {
    Audio_ResolveStreamPath(sound);
    if (sound->streamed && sound->filePath.empty()) {
        std::string path;
        Path_ResolveBundle(sound->fileName.c_str(), path);
        Console_Debug().Output("can't find file for %s at %s\n", sound->fileName.c_str(), path.c_str());
        return;
    }
    SOggChannel stream;
    std::string error;
    if (!ogg_detail::OpenChannel(&stream, sound, &error)) {
        Console_Debug().Output("%s", error.c_str());
        return;
    }
    const int64_t total = ov_pcm_total(&stream.decoder, -1);
    sound->sampleRate = static_cast<int32_t>(stream.info->rate);
    sound->channels = stream.info->channels;
    sound->sampleTotal = total > 0 ? total : 0;
    sound->length = total > 0 ? static_cast<float>(static_cast<double>(total) / sound->sampleRate) : 0.0f;
    ogg_detail::CloseDecoder(&stream);
}

// ---- The channel threads ----

COggAudio::~COggAudio() { Reset(); }

void COggAudio::Init(int32_t threads, int32_t channels) {
    m_threadCount = threads;
    m_sourceChannels = channels;
    m_channelCount = channels - (channels % threads);
    m_threads.clear();
    for (int32_t t = 0; t < threads; ++t) {
        auto thread = std::make_unique<COggThread>();
        thread->firstSlot = t;
        m_threads.push_back(std::move(thread));
    }
}

bool COggAudio::StartThread(int32_t index) {
    COggThread* thread = m_threads[static_cast<size_t>(index)].get();
    const int32_t perThread = m_channelCount / kOggThreadsPerSet;
    if (perThread <= 0 || index + kOggThreadsPerSet * (perThread - 1) >= m_sourceChannels) return false;
    const AudioSystemState& state = Audio_State();
    for (int32_t j = 0; j < perThread; ++j) {
        auto channel = std::make_unique<SOggChannel>();
        channel->sourceSlot = index + kOggThreadsPerSet * j;
        channel->source = channel->sourceSlot < static_cast<int32_t>(state.sources.size())
                              ? state.sources[static_cast<size_t>(channel->sourceSlot)]
                              : 0;
        Audio_CheckError("SOggChannel before alGenBuffers");
        alGenBuffers(2, channel->buffers);
        channel->buffersMade = Audio_CheckError("SOggChannel alGenBuffers") == AL_NO_ERROR;
        channel->pcm = std::make_unique<uint8_t[]>(2 * kOggBlockBytes);
        channel->half[0] = channel->pcm.get();
        channel->half[1] = channel->pcm.get() + kOggBlockBytes;
        thread->channels.push_back(std::move(channel));
    }
    thread->commandSnapshot.assign(thread->channels.size(), 0);
    if (!thread->thread.Start(OggThreadMain, thread, "OggThread", ThreadPriority_TimeCritical)) {
        Console_Debug().Output("Error %d creating ogg thread\n", thread->thread.GetLastError());
        for (auto& channel : thread->channels) OggFreeChannel(channel.get());
        thread->channels.clear();
        return false;
    }
    thread->started = true;
    return true;
}

COggThread* COggAudio::StartedThreadOf(int32_t slot) {
    if (slot < 0 || m_threadCount <= 0) return nullptr;
    const int32_t index = slot % m_threadCount;
    if (index >= static_cast<int32_t>(m_threads.size())) return nullptr;
    COggThread* thread = m_threads[static_cast<size_t>(index)].get();
    if (!thread->started && !StartThread(index)) return nullptr;
    return thread;
}

SOggChannel* COggAudio::FindChannel(int32_t slot, int32_t syncGroup) {
    if (syncGroup != -1) return nullptr;  // sync-group members have no slot of their own
    if (slot < 0 || m_threadCount <= 0) return nullptr;
    const int32_t index = slot % m_threadCount;
    if (index >= static_cast<int32_t>(m_threads.size())) return nullptr;
    COggThread* thread = m_threads[static_cast<size_t>(index)].get();
    const size_t channel = static_cast<size_t>(slot / m_threadCount);
    // A slot past the channels the threads have (a channel count that is not a multiple of
    // four) has no channel.
    if (!thread->started || channel >= thread->channels.size()) return nullptr;
    return thread->channels[channel].get();
}

int32_t COggAudio::PlaySound(int32_t slot, CSoundAsset* sound, bool loop, float startPosition, int32_t listenerMask,
                             int32_t syncGroup) {
    if (sound->streamed && sound->filePath.empty()) {
        Console_Debug().Output("COggAudio::PlaySound- could not find audio file for sound %s\n", sound->fileName.c_str());
        return -1;
    }
    if (syncGroup != -1) return AddToSyncGroup(syncGroup, sound);
    COggThread* thread = StartedThreadOf(slot);
    SOggChannel* channel = thread != nullptr ? FindChannel(slot, -1) : nullptr;
    if (channel == nullptr) return -1;
    MutexHold hold(thread->mutex);
    channel->pendingCommand = static_cast<uint8_t>(kOggCommandStart | (loop ? kOggCommandLoop : 0) |
                                                   (startPosition > 0.0f ? kOggCommandSeek : 0));
    channel->position = startPosition > 0.0f ? startPosition : 0.0f;
    channel->listenerMask = listenerMask;
    channel->pendingSound = sound;
    channel->playing = true;
    channel->playedBuffers = 0;
    for (ALuint buffer : channel->buffers) alSetBufferName(buffer, sound->fileName.c_str());
    return slot / m_threadCount;
}

void COggAudio::StopChannel(int32_t slot) {
    SOggChannel* channel = FindChannel(slot, -1);
    if (channel == nullptr) return;
    MutexHold hold(m_threads[static_cast<size_t>(slot % m_threadCount)]->mutex);
    channel->pendingCommand = kOggCommandStop;
}

void COggAudio::SeekChannel(int32_t slot, float seconds) {
    SOggChannel* channel = FindChannel(slot, -1);
    if (channel == nullptr) return;
    MutexHold hold(m_threads[static_cast<size_t>(slot % m_threadCount)]->mutex);
    channel->pendingCommand |= kOggCommandSeek;
    channel->position = seconds;
}

float COggAudio::ChannelTrackPosition(int32_t slot, CSoundAsset* sound, bool loop) {
    ALint sampleOffset = 0;
    SOggChannel* channel = FindChannel(slot, -1);
    if (channel == nullptr || sound->sampleRate <= 0) return 0.0f;
    alGetSourcei(channel->source, AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    ALint processed = 0;
    alGetSourcei(channel->source, AL_BUFFERS_PROCESSED, &processed);
    int32_t played = 0;
    float start = 0.0f;
    {
        MutexHold hold(m_threads[static_cast<size_t>(slot % m_threadCount)]->mutex);
        played = channel->playedBuffers;
        start = channel->position;
    }
    const int32_t framesPerBuffer = kOggBlockBytes / (std::max(sound->channels, 1) * 2);
    float position = static_cast<float>((static_cast<double>(played + processed) * framesPerBuffer + sampleOffset) /
                                        sound->sampleRate) +
                     start;
    if (sound->length > 0.0f && position > sound->length) {
        position = loop ? std::fmod(position, sound->length) : sound->length;
    }
    return position;
}

void COggAudio::Tick(std::vector<std::unique_ptr<CSoundVoice>>& voices) {
    for (size_t t = 0; t < m_threads.size(); ++t) {
        COggThread* thread = m_threads[t].get();
        if (!thread->started) continue;
        std::string log;
        {
            MutexHold hold(thread->mutex);
            if (thread->log.pending) log.swap(thread->log.text);
            thread->log.pending = false;
        }
        if (!log.empty()) Console_Debug().Output("ThreadIndex:(%d): %s", static_cast<int32_t>(t), log.c_str());
        for (auto& channel : thread->channels) {
            if (channel->sourceSlot >= static_cast<int32_t>(voices.size())) break;
            CSoundVoice* voice = voices[static_cast<size_t>(channel->sourceSlot)].get();
            if (!voice->active || !voice->oggPlayed) continue;
            bool playing = false;
            {
                MutexHold hold(thread->mutex);
                playing = channel->playing;
            }
            if (!playing) Audio_ReleaseVoice(voice);
        }
    }
    AudioSystemState& state = Audio_State();
    for (size_t i = state.streams.size(); i-- > 0;) {
        CSoundAsset* stream = state.streams[i].get();
        if (stream == nullptr || !stream->destroyed) continue;
        bool inUse = false;
        for (auto& thread : m_threads) {
            MutexHold hold(thread->mutex);
            for (auto& channel : thread->channels) {
                if (channel->playing && (channel->sound == stream || channel->pendingSound == stream)) inUse = true;
            }
        }
        if (!inUse) state.streams[i].reset();
    }
    TickSyncGroups();
}

void COggAudio::Reset() {
    for (auto& thread : m_threads) {
        if (!thread->started) continue;
        {
            MutexHold hold(thread->mutex);
            thread->quitRequest = true;
        }
        thread->thread.Join();
        for (auto& channel : thread->channels) OggFreeChannel(channel.get());
    }
    m_threads.clear();
    m_threadCount = 0;
    m_channelCount = 0;
    for (size_t i = 0; i < m_syncGroups.size(); ++i) {
        if (m_syncGroups[i] != nullptr) ShutDownSyncGroup(i);
    }
}

// ---- Streams ----

void Audio_ResolveStreamPath(CSoundAsset* sound) {
    if (!sound->streamed || !sound->filePath.empty()) return;
    std::string path;
    if (Path_ResolveBundle(sound->fileName.c_str(), path) == 0 && !path.empty() && File_ExistsUtf8(path.c_str())) {
        sound->filePath = path;
    }
}

int32_t Audio_CreateStream(const char* fileName) {
    if (!Audio_Running()) return -1;
    const std::string name = fileName != nullptr ? fileName : "";
    // The save folder first, then the program folder, under the file area's rules.
    const std::string path = File_FindSaveThenBundle(name.c_str());
    if (path.empty()) {
        Console_Debug().Output("audio_create_stream : could not file file '%s'\n", name.c_str());
        return -1;
    }
    AudioSystemState& state = Audio_State();
    auto stream = std::make_unique<CSoundAsset>();
    stream->mixerBuffer = 0;
    stream->channels = 1;
    stream->length = 0.0f;
    stream->streamed = true;
    stream->compressed = true;
    stream->fileName = path;
    stream->filePath = path;
    size_t slot = 0;
    while (slot < state.streams.size() && state.streams[slot] != nullptr) ++slot;
    if (slot == state.streams.size()) state.streams.emplace_back();
    state.streams[slot] = std::move(stream);
    const int32_t id = kAudioStreamBase + static_cast<int32_t>(slot);
    Console_Debug().Output("create stream %d\n", id);
    return id;
}

int32_t Audio_DestroyStream(int32_t id) {
    if (!Audio_IsStreamId(id)) {
        Console_Debug().Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    CSoundAsset* stream = Audio_GetSound(id);
    if (stream == nullptr) return -1;
    for (const auto& voice : Audio_State().voices) {
        if (voice->soundId == id) Audio_StopVoice(voice.get(), true);
    }
    stream->destroyed = true;
    return 1;
}
