// The audio system's life cycle and its voices: ids, stealing, soft stops, fades, pitch and the
// channel count, driven by a fake clock over an offline device.
#include <gtest/gtest.h>

#include "Files/Sound/Audio_Emitter.h"
#include "engine/Files/Sound/Audio_TestSupport.h"

namespace {

using AudioVoiceTest = AudioSystemTest;

}  // namespace

TEST_F(AudioVoiceTest, TheStatusNoticeIsPostedInEveryState) {
    const struct {
        const char* name;
        bool audio;
        bool flag;
    } cases[] = {{"disabled", false, true}, {"off", true, false}, {"running", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioTestEvents().clear();
        Options_Get().audio = c.audio;
        if (c.flag) g_GameOptions.flags |= kOptionAudioGroups;
        else g_GameOptions.flags &= ~static_cast<uint64_t>(kOptionAudioGroups);
        Start(GameWithTones(1));
        Audio_PostStatusNotice();
        ASSERT_EQ(AudioTestEvents().size(), 1u);
        EXPECT_EQ(AudioTestEvents()[0].number, 75);
        EXPECT_EQ(AudioTestEvents()[0].values["event_type"], "audio_system_status");
        EXPECT_EQ(AudioTestEvents()[0].values["status"], "available");
        EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0) == -1, !(c.audio && c.flag));  // disabled and off refuse plays
        EXPECT_EQ(Audio_Running(), c.audio && c.flag);
        SoundHardware_Free();
    }
}

TEST_F(AudioVoiceTest, VoiceIdsStartAt400001AndAreNeverReused) {
    Start(GameWithTones(1));
    const int32_t first = Audio_PlaySimpleSound(0, 1, 0);
    EXPECT_EQ(first, 400001);
    Audio_StopSound(first);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), 400002);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySimpleSound(7, 1, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: no sound exists for soundid 7\n");
}

TEST_F(AudioVoiceTest, AFullVoiceTableStealsTheLowestPriorityBelowTheNewOne) {
    Start(GameWithTones(1));
    std::vector<int32_t> ids;
    for (int i = 0; i < 128; ++i) ids.push_back(Audio_PlaySimpleSound(0, 5, 1));
    EXPECT_EQ(Audio_State().voices.size(), 128u);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 5, 1), -1);
    const int32_t stealer = Audio_PlaySimpleSound(0, 6, 1);
    EXPECT_EQ(Voice(stealer)->sourceSlot, 0);
    EXPECT_FALSE(Audio_IsPlaying(ids[0]));
    // A soft-stopped voice is the first to go (priority -1e9) and is invisible meanwhile.
    Audio_StopSound(ids[40]);
    EXPECT_FALSE(Audio_IsPlaying(ids[40]));
    EXPECT_EQ(Audio_GetSoundGain(ids[40]), 0.0f);
    const int32_t next = Audio_PlaySimpleSound(0, 1, 1);
    EXPECT_EQ(Voice(next)->sourceSlot, 40);
}

// The tick counts a soft stop from 1 and stops the voice when the count reaches 3: in the second
// tick after the stop.
TEST_F(AudioVoiceTest, ASoftStopSilencesAtOnceAndStopsWhenItsCountReachesThree) {
    Start(GameWithTones(1, 48000));
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    Tick();
    Render();
    EXPECT_TRUE(Audio_IsPlaying(id));
    Audio_StopSound(id);
    EXPECT_FLOAT_EQ(SourceRecord(id)->gain, 0.0f);
    EXPECT_FALSE(Audio_IsPlaying(id));
    Tick();
    EXPECT_EQ(SourceState(id), AL_PLAYING);
    EXPECT_EQ(Voice(id)->softStopCounter, 2);
    Tick();
    EXPECT_EQ(SourceState(id), AL_STOPPED);
    EXPECT_FALSE(Voice(id)->active);
}

TEST_F(AudioVoiceTest, FadesMoveWithTheTickTime) {
    Start(GameWithTones(1, 48000));
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    Audio_SoundGain(id, 0.0f, 1000);
    Tick(500);
    EXPECT_NEAR(Audio_GetSoundGain(id), 0.5f, 1e-6);
    EXPECT_NEAR(SourceRecord(id)->gain, 0.5f, 1e-6);
    Tick(501);
    EXPECT_EQ(Audio_GetSoundGain(id), 0.0f);
    EXPECT_EQ(Voice(id)->fade.endTime, 0);
    // A gain set with time 0 during a fade ends it at once, even at the fade's current value.
    Audio_SoundGain(id, 1.0f, 1000);
    Tick(500);
    Audio_SoundGain(id, 0.5f, 0);
    EXPECT_EQ(Voice(id)->fade.endTime, 0);
    EXPECT_FLOAT_EQ(SourceRecord(id)->gain, 0.5f);
    Tick(600);
    EXPECT_FLOAT_EQ(Audio_GetSoundGain(id), 0.5f);
}

