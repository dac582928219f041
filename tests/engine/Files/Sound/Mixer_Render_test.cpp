// Offline rendering: blocks rendered into memory and compared with what the mixer must produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Files/Sound/Mixer_TestSupport.h"

namespace {

using MixerRenderTest = MixerTest;

constexpr float kMixerTestRootHalf = 0.70710677f;

std::vector<int16_t> MixerTestSine(int32_t frames, int32_t rate, double hertz) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(20000.0 * std::sin(2.0 * 3.141592653589793 * hertz * i / rate)));
    }
    return samples;
}

}  // namespace

TEST_F(MixerRenderTest, MonoSourceIsPannedByPosition) {
    const auto sine = MixerTestSine(480, 48000, 1000.0);
    const struct {
        const char* name;
        float x;
        float left;
        float right;
    } cases[] = {
        {"at the listener", 0.0f, kMixerTestRootHalf, kMixerTestRootHalf},
        {"right at the reference distance", 1.0f, 0.0f, 1.0f},
        {"left at the reference distance", -1.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseDevice(AL_FORMAT_STEREO_FLOAT32, 48000);
        const ALuint source = Source();
        alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, sine, 48000)));
        alSourcef(source, AL_GAIN, 0.5f);
        alSource3f(source, AL_POSITION, c.x, 0.0f, 0.0f);
        alSourcePlay(source);
        const auto out = Block(480);
        for (int32_t i = 0; i < 480; ++i) {
            const float sample = sine[static_cast<size_t>(i)] / 32768.0f;
            ASSERT_NEAR(out[2 * i], 0.5f * c.left * sample, 1e-5) << i;
            ASSERT_NEAR(out[2 * i + 1], 0.5f * c.right * sample, 1e-5) << i;
        }
    }
}

TEST_F(MixerRenderTest, ResamplingIsLinearInterpolation) {
    UseDevice(AL_FORMAT_STEREO_FLOAT32, 44100);
    const auto sine = MixerTestSine(2000, 22050, 440.0);
    const ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, sine, 22050)));
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSourcePlay(source);
    std::vector<float> rendered;
    for (int block = 0; block < 3; ++block) {
        const auto out = Block(1000);
        rendered.insert(rendered.end(), out.begin(), out.end());
    }
    for (int32_t k = 0; k < 3000; ++k) {
        const int32_t at = k / 2;
        const float a = sine[static_cast<size_t>(at)] / 32768.0f;
        const float b = sine[static_cast<size_t>(std::min(at + 1, 1999))] / 32768.0f;
        const float expected = (k % 2 == 0 ? a : 0.5f * a + 0.5f * b) * kMixerTestRootHalf;
        ASSERT_NEAR(rendered[2 * static_cast<size_t>(k)], expected, 1e-5) << k;
    }
    EXPECT_EQ(Record(source)->offset, 1500u);
}

TEST_F(MixerRenderTest, PitchTwoReadsTwoFramesPerOutputFrame) {
    std::vector<int16_t> ramp(64);
    for (int16_t i = 0; i < 64; ++i) ramp[static_cast<size_t>(i)] = static_cast<int16_t>(i * 256);
    const ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ramp, 48000)));
    alSourcef(source, AL_PITCH, 2.0f);
    alSourcePlay(source);
    const auto out = Block(10);
    for (int32_t k = 0; k < 10; ++k) EXPECT_NEAR(out[2 * k], (2 * k * 256) / 32768.0f * kMixerTestRootHalf, 1e-6);
    EXPECT_EQ(Record(source)->offset, 20u);
}

TEST_F(MixerRenderTest, DistanceModelsAttenuate) {
    const float r = 10.0f, m = 100.0f, f = 1.0f;
    const struct {
        ALenum model;
        float distance;
        float gain;
    } cases[] = {
        {AL_INVERSE_DISTANCE, 20.0f, 0.5f},        {AL_INVERSE_DISTANCE, 5.0f, 2.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 5.0f, 1.0f}, {AL_INVERSE_DISTANCE_CLAMPED, 200.0f, 0.1f},
        {AL_LINEAR_DISTANCE, 55.0f, 0.5f},         {AL_LINEAR_DISTANCE, 200.0f, 0.0f},
        {AL_LINEAR_DISTANCE_CLAMPED, 0.0f, 1.0f},  {AL_EXPONENT_DISTANCE, 40.0f, 0.25f},
        {AL_EXPONENT_DISTANCE_CLAMPED, 400.0f, 0.1f}, {AL_NONE, 1000.0f, 1.0f},
        {-1, 1000.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ALu_DistanceGain(c.model, c.distance, r, m, f), c.gain, 1e-6) << c.model << " " << c.distance;
    }
    EXPECT_FLOAT_EQ(ALu_DistanceGain(AL_LINEAR_DISTANCE_CLAMPED, 50.0f, 20.0f, 10.0f, 1.0f), 1.0f);  // max < ref
}

