// Sound output and capture on SDL2: the stand-in for the system's audio endpoints.
//
// Output asks SDL for 32-bit float samples (SDL converts to what the hardware takes) and lets
// the device choose its rate and channel count; the callback fills exactly the frames SDL asks
// for. Capture opens a named capture device as 16 kHz mono float (SDL converts again) and hands
// each packet to a callback on SDL's audio thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fills `frames` interleaved float frames of the device's channel count.
using AudioSdlRenderCallback = void (*)(void* user, float* output, int32_t frames);
// Receives `frames` mono float samples at the capture rate.
using AudioSdlCaptureCallback = void (*)(void* user, const float* samples, int32_t frames);

struct AudioSdlOutputFormat {
    int32_t frequency = 0;
    int32_t channels = 0;
};

// Opens the default output device, paused. Gives the device id, or 0 when no device opens (SDL's
// audio cannot start, or the driver has no output); the reason goes to *error.
uint32_t AudioSdl_OpenOutput(int32_t wantedFrequency, AudioSdlRenderCallback callback, void* user,
                             AudioSdlOutputFormat* obtained, std::string* error);
void AudioSdl_PauseOutput(uint32_t device, bool paused);
// Stops the callback (waiting for a running one to return) and closes the device.
void AudioSdl_CloseOutput(uint32_t device);

// The names of the capture devices SDL lists now.
std::vector<std::string> AudioSdl_CaptureDeviceNames();
// Opens the named capture device at `frequency` mono float, running; 0 on failure.
uint32_t AudioSdl_OpenCapture(const char* name, int32_t frequency, AudioSdlCaptureCallback callback, void* user,
                              std::string* error);
void AudioSdl_CloseCapture(uint32_t device);
