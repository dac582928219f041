// Rendering the mixer's playing sources into a device's output blocks: distance, cone, doppler
// and 512-step panning per source, linear-interpolation resampling at a 14-bit fixed-point step,
// a per-block gain ramp, and conversion into the device's sample format. After each block the
// device advances every playing source by the frames it played.
#pragma once

#include <cstdint>

#include "Files/Sound/Mixer_AL.h"

class ALCdevice_struct;

// Renders `frames` frames in the device's format into `output`. Takes the mixer mutex.
void ALu_RenderBlock(ALCdevice_struct* device, void* output, int32_t frames, bool panning);
// Moves every playing source on by the frames of the block just rendered.
void ALu_AdvanceSources(ALCdevice_struct* device, int32_t frames);

// Speaker layout, channel map and panning table of the device's format.
void ALu_InitPanning(ALCdevice_struct* device);
// The audio debug view of the current context's sources, in the debug overlay.
void ALu_DrawDebugOverlay();
// Radians of a panning index 0..511: 0 ahead, 128 right, 256 behind, 384 left.
float ALu_PanIndexToAngle(int32_t index);
// The per-output-channel gains out[0..8] and the doppler pitch factor out[9].
void ALu_ComputeSourceParams(const MixerSource* source, const ALCcontext* context, const ALCdevice_struct* device,
                             float gain, float out[kMixerMaxChannels + 1], bool panning);
// Adds `frames` frames of `sourceChannels`-channel scratch samples into the mix area at
// `target` (deviceChannels floats a frame), ramping from start to end gains over rampLength.
void ALu_MixWithRamp(int32_t sourceChannels, const float* scratch, int32_t deviceChannels, float* target,
                     const float* start, const float* end, int32_t rampLength, int32_t frames);
// The share of stereo source channel `channel` on output position `position`.
float ALu_StereoWeight(int32_t deviceChannels, int32_t channel, int32_t position);
// Attenuation of a distance model (the OpenAL 1.1 models; anything else gives 1).
float ALu_DistanceGain(ALenum model, float distance, float reference, float maximum, float rolloff);

// The mixer's configuration source: always the default in this system.
const char* MixerConfig_GetString(const char* block, const char* key, const char* fallback);
int32_t MixerConfig_GetInt(const char* block, const char* key, int32_t fallback);

// Panned speakers of a layout: internal channel and angle in radians, ascending by angle.
struct MixerSpeakerLayout {
    int32_t count = 0;
    int32_t channels[kMixerMaxChannels] = {};
    float angles[kMixerMaxChannels] = {};
};
// Applies a layout setting ("fl=-30, fr=30, ...") to the layout's panned speakers.
void ALu_ParseSpeakerLayout(const char* key, const char* value, MixerSpeakerLayout* layout);

// Internal channel indices.
enum MixerChannel : int32_t {
    kMixerFrontLeft = 0,
    kMixerFrontRight = 1,
    kMixerFrontCenter = 2,
    kMixerLowFrequency = 3,
    kMixerBackLeft = 4,
    kMixerBackRight = 5,
    kMixerBackCenter = 6,
    kMixerSideLeft = 7,
    kMixerSideRight = 8,
};
