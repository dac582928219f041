// Sync groups: several Ogg sounds decoded and added sample by sample into one pair of mix
// buffers queued on a source of the group's own, every member positioned from one shared sample
// counter so that layered music stays aligned.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_OggSync.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"

namespace {

constexpr float kSyncQuietGain = 0.01f;

void SyncLog(COggSyncGroup* group, const std::string& text) { group->log.Append(group->mutex, "%s", text.c_str()); }

void SyncUnqueueAll(COggSyncGroup* group) {
    alSourceStop(group->source);
    ALint queued = 0;
    alGetSourcei(group->source, AL_BUFFERS_QUEUED, &queued);
    ALuint ids[2];
    if (queued > 0) alSourceUnqueueBuffers(group->source, std::min<ALint>(queued, 2), ids);
}

void SyncCloseMember(COggSyncGroup* group, SOggChannel* member) {
    ogg_detail::CloseDecoder(member);
    member->state = kOggChannelClosed;
    MutexHold hold(group->mutex);
    member->playing = false;
}

// Adds n samples into the mix with a gain ramp from the previous block's gain to the new one;
// sums are clamped to -32767..32767.
void SyncAddSamples(int16_t* mix, const int16_t* samples, int32_t count, float fromGain, float toGain) {
    for (int32_t i = 0; i < count; ++i) {
        const float gain = fromGain + (toGain - fromGain) * static_cast<float>(i) / static_cast<float>(count);
        const int32_t sum = static_cast<int32_t>(gain * samples[i] + mix[i]);
        mix[i] = static_cast<int16_t>(std::clamp(sum, -32767, 32767));
    }
}

// Decodes the next block of every member in use at the shared position and adds it to `mix`.
void SyncMixNext(COggSyncGroup* group, int16_t* mix) {
    for (int32_t m = 0; m < group->membersInUse; ++m) {
        SOggChannel* member = group->channels[static_cast<size_t>(m)].get();
        const float soundGain = group->gainSnapshot[static_cast<size_t>(m)];
        const int64_t position = member->length > 0 ? group->sampleCounter % member->length : group->sampleCounter;
        if (member->mixGain < kSyncQuietGain && soundGain < kSyncQuietGain) continue;
        if (member->state == kOggChannelClosed) continue;
        ++member->playedBuffers;
        if (ov_pcm_tell(&member->decoder) != position) ov_pcm_seek(&member->decoder, position);
        const int16_t* samples = reinterpret_cast<const int16_t*>(member->half[member->currentHalf]);
        std::string error;
        const int32_t bytes = ogg_detail::DecodeBlock(member, group->loop, &error);
        if (!error.empty()) SyncLog(group, error);
        if (bytes <= 0) {
            SyncCloseMember(group, member);
            continue;
        }
        SyncAddSamples(mix, samples, bytes / 2, member->mixGain, soundGain);
        member->mixGain = soundGain;
    }
}

// Gives a mix buffer to a mixer buffer in the format of member 0.
void SyncFillBuffer(COggSyncGroup* group, ALuint buffer, const int16_t* mix) {
    const SOggChannel* first = group->channels[0].get();
    const int32_t channels = first->info != nullptr ? first->info->channels : 2;
    const int32_t rate = first->info != nullptr ? static_cast<int32_t>(first->info->rate) : 44100;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, mix, kOggBlockBytes, rate);
}

void SyncAdvance(COggSyncGroup* group) {
    const SOggChannel* first = group->channels[0].get();
    const int32_t channels = first->info != nullptr ? std::max(first->info->channels, 1) : 2;
    const int64_t frames = kOggBlockBytes / (2 * channels);
    group->sampleCounter += frames;
    MutexHold hold(group->mutex);
    group->positionCounter += frames;
}

