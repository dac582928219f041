// Ogg Vorbis sounds through Tremor: decoded whole into one mixer buffer (decompress on load),
// or decoded while they play by up to four channel threads ("OggThread") that keep two 16 KB
// buffers queued on the voice's source and refill each one once it has been played. The voice in
// source slot s is served by thread s mod 4, channel s div 4 of that thread. Sync groups mix
// several Ogg sounds in lock step on a thread of their own ("Ogg Sync Thread").
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <tremor/ivorbisfile.h>

#include "Files/Sound/Mixer_AL.h"
#include "Files/Support/Support_Thread.h"

struct CSoundAsset;
struct CSoundVoice;

constexpr int32_t kOggBlockBytes = 16384;

// Pending channel commands.
enum : uint8_t {
    kOggCommandStart = 0x1,
    kOggCommandLoop = 0x2,
    kOggCommandStop = 0x8,
    kOggCommandSeek = 0x10,
};

enum : int32_t {
    kOggChannelClosed = 0,
    kOggChannelOpen = 1,
    kOggChannelLooping = 2,
    kOggChannelEnded = 3,
};

// One decoding channel: a decoder over a sound, its PCM block and two mixer buffers.
struct SOggChannel {
    SOggChannel();
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;

    OggVorbis_File decoder{};
    bool decoderOpen = false;
    vorbis_info* info = nullptr;
    std::unique_ptr<uint8_t[]> pcm;  // two halves of kOggBlockBytes
    uint8_t* half[2] = {};
    int32_t currentHalf = 0;
    ALuint buffers[2] = {};
    ALuint source = 0;
    int32_t sourceSlot = -1;
    CSoundAsset* sound = nullptr;
    uint32_t readPosition = 0;
    int32_t state = kOggChannelClosed;
    bool buffersMade = false;
    // Shared with the main thread, under the owner's mutex.
    bool playing = false;
    uint8_t pendingCommand = 0;
    CSoundAsset* pendingSound = nullptr;
    int32_t listenerMask = 1;
    int32_t playedBuffers = 0;
    int32_t seekTime = 0;  // milliseconds
    float position = 0.0f;
    float mixGain = 1.0f;
    int64_t length = std::numeric_limits<int64_t>::max();
};

// Messages of a decoding thread, printed by the main thread.
struct OggThreadLog {
    std::string text;
    bool pending = false;
    void Append(Mutex& mutex, const char* format, ...) __attribute__((format(printf, 3, 4)));
};

struct COggThread {
    OggThreadLog log;
    bool quitRequest = false;
    bool started = false;
    std::vector<std::unique_ptr<SOggChannel>> channels;
    int32_t firstSlot = 0;
    std::vector<uint8_t> commandSnapshot;
    Mutex mutex{"OggMutex"};
    Thread thread;
};

struct COggSyncGroup;

class COggAudio {
public:
    COggAudio() = default;
    ~COggAudio();
    COggAudio(const COggAudio&) = delete;
    COggAudio& operator=(const COggAudio&) = delete;

    void Init(int32_t threads, int32_t channels);
    void Reset();
    void Tick(std::vector<std::unique_ptr<CSoundVoice>>& voices);

    // Starts a sound on the channel of a source slot (syncGroup -1) or adds it to a sync group.
    // The channel (or member) index, or -1.
    int32_t PlaySound(int32_t slot, CSoundAsset* sound, bool loop, float startPosition, int32_t listenerMask,
                      int32_t syncGroup);
    void StopChannel(int32_t slot);
    void SeekChannel(int32_t slot, float seconds);
    // The channel of a slot when its thread has started, or a sync group's member with the slot.
    SOggChannel* FindChannel(int32_t slot, int32_t syncGroup);
    // The play position of a slot's channel in seconds (0 when it has none).
    float ChannelTrackPosition(int32_t slot, CSoundAsset* sound, bool loop);

    int32_t ThreadCount() const { return m_threadCount; }
    int32_t ChannelCount() const { return m_channelCount; }

    // Sync groups.
    int32_t CreateSyncGroup(bool loop);
    void DestroySyncGroup(int32_t group);
    void StartSyncGroup(int32_t group);
    void StopSyncGroup(int32_t group);
    void PauseSyncGroup(int32_t group);
    void ResumeSyncGroup(int32_t group);
    bool SyncGroupIsPlaying(int32_t group);
    float SyncGroupTrackPos(int32_t group);
    void SetDebugSyncGroup(int32_t group) { m_debugSyncGroup = group; }
    // The sync-group debug view, in the debug overlay.
    void DrawDebug();
    // The mixer source a sync group plays on (0 for an index without a group).
    ALuint SyncGroupSource(int32_t group);

    static void ReadInfo(CSoundAsset* sound);

private:
    COggThread* StartedThreadOf(int32_t slot);
    bool StartThread(int32_t index);
    COggSyncGroup* SyncGroupAt(int32_t group);
    void ShutDownSyncGroup(size_t index);
    void TickSyncGroups();
    int32_t AddToSyncGroup(int32_t group, CSoundAsset* sound);

    std::vector<std::unique_ptr<COggThread>> m_threads;
    int32_t m_threadCount = 0;
    int32_t m_channelCount = 0;
    std::vector<std::unique_ptr<COggSyncGroup>> m_syncGroups;
    int32_t m_syncHighWater = 0;
    int32_t m_debugSyncGroup = -1;
    int32_t m_sourceChannels = 0;  // the channel count the sources were made with
};

// Decodes a sound's Ogg data whole into a new mixer buffer; 0 on failure.
ALuint DecompressOgg(CSoundAsset* sound);

// A streamed sound's file in the program folder, resolved the first time it is needed (kept only
// when the file exists; a name that would leave the folder is never resolved).
void Audio_ResolveStreamPath(CSoundAsset* sound);
// Streams: Ogg files named at run time (save folder first, then the program folder).
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t id);
// Adds a sound to a sync group (audio_play_in_sync_group): member index, -1 or 0.
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);

// Decoding helpers shared by channels and sync groups.
namespace ogg_detail {
// Opens the sound on the channel (file or memory); false with the message in *error.
bool OpenChannel(SOggChannel* channel, CSoundAsset* sound, std::string* error);
void CloseDecoder(SOggChannel* channel);
// Decodes up to one block into the channel's current half; gives the byte count, -1 on a read
// error (with the message in *error). Looping channels continue from the start at the end.
int32_t DecodeBlock(SOggChannel* channel, bool loop, std::string* error);
}  // namespace ogg_detail
