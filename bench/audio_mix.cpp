// The mixer against a plain interpolate-and-sum loop: 64 looping voices of 16-bit mono at varied
// pitches mixed into 48 kHz stereo, one second of audio per iteration in blocks of 1024 frames.
// Prints the mixer's share of real time (the time to mix one second of audio) and its ratio to
// the plain loop, which interpolates the same buffers at the same steps and sums them with a
// fixed gain per side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Files/Sound/Mixer_AL.h"
#include "Files/Sound/Mixer_Device.h"
#include "Files/Sound/Mixer_Render.h"

namespace {

constexpr int kMixRepetitions = 5;
constexpr int kMixVoices = 64;
constexpr int kMixSourceRate = 44100;
constexpr int kMixSourceFrames = 2 * kMixSourceRate;
constexpr int kMixDeviceRate = 48000;
constexpr int kMixBlock = 1024;

struct MixBenchVoices {
    std::vector<std::vector<int16_t>> samples;
    std::vector<float> pitches;

    MixBenchVoices() {
        for (int v = 0; v < kMixVoices; ++v) {
            std::vector<int16_t> tone(kMixSourceFrames);
            for (int i = 0; i < kMixSourceFrames; ++i) {
                tone[static_cast<size_t>(i)] = static_cast<int16_t>(6000.0 * std::sin(i * (0.01 + v * 0.001)));
            }
            samples.push_back(std::move(tone));
            pitches.push_back(0.5f + static_cast<float>(v) / kMixVoices);
        }
    }
};

const MixBenchVoices& MixVoices() {
    static const MixBenchVoices voices;
    return voices;
}

void Mix_Mixer(benchmark::State& state) {
    const MixBenchVoices& voices = MixVoices();
    ALCdevice_struct device;
    device.format = AL_FORMAT_STEREO_FLOAT32;
    device.frequency = kMixDeviceRate;
    ALu_InitPanning(&device);
    ALCcontext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);
    for (int v = 0; v < kMixVoices; ++v) {
        ALuint buffer = 0, source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, voices.samples[static_cast<size_t>(v)].data(), kMixSourceFrames * 2,
                     kMixSourceRate);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, 1);
        alSourcef(source, AL_PITCH, voices.pitches[static_cast<size_t>(v)]);
        alSourcef(source, AL_GAIN, 0.2f);
        alSource3f(source, AL_POSITION, std::sin(v * 0.3f), 0.0f, -std::cos(v * 0.3f));
        alSourcePlay(source);
    }
    std::vector<float> out(2 * kMixBlock);
    for (auto _ : state) {
        for (int done = 0; done < kMixDeviceRate; done += kMixBlock) {
            ALu_RenderBlock(&device, out.data(), kMixBlock, true);
            ALu_AdvanceSources(&device, kMixBlock);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}

// The same buffers interpolated at the same steps and summed with one gain per side.
void Mix_PlainLoop(benchmark::State& state) {
    const MixBenchVoices& voices = MixVoices();
    std::vector<double> positions(kMixVoices, 0.0);
    std::vector<float> out(2 * kMixBlock);
    for (auto _ : state) {
        for (int done = 0; done < kMixDeviceRate; done += kMixBlock) {
            std::fill(out.begin(), out.end(), 0.0f);
            for (int v = 0; v < kMixVoices; ++v) {
                const int16_t* data = voices.samples[static_cast<size_t>(v)].data();
                const double step = voices.pitches[static_cast<size_t>(v)] * kMixSourceRate / kMixDeviceRate;
                double position = positions[static_cast<size_t>(v)];
                const float left = 0.2f * (0.5f + 0.01f * v), right = 0.2f * (0.5f - 0.005f * v);
                for (int k = 0; k < kMixBlock; ++k) {
                    const int at = static_cast<int>(position);
                    const int next = at + 1 < kMixSourceFrames ? at + 1 : 0;
                    const float fraction = static_cast<float>(position - at);
                    const float sample = ((1.0f - fraction) * data[at] + fraction * data[next]) / 32768.0f;
                    out[2 * static_cast<size_t>(k)] += left * sample;
                    out[2 * static_cast<size_t>(k) + 1] += right * sample;
                    position += step;
                    if (position >= kMixSourceFrames) position -= kMixSourceFrames;
                }
                positions[static_cast<size_t>(v)] = position;
            }
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK(Mix_Mixer)->Unit(benchmark::kMillisecond);
BENCHMARK(Mix_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kMixRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto share = reporter.SpreadOf("Mix_Mixer");
    std::printf("\nMixer time per second of audio, as a share of real time (goal: at most 5%%)\n");
    std::printf("  64 voices, 48 kHz stereo: %.2f%% / %.2f%% / %.2f%% (min / median / max)\n", share.min / 10.0,
                share.median / 10.0, share.max / 10.0);
    std::printf("\nMixer time / plain interpolate-and-sum loop time\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("Mix_Mixer", "Mix_PlainLoop", "64 voices");
    benchmark::Shutdown();
    return 0;
}
