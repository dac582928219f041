// The record of a sync group, shared by the channel code that owns the groups and the sync
// thread that mixes them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Sound/Audio_Ogg.h"

struct COggSyncGroup {
    OggThreadLog log;
    bool finished = false;
    bool quitRequest = false;
    bool started = false;
    std::vector<std::unique_ptr<SOggChannel>> channels;
    std::vector<float> soundGains;  // each member's sound gain, handed over by the main thread
    int32_t capacity = 0;
    int32_t memberCount = 0;
    int32_t index = 0;
    int64_t positionCounter = 0;
    int64_t sampleCounter = 0;
    int32_t starvationCount = 0;
    Mutex mutex{"OggMutex"};
    Thread thread;
    bool acceptsMembers = true;
    bool stopRequest = false;
    bool startRequest = false;
    bool pauseRequest = false;
    bool resumeRequest = false;
    bool loop = false;
    bool playing = false;
    int16_t mix[2][kOggBlockBytes / 2] = {};
    ALuint buffers[2] = {};
    ALuint source = 0;
    int32_t currentMix = 0;
    // Thread side only.
    int32_t membersInUse = 0;
    std::vector<float> gainSnapshot;
};