TEST_F(AudioVoiceTest, PitchIsClampedAndSoundPitchReachesItsVoices) {
    Start(GameWithTones(1));
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    const struct {
        float pitch;
        float stored;
    } cases[] = {{0.0f, 0.0039f}, {1000.0f, 256.0f}, {-3.0f, 0.0039f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        Audio_SoundPitch(id, c.pitch);
        EXPECT_FLOAT_EQ(Audio_GetSoundPitch(id), c.stored);
        EXPECT_FLOAT_EQ(SourceRecord(id)->pitch, c.stored);
    }
    Audio_SoundPitch(0, 1.5f);
    EXPECT_FLOAT_EQ(SourceRecord(id)->pitch, 1.5f);
}

TEST_F(AudioVoiceTest, ChannelCountsRoundUpAndAChangeStopsEveryVoice) {
    Start(GameWithTones(1));
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    const struct {
        int32_t asked;
        int32_t channels;
    } cases[] = {{5, 6}, {6, 8}, {7, 10}, {8, 8}, {1, 4}};
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        Audio_SetChannelCount(c.asked);
        EXPECT_EQ(Audio_State().channelCount, c.channels) << c.asked;
        EXPECT_EQ(Audio_State().sources.size(), static_cast<size_t>(c.channels));
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Audio setting channel count to 6\n"), std::string::npos);
    EXPECT_FALSE(Audio_IsPlaying(id));
    EXPECT_TRUE(Audio_State().voices.empty());
    EXPECT_GT(Audio_PlaySimpleSound(0, 1, 0), id);
}

TEST_F(AudioVoiceTest, LengthsAndTrackPositionsOfPlainSounds) {
    datafile::GameDataDescription game = GameWithTones(2, 24000);
    game.audio[1] = std::vector<uint8_t>{'n', 'o', 't', ' ', 'w', 'a', 'v', 'e'};
    Start(game);
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 0.5f);
    EXPECT_FLOAT_EQ(Audio_SoundLength(1), -1.0f);  // the mixer refused its data
    Audio_SetTrackPos(1, 0.1f);
    EXPECT_EQ(Audio_GetTrackPos(1), 0.0f);
    Audio_SetTrackPos(0, 0.25f);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.25f);
    const int32_t id = Audio_PlaySimpleSound(0, 1, 0);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(id), 0.25f);
    // A sound the mixer refused gives a voice that never becomes active.
    const int32_t refused = Audio_PlaySimpleSound(1, 1, 0);
    EXPECT_GT(refused, id);
    EXPECT_FALSE(Audio_Exists(refused));
}

TEST_F(AudioVoiceTest, ExistenceOfIds) {
    Start(GameWithTones(2));
    const struct {
        int32_t id;
        bool exists;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {100000, false},
                 {250000, true}, {300000, true}, {399999, true}, {400000, false}};
    for (const auto& c : cases) EXPECT_EQ(Audio_Exists(c.id), c.exists) << c.id;
}

TEST_F(AudioVoiceTest, EmittersGrowByEightAndReuseFreedSlots) {
    Start(GameWithTones(1));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Audio_CreateEmitter(), i);
    EXPECT_EQ(Audio_CreateEmitter(), 8);
    EXPECT_EQ(Audio_State().emitters.size(), 16u);
    Audio_FreeEmitter(3);
    EXPECT_EQ(Audio_CreateEmitter(), 3);
    EXPECT_EQ(Audio_CountEmitters(), 9);
    testing::internal::CaptureStdout();
    Audio_FreeEmitter(5);
    EXPECT_EQ(Audio_PlaySound(5, 0, 0, 1), -1);
    EXPECT_EQ(Audio_PlaySound(1000, 0, 0, 1), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Audio_PlaySound Attempting to play sound on inactive emitter 5\n");
}

TEST_F(AudioVoiceTest, EmitterGainPitchAndPositionReachTheirVoices) {
    Start(GameWithTones(1, 48000));
    const int32_t emitter = Audio_CreateEmitter();
    Audio_SoundPitch(0, 1.5f);
    const int32_t id = Audio_PlaySound(emitter, 0, 1, 1);
    Audio_EmitterSetPitch(emitter, 2.0f);
    EXPECT_FLOAT_EQ(SourceRecord(id)->pitch, 3.0f);
    Audio_EmitterSetGain(emitter, -1.0f);
    EXPECT_FLOAT_EQ(Audio_EmitterGet(emitter, 6), 1.0f);
    Audio_EmitterSetGain(emitter, 0.0f);
    Audio_EmitterSetPosition(emitter, 10.0f, 20.0f, 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(SourceRecord(id)->gain, 0.0f);
    EXPECT_FLOAT_EQ(SourceRecord(id)->position[1], 20.0f);
}

TEST_F(AudioVoiceTest, AnUnknownFalloffModelIsStoredLoggedAndRenderedUnattenuated) {
    Start(GameWithTones(1));
    testing::internal::CaptureStdout();
    Audio_SetFalloffModel(9);
    const int32_t id = Audio_PlaySoundAt(0, 500, 0, 0, 1, 1000, 1, 1, 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Attempting to set audio falloff to unknown model\n"), std::string::npos);
    EXPECT_NE(log.find("Audio falloff is an unknown model\n"), std::string::npos);
    EXPECT_EQ(SourceRecord(id)->distanceModel, -1);
    EXPECT_FLOAT_EQ(ALu_DistanceGain(-1, 500.0f, 1.0f, 1000.0f, 1.0f), 1.0f);
}

TEST_F(AudioVoiceTest, ListenerQueries) {
    Start(GameWithTones(1));
    EXPECT_EQ(Audio_ListenerData(1), -1);
    const int32_t info = Audio_ListenerInfo(0);
    AudioTestRecordEvent(0, info);
    EXPECT_EQ(AudioTestEvents().back().values["name"], "default");
    Audio_SetMasterGain(0, -2.0f);
    EXPECT_EQ(Audio_GetMasterGain(0), 0.0f);
    EXPECT_EQ(Audio_GetMasterGain(1), 0.0f);
}
