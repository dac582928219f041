// Rendering and advancing the mixer's sources, block by block, on the device's mixing thread.
#include "Files/Sound/Mixer_Render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Sound/Mixer_Device.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr float kMixerPi = 3.1415927f;
constexpr uint32_t kMixerFractionBits = 14;
constexpr uint32_t kMixerFractionMask = (1u << kMixerFractionBits) - 1;
constexpr float kMixerFractionScale = 1.0f / 16384.0f;

// The render areas: reused from block to block, grown when a block needs more, never shrunk.
struct MixerRenderArea {
    float* data = nullptr;
    uint32_t capacity = 0;  // floats

    float* Reserve(uint32_t floats) {
        if (floats > capacity) {
            MemoryManager_Free(data);
            data = static_cast<float*>(MemoryManager_Alloc(floats * sizeof(float), __FILE__, __LINE__, false));
            capacity = data != nullptr ? floats : 0;
        }
        return data;
    }
};
MixerRenderArea g_mixerMixArea;
MixerRenderArea g_mixerScratchArea;

struct MixerVector {
    float x, y, z;
};

float MixerDot(const MixerVector& a, const MixerVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

MixerVector MixerCross(const MixerVector& a, const MixerVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero-length vector stays unchanged.
MixerVector MixerNormalise(const MixerVector& v) {
    const float length = std::sqrt(MixerDot(v, v));
    if (length <= 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

MixerVector MixerFromArray(const float* values) { return {values[0], values[1], values[2]}; }

// The resampling step of a source over its current buffer: 16384 = one source frame per
// output frame.
uint32_t MixerStep(const MixerSource* source, const MixerBuffer* buffer, const ALCdevice_struct* device) {
    const double step = static_cast<double>(source->pitchFactor) * source->pitch * buffer->frequency /
                        device->frequency * 16384.0;
    if (!(step > 0.0)) return 0;
    return step < 4294967295.0 ? static_cast<uint32_t>(step) : 0xFFFFFFFFu;
}

// Moves a read position that lies at or past the end of its buffer on: wraps a looping source,
// enters the next queued buffer of another. False when the data has run out.
bool MixerResolvePosition(const MixerBuffer*& buffer, uint32_t& position, bool looping) {
    while (position >= static_cast<uint32_t>(buffer->length)) {
        if (buffer->length <= 0) return false;  // a buffer without samples ends the read
        if (looping) {
            position = static_cast<uint32_t>(buffer->loopStart) + (position - static_cast<uint32_t>(buffer->length));
            continue;
        }
        const MixerBuffer* following = buffer->queueNext;
        if (following == nullptr) return false;
        position = static_cast<uint32_t>(following->loopStart) + (position - static_cast<uint32_t>(buffer->length));
        buffer = following;
    }
    return true;
}

// The frame interpolated towards after `position`.
uint32_t MixerNextFrame(const MixerBuffer* buffer, uint32_t position, bool looping) {
    const uint32_t length = static_cast<uint32_t>(buffer->length);
    if (position + 1 < length) return position + 1;
    return looping ? static_cast<uint32_t>(buffer->loopStart) + (position + 1 - length) : position;
}

struct MixerDecodeU8 {
    static constexpr int32_t kBytes = 1;
    static float Read(const uint8_t* at) { return (static_cast<float>(*at) - 128.0f) / 128.0f; }
};
struct MixerDecodeS16 {
    static constexpr int32_t kBytes = 2;
    static float Read(const uint8_t* at) {
        int16_t value;
        std::memcpy(&value, at, sizeof value);
        return static_cast<float>(value) / 32768.0f;
    }
};
struct MixerDecodeF32 {
    static constexpr int32_t kBytes = 4;
    static float Read(const uint8_t* at) {
        float value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
};

// The resampler family: linear interpolation at a 14-bit fixed-point step, reading through the
// source's queue; the source itself is not changed. Gives the frames produced.
template <int32_t Channels, typename Decode>
int32_t MixerResample(float* out, int32_t frames, const MixerSource* source, const ALCdevice_struct* device) {
    const MixerBuffer* buffer = source->currentBuffer;
    const uint32_t step = MixerStep(source, buffer, device);
    const bool looping = source->looping;
    uint32_t position = source->offset;
    uint32_t fraction = source->fraction;
    constexpr int32_t kBytes = Decode::kBytes;
    constexpr int32_t kFrameBytes = kBytes * Channels;
    if (position >= static_cast<uint32_t>(buffer->length) && !MixerResolvePosition(buffer, position, looping)) {
        return 0;
    }
    uint32_t next = position + 1 < static_cast<uint32_t>(buffer->length) ? position + 1 : position;
    for (int32_t k = 0; k < frames; ++k) {
        const float weight = static_cast<float>(fraction) * kMixerFractionScale;
        const uint8_t* here = buffer->data + static_cast<size_t>(position) * kFrameBytes;
        const uint8_t* there = buffer->data + static_cast<size_t>(next) * kFrameBytes;
        for (int32_t c = 0; c < Channels; ++c) {
            out[k * Channels + c] =
                (1.0f - weight) * Decode::Read(here + c * kBytes) + weight * Decode::Read(there + c * kBytes);
        }
        fraction += step;
        position += fraction >> kMixerFractionBits;
        fraction &= kMixerFractionMask;
        if (position >= static_cast<uint32_t>(buffer->length) && !MixerResolvePosition(buffer, position, looping)) {
            return k + 1;
        }
        next = MixerNextFrame(buffer, position, looping);
    }
    return frames;
}

using MixerResampler = int32_t (*)(float*, int32_t, const MixerSource*, const ALCdevice_struct*);

// The mixing function of a buffer format; null for 8-byte samples and unknown formats.
MixerResampler MixerFindResampler(int32_t channels, int32_t bytes) {
    if (channels == 1) {
        if (bytes == 1) return MixerResample<1, MixerDecodeU8>;
        if (bytes == 2) return MixerResample<1, MixerDecodeS16>;
        if (bytes == 4) return MixerResample<1, MixerDecodeF32>;
    } else if (channels == 2) {
        if (bytes == 1) return MixerResample<2, MixerDecodeU8>;
        if (bytes == 2) return MixerResample<2, MixerDecodeS16>;
        if (bytes == 4) return MixerResample<2, MixerDecodeF32>;
    }
    return nullptr;
}

bool MixerSourceIsAudible(const MixerSource* source, const ALCdevice_struct* device) {
    return source->state == AL_PLAYING && source->currentBuffer != nullptr &&
           (source->listenerMask & device->listenerMask) != 0;
}

void MixerConvertOutput(const float* mix, void* output, int32_t samples, int32_t bytes) {
    if (bytes == 2) {
        int16_t* out = static_cast<int16_t*>(output);
        for (int32_t i = 0; i < samples; ++i) {
            // A source placed at a position that is not a number must not turn into an
            // undefined conversion: such a sample is silence.
            const float value = std::isnan(mix[i]) ? 0.0f : std::clamp(mix[i] * 32768.0f, -32768.0f, 32767.0f);
            out[i] = static_cast<int16_t>(value);
        }
    } else if (bytes == 4) {
        std::memcpy(output, mix, static_cast<size_t>(samples) * sizeof(float));
    } else if (bytes == 1) {
        uint8_t* out = static_cast<uint8_t*>(output);
        for (int32_t i = 0; i < samples; ++i) {
            out[i] = static_cast<uint8_t>(std::isnan(mix[i]) ? 128.0f : std::clamp(mix[i] * 128.0f + 128.0f, 0.0f, 255.0f));
        }
    }
}

// One source into the mix area.
void MixerRenderSource(MixerSource* source, const ALCcontext* context, ALCdevice_struct* device, float* mix,
                       float* scratch, int32_t frames, int32_t deviceChannels, bool panning) {
    const MixerBuffer* buffer = source->currentBuffer;
    float* target = mix;
    int32_t count = frames;
    source->delayedFrames = 0;
    const int64_t lastMix = g_ALLastMixTime.load();
    if (source->offset == 0 && lastMix > 0) {
        const int64_t delay = (source->playStamp - lastMix) * buffer->frequency / 1000000;
        if (delay > 0 && delay < frames) {
            target = mix + delay * deviceChannels;
            count = frames - static_cast<int32_t>(delay);
            source->delayedFrames = count;
        }
    }
    const bool firstBlock = source->firstMix;
    if (firstBlock) {
        source->appliedGain = source->gain;
        ALu_ComputeSourceParams(source, context, device, source->gain, source->previousGains, panning);
        source->firstMix = false;
    }
    float gains[kMixerMaxChannels + 1];
    ALu_ComputeSourceParams(source, context, device, source->gain, gains, panning);
    const int32_t channels = ALu_FormatChannels(buffer->format);
    const int32_t bytes = ALu_FormatBytes(buffer->format);
    const MixerResampler resampler = MixerFindResampler(channels, bytes);
    if (resampler == nullptr || buffer->data == nullptr) {
        Console_Debug().Output("no mixing function for %d source channels %d source bytes\n", channels, bytes);
        return;
    }
    source->pitchFactor = gains[kMixerMaxChannels];
    const int32_t produced = resampler(scratch, count, source, device);
    ALu_MixWithRamp(channels, scratch, deviceChannels, target, panning ? source->previousGains : gains, gains,
                    firstBlock ? 0 : count, std::min(produced, count));
    std::copy(gains, gains + kMixerMaxChannels + 1, source->previousGains);
    source->appliedGain = source->gain;
}

}  // namespace

float ALu_StereoWeight(int32_t deviceChannels, int32_t channel, int32_t position) {
    const bool left = channel == 0;
    switch (deviceChannels) {
    case 1: return position == 0 ? 0.5f : 0.0f;
    case 2: return position == (left ? 0 : 1) ? 1.0f : 0.0f;
    case 4: return (left ? (position == 0 || position == 2) : (position == 1 || position == 3)) ? 1.0f : 0.0f;
    case 6:
    case 8:
        if (position == 2 || position == 3) return 0.5f;
        if (left) return (position == 0 || position == 4 || (deviceChannels == 8 && position == 6)) ? 1.0f : 0.0f;
        return (position == 1 || position == 5 || (deviceChannels == 8 && position == 7)) ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

float ALu_DistanceGain(ALenum model, float distance, float reference, float maximum, float rolloff) {
    switch (model) {
    case AL_INVERSE_DISTANCE_CLAMPED:
    case AL_LINEAR_DISTANCE_CLAMPED:
    case AL_EXPONENT_DISTANCE_CLAMPED:
        if (maximum < reference) return 1.0f;
        distance = std::min(std::max(distance, reference), maximum);
        model -= 1;  // the plain model of the same family
        break;
    default: break;
    }
    switch (model) {
    case AL_INVERSE_DISTANCE: {
        const float denominator = reference + rolloff * (distance - reference);
        return (reference > 0.0f && denominator > 0.0f) ? reference / denominator : 1.0f;
    }
    case AL_LINEAR_DISTANCE:
        distance = std::min(distance, maximum);
        return maximum != reference ? 1.0f - rolloff * (distance - reference) / (maximum - reference) : 1.0f;
    case AL_EXPONENT_DISTANCE:
        return (distance > 0.0f && reference > 0.0f) ? std::pow(distance / reference, -rolloff) : 1.0f;
    default: return 1.0f;
    }
}

void ALu_ComputeSourceParams(const MixerSource* source, const ALCcontext* context, const ALCdevice_struct* device,
                             float gain, float out[kMixerMaxChannels + 1], bool panning) {
    const float doppler = source->dopplerFactor * context->dopplerFactor;
    const float speedOfSound = context->speedOfSound;
    const float dopplerVelocity = context->dopplerVelocity;

    MixerVector position = MixerFromArray(source->position);
    MixerVector direction = MixerFromArray(source->direction);
    MixerVector velocity = MixerFromArray(source->velocity);
    MixerVector listenerVelocity{0.0f, 0.0f, 0.0f};
    if (!source->headRelative) {
        const MixerVector at = MixerNormalise(MixerFromArray(context->listenerAt));
        const MixerVector up = MixerNormalise(MixerFromArray(context->listenerUp));
        const MixerVector side = MixerNormalise(MixerCross(at, up));
        const MixerVector listenerPosition = MixerFromArray(context->listenerPosition);
        auto toListener = [&](const MixerVector& v) {
            return MixerVector{MixerDot(side, v), MixerDot(up, v), -MixerDot(at, v)};
        };
        position = toListener({position.x - listenerPosition.x, position.y - listenerPosition.y,
                               position.z - listenerPosition.z});
        direction = toListener(direction);
        velocity = toListener(velocity);
        listenerVelocity = toListener(MixerFromArray(context->listenerVelocity));
    }
    const MixerVector toward = MixerNormalise({-position.x, -position.y, -position.z});
    direction = MixerNormalise(direction);
    const float distance = std::sqrt(MixerDot(position, position));

    const float attenuation = ALu_DistanceGain(source->distanceModel, distance, source->referenceDistance,
                                               source->maxDistance, source->rolloffFactor);

    const float cosine = std::clamp(MixerDot(toward, direction), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180.0f / kMixerPi;
    float cone = 1.0f;
    if (angle > source->coneOuterAngle) {
        cone = source->coneOuterGain;
    } else if (angle >= source->coneInnerAngle && source->coneOuterAngle > source->coneInnerAngle) {
        cone = 1.0f + (source->coneOuterGain - 1.0f) * (angle - source->coneInnerAngle) /
                          (source->coneOuterAngle - source->coneInnerAngle);
    }

    float g = cone * attenuation * gain;
    g = std::min(g, source->maxGain);
    g = std::max(g, source->minGain);
    g *= context->listenerGain;

    std::fill(out, out + kMixerMaxChannels + 1, 0.0f);
    if (source->unpanned) {
        out[kMixerMaxChannels] = 1.0f;
        for (int32_t i = 0; i < device->channelCount && i < kMixerMaxChannels; ++i) out[i] = g;
        return;
    }

    if (doppler == 0.0f) {
        out[kMixerMaxChannels] = 1.0f;
    } else {
        const float limit = speedOfSound * dopplerVelocity / doppler;
        auto clampSpeed = [limit](float v) {
            if (v >= limit) return limit - 1.0f;
            if (v <= -limit) return 1.0f - limit;
            return v;
        };
        const float sourceSpeed = clampSpeed(MixerDot(toward, velocity));
        const float listenerSpeed = clampSpeed(MixerDot(toward, listenerVelocity));
        out[kMixerMaxChannels] = (speedOfSound * dopplerVelocity - listenerSpeed * doppler) /
                                 (speedOfSound * dopplerVelocity - sourceSpeed * doppler);
    }

    float x = position.x;
    float z = position.z;
    const float scale = std::max(distance, source->referenceDistance);
    if (scale > 0.0f) {
        x /= scale;
        z /= scale;
    }
    const float re = -z;
    const float im = x;
    const float sum = std::fabs(re) + std::fabs(im);
    int32_t index = sum > 0.0f ? static_cast<int32_t>(128.0f * std::fabs(im) / sum + 0.5f) : 0;
    if (re < 0.0f) index = 256 - index;
    if (im < 0.0f) index = 512 - index;
    index &= kMixerPanRows - 1;
    const float directGain = std::sqrt(x * x + z * z);
    const float ambient = (1.0f / std::sqrt(static_cast<float>(device->channelCount))) * (1.0f - directGain);
    for (int32_t i = 0; i < device->channelCount && i < kMixerMaxChannels; ++i) {
        const int32_t channel = device->channelMap[i];
        out[i] = (channel == kMixerLowFrequency || !panning) ? g
                                                             : (device->panning[index][channel] * directGain + ambient) * g;
    }
}

void ALu_MixWithRamp(int32_t sourceChannels, const float* scratch, int32_t deviceChannels, float* target,
                     const float* start, const float* end, int32_t rampLength, int32_t frames) {
    const float stepFactor = rampLength > 0 ? 1.0f / static_cast<float>(rampLength) : 0.0f;
    for (int32_t i = 0; i < sourceChannels; ++i) {
        for (int32_t j = 0; j < deviceChannels; ++j) {
            const float weight = sourceChannels == 1 ? 1.0f : ALu_StereoWeight(deviceChannels, i, j);
            float g = start[j] * weight;
            const float increment = (end[j] * weight - g) * stepFactor;
            int32_t k = 0;
            if (std::fabs(increment) > 1.1920929e-7f) {
                const int32_t ramped = std::min(rampLength, frames);
                for (; k < ramped; ++k) {
                    target[k * deviceChannels + j] += g * scratch[k * sourceChannels + i];
                    g += increment;
                }
                if (ramped == rampLength) g = end[j] * weight;
            }
            if (std::fabs(g) > 0.001f) {
                for (; k < frames; ++k) target[k * deviceChannels + j] += g * scratch[k * sourceChannels + i];
            }
        }
    }
}

void ALu_RenderBlock(ALCdevice_struct* device, void* output, int32_t frames, bool panning) {
    ALCcontext* context = alcGetCurrentContext();
    if (context == nullptr || frames <= 0) return;
    MutexHold hold(context->mutex);
    int32_t widest = 0;
    for (const MixerSource* source = context->firstSource; source != nullptr; source = source->next) {
        if (MixerSourceIsAudible(source, device)) {
            widest = std::max(widest, ALu_FormatChannels(source->currentBuffer->format));
        }
    }
    const int32_t channels = ALu_FormatChannels(device->format);
    const int32_t bytes = ALu_FormatBytes(device->format);
    const uint32_t mixFloats = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels);
    float* mix = g_mixerMixArea.Reserve(mixFloats);
    float* scratch = g_mixerScratchArea.Reserve(static_cast<uint32_t>(frames) * static_cast<uint32_t>(std::max(widest, 1)));
    if (mix == nullptr || scratch == nullptr) return;
    std::fill(mix, mix + mixFloats, 0.0f);
    for (MixerSource* source = context->firstSource; source != nullptr; source = source->next) {
        if (MixerSourceIsAudible(source, device)) {
            MixerRenderSource(source, context, device, mix, scratch, frames, channels, panning);
        }
    }
    MixerConvertOutput(mix, output, static_cast<int32_t>(mixFloats), bytes);
    g_ALLastMixTime.store(Timing_GetMicroseconds());
}

void ALu_AdvanceSources(ALCdevice_struct* device, int32_t frames) {
    ALCcontext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    MutexHold hold(context->mutex);
    for (MixerSource* source = context->firstSource; source != nullptr; source = source->next) {
        if (source->state != AL_PLAYING || source->currentBuffer == nullptr) continue;
        const int32_t count = source->delayedFrames > 0 ? source->delayedFrames : frames;
        const uint64_t total =
            static_cast<uint64_t>(count) * MixerStep(source, source->currentBuffer, device) + source->fraction;
        uint64_t offset = source->offset + (total >> kMixerFractionBits);
        source->fraction = static_cast<uint32_t>(total & kMixerFractionMask);
        while (source->state == AL_PLAYING && offset >= static_cast<uint64_t>(source->currentBuffer->length)) {
            MixerBuffer* buffer = source->currentBuffer;
            if (buffer->length <= 0) {  // no samples to play: the source ends here
                offset = 0;
                source->state = AL_STOPPED;
            } else if (source->looping) {
                offset = static_cast<uint64_t>(buffer->loopStart) + offset - static_cast<uint64_t>(buffer->length);
            } else if (source->queueFirst != nullptr) {
                offset -= static_cast<uint64_t>(buffer->length);
                ++source->buffersProcessed;
                if (buffer->queueNext != nullptr) {
                    source->currentBuffer = buffer->queueNext;
                } else {
                    offset = 0;
                    source->state = AL_STOPPED;
                }
            } else {
                offset = 0;
                source->state = AL_STOPPED;
            }
        }
        source->offset = static_cast<uint32_t>(offset);
    }
}
