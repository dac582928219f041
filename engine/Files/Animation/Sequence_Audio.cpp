// Audio tracks of playing sequences.
#include "Files/Animation/Sequence_Audio.h"

#include <algorithm>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Sound/Audio_Emitter.h"
#include "Files/Sound/Audio_Voice.h"

namespace {

constexpr double kSequenceAudioPriority = 1.0;

void CreateAudioEmitterOfKey(CSequenceInstance* instance) {
    const TrackPath path = SequenceStack_CopyPath();
    if (instance->m_audioMap.count(path) != 0) return;
    const int32_t emitter = Audio_CreateEmitter();
    if (emitter != -1) instance->m_audioMap[path] = SequenceAudioRecord{-1, 1, emitter};
}

// Starts the key's sound on the record's emitter at the place of the head in the keyframe: from
// its start when playing forwards, from its end when playing backwards.
void StartAudioKey(SequenceAudioRecord& record, const CAudioTrackKey* key, const CKeyframeBase* keyframe,
                   const CSequence* sequence, const CSequenceInstance* instance, float head, float direction) {
    record.startDirection = static_cast<int32_t>(direction);
    record.voice = Audio_PlaySound(record.emitter, key->m_soundIndex, key->m_playbackMode == 0 ? 1 : 0,
                                   kSequenceAudioPriority);
    const float offset = record.startDirection > 0
                             ? head - keyframe->m_frame
                             : std::max(0.0f, keyframe->m_length - 1.0f + keyframe->m_frame - head);
    const float rate = sequence->m_playbackSpeed * instance->m_speedScale;
    Audio_SetTrackPos(record.voice, rate <= 0.0f ? offset : offset / rate);
}

void StopAudioVoice(SequenceAudioRecord& record) {
    if (record.voice != -1 && Audio_IsPlaying(record.voice)) Audio_StopSound(record.voice);
    record.voice = -1;
}

}  // namespace

void SequenceInstance_CreateAudioEmitters(CSequenceInstance* instance,
                                          const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks) {
    SequenceTracks_ForEachKeyDeep<CSequenceAudioTrack>(tracks, TRACK_TYPE_AUDIO, [&](const CAudioTrackKey* key) {
        if (key->m_soundIndex != -1) CreateAudioEmitterOfKey(instance);
    });
}

void SequenceInstance_PauseAudio(CSequenceInstance* instance) {
    if (instance == nullptr) return;
    for (auto& [path, record] : instance->m_audioMap) {
        if (record.voice != -1 && Audio_IsPlaying(record.voice)) Audio_PauseSound(record.voice);
    }
}

void SequenceInstance_ResumeAudio(CSequenceInstance* instance) {
    if (instance == nullptr || !instance->m_paused) return;
    instance->m_paused = false;
    for (auto& [path, record] : instance->m_audioMap) {
        if (record.voice != -1 && Audio_IsPaused(record.voice)) Audio_ResumeSound(record.voice);
    }
}

void SequenceInstance_FreeAudio(CSequenceInstance* instance) {
    if (instance == nullptr) return;
    for (auto& [path, record] : instance->m_audioMap) {
        StopAudioVoice(record);
        Audio_FreeEmitter(record.emitter);
    }
    instance->m_audioMap.clear();
}

void AudioTrack_Evaluate(const SequenceEvalContext& context, TrackEvalNode* node, const float* world,
                         CSequenceBaseTrack* track, float head, float previousHead, float direction) {
    node->m_emitterIndex = node->m_soundIndex = -1;
    CSequenceInstance* instance = context.instance;
    auto* store = static_cast<CSequenceAudioTrack*>(track)->TypedStore();
    if (store == nullptr || instance == nullptr) return;
    const CSequence* sequence = context.sequence;
    const float x = world[12], y = world[13];
    const float gain = instance->m_volume * node->m_gain * sequence->m_volume;
    const float pitch = node->m_pitch;
    // A finished or paused instance, and a muted (invisible) track, play nothing.
    const bool silent = instance->m_finished || instance->m_paused || track->HasTag(TRACK_TAG_INVISIBLE);
    const int32_t active = silent ? -1 : store->GetKeyframeIndexAtTime(head, sequence->m_length);
    for (int32_t k = 0; k < store->GetKeyframeCount(); ++k) {
        Keyframe<CAudioTrackKey>* keyframe = store->At(k);
        for (const auto& [channel, key] : keyframe->m_channels) {
            SequenceStack_Push(keyframe);
            SequenceStack_Push(key.get());
            auto found = instance->m_audioMap.find(SequenceStack_CopyPath());
            SequenceStack_Pop();
            SequenceStack_Pop();
            if (found == instance->m_audioMap.end()) continue;
            SequenceAudioRecord& record = found->second;
            if (k != active) {
                StopAudioVoice(record);
                continue;
            }
            // The voice restarts when the head turned round since it started. A head that stands
            // still (speed scale 0) keeps it: restarting would replay its start every frame.
            const bool turned = static_cast<float>(record.startDirection) * direction <= 0.0f ||
                                (head - previousHead) * static_cast<float>(record.startDirection) < 0.0f;
            if (record.voice == -1 || (turned && Audio_IsPlaying(record.voice))) {
                StopAudioVoice(record);
                StartAudioKey(record, key.get(), keyframe, sequence, instance, head, direction);
            }
            if (record.voice != -1 && Audio_IsPlaying(record.voice)) {
                Audio_EmitterSetGain(record.emitter, gain);
                Audio_EmitterSetPitch(record.emitter, pitch);
                Audio_EmitterSetPosition(record.emitter, x, y, 0.0f);
                node->m_emitterIndex = record.emitter;
                node->m_soundIndex = record.voice;
            }
        }
    }
}
