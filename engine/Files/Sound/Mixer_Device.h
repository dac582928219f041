// The mixer's output and capture devices and the ALC entry points that make and query them.
//
// Output: an SDL audio device whose callback renders the mixer (ALCdevice_sdl), or, when none
// opens, ALCdevice_null, which renders into a scratch block on its own thread so that sounds
// still progress in real time and end. Capture: ALCdevice_capture_sdl reads a named SDL
// capture device as 16 kHz mono float and keeps 16-bit samples in a ring for the recorders.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Sound/Mixer_AL.h"
#include "Files/Support/Support_Thread.h"

class ALCdevice_struct {
public:
    ALCdevice_struct();
    virtual ~ALCdevice_struct() = default;
    ALCdevice_struct(const ALCdevice_struct&) = delete;
    ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;

    virtual void Open(const char*) {}
    virtual void Stop() {}
    virtual void Start() {}
    virtual void StartMixing() {}
    virtual void StopMixing() {}
    virtual void CaptureOpen(int32_t, int32_t) {}
    virtual void CaptureClose() {}
    virtual void CaptureStart() {}
    virtual void CaptureStop() {}
    virtual void CaptureSamples(void*, int32_t) {}
    virtual int32_t AvailableSamples() { return 0; }

    ALenum format = AL_FORMAT_STEREO16;
    int32_t frequency = 48000;
    int32_t updateSize = 1600;
    int32_t listenerMask = 1;
    int32_t channelCount = 2;
    int32_t channelMap[kMixerMaxChannels] = {};
    float panning[kMixerPanRows][kMixerMaxChannels] = {};

protected:
    Thread m_thread;
    std::atomic<bool> m_stopRequest{false};
};

// The silent device: renders update-size blocks as wall time passes, on "ALCdevice_null thread".
class ALCdevice_null final : public ALCdevice_struct {
public:
    ~ALCdevice_null() override;
    void StartMixing() override;
    void StopMixing() override;

private:
    static uint32_t ThreadMain(Thread* thread);
    std::vector<uint8_t> m_block;
};

// A ring of bytes written by a capture thread and read by the game thread; one byte always
// stays free, a full ring drops what does not fit.
class RingBuffer {
public:
    explicit RingBuffer(uint32_t capacity);
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    uint32_t Readable();
    uint32_t Read(void* buffer, uint32_t count);
    uint32_t Write(const void* data, uint32_t count);

private:
    Mutex m_mutex{"QKRingBufferMutex"};
    std::vector<uint8_t> m_data;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};

// Converts one packet of captured frames (interleaved, `channels` of 16-bit integers or 32-bit
// floats) at `frequency` into 16-bit mono samples at 16 kHz; at most `capacity` samples. Gives
// the number written, or -1 for a format it cannot convert (logged once per call).
int32_t Capture_ConvertPacket(const void* frames, int32_t frameCount, int32_t channels, int32_t bits,
                              int32_t frequency, int16_t* out, int32_t capacity);

// Entry points.
ALCdevice_struct* alcOpenDevice(const char* name);
bool alcCloseDevice(ALCdevice_struct* device);
const char* alcGetString(ALCdevice_struct* device, ALenum param);
void alcGetIntegerv(ALCdevice_struct* device, ALenum param, int32_t size, int32_t* out);
ALCdevice_struct* alcCaptureOpenDevice(const char* name, int32_t frequency, ALenum format, int32_t bufferSize);
void alcCaptureStart(ALCdevice_struct* device);
void alcCaptureStop(ALCdevice_struct* device);
void alcCaptureSamples(ALCdevice_struct* device, void* buffer, int32_t count);
bool alcCaptureCloseDevice(ALCdevice_struct* device);

// The real output device's maker; tests replace it to play a device that cannot open.
using MixerOutputFactory = ALCdevice_struct* (*)();
void Mixer_SetOutputFactory(MixerOutputFactory factory);  // null: the SDL device