// A start: every member opened afresh as a looping stream and the first two blocks queued.
// False when a member cannot be opened (the group is finished).
bool SyncStart(COggSyncGroup* group) {
    std::memset(group->mix, 0, sizeof group->mix);
    group->sampleCounter = 0;
    {
        MutexHold hold(group->mutex);
        group->positionCounter = 0;
    }
    for (int32_t m = 0; m < group->membersInUse; ++m) {
        SOggChannel* member = group->channels[static_cast<size_t>(m)].get();
        std::string error;
        if (member->sound == nullptr || !ogg_detail::OpenChannel(member, member->sound, &error)) {
            SyncLog(group, "failed to open stream file!");
            MutexHold hold(group->mutex);
            group->finished = true;
            return false;
        }
        member->state = kOggChannelLooping;
        member->mixGain = group->gainSnapshot[static_cast<size_t>(m)];
        member->length = ov_pcm_total(&member->decoder, -1);
        member->currentHalf = 0;
        if (member->mixGain < kSyncQuietGain) continue;
        const int16_t* samples = reinterpret_cast<const int16_t*>(member->half[member->currentHalf]);
        const int32_t bytes = ogg_detail::DecodeBlock(member, group->loop, &error);
        if (bytes <= 0) {
            SyncCloseMember(group, member);
            continue;
        }
        SyncAddSamples(group->mix[0], samples, bytes / 2, member->mixGain, member->mixGain);
    }
    SyncFillBuffer(group, group->buffers[0], group->mix[0]);
    SyncAdvance(group);
    SyncMixNext(group, group->mix[1]);
    SyncFillBuffer(group, group->buffers[1], group->mix[1]);
    SyncAdvance(group);
    alSourceQueueBuffers(group->source, 2, group->buffers);
    alSourcef(group->source, AL_GAIN, 1.0f);
    Mixer_PlayWithMask(group->source, 1);
    group->currentMix = 0;
    return true;
}

void SyncRefill(COggSyncGroup* group) {
    ALint processed = 0;
    alGetSourcei(group->source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(group->source, 1, &buffer);
        if (buffer == 0) break;
        int16_t* mix = group->mix[group->currentMix];
        std::memset(mix, 0, kOggBlockBytes);
        SyncMixNext(group, mix);
        SyncFillBuffer(group, buffer, mix);
        group->currentMix ^= 1;
        SyncAdvance(group);
        alSourceQueueBuffers(group->source, 1, &buffer);
    }
}

uint32_t SyncThreadMain(Thread* wrapper) {
    COggSyncGroup* group = static_cast<COggSyncGroup*>(wrapper->GetArgument());
    for (;;) {
        const int64_t passStart = Timing_GetMicroseconds();
        bool start = false, stop = false, pause = false, resume = false;
        {
            MutexHold hold(group->mutex);
            if (group->quitRequest || group->finished) break;
            start = group->startRequest;
            stop = group->stopRequest;
            pause = group->pauseRequest;
            resume = group->resumeRequest;
            group->startRequest = group->stopRequest = group->pauseRequest = group->resumeRequest = false;
            group->gainSnapshot = group->soundGains;
            const int32_t members = std::min(group->memberCount, group->capacity);
            for (int32_t m = 0; m < members; ++m) {
                SOggChannel* member = group->channels[static_cast<size_t>(m)].get();
                if (member->pendingSound != nullptr) {
                    member->sound = member->pendingSound;
                    member->pendingSound = nullptr;
                }
                member->pendingCommand = 0;
            }
            if (start) group->membersInUse = members;
        }
        ALint sourceState = AL_INITIAL;
        alGetSourcei(group->source, AL_SOURCE_STATE, &sourceState);
        bool skip = false;
        if (start) {
            if (sourceState == AL_PLAYING) {
                SyncLog(group, "OggSyncThread already playing, ignoring new play request\n");
                skip = true;
            } else if (!SyncStart(group)) {
                break;
            }
        }
        if (!skip) {
            if (stop) {
                SyncUnqueueAll(group);
                group->membersInUse = 0;
            }
            alGetSourcei(group->source, AL_SOURCE_STATE, &sourceState);
            const bool ranDry = sourceState == AL_STOPPED && group->membersInUse > 0;
            if (sourceState == AL_PLAYING || ranDry) {
                SyncRefill(group);
                if (ranDry) {
                    Mixer_PlayWithMask(group->source, 1);
                    ++group->starvationCount;
                }
            }
            alGetSourcei(group->source, AL_SOURCE_STATE, &sourceState);
            if (pause && sourceState == AL_PLAYING) alSourcePause(group->source);
            if (resume && sourceState == AL_PAUSED) Mixer_PlayWithMask(group->source, 1);
        }
        const int64_t left = 16000 - (Timing_GetMicroseconds() - passStart);
        if (left > 0) Thread_Sleep(static_cast<uint32_t>((left + 999) / 1000));
    }
    SyncUnqueueAll(group);
    for (auto& member : group->channels) {
        if (member->decoderOpen) SyncCloseMember(group, member.get());
    }
    return 0;
}

}  // namespace

