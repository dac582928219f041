// Speaker layouts and the 512-row panning table of an output device.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Sound/Mixer_Device.h"
#include "Files/Sound/Mixer_Render.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr float kPanningPi = 3.1415927f;
constexpr float kPanningHalfPi = 1.5707964f;
constexpr float kPanningTwoPi = 6.2831855f;

struct PanningLayoutRow {
    int32_t channelCount;
    int32_t speakerCount;
    int32_t speakers[kMixerMaxChannels];  // internal channels, ascending by angle
    int32_t degrees[kMixerMaxChannels];
    int32_t outputOrder[kMixerMaxChannels];
};

// The layout of a device format; null for a format without one.
const PanningLayoutRow* PanningLayoutOf(ALenum format) {
    static const PanningLayoutRow kMono = {1, 1, {kMixerFrontCenter}, {0}, {kMixerFrontCenter}};
    static const PanningLayoutRow kStereo = {
        2, 2, {kMixerFrontLeft, kMixerFrontRight}, {-90, 90}, {kMixerFrontLeft, kMixerFrontRight}};
    static const PanningLayoutRow kQuad = {4, 4,
                                           {kMixerBackLeft, kMixerFrontLeft, kMixerFrontRight, kMixerBackRight},
                                           {-135, -45, 45, 135},
                                           {kMixerFrontLeft, kMixerFrontRight, kMixerBackLeft, kMixerBackRight}};
    static const PanningLayoutRow k51 = {
        6, 5, {kMixerBackLeft, kMixerFrontLeft, kMixerFrontCenter, kMixerFrontRight, kMixerBackRight},
        {-110, -30, 0, 30, 110},
        {kMixerFrontLeft, kMixerFrontRight, kMixerFrontCenter, kMixerLowFrequency, kMixerBackLeft, kMixerBackRight}};
    static const PanningLayoutRow k61 = {
        7, 6,
        {kMixerSideLeft, kMixerFrontLeft, kMixerFrontCenter, kMixerFrontRight, kMixerSideRight, kMixerBackCenter},
        {-90, -30, 0, 30, 90, 180},
        {kMixerFrontLeft, kMixerFrontRight, kMixerFrontCenter, kMixerLowFrequency, kMixerSideLeft, kMixerSideRight,
         kMixerBackCenter}};
    static const PanningLayoutRow k71 = {
        8, 7,
        {kMixerBackLeft, kMixerSideLeft, kMixerFrontLeft, kMixerFrontCenter, kMixerFrontRight, kMixerSideRight,
         kMixerBackRight},
        {-150, -90, -30, 0, 30, 90, 150},
        {kMixerFrontLeft, kMixerFrontRight, kMixerFrontCenter, kMixerLowFrequency, kMixerSideLeft, kMixerSideRight,
         kMixerBackLeft, kMixerBackRight}};
    switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: return &kMono;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32: return &kStereo;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: return &kQuad;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return &k51;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return &k61;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return &k71;
    default: return nullptr;
    }
}

// The internal channel a speaker name picks, or -1.
int32_t PanningSpeakerByName(const std::string& name) {
    static const struct {
        const char* shortName;
        const char* longName;
        int32_t channel;
    } kNames[] = {
        {"fl", "front-left", kMixerFrontLeft},   {"fr", "front-right", kMixerFrontRight},
        {"fc", "front-center", kMixerFrontCenter}, {"bl", "back-left", kMixerBackLeft},
        {"br", "back-right", kMixerBackRight},   {"bc", "back-center", kMixerBackCenter},
        {"sl", "side-left", kMixerSideLeft},     {"sr", "side-right", kMixerSideRight},
    };
    for (const auto& entry : kNames) {
        if (name == entry.shortName || name == entry.longName) return entry.channel;
    }
    return -1;
}

