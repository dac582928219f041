// Buffer sounds and play queues over the game's buffers.
#include <gtest/gtest.h>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Error.h"
#include "Files/Sound/Audio_BufferSound.h"
#include "engine/Files/Sound/Audio_TestSupport.h"

namespace {

class AudioBufferSoundTest : public AudioSystemTest {
protected:
    void TearDown() override {
        AudioSystemTest::TearDown();
        Buffer_FreeAll();
    }

    // A buffer of `bytes` used bytes of a quiet tone.
    static int32_t GameBuffer(int32_t bytes) {
        const int32_t handle = Buffer_Create(bytes, BUFFER_FIXED, 1);
        std::vector<uint8_t> data(static_cast<size_t>(bytes));
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 7);
        if (bytes > 0) Buffer_WriteBytesAt(handle, data.data(), bytes);
        return handle;
    }

    static const MixerBuffer* MixerBufferOf(int32_t id) {
        return Mixer_FindBuffer(Audio_State().context, Audio_GetSound(id)->mixerBuffer);
    }

    // Whether the call raised a runtime error.
    template <typename Call>
    static bool Raises(Call call) {
        try {
            call();
        } catch (const QKTSLException&) {
            return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(AudioBufferSoundTest, BufferSoundsTakeTheirRateLengthAndBytes) {
    Start(GameWithTones(1));
    const struct {
        int32_t bytes;
        int32_t format;
        int32_t rate;
        int32_t offset;
        int32_t length;
        int32_t channels;
        int32_t frequency;
        int32_t size;
        float seconds;
    } cases[] = {
        {2000, BUFFER_S16, 500, 0, 0, 0, 1000, 2000, 1.0f},
        {2000, BUFFER_S16, 96000, 0, 0, 0, 48000, 2000, 2000.0f / 96000.0f},
        {48000, BUFFER_S16, 12000, 0, 0, 1, 12000, 48000, 1.0f},
        {48000, BUFFER_U8, 48000, 0, 0, 2, 48000, 48000, 1.0f},
        {1000, BUFFER_U8, 1000, 100, 0, 0, 1000, 900, 0.9f},
        {1000, BUFFER_U8, 1000, -5, 10, 0, 1000, 10, 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const int32_t buffer = GameBuffer(c.bytes);
        const int32_t id = Audio_CreateBufferSound(buffer, c.format, c.rate, c.offset, c.length, c.channels);
        ASSERT_GE(id, 100000);
        EXPECT_EQ(MixerBufferOf(id)->frequency, c.frequency);
        EXPECT_EQ(MixerBufferOf(id)->size, c.size);
        EXPECT_EQ(MixerBufferOf(id)->data, Buffer_Get(buffer)->m_data + std::max(c.offset, 0));
        EXPECT_FLOAT_EQ(Audio_GetSound(id)->length, c.seconds);
        EXPECT_EQ(Buffer_Get(buffer)->m_references, 1);
        EXPECT_EQ(Audio_FreeBufferSound(id), 1);
        EXPECT_EQ(Buffer_Get(buffer)->m_references, 0);
        EXPECT_EQ(Audio_FreeBufferSound(id), 0);
    }
}

TEST_F(AudioBufferSoundTest, BadBufferSoundsAreRefused) {
    Start(GameWithTones(1));
    const int32_t buffer = GameBuffer(100);
    const int32_t empty = Buffer_Create(16, BUFFER_FIXED, 1);
    EXPECT_TRUE(Raises([&] { Audio_CreateBufferSound(buffer, 2, 8000, 0, 0, 0); }));
    EXPECT_TRUE(Raises([&] { Audio_CreateBufferSound(buffer, BUFFER_U8, 8000, 0, 0, 3); }));
    const struct {
        int32_t buffer;
        int32_t offset;
        int32_t length;
        const char* log;
    } cases[] = {
        {77, 0, 0, "audio_create_buffer_sound: Invalid buffer id: 77\n"},
        {empty, 0, 0, "audio_create_buffer_sound: not queueing data, buffer 1 is empty\n"},
        {buffer, 50, 51, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 50 length 51"},
        {buffer, 0x7FFFFFF0, 0x7FFFFFF0,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 2147483632 length 2147483632"},
        {buffer, 0, -4, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length -4"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Audio_CreateBufferSound(c.buffer, BUFFER_U8, 8000, c.offset, c.length, 0), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    }
    EXPECT_EQ(Buffer_Get(buffer)->m_references, 0);
}

TEST_F(AudioBufferSoundTest, EveryQueuedPieceComesBackOnce) {
    Start(GameWithTones(1));
    testing::internal::CaptureStdout();
    const int32_t queue = Audio_CreatePlayQueue(BUFFER_S16, 48000, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "create queue 200000\n");
    const int32_t buffers[3] = {GameBuffer(960), GameBuffer(960), GameBuffer(960)};
    int32_t voice = -1;
    for (int32_t buffer : buffers) voice = Audio_QueueSound(queue, buffer, 0, 0);
    EXPECT_GE(voice, 400001);
    EXPECT_EQ(Buffer_Get(buffers[0])->m_references, 1);
    // A piece still queued cannot be freed under the mixer.
    EXPECT_EQ(Audio_FreeBufferSound(100000), 0);
    EXPECT_EQ(Buffer_Get(buffers[0])->m_references, 1);

    Tick();
    const int32_t playing = Audio_PlaySimpleSound(queue, 1, 0);  // the queue's voice, under a new id
    EXPECT_EQ(Voice(playing)->sourceSlot, 0);
    EXPECT_GT(playing, voice);
    EXPECT_EQ(Audio_PlaySimpleSound(queue, 1, 0), -1);  // already playing
    Render(480);  // exactly the first piece
    Tick();
    ASSERT_EQ(AudioTestEvents().size(), 1u);
    EXPECT_EQ(AudioTestEvents()[0].number, 74);
    EXPECT_EQ(AudioTestEvents()[0].values["queue_id"], "200000");
    EXPECT_EQ(AudioTestEvents()[0].values["buffer_id"], std::to_string(buffers[0]));
    EXPECT_EQ(AudioTestEvents()[0].values["queue_shutdown"], "0");
    EXPECT_EQ(Buffer_Get(buffers[0])->m_references, 0);

    EXPECT_EQ(Audio_FreePlayQueue(queue), 1);
    ASSERT_EQ(AudioTestEvents().size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(AudioTestEvents()[i].values["buffer_id"], std::to_string(buffers[i]));
        EXPECT_EQ(AudioTestEvents()[i].values["queue_shutdown"], "1");
        EXPECT_EQ(AudioTestEvents()[i].values["queue_id"], "200000");
        EXPECT_EQ(Buffer_Get(buffers[i])->m_references, 0);
    }
    EXPECT_EQ(Audio_FreePlayQueue(queue), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_QueueSound(queue, buffers[0], 0, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_queue_buffer_sound : Invalid queue id: 200000\n");
}