COggSyncGroup* COggAudio::SyncGroupAt(int32_t group) {
    if (group < 0 || group >= static_cast<int32_t>(m_syncGroups.size())) return nullptr;
    return m_syncGroups[static_cast<size_t>(group)].get();
}

ALuint COggAudio::SyncGroupSource(int32_t index) {
    const COggSyncGroup* group = SyncGroupAt(index);
    return group != nullptr ? group->source : 0;
}

int32_t COggAudio::CreateSyncGroup(bool loop) {
    size_t slot = 0;
    while (slot < m_syncGroups.size() && m_syncGroups[slot] != nullptr) ++slot;
    if (slot == m_syncGroups.size()) m_syncGroups.emplace_back();
    m_syncHighWater = std::max(m_syncHighWater, static_cast<int32_t>(slot) + 1);
    auto group = std::make_unique<COggSyncGroup>();
    group->index = static_cast<int32_t>(slot);
    group->loop = loop;
    group->capacity = Audio_State().channelCount / 4;
    for (int32_t m = 0; m < group->capacity; ++m) {
        auto member = std::make_unique<SOggChannel>();
        member->pcm = std::make_unique<uint8_t[]>(2 * kOggBlockBytes);
        member->half[0] = member->pcm.get();
        member->half[1] = member->pcm.get() + kOggBlockBytes;
        group->channels.push_back(std::move(member));
    }
    group->soundGains.assign(static_cast<size_t>(group->capacity), 1.0f);
    alGenSources(1, &group->source);
    alSourcef(group->source, AL_GAIN, 0.0f);
    alSourcei(group->source, AL_DISTANCE_MODEL, AL_NONE);
    alSourcei(group->source, AL_SOURCE_UNPANNED, 1);
    alGenBuffers(2, group->buffers);
    COggSyncGroup* raw = group.get();
    m_syncGroups[slot] = std::move(group);
    raw->started = raw->thread.Start(SyncThreadMain, raw, "Ogg Sync Thread", ThreadPriority_BelowNormal);
    return static_cast<int32_t>(slot);
}

void COggAudio::ShutDownSyncGroup(size_t index) {
    COggSyncGroup* group = m_syncGroups[index].get();
    {
        MutexHold hold(group->mutex);
        group->quitRequest = true;
    }
    group->thread.Join();
    if (group->log.pending && !group->log.text.empty()) {
        Console_Debug().Output("ThreadIndex:(%d): %s", group->index, group->log.text.c_str());
    }
    alSourceStop(group->source);
    alDeleteBuffers(2, group->buffers);
    alDeleteSources(1, &group->source);
    for (auto& member : group->channels) ogg_detail::CloseDecoder(member.get());
    m_syncGroups[index].reset();
}

void COggAudio::TickSyncGroups() {
    for (size_t i = 0; i < m_syncGroups.size(); ++i) {
        COggSyncGroup* group = m_syncGroups[i].get();
        if (group == nullptr) continue;
        std::string log;
        bool finished = false;
        {
            MutexHold hold(group->mutex);
            if (group->log.pending) log.swap(group->log.text);
            group->log.pending = false;
            finished = group->finished;
            // The members' sound gains, as the fades have left them this tick.
            for (int32_t m = 0; m < std::min(group->memberCount, group->capacity); ++m) {
                const SOggChannel* member = group->channels[static_cast<size_t>(m)].get();
                const CSoundAsset* sound = member->pendingSound != nullptr ? member->pendingSound : member->sound;
                if (sound != nullptr) group->soundGains[static_cast<size_t>(m)] = sound->gain;
            }
        }
        if (!log.empty()) Console_Debug().Output("ThreadIndex:(%d): %s", group->index, log.c_str());
        if (finished) ShutDownSyncGroup(i);
    }
}

