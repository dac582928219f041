// Output and capture devices: the SDL devices, the silent null device, the capture ring and
// the ALC entry points over them.
#include "Files/Sound/Mixer_Device.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Files/Sound/Mixer_Render.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "layers/audio/Audio_Sdl.h"

namespace {

constexpr int32_t kCaptureFrequency = 16000;
constexpr int32_t kCaptureRingSamples = 32000;
constexpr int32_t kCapturePacketSamples = 2048;
constexpr size_t kCaptureListBytes = 1024;

// The output format of a float device with `channels` channels.
ALenum DeviceFloatFormat(int32_t channels) {
    switch (channels) {
    case 2: return AL_FORMAT_STEREO_FLOAT32;
    case 4: return AL_FORMAT_QUAD32;
    case 6: return AL_FORMAT_51CHN32;
    case 7: return AL_FORMAT_61CHN32;
    case 8: return AL_FORMAT_71CHN32;
    default: return AL_FORMAT_MONO_FLOAT32;
    }
}

// The output device on SDL: SDL's audio thread calls the render callback, which mixes exactly
// the frames asked for. SDL runs that thread; the device has none of its own.
class ALCdevice_sdl final : public ALCdevice_struct {
public:
    ~ALCdevice_sdl() override { AudioSdl_CloseOutput(m_device); }

    void Open(const char*) override {
        AudioSdlOutputFormat obtained;
        std::string error;
        m_device = AudioSdl_OpenOutput(frequency, &ALCdevice_sdl::Render, this, &obtained, &error);
        if (m_device == 0) {
            Mixer_SetError(AL_INVALID_VALUE);
            return;
        }
        frequency = obtained.frequency;
        format = DeviceFloatFormat(obtained.channels);
        channelCount = obtained.channels;
    }
    void Start() override {
        if (m_device != 0) AudioSdl_PauseOutput(m_device, false);
    }
    void Stop() override {
        if (m_device != 0) AudioSdl_PauseOutput(m_device, true);
    }

private:
    static void Render(void* user, float* output, int32_t frames) {
        ALCdevice_sdl* device = static_cast<ALCdevice_sdl*>(user);
        std::fill(output, output + static_cast<size_t>(frames) * ALu_FormatChannels(device->format), 0.0f);
        ALu_RenderBlock(device, output, frames, true);
        ALu_AdvanceSources(device, frames);
    }

    uint32_t m_device = 0;
};

// A capture device on SDL: packets of 16 kHz mono float become 16-bit samples in the ring;
// while not recording, silence goes in instead.
class ALCdevice_capture_sdl final : public ALCdevice_struct {
public:
    ~ALCdevice_capture_sdl() override { CaptureClose(); }

    bool OpenNamed(const char* name) {
        m_name = name;
        return true;
    }
    void CaptureOpen(int32_t captureFrequency, int32_t bufferSamples) override {
        m_ring = std::make_unique<RingBuffer>(static_cast<uint32_t>(bufferSamples) * 2);
        std::string error;
        m_device = AudioSdl_OpenCapture(m_name.c_str(), captureFrequency, &ALCdevice_capture_sdl::Receive, this, &error);
        if (m_device == 0) Console_Debug().Output("Unable to open capture device : %s\n", error.c_str());
    }
    void CaptureClose() override {
        AudioSdl_CloseCapture(m_device);
        m_device = 0;
    }
    void CaptureStart() override { m_recording.store(true); }
    void CaptureStop() override { m_recording.store(false); }
    void CaptureSamples(void* buffer, int32_t count) override {
        if (m_ring != nullptr && count > 0) m_ring->Read(buffer, static_cast<uint32_t>(count) * 2);
    }
    int32_t AvailableSamples() override { return m_ring != nullptr ? static_cast<int32_t>(m_ring->Readable() / 2) : 0; }
    bool IsOpen() const { return m_device != 0; }

private:
    static void Receive(void* user, const float* samples, int32_t frames) {
        ALCdevice_capture_sdl* device = static_cast<ALCdevice_capture_sdl*>(user);
        int16_t converted[kCapturePacketSamples];
        for (int32_t at = 0; at < frames; at += kCapturePacketSamples) {
            const int32_t slice = std::min(kCapturePacketSamples, frames - at);
            int32_t written = slice;
            if (device->m_recording.load()) {
                written = Capture_ConvertPacket(samples + at, slice, 1, 32, kCaptureFrequency, converted,
                                                kCapturePacketSamples);
                if (written <= 0) continue;
            } else {
                std::fill(converted, converted + slice, int16_t{0});
            }
            device->m_ring->Write(converted, static_cast<uint32_t>(written) * 2);
        }
    }

