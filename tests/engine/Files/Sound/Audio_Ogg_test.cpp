// Ogg sounds: whole decoding against streamed blocks, gapless looping, the channel threads and
// sync groups, on files made by the separate test-tone encoder.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_OggSync.h"
#include "Files/Support/Support_Timing.h"
#include "support/Test_Files.h"
#include "engine/Files/Sound/Audio_TestSupport.h"

extern char** environ;

namespace {

constexpr int32_t kOggTestFrames = 30000;

class AudioOggTest : public AudioSystemTest {
protected:
    // An Ogg tone of `frames` mono frames at 48 kHz, encoded by the separate encoder program.
    std::vector<uint8_t> EncodeTone(int32_t frames, double hertz) {
        const std::string path = m_folder.File("tone" + std::to_string(m_encoded++) + ".ogg");
        const std::string framesText = std::to_string(frames), hertzText = std::to_string(hertz);
        const char* argv[] = {QK_OGGENCODE_PATH, path.c_str(), "48000", "1", framesText.c_str(), hertzText.c_str(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, QK_OGGENCODE_PATH, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return {};
        int status = 0;
        waitpid(child, &status, 0);
        const std::string bytes = Test_ReadFile(path);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    // A game whose sounds all carry the Ogg bytes: kind 103 (decoded at load) then kind 102.
    datafile::GameDataDescription GameWithOgg(const std::vector<uint8_t>& ogg, int32_t compressedCount) {
        datafile::GameDataDescription game;
        for (int32_t i = 0; i <= compressedCount; ++i) {
            datafile::SoundDesc sound;
            sound.name = "ogg" + std::to_string(i);
            sound.fileName = sound.name + ".ogg";
            sound.kind = i == 0 ? 103 : 102;
            sound.audioIndex = 0;
            game.sounds.push_back(sound);
        }
        game.audio.push_back(ogg);
        return game;
    }

    // The samples of sound 0's decoded buffer.
    static std::vector<int16_t> WholeDecode() {
        const MixerBuffer* buffer = Mixer_FindBuffer(Audio_State().context, Audio_GetSound(0)->mixerBuffer);
        const int16_t* samples = reinterpret_cast<const int16_t*>(buffer->data);
        return std::vector<int16_t>(samples, samples + buffer->size / 2);
    }

    template <typename Condition>
    static bool WaitUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    int32_t m_encoded = 0;
};

}  // namespace

TEST_F(AudioOggTest, StreamedBlocksEqualTheWholeDecodeAndLoopWithoutAGap) {
    const std::vector<uint8_t> ogg = EncodeTone(kOggTestFrames, 440.0);
    ASSERT_FALSE(ogg.empty());
    testing::internal::CaptureStdout();
    Start(GameWithOgg(ogg, 1));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Decoding ogg ogg0.ogg ...\n"), std::string::npos);
    const std::vector<int16_t> whole = WholeDecode();
    ASSERT_EQ(whole.size(), static_cast<size_t>(kOggTestFrames));
    EXPECT_FLOAT_EQ(Audio_SoundLength(1), kOggTestFrames / 48000.0f);

    SOggChannel channel;
    channel.pcm = std::make_unique<uint8_t[]>(2 * kOggBlockBytes);
    channel.half[0] = channel.pcm.get();
    channel.half[1] = channel.pcm.get() + kOggBlockBytes;
    std::string error;
    ASSERT_TRUE(ogg_detail::OpenChannel(&channel, Audio_GetSound(1), &error)) << error;
    std::vector<int16_t> streamed;
    while (streamed.size() < 3 * whole.size()) {
        const int16_t* half = reinterpret_cast<const int16_t*>(channel.half[channel.currentHalf]);
        const int32_t bytes = ogg_detail::DecodeBlock(&channel, true, &error);
        ASSERT_GT(bytes, 0) << error;
        streamed.insert(streamed.end(), half, half + bytes / 2);
    }
    ogg_detail::CloseDecoder(&channel);
    for (size_t i = 0; i < 3 * whole.size(); ++i) {
        ASSERT_EQ(streamed[i], whole[i % whole.size()]) << i;
    }
}

TEST_F(AudioOggTest, AnOggVoiceStreamsThroughItsChannelAndIsReleasedAtTheEnd) {
    Start(GameWithOgg(EncodeTone(12000, 300.0), 1));
    const int32_t id = Audio_PlaySimpleSound(1, 1, 0);
    ASSERT_TRUE(Audio_IsPlaying(id));
    ASSERT_TRUE(WaitUntil([&] { return SourceState(id) == AL_PLAYING; }));
    // The channel's first buffer holds the sound's first samples.
    const std::vector<int16_t> whole = WholeDecode();
    const MixerBuffer* first = SourceRecord(id)->queueFirst;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::memcmp(first->data, whole.data(), 16384), 0);
    // Rendered to its end, the voice stays active until the channel closes and a tick releases it.
    ASSERT_TRUE(WaitUntil([&] {
        Tick();
        Render(2048);
        return !Audio_IsPlaying(id);
    }));
    EXPECT_FALSE(Voice(id)->active);
}

TEST_F(AudioOggTest, VoicesInSlotsWithoutAnOggChannelDoNotPlay) {
    Start(GameWithOgg(EncodeTone(48000, 200.0), 1));
    testing::internal::CaptureStdout();
    Audio_SetChannelCount(5);
    testing::internal::GetCapturedStdout();
    // Six channels meet four Ogg channels (the count rounded down to whole threads): slots 4 and
    // 5 have none.
    ASSERT_EQ(Audio_State().channelCount, 6);
    EXPECT_EQ(Audio_Ogg().ChannelCount(), 4);
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(Audio_PlaySimpleSound(1, 1, 1));
    ASSERT_EQ(Audio_State().voices.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Voice(ids[static_cast<size_t>(i)])->active, i < 4) << i;
    EXPECT_EQ(Audio_Ogg().FindChannel(4, -1), nullptr);
    EXPECT_EQ(Audio_Ogg().FindChannel(5, -1), nullptr);
    EXPECT_EQ(Audio_Ogg().PlaySound(5, Audio_GetSound(1), false, 0.0f, 1, -1), -1);
    Audio_StopAll(true);
}

TEST_F(AudioOggTest, SyncGroupMembersMixInStep) {
    const std::vector<uint8_t> ogg = EncodeTone(kOggTestFrames, 440.0);
    Start(GameWithOgg(ogg, 2));
    const std::vector<int16_t> whole = WholeDecode();
    const int32_t group = Audio_Ogg().CreateSyncGroup(true);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 1), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 2), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: cannot play uncompressed sounds in a sync group\n");
    Audio_Ogg().StartSyncGroup(group);
    EXPECT_TRUE(Audio_Ogg().SyncGroupIsPlaying(group));
    COggSyncGroup* record = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        ALint state = 0, queued = 0;
        alGetSourcei(Audio_Ogg().SyncGroupSource(group), AL_SOURCE_STATE, &state);
        alGetSourcei(Audio_Ogg().SyncGroupSource(group), AL_BUFFERS_QUEUED, &queued);
        return state == AL_PLAYING && queued == 2;
    }));
    (void)record;
    const MixerSource* source = Mixer_FindSource(Audio_State().context, Audio_Ogg().SyncGroupSource(group));
    const int16_t* mixed = reinterpret_cast<const int16_t*>(source->queueFirst->data);
    for (int32_t i = 0; i < kOggBlockBytes / 2; ++i) {
        ASSERT_EQ(mixed[i], std::clamp(2 * whole[static_cast<size_t>(i)], -32767, 32767)) << i;
    }
    const int16_t* next = reinterpret_cast<const int16_t*>(source->queueFirst->queueNext->data);
    for (int32_t i = 0; i < kOggBlockBytes / 2; ++i) {
        ASSERT_NEAR(next[i], std::clamp(2 * whole[static_cast<size_t>(kOggBlockBytes / 2 + i)], -32767, 32767), 2) << i;
    }
    // A group made with 128 channels takes 32 members; the one too many is logged, its index kept.
    for (int32_t i = 2; i < 32; ++i) Audio_PlayInSyncGroup(group, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 1), 32);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Too many sounds added to sync group, not adding this one.\n");
    EXPECT_EQ(Audio_Ogg().SyncGroupTrackPos(group + 1), -1.0f);
    EXPECT_FALSE(Audio_Ogg().SyncGroupIsPlaying(group + 1));
    Audio_Ogg().DestroySyncGroup(group);
    EXPECT_FALSE(Audio_Ogg().SyncGroupIsPlaying(group));
}

