// Audio tracks of a playing sequence over the audio system's offline device: the active
// keyframe's sound starts on the key's emitter at the head's place in the keyframe, restarts
// from the keyframe's end when the head turns round, and stops outside its keyframe, while
// paused and when the instance is freed.
#include <cmath>
#include <memory>

#include "Files/Animation/Sequence_Audio.h"
#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Sound/Audio_Emitter.h"
#include "engine/Files/Sound/Audio_TestSupport.h"

namespace {

class SequenceAudioTrack : public AudioSystemTest {
protected:
    void SetUp() override {
        AudioSystemTest::SetUp();
        Start(GameWithTones(1, 48000));  // a second of sound
        sequence = SequenceManager::CreateSequence();
        sequence->m_length = 60;
        sequence->m_playbackSpeed = 60;
        sequence->m_playbackSpeedType = 0;
        // The sound plays over frames 10-40, at (5, 7).
        auto track = std::make_unique<CSequenceAudioTrack>();
        KeyChannelMap<CAudioTrackKey> channels;
        channels[0] = std::make_unique<CAudioTrackKey>();
        channels[0]->m_soundIndex = 0;
        channels[0]->m_playbackMode = 1;  // once
        track->m_store.AddKeyframe(10, 30, false, false, channels);
        auto position = std::make_unique<CSequenceRealTrack>();
        position->m_parameter = TRACK_PARAM_POSITION;
        KeyChannelMap<CRealTrackKey> values;
        for (int c = 0; c < 2; ++c) {
            values[c] = std::make_unique<CRealTrackKey>();
            values[c]->m_value = c == 0 ? 5.0f : 7.0f;
        }
        position->m_store.AddKeyframe(0, 60, false, false, values);
        track->AppendChild(std::move(position));
        sequence->m_tracks.push_back(std::move(track));
        instance = SequenceManager::CreateInstance();
        instance->m_sequence = sequence->m_index;
        SequenceStack_Push(sequence);
        SequenceInstance_CreateAudioEmitters(instance, sequence->m_tracks);
        SequenceStack_Pop();
    }
    void TearDown() override {
        SequenceInstance_FreeAudio(instance);
        Sequences_FreeAll();
        AudioSystemTest::TearDown();
    }

    // Evaluates the sequence for the instance at a step of the head; the audio track's node.
    TrackEvalNode* Step(float previousHead, float head) {
        float matrix[16];
        Matrix_SetIdentity(matrix);
        SequenceEvalContext context;
        context.sequence = sequence;
        context.instance = instance;
        SequenceStack_Push(sequence);
        SequenceInstance_EvaluateTracks(context, sequence->m_tracks, instance->m_nodes, nullptr, matrix, head,
                                        previousHead, head < previousHead ? -1.0f : 1.0f, true);
        SequenceStack_Pop();
        return instance->m_nodes.get();
    }

    CSequence* sequence = nullptr;
    CSequenceInstance* instance = nullptr;
};

}  // namespace

TEST_F(SequenceAudioTrack, TheActiveKeyframePlaysOnItsEmitter) {
    ASSERT_EQ(instance->m_audioMap.size(), 1u);
    const int32_t emitter = instance->m_audioMap.begin()->second.emitter;
    ASSERT_TRUE(Audio_EmitterExists(emitter));

    TrackEvalNode* node = Step(19, 20);
    const int32_t voice = node->m_soundIndex;
    EXPECT_EQ(node->m_emitterIndex, emitter);
    ASSERT_TRUE(Audio_IsPlaying(voice));
    // Ten frames into the keyframe at 60 frames a second.
    EXPECT_NEAR(Audio_GetTrackPos(voice), 10.0 / 60.0, 0.002);
    EXPECT_EQ(Audio_EmitterGet(emitter, 0), 5.0f);
    EXPECT_EQ(Audio_EmitterGet(emitter, 1), 7.0f);

    // Going on forwards keeps the voice, and so does a head held still.
    EXPECT_EQ(Step(20, 21)->m_soundIndex, voice);
    EXPECT_EQ(Step(21, 21)->m_soundIndex, voice);
    // Turning round restarts it, counted from the keyframe's end: 30 - 1 + 10 - 18 frames.
    node = Step(21, 18);
    EXPECT_NE(node->m_soundIndex, voice);
    EXPECT_FALSE(Audio_IsPlaying(voice));
    ASSERT_TRUE(Audio_IsPlaying(node->m_soundIndex));
    EXPECT_NEAR(Audio_GetTrackPos(node->m_soundIndex), 21.0 / 60.0, 0.002);

    // Outside the keyframe the voice stops.
    const int32_t backwards = node->m_soundIndex;
    node = Step(39, 45);
    EXPECT_FALSE(Audio_IsPlaying(backwards));
    EXPECT_EQ(node->m_soundIndex, -1);
    EXPECT_EQ(node->m_emitterIndex, -1);
}

TEST_F(SequenceAudioTrack, PausedOrFreedInstancesStopTheirSounds) {
    const int32_t voice = Step(19, 20)->m_soundIndex;
    ASSERT_TRUE(Audio_IsPlaying(voice));
    instance->m_paused = true;
    EXPECT_EQ(Step(20, 20)->m_soundIndex, -1);
    EXPECT_FALSE(Audio_IsPlaying(voice));

    instance->m_paused = false;
    const int32_t again = Step(20, 21)->m_soundIndex;
    ASSERT_TRUE(Audio_IsPlaying(again));
    const int32_t emitter = instance->m_audioMap.begin()->second.emitter;
    SequenceInstance_FreeAudio(instance);
    EXPECT_FALSE(Audio_IsPlaying(again));
    EXPECT_FALSE(Audio_EmitterExists(emitter));
    EXPECT_TRUE(instance->m_audioMap.empty());
}