int32_t COggAudio::AddToSyncGroup(int32_t groupIndex, CSoundAsset* sound) {
    COggSyncGroup* group = SyncGroupAt(groupIndex);
    if (group == nullptr) return 0;
    MutexHold hold(group->mutex);
    const int32_t member = group->memberCount++;
    if (group->memberCount > group->capacity) {
        Console_Debug().Output("Too many sounds added to sync group, not adding this one.\n");
        return member;
    }
    SOggChannel* channel = group->channels[static_cast<size_t>(member)].get();
    channel->pendingCommand = kOggCommandStart;
    channel->listenerMask = 1;
    channel->position = 0.0f;
    channel->pendingSound = sound;
    channel->playing = true;
    channel->playedBuffers = 0;
    group->soundGains[static_cast<size_t>(member)] = sound->gain;
    return member;
}

void COggAudio::DestroySyncGroup(int32_t group) {
    if (SyncGroupAt(group) != nullptr) ShutDownSyncGroup(static_cast<size_t>(group));
}

void COggAudio::StartSyncGroup(int32_t index) {
    COggSyncGroup* group = SyncGroupAt(index);
    if (group == nullptr) return;
    MutexHold hold(group->mutex);
    if (group->memberCount > 0) {
        group->startRequest = true;
        group->playing = true;
    }
}

void COggAudio::StopSyncGroup(int32_t index) {
    COggSyncGroup* group = SyncGroupAt(index);
    if (group == nullptr) return;
    MutexHold hold(group->mutex);
    group->stopRequest = true;
    group->playing = false;
}

void COggAudio::PauseSyncGroup(int32_t index) {
    COggSyncGroup* group = SyncGroupAt(index);
    if (group == nullptr) return;
    MutexHold hold(group->mutex);
    group->pauseRequest = true;
}

void COggAudio::ResumeSyncGroup(int32_t index) {
    COggSyncGroup* group = SyncGroupAt(index);
    if (group == nullptr) return;
    MutexHold hold(group->mutex);
    group->resumeRequest = true;
}

bool COggAudio::SyncGroupIsPlaying(int32_t index) {
    COggSyncGroup* group = SyncGroupAt(index);
    if (group == nullptr) return false;
    MutexHold hold(group->mutex);
    return group->playing;
}

float COggAudio::SyncGroupTrackPos(int32_t index) {
    COggSyncGroup* group = SyncGroupAt(index);
    if (group == nullptr) return -1.0f;
    CSoundAsset* first = nullptr;
    int64_t counter = 0;
    {
        MutexHold hold(group->mutex);
        counter = group->positionCounter;
        if (group->memberCount > 0) {
            const SOggChannel* member = group->channels[0].get();
            first = member->pendingSound != nullptr ? member->pendingSound : member->sound;
        }
    }
    if (first != nullptr && first->sampleRate == 0) ReadInfo(first);
    const int32_t rate = first != nullptr && first->sampleRate > 0 ? first->sampleRate : 44100;
    ALint offset = 0;
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    return static_cast<float>(static_cast<double>(offset + counter) / rate);
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId) {
    if (!Audio_Running()) return -1;
    CSoundAsset* sound = Audio_GetSound(soundId);
    if (sound != nullptr && !sound->IsOggPlayed()) {
        Console_Debug().Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    int32_t refused = -1;
    if (Audio_SoundToPlay(soundId, &refused, -1, -1) == nullptr) return refused;
    if (sound->streamed && sound->filePath.empty()) COggAudio::ReadInfo(sound);
    return Audio_Ogg().PlaySound(-1, sound, false, 0.0f, 1, group);
}