TEST_F(MixerRenderTest, SourcesAdvanceThroughLoopsAndQueues) {
    const std::vector<int16_t> ten(10, 100), hundred(100, 100);
    const ALuint looping = Source();
    alSourcei(looping, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ten, 48000)));
    alSourcei(looping, AL_LOOPING, 1);
    alSourcePlay(looping);

    const ALuint queued = Source();
    const ALuint buffers[2] = {Buffer(AL_FORMAT_MONO16, hundred, 48000), Buffer(AL_FORMAT_MONO16, hundred, 48000)};
    alSourceQueueBuffers(queued, 2, buffers);
    alSourcePlay(queued);

    const ALuint single = Source();
    alSourcei(single, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ten, 48000)));
    alSourcePlay(single);

    Block(25);
    EXPECT_EQ(Record(looping)->offset, 5u);
    EXPECT_EQ(Record(single)->state, AL_STOPPED);
    EXPECT_EQ(Record(single)->offset, 0u);
    Block(125);
    EXPECT_EQ(Record(queued)->currentBuffer->id, buffers[1]);
    EXPECT_EQ(Record(queued)->offset, 50u);
    EXPECT_EQ(Record(queued)->buffersProcessed, 1);
    Block(60);
    EXPECT_EQ(Record(queued)->state, AL_STOPPED);
    EXPECT_EQ(Record(queued)->offset, 0u);
    EXPECT_EQ(Record(queued)->buffersProcessed, 2);
}

TEST_F(MixerRenderTest, ANonLoopingSourceContributesOnlyTheFramesItHas) {
    const std::vector<int16_t> five(5, 16384);
    const ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, five, 48000)));
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSourcePlay(source);
    const auto out = Block(8);
    for (int32_t k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(out[2 * k], k < 5 ? 0.5f * kMixerTestRootHalf : 0.0f) << k;
    // An offset past the end is resolved before any sample is read.
    alSourcePlay(source);
    alSourcef(source, AL_SAMPLE_OFFSET, 50.0f);
    EXPECT_FLOAT_EQ(Block(8)[0], 0.0f);
    EXPECT_EQ(Record(source)->state, AL_STOPPED);
}

TEST_F(MixerRenderTest, DelayedStartBeginsInsideTheBlock) {
    const std::vector<int16_t> ones(4800, 16384);
    const ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ones, 48000)));
    g_ALLastMixTime.store(1000000);
    g_ALTickTime.store(1005000);  // played 5 ms after the last block
    alSourcePlay(source);
    std::vector<float> out(2 * 1600);
    ALu_RenderBlock(m_device, out.data(), 1600, true);
    EXPECT_FLOAT_EQ(out[2 * 239], 0.0f);
    EXPECT_GT(out[2 * 240], 0.0f);
    EXPECT_EQ(Record(source)->delayedFrames, 1360);
    ALu_AdvanceSources(m_device, 1600);
    EXPECT_EQ(Record(source)->offset, 1360u);
    // Resumed from pause (offset not 0): no delay.
    alSourcePause(source);
    g_ALTickTime.store(g_ALLastMixTime.load() + 5000);
    alSourcePlay(source);
    ALu_RenderBlock(m_device, out.data(), 1600, true);
    EXPECT_GT(out[0], 0.0f);
}

TEST_F(MixerRenderTest, GainRampsFromTheSecondBlockOn) {
    const std::vector<int16_t> ones(4000, 16384);
    const ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ones, 48000)));
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSourcef(source, AL_GAIN, 0.5f);
    alSourcePlay(source);
    const float level = 0.5f * kMixerTestRootHalf;
    const auto first = Block(100);
    EXPECT_FLOAT_EQ(first[0], 0.5f * level);  // no ramp from older values
    alSourcef(source, AL_GAIN, 1.0f);
    float applied = 0.0f;
    alGetSourcef(source, AL_GAIN, &applied);
    EXPECT_FLOAT_EQ(applied, 0.5f);
    const auto second = Block(100);
    EXPECT_FLOAT_EQ(second[0], 0.5f * level);
    EXPECT_NEAR(second[2 * 50], 0.5f * (level + 0.5f * level), 1e-5);
    EXPECT_NEAR(second[2 * 99], 0.5f * (level + 0.99f * level), 1e-5);
    EXPECT_FLOAT_EQ(Block(100)[0], 0.5f * 2.0f * level);
}

