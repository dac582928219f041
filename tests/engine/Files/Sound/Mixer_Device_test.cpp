// Output fall-back, the null device's clock-driven mixing, the capture ring and conversion.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Files/Sound/Mixer_AL.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Sound/Mixer_Render.h"

namespace {

class MixerDeviceUnopenable final : public ALCdevice_struct {
public:
    void Open(const char*) override { Mixer_SetError(AL_INVALID_VALUE); }
};

ALCdevice_struct* MixerDeviceMakeUnopenable() { return new MixerDeviceUnopenable(); }

}  // namespace

TEST(MixerDevice, AnOutputThatCannotOpenFallsBackToTheNullDevice) {
    Mixer_SetOutputFactory(MixerDeviceMakeUnopenable);
    testing::internal::CaptureStdout();
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    Mixer_SetOutputFactory(nullptr);
    ASSERT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    EXPECT_EQ(log, "Could not initialize audio output device.  Falling back to use dummy output.\n");
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(device->frequency, 48000);
    EXPECT_EQ(device->channelCount, 2);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_STREQ(alcGetString(device, ALC_DEVICE_SPECIFIER), "RERavuZU Device");
    int32_t samples = 7;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 0, &samples);
    EXPECT_EQ(samples, 7);
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &samples);
    EXPECT_EQ(samples, 0);
    alcCloseDevice(device);
}

TEST(MixerDevice, TheNullDevicePlaysSourcesToTheirEnd) {
    Mixer_SetOutputFactory(MixerDeviceMakeUnopenable);
    testing::internal::CaptureStdout();
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    testing::internal::GetCapturedStdout();
    Mixer_SetOutputFactory(nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    const std::vector<int16_t> samples(480, 1000);  // 10 ms at 48 kHz
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), 960, 48000);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    ALint state = AL_PLAYING;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (state == AL_PLAYING && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        alGetSourcei(source, AL_SOURCE_STATE, &state);
    }
    EXPECT_EQ(state, AL_STOPPED);
    alcCloseDevice(device);
    alcDestroyContext(context);
}

TEST(MixerDevice, RingBufferKeepsOneByteFree) {
    RingBuffer ring(10);
    const uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(ring.Write(bytes, 12), 9u);
    EXPECT_EQ(ring.Readable(), 9u);
    uint8_t out[12] = {};
    EXPECT_EQ(ring.Read(out, 4), 4u);
    EXPECT_EQ(ring.Write(bytes, 12), 4u);  // wraps round the end
    EXPECT_EQ(ring.Read(out, 12), 9u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[5], 1);
    EXPECT_EQ(out[8], 4);
}

TEST(MixerDevice, CapturedPacketsBecome16kHzMono) {
    std::vector<float> mono48k(480, 0.5f);
    int16_t out[2048];
    EXPECT_EQ(Capture_ConvertPacket(mono48k.data(), 480, 1, 32, 48000, out, 2048), 160);
    EXPECT_EQ(out[0], static_cast<int16_t>(0.5f * 32767.0f));
    std::vector<float> stereo(2 * 160, 0.0f);
    for (size_t i = 0; i < stereo.size(); i += 2) stereo[i] = 1.0f;
    EXPECT_EQ(Capture_ConvertPacket(stereo.data(), 160, 2, 32, 16000, out, 2048), 160);
    EXPECT_EQ(out[10], 16383);
    const int16_t pcm[3] = {1, -2, 3};
    EXPECT_EQ(Capture_ConvertPacket(pcm, 3, 1, 16, 16000, out, 2048), 3);
    EXPECT_EQ(out[1], -2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Capture_ConvertPacket(pcm, 3, 3, 24, 16000, out, 2048), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unhandled input format : 3 channels, 24 bits per sample\n");
    // A packet that would give more than the area holds gives nothing.
    std::vector<float> long16k(3000, 0.1f);
    EXPECT_EQ(Capture_ConvertPacket(long16k.data(), 3000, 1, 32, 16000, out, 2048), 0);
}

TEST(MixerDevice, CaptureNamesMatchExactly) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(alcCaptureOpenDevice("No Such Microphone", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "could not find device No Such Microphone\n");
}