    std::string m_name;
    std::unique_ptr<RingBuffer> m_ring;
    uint32_t m_device = 0;
    std::atomic<bool> m_recording{false};
};

ALCdevice_struct* DeviceMakeSdlOutput() { return new ALCdevice_sdl(); }

MixerOutputFactory g_deviceOutputFactory = DeviceMakeSdlOutput;

// The capture names of the last enumeration: NUL-separated, ended by an empty name.
char g_deviceCaptureList[kCaptureListBytes];
std::vector<std::string> g_deviceCaptureNames;

const char* DeviceEnumerateCapture() {
    std::memset(g_deviceCaptureList, 0, sizeof g_deviceCaptureList);
    g_deviceCaptureNames = AudioSdl_CaptureDeviceNames();
    size_t used = 0;
    for (size_t i = 0; i < g_deviceCaptureNames.size(); ++i) {
        const std::string& name = g_deviceCaptureNames[i];
        // Room for the name, its NUL and the empty name that ends the list.
        if (used + name.size() + 2 > kCaptureListBytes) {
            Console_Debug().Output("out of space for device string %d\n", static_cast<int32_t>(i));
            g_deviceCaptureNames.resize(i);
            break;
        }
        std::memcpy(g_deviceCaptureList + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
    }
    return g_deviceCaptureList;
}

}  // namespace

ALCdevice_struct::ALCdevice_struct() = default;

// ---- Null device ----

ALCdevice_null::~ALCdevice_null() {
    m_stopRequest.store(true);
    m_thread.Join();
}

void ALCdevice_null::StartMixing() {
    m_stopRequest.store(false);
    m_thread.Start(&ALCdevice_null::ThreadMain, this, "ALCdevice_null thread", ThreadPriority_Normal);
}

void ALCdevice_null::StopMixing() { m_stopRequest.store(true); }

uint32_t ALCdevice_null::ThreadMain(Thread* thread) {
    ALCdevice_null* device = static_cast<ALCdevice_null*>(thread->GetArgument());
    const int32_t frameBytes = ALu_FormatBytes(device->format) * ALu_FormatChannels(device->format);
    device->m_block.assign(static_cast<size_t>(frameBytes) * static_cast<size_t>(device->updateSize), 0);
    int64_t start = Timing_GetMicroseconds();
    while (!device->m_stopRequest.load()) {
        int64_t available = (Timing_GetMicroseconds() - start) * device->frequency / 1000000;
        if (available < device->updateSize) {
            Thread_Sleep(1);
            continue;
        }
        while (available >= device->updateSize && !device->m_stopRequest.load()) {
            ALu_RenderBlock(device, device->m_block.data(), device->updateSize, true);
            ALu_AdvanceSources(device, device->updateSize);
            start += static_cast<int64_t>(device->updateSize) * 1000000 / device->frequency;
            available -= device->updateSize;
        }
    }
    return 0;
}

// ---- Ring buffer ----

RingBuffer::RingBuffer(uint32_t capacity) : m_data(std::max<uint32_t>(capacity, 1)) {}

uint32_t RingBuffer::Readable() {
    MutexHold hold(m_mutex);
    const uint32_t capacity = static_cast<uint32_t>(m_data.size());
    return (m_write + capacity - m_read) % capacity;
}

uint32_t RingBuffer::Read(void* buffer, uint32_t count) {
    MutexHold hold(m_mutex);
    const uint32_t capacity = static_cast<uint32_t>(m_data.size());
    const uint32_t take = std::min(count, (m_write + capacity - m_read) % capacity);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint32_t first = std::min(take, capacity - m_read);
    std::memcpy(out, m_data.data() + m_read, first);
    std::memcpy(out + first, m_data.data(), take - first);
    m_read = (m_read + take) % capacity;
    return take;
}

uint32_t RingBuffer::Write(const void* data, uint32_t count) {
    MutexHold hold(m_mutex);
    const uint32_t capacity = static_cast<uint32_t>(m_data.size());
    const uint32_t put = std::min(count, (m_read + capacity - m_write - 1) % capacity);
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const uint32_t first = std::min(put, capacity - m_write);
    std::memcpy(m_data.data() + m_write, in, first);
    std::memcpy(m_data.data(), in + first, put - first);
    m_write = (m_write + put) % capacity;
    return put;
}

int32_t Capture_ConvertPacket(const void* frames, int32_t frameCount, int32_t channels, int32_t bits,
                              int32_t frequency, int16_t* out, int32_t capacity) {
    if (channels == 1 && bits == 16) {
        const int32_t count = std::min(frameCount, capacity);
        std::memcpy(out, frames, static_cast<size_t>(count) * 2);
        return count;
    }
    if ((channels != 1 && channels != 2) || bits != 32) {
        Console_Debug().Output("Unhandled input format : %d channels, %d bits per sample\n", channels, bits);
        return -1;
    }
    const float* samples = static_cast<const float*>(frames);
    const uint32_t step = static_cast<uint32_t>(static_cast<double>(frequency) / kCaptureFrequency * 16384.0);
    if (step == 0) return 0;
    uint32_t position = 0;
    uint32_t fraction = 0;
    int32_t written = 0;
    while (position < static_cast<uint32_t>(frameCount)) {
        if (written == capacity) return 0;  // a packet that does not fit delivers nothing
        const float* frame = samples + static_cast<size_t>(position) * channels;
        const float left = std::clamp(frame[0], -1.0f, 1.0f);
        if (channels == 1) {
            out[written++] = static_cast<int16_t>(left * 32767.0f);
        } else {
            const float right = std::clamp(frame[1], -1.0f, 1.0f);
            out[written++] = static_cast<int16_t>((left * 32767.0f + right * 32767.0f) * 0.5f);
        }
        const uint32_t moved = fraction + step;
        position += moved >> 14;
        fraction = moved & 0x3FFF;
    }
    return written;
}

// ---- Entry points ----

void Mixer_SetOutputFactory(MixerOutputFactory factory) {
    g_deviceOutputFactory = factory != nullptr ? factory : DeviceMakeSdlOutput;
}

ALCdevice_struct* alcOpenDevice(const char*) {
    ALCdevice_struct* device = g_deviceOutputFactory();
    bool failed = device == nullptr;
    if (!failed) {
        device->Open("null");
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        ALu_InitPanning(device);
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        device->Start();
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        device->StartMixing();
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) return device;
    delete device;
    Console_Message().Output("Could not initialize audio output device.  Falling back to use dummy output.\n");
    device = new ALCdevice_null();
    device->Open("null");
    ALu_InitPanning(device);
    device->Start();
    device->StartMixing();
    return device;
}

bool alcCloseDevice(ALCdevice_struct* device) {
    if (device == nullptr) return true;
    device->StopMixing();
    device->Stop();
    delete device;
    return true;
}

const char* alcGetString(ALCdevice_struct* device, ALenum param) {
    if (param == ALC_CAPTURE_DEVICE_SPECIFIER) {
        if (device == nullptr) return DeviceEnumerateCapture();
        Console_Debug().Output("RERavuZu alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    }
    if (param == ALC_DEVICE_SPECIFIER) return device != nullptr ? "RERavuZU Device" : nullptr;
    Console_Debug().Output("RERavuZu alcGetString currently does not support parameter %d\n", param);
    return nullptr;
}

void alcGetIntegerv(ALCdevice_struct* device, ALenum param, int32_t size, int32_t* out) {
    if (param == ALC_CAPTURE_SAMPLES) {
        if (out != nullptr && size >= 1) out[0] = device != nullptr ? device->AvailableSamples() : 0;
        return;
    }
    Console_Debug().Output("RERavuZu alcGetIntegerv currently does not support parameter %d\n", param);
}

ALCdevice_struct* alcCaptureOpenDevice(const char* name, int32_t, ALenum, int32_t) {
    const std::string wanted = name != nullptr ? name : "";
    const auto found = std::find(g_deviceCaptureNames.begin(), g_deviceCaptureNames.end(), wanted);
    if (found == g_deviceCaptureNames.end()) {
        Console_Debug().Output("could not find device %s\n", wanted.c_str());
        return nullptr;
    }
    ALCdevice_capture_sdl* device = new ALCdevice_capture_sdl();
    device->OpenNamed(wanted.c_str());
    device->CaptureOpen(kCaptureFrequency, kCaptureRingSamples);
    if (!device->IsOpen()) {
        delete device;
        return nullptr;
    }
    return device;
}

void alcCaptureStart(ALCdevice_struct* device) {
    if (device != nullptr) device->CaptureStart();
}

void alcCaptureStop(ALCdevice_struct* device) {
    if (device != nullptr) device->CaptureStop();
}

void alcCaptureSamples(ALCdevice_struct* device, void* buffer, int32_t count) {
    if (device != nullptr) device->CaptureSamples(buffer, count);
}

bool alcCaptureCloseDevice(ALCdevice_struct* device) {
    if (device == nullptr) return true;
    device->CaptureStop();
    device->CaptureClose();
    return true;
}