TEST_F(MixerRenderTest, OutputLayoutsWeightChannels) {
    const std::vector<int16_t> stereo(200, 16384);
    const std::vector<int16_t> mono(100, 16384);
    // A stereo source on a 4-channel device: left on 0 and 2, right on 1 and 3.
    UseDevice(AL_FORMAT_QUAD32, 48000);
    std::vector<int16_t> leftOnly(200, 0);
    for (size_t i = 0; i < leftOnly.size(); i += 2) leftOnly[i] = 16384;
    ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_STEREO16, leftOnly, 48000)));
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSourcePlay(source);
    auto out = Block(4);
    EXPECT_GT(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_GT(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    // On 5.1 the low-frequency output takes every source at the full gain.
    UseDevice(AL_FORMAT_51CHN32, 48000);
    source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, mono, 48000)));
    alSource3f(source, AL_POSITION, 1.0f, 0.0f, 0.0f);
    alSourcePlay(source);
    out = Block(4);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    // A 16-bit device gets clamped integers.
    UseDevice(AL_FORMAT_STEREO16, 48000);
    const std::vector<float> loud(8, 4.0f);
    source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO_FLOAT32, loud, 48000)));
    alSourcePlay(source);
    int16_t pcm[8] = {};
    ALu_RenderBlock(m_device, pcm, 4, true);
    EXPECT_EQ(pcm[0], 32767);
}

TEST_F(MixerRenderTest, ListenerMasksAndUnpannedSources) {
    const std::vector<int16_t> ones(100, 16384);
    const ALuint masked = Source();
    alSourcei(masked, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ones, 48000)));
    alSetListenerMask(2);
    alSourcePlay(masked);
    EXPECT_FLOAT_EQ(Block(4)[0], 0.0f);
    alSetListenerMask(1);
    const ALuint unpanned = Source();
    alSourcei(unpanned, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ones, 48000)));
    alSourcei(unpanned, AL_SOURCE_UNPANNED, 1);
    alSource3f(unpanned, AL_POSITION, 1.0f, 0.0f, 0.0f);
    alSourcePlay(unpanned);
    const auto out = Block(4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
}

TEST(MixerPanning, IndexToAngle) {
    EXPECT_FLOAT_EQ(ALu_PanIndexToAngle(0), 0.0f);
    EXPECT_FLOAT_EQ(ALu_PanIndexToAngle(128), 1.5707964f);
    EXPECT_FLOAT_EQ(ALu_PanIndexToAngle(256), -3.1415927f);
    EXPECT_FLOAT_EQ(ALu_PanIndexToAngle(384), -1.5707964f);
}

TEST(MixerPanning, LayoutSettingMovesAndResortsSpeakers) {
    MixerSpeakerLayout layout;
    layout.count = 2;
    layout.channels[0] = kMixerFrontLeft;
    layout.channels[1] = kMixerFrontRight;
    layout.angles[0] = -1.0f;
    layout.angles[1] = 1.0f;
    testing::internal::CaptureStdout();
    ALu_ParseSpeakerLayout("layout", "fl = 90,, fr=-90, xx=3, fc=200, noequals", &layout);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(layout.channels[0], kMixerFrontRight);
    EXPECT_FLOAT_EQ(layout.angles[0], -1.5707964f);
    EXPECT_EQ(layout.channels[1], kMixerFrontLeft);
    EXPECT_NE(log.find("Unknown speaker for layout: \"xx\"\n"), std::string::npos);
    EXPECT_NE(log.find("Invalid angle for speaker \"fc\": 200\n"), std::string::npos);
}

// Positions are stored unchecked: a source at a position that is not a number adds nothing.
TEST_F(MixerRenderTest, APositionThatIsNotANumberAddsNothing) {
    UseDevice(AL_FORMAT_STEREO16, 48000);
    const std::vector<int16_t> ones(100, 16384);
    const ALuint source = Source();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(AL_FORMAT_MONO16, ones, 48000)));
    alSource3f(source, AL_POSITION, NAN, 0.0f, NAN);
    alSource3f(source, AL_VELOCITY, NAN, NAN, NAN);
    alSourcePlay(source);
    int16_t pcm[16];
    std::fill(std::begin(pcm), std::end(pcm), int16_t{7});
    ALu_RenderBlock(m_device, pcm, 8, true);
    ALu_AdvanceSources(m_device, 8);
    for (int16_t sample : pcm) EXPECT_EQ(sample, 0);
}
