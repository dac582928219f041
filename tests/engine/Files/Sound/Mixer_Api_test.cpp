// The mixer's entry points on sources, buffers, the listener and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Files/Sound/Mixer_TestSupport.h"

namespace {

using MixerApiTest = MixerTest;

std::vector<uint8_t> WavImage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [tag, body] : chunks) {
        image.insert(image.end(), tag.begin(), tag.end());
        const uint32_t size = static_cast<uint32_t>(body.size());
        for (int shift = 0; shift < 32; shift += 8) image.push_back(static_cast<uint8_t>(size >> shift));
        image.insert(image.end(), body.begin(), body.end());
        if (size % 2 != 0) image.push_back(0);
    }
    return image;
}

std::vector<uint8_t> WavFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::vector<uint8_t> body(16);
    auto put16 = [&](size_t at, uint16_t v) { body[at] = static_cast<uint8_t>(v); body[at + 1] = static_cast<uint8_t>(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) body[at + i] = static_cast<uint8_t>(v >> (8 * i)); };
    put16(0, tag);
    put16(2, channels);
    put32(4, rate);
    put32(8, rate * channels * bits / 8);
    put16(12, static_cast<uint16_t>(channels * bits / 8));
    put16(14, bits);
    return body;
}

}  // namespace

TEST_F(MixerApiTest, DeletedSourcesReturnNewestFirstWithTheirOldFields) {
    ALuint ids[3];
    alGenSources(3, ids);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[2], 3u);
    alSourcef(ids[0], AL_PITCH, 2.0f);
    alDeleteSources(1, &ids[0]);
    alDeleteSources(1, &ids[1]);
    ALuint again[3];
    alGenSources(3, again);
    EXPECT_EQ(again[0], ids[1]);
    EXPECT_EQ(again[1], ids[0]);
    EXPECT_EQ(again[2], 4u);
    float pitch = 0.0f;
    alGetSourcef(again[1], AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 2.0f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MixerApiTest, FloatParametersCheckTheirRanges) {
    const struct {
        ALenum param;
        float value;
        ALenum error;
        float readBack;
    } cases[] = {
        {AL_PITCH, 0.0f, AL_NO_ERROR, 0.001f},
        {AL_PITCH, -1.0f, AL_INVALID_VALUE, 1.0f},
        {AL_PITCH, NAN, AL_INVALID_VALUE, 1.0f},
        {AL_GAIN, 0.5f, AL_NO_ERROR, 1.0f},  // reading gives the gain of the last rendered block
        {AL_MAX_GAIN, 1.5f, AL_INVALID_VALUE, 1.0f},
        {AL_CONE_INNER_ANGLE, 361.0f, AL_INVALID_VALUE, 360.0f},
        {AL_DOPPLER_FACTOR, 0.25f, AL_NO_ERROR, 0.25f},
        {AL_SOURCE_STATE, 1.0f, AL_INVALID_ENUM, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        const ALuint id = Source();
        alSourcef(id, c.param, c.value);
        EXPECT_EQ(alGetError(), c.error);
        float out = 0.0f;
        alGetSourcef(id, c.param, &out);
        if (c.param != AL_SOURCE_STATE) {
            EXPECT_FLOAT_EQ(out, c.readBack);
        }
        alGetError();
    }
}

TEST_F(MixerApiTest, UnknownSourcesAreIgnoredBySettersAndNamedByTheOthers) {
    alSourcef(99, AL_GAIN, 1.0f);
    alSourcei(99, AL_LOOPING, 1);
    alSource3f(99, AL_POSITION, 1, 2, 3);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    float value = 0.0f;
    alGetSourcef(99, AL_GAIN, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    alSourcePlay(99);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);  // reading clears the slot
}

TEST_F(MixerApiTest, QueuesUnqueueOnlyProcessedBuffers) {
    const std::vector<int16_t> samples(100, 0);
    const ALuint source = Source();
    const ALuint buffers[2] = {Buffer(AL_FORMAT_MONO16, samples, 48000), Buffer(AL_FORMAT_MONO16, samples, 48000)};
    alSourceQueueBuffers(source, 2, buffers);
    EXPECT_EQ(Record(source)->currentBuffer->id, buffers[0]);
    Record(source)->buffersProcessed = 1;
    ALuint out[2] = {};
    alSourceUnqueueBuffers(source, 2, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(Record(source)->buffersQueued, 2);

    alSourceStop(source);
    alSourceUnqueueBuffers(source, 2, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(out[0], buffers[0]);
    EXPECT_EQ(out[1], buffers[1]);
    EXPECT_EQ(Record(source)->currentBuffer, nullptr);
    EXPECT_EQ(Record(source)->buffersQueued, 0);
}

TEST_F(MixerApiTest, BufferChangesOnlyWhenInitialOrStopped) {
    const std::vector<int16_t> samples(10, 0);
    const ALuint source = Source();
    const ALuint buffer = Buffer(AL_FORMAT_MONO16, samples, 48000);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    alSourcei(source, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    ALint has = 0;
    alGetSourcei(source, AL_BUFFER, &has);
    EXPECT_EQ(has, 1);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alGetSourcei(source, AL_BUFFER, &has);
    EXPECT_EQ(has, 0);
}

TEST_F(MixerApiTest, BufferDataTakesWholeFramesOfKnownFormats) {
    const uint8_t bytes[16] = {};
    const struct {
        ALenum format;
        int32_t size;
        ALenum error;
        int32_t length;
    } cases[] = {
        {AL_FORMAT_STEREO16, 7, AL_INVALID_VALUE, 0}, {AL_FORMAT_STEREO16, 8, AL_NO_ERROR, 2},
        {AL_FORMAT_MONO8, 0, AL_INVALID_VALUE, 0},    {AL_FORMAT_QUAD16, 8, AL_INVALID_ENUM, 0},
        {AL_FORMAT_STEREO_DOUBLE_EXT, 16, AL_NO_ERROR, 1},
    };
    for (const auto& c : cases) {
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, c.format, bytes, c.size, 22050);
        EXPECT_EQ(alGetError(), c.error) << c.format << " " << c.size;
        EXPECT_EQ(Mixer_FindBuffer(m_context, id)->length, c.length);
    }
    alBufferData(999, AL_FORMAT_MONO8, bytes, 1, 22050);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
}

TEST_F(MixerApiTest, WavImagesAreReadChunkByChunk) {
    const std::vector<uint8_t> pcm = {1, 2, 3, 4};
    const auto format = WavFormatBody(1, 1, 22050, 16);
    const struct {
        const char* name;
        std::vector<uint8_t> image;
        bool accepted;
    } cases[] = {
        {"plain", WavImage({{"fmt ", format}, {"data", pcm}}), true},
        {"odd chunk padded", WavImage({{"fmt ", format}, {"LIST", {7, 7, 7}}, {"data", pcm}}), true},
        {"data before fmt", WavImage({{"data", pcm}, {"fmt ", format}}), false},
        {"float format", WavImage({{"fmt ", WavFormatBody(3, 1, 22050, 32)}, {"data", pcm}}), false},
        {"short fmt", WavImage({{"fmt ", std::vector<uint8_t>(format.begin(), format.begin() + 14)}, {"data", pcm}}), false},
        {"not RIFF", std::vector<uint8_t>{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ALuint id = alCreateBufferFromWav(c.image.data(), static_cast<int32_t>(c.image.size()));
        EXPECT_EQ(id != 0, c.accepted);
        if (id != 0) {
            ALint frequency = 0, size = 0;
            alGetBufferi(id, AL_FREQUENCY, &frequency);
            alGetBufferi(id, AL_SIZE, &size);
            EXPECT_EQ(frequency, 22050);
            EXPECT_EQ(size, 4);
        }
    }
    // A data chunk that claims more than the image holds, cut anywhere, is refused.
    std::vector<uint8_t> image = WavImage({{"fmt ", format}, {"data", pcm}});
    for (size_t cut = 0; cut < image.size(); ++cut) {
        EXPECT_EQ(alCreateBufferFromWav(image.data(), static_cast<int32_t>(cut)), 0u) << cut;
    }
}

TEST_F(MixerApiTest, ListenerOrientationAndGain) {
    const float orientation[6] = {0, 0, 1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    EXPECT_FLOAT_EQ(m_context->listenerAt[2], 1.0f);
    alListenerf(AL_GAIN, -1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    const float gain = 0.25f;
    alListenerfv(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(m_context->listenerGain, 0.25f);
    alDistanceModel(0x1234);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}