TEST_F(AudioOggTest, StreamsPlayFromFilesAndAreFreedOnceNoChannelPlaysThem) {
    Start(GameWithOgg(EncodeTone(4800, 500.0), 1));
    m_folder.Write("music.ogg", EncodeTone(48000, 250.0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_CreateStream("missing.ogg"), -1);
    EXPECT_EQ(Audio_CreateStream("../escape.ogg"), -1);
    const int32_t stream = Audio_CreateStream("music.ogg");
    EXPECT_EQ(Audio_DestroyStream(299999), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* line : {"audio_create_stream : could not file file 'missing.ogg'\n",
                             "audio_create_stream : could not file file '../escape.ogg'\n", "create stream 300000\n",
                             "audio_destroy_stream : Invalid stream id: 299999\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    }
    ASSERT_EQ(stream, 300000);
    EXPECT_FLOAT_EQ(Audio_SoundLength(stream), 1.0f);
    const int32_t id = Audio_PlaySimpleSound(stream, 1, 1);
    ASSERT_TRUE(WaitUntil([&] { return SourceState(id) == AL_PLAYING; }));
    EXPECT_EQ(Audio_DestroyStream(stream), 1);
    // Stopped hard, the voice stays active until its channel has closed and a tick has seen it
    // (it no longer counts as playing: its stream is no longer found).
    EXPECT_TRUE(Voice(id)->active);
    EXPECT_TRUE(Voice(id)->stopping);
    EXPECT_TRUE(Audio_Exists(stream));
    EXPECT_EQ(Audio_GetSound(stream), nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        Tick();
        return !Voice(id)->active && Audio_State().streams[0] == nullptr;
    }));
}
