// Recording devices through SDL's disk driver, which captures from a known file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Sound/Audio_Recording.h"
#include "engine/Files/Sound/Audio_TestSupport.h"

namespace {

class AudioRecordingTest : public AudioSystemTest {
protected:
    void SetUp() override {
        AudioSystemTest::SetUp();
        // 16 kHz mono float samples of 0.25: what the disk driver hands to the capture device.
        std::vector<uint8_t> raw;
        const float quarter = 0.25f;
        for (int i = 0; i < 16000; ++i) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&quarter);
            raw.insert(raw.end(), bytes, bytes + sizeof quarter);
        }
        m_folder.Write("capture.raw", raw);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", m_folder.File("capture.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", m_folder.File("output.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override {
        AudioSystemTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILEIN");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
};

}  // namespace

TEST_F(AudioRecordingTest, ARecorderCapturesSixteenKilohertzMonoFromItsDevice) {
    Start(GameWithTones(1));
    ASSERT_EQ(Audio_EnumerateRecorders(), 1);
    AudioTestRecordEvent(0, Audio_RecorderInfo(0));
    EXPECT_EQ(AudioTestEvents().back().values["data_format"], "4");
    EXPECT_EQ(AudioTestEvents().back().values["sample_rate"], "16000");
    EXPECT_EQ(AudioTestEvents().back().values["channels"], "0");
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_RecorderInfo(1), -1);
    EXPECT_EQ(Audio_RecorderInfo(2), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "audio_get_recorder_info: device 1 no longer attached\naudio_get_recorder_info: device 2 not available\n");

    const int32_t recorder = Audio_StartRecording(0);
    ASSERT_EQ(recorder, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_StartRecording(0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_start_recording: device 0 already recording\n");
    // Ticks deliver nothing until more than 100 ms (1,600 samples) wait, then all of them at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    AudioTestEvents().clear();
    while (AudioTestEvents().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Tick();
    }
    ASSERT_EQ(AudioTestEvents().size(), 1u);
    const AudioTestEvent& event = AudioTestEvents()[0];
    EXPECT_EQ(event.number, 73);
    EXPECT_EQ(event.values.at("channel_index"), "0");
    EXPECT_EQ(event.values.at("buffer_id"), std::to_string(event.buffer));
    const int32_t bytes = std::stoi(event.values.at("data_len"));
    EXPECT_GT(bytes, 3200);
    IBuffer* delivered = Buffer_Get(event.buffer);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->m_used, bytes);
    const int16_t* samples = reinterpret_cast<const int16_t*>(delivered->m_data);
    bool sawSignal = false;
    for (int32_t i = 0; i < bytes / 2; ++i) {
        ASSERT_TRUE(samples[i] == 0 || samples[i] == static_cast<int16_t>(0.25f * 32767.0f)) << samples[i];
        sawSignal = sawSignal || samples[i] != 0;
    }
    EXPECT_TRUE(sawSignal);
    Buffer_Free(event.buffer);
    EXPECT_EQ(Audio_StopRecording(recorder), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_StopRecording(recorder), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_stop_recording : recorder 0 is not currently recording\n");
    EXPECT_EQ(Audio_StartRecording(0), 0);  // the device can be started again
}
