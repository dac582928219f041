// A mixer context over an offline device for tests: blocks are rendered into memory by calling
// ALu_RenderBlock and ALu_AdvanceSources directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Files/Sound/Mixer_AL.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Sound/Mixer_Render.h"

class MixerTest : public testing::Test {
protected:
    void SetUp() override { UseDevice(AL_FORMAT_STEREO_FLOAT32, 48000); }
    void TearDown() override {
        alcDestroyContext(m_context);
        delete m_device;
        alGetError();
        g_ALTickTime.store(0);
        g_ALLastMixTime.store(0);
    }

    // A fresh context over a device of the format and rate (float formats render floats).
    void UseDevice(ALenum format, int32_t frequency) {
        if (m_context != nullptr) TearDown();
        m_device = new ALCdevice_struct();
        m_device->format = format;
        m_device->frequency = frequency;
        ALu_InitPanning(m_device);
        m_context = alcCreateContext(m_device, nullptr);
        alcMakeContextCurrent(m_context);
        g_ALTickTime.store(0);
        g_ALLastMixTime.store(0);
    }

    ALuint Source() {
        ALuint id = 0;
        alGenSources(1, &id);
        return id;
    }

    // A buffer over the samples (kept alive by the caller).
    template <typename Sample>
    ALuint Buffer(ALenum format, const std::vector<Sample>& samples, int32_t frequency) {
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, format, samples.data(), static_cast<int32_t>(samples.size() * sizeof(Sample)), frequency);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        return id;
    }

    // One block of `frames` frames, rendered and advanced; the device's float output.
    std::vector<float> Block(int32_t frames) {
        std::vector<float> out(static_cast<size_t>(frames) * ALu_FormatChannels(m_device->format));
        ALu_RenderBlock(m_device, out.data(), frames, true);
        ALu_AdvanceSources(m_device, frames);
        return out;
    }

    MixerSource* Record(ALuint id) { return Mixer_FindSource(m_context, id); }

    ALCdevice_struct* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};