std::string PanningTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void PanningApplyEntry(const char* key, const std::string& entry, MixerSpeakerLayout* layout) {
    const size_t equals = entry.find('=');
    if (equals == std::string::npos) return;
    const std::string name = PanningTrim(entry.substr(0, equals));
    if (name.empty()) return;
    const int32_t channel = PanningSpeakerByName(name);
    if (channel < 0) {
        Console_Debug().Output("Unknown speaker for %s: \"%s\"\n", key, name.c_str());
        return;
    }
    const long degrees = std::strtol(PanningTrim(entry.substr(equals + 1)).c_str(), nullptr, 10);
    if (degrees < -180 || degrees > 180) {
        Console_Debug().Output("Invalid angle for speaker \"%s\": %ld\n", name.c_str(), degrees);
        return;
    }
    for (int32_t s = 0; s < layout->count; ++s) {
        if (layout->channels[s] == channel) layout->angles[s] = static_cast<float>(degrees) * kPanningPi / 180.0f;
    }
}

}  // namespace

const char* MixerConfig_GetString(const char*, const char*, const char* fallback) { return fallback; }

int32_t MixerConfig_GetInt(const char*, const char*, int32_t fallback) { return fallback; }

float ALu_PanIndexToAngle(int32_t p) {
    const float index = static_cast<float>(p);
    if (p < 128) return std::atan(index / (128.0f - index));
    if (p < 256) return std::atan((index - 128.0f) / (256.0f - index)) + kPanningHalfPi;
    if (p < 384) return std::atan((index - 256.0f) / (384.0f - index)) - kPanningPi;
    return std::atan((index - 384.0f) / (512.0f - index)) - kPanningHalfPi;
}

void ALu_ParseSpeakerLayout(const char* key, const char* value, MixerSpeakerLayout* layout) {
    std::string text(value, strnlen(value, 255));
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        const std::string entry = text.substr(at, comma - at);
        if (!PanningTrim(entry).empty()) PanningApplyEntry(key, entry, layout);
        at = comma + 1;
    }
    // Selection sort by ascending angle; equal angles keep their order.
    for (int32_t i = 0; i < layout->count; ++i) {
        int32_t lowest = i;
        for (int32_t j = i + 1; j < layout->count; ++j) {
            if (layout->angles[j] < layout->angles[lowest]) lowest = j;
        }
        if (lowest != i) {
            std::swap(layout->angles[i], layout->angles[lowest]);
            std::swap(layout->channels[i], layout->channels[lowest]);
        }
    }
}

void ALu_InitPanning(ALCdevice_struct* device) {
    MixerSpeakerLayout layout;
    const PanningLayoutRow* row = PanningLayoutOf(device->format);
    if (row != nullptr) {
        device->channelCount = row->channelCount;
        layout.count = row->speakerCount;
        for (int32_t s = 0; s < row->speakerCount; ++s) {
            layout.channels[s] = row->speakers[s];
            layout.angles[s] = static_cast<float>(row->degrees[s]) * kPanningPi / 180.0f;
        }
        for (int32_t i = 0; i < kMixerMaxChannels; ++i) device->channelMap[i] = i < row->channelCount ? row->outputOrder[i] : 0;
    }
    const char* setting = MixerConfig_GetString(nullptr, "layout", "");
    if (setting[0] != '\0') ALu_ParseSpeakerLayout("layout", setting, &layout);

    for (int32_t p = 0; p < kMixerPanRows; ++p) {
        float* panRow = device->panning[p];
        std::fill(panRow, panRow + kMixerMaxChannels, 0.0f);
        if (layout.count == 0) continue;
        if (layout.count == 1) {
            panRow[layout.channels[0]] = 1.0f;
            continue;
        }
        float theta = ALu_PanIndexToAngle(p);
        bool placed = false;
        for (int32_t s = 0; s + 1 < layout.count; ++s) {
            if (layout.angles[s] <= theta && theta < layout.angles[s + 1]) {
                const float alpha = kPanningHalfPi * (theta - layout.angles[s]) / (layout.angles[s + 1] - layout.angles[s]);
                panRow[layout.channels[s]] = std::cos(alpha);
                panRow[layout.channels[s + 1]] = std::sin(alpha);
                placed = true;
                break;
            }
        }
        if (placed) continue;
        const int32_t last = layout.count - 1;
        if (theta < layout.angles[0]) theta += kPanningTwoPi;
        const float alpha =
            kPanningHalfPi * (theta - layout.angles[last]) / (kPanningTwoPi + layout.angles[0] - layout.angles[last]);
        panRow[layout.channels[last]] = std::cos(alpha);
        panRow[layout.channels[0]] = std::sin(alpha);
    }
}
