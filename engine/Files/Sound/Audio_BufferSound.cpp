// Play queues and recorders as the tick and the voices reach them. Buffer sounds, queues and
// recording are made by builtins that need the game's buffer table; until it exists those
// builtins are not available, and the tables here stay empty.
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Support/Support_DataStructures_Map.h"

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
        for (auto& bufferSound : state.bufferSounds) {
            if (bufferSound != nullptr && bufferSound->mixerBuffer == buffer) {
                gameBuffer = bufferSound->sourceBuffer;
                alDeleteBuffers(1, &bufferSound->mixerBuffer);
                bufferSound.reset();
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

void Audio_TickQueues() {
    AudioSystemState& state = Audio_State();
    for (size_t i = 0; i < state.queues.size(); ++i) {
        if (state.queues[i] == nullptr) continue;
        const int32_t id = kAudioQueueBase + static_cast<int32_t>(i);
        Audio_ReturnQueueBuffers(Audio_GetQueueVoice(id), id, false);
    }
}

void Audio_TickRecorders() {}

void Audio_FreeRecorders() {
    AudioSystemState& state = Audio_State();
    for (auto& recorder : state.recorders) {
        if (recorder == nullptr || recorder->captureDevice == nullptr) continue;
        alcCaptureCloseDevice(recorder->captureDevice);
        delete recorder->captureDevice;
    }
    state.recorders.clear();
}
