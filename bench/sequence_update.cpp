// One frame of 200 playing sequence elements, each a sequence of 10 graphic tracks driven by
// position, rotation, scale and colour tracks (interpolated keyframes): the engine's update
// (head step, wrap, track walk, parameter rows, node matrices, crossed-event search) against a
// plain loop over the same piecewise-linear rows and matrices held in flat arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

constexpr int kSequenceInstances = 200;
constexpr int kSequenceTracks = 10;
constexpr int kSequenceKeyframes = 4;
constexpr float kSequenceLength = 60.0f;
constexpr int kSequenceRepetitions = 9;

// The value of row r of track t at keyframe k.
float SequenceBenchValue(int track, int row, int keyframe) {
    return static_cast<float>((track * 7 + row * 3 + keyframe * 5) % 11) * 0.1f + (row < 2 ? track * 4.0f : 0.5f);
}

void AddBenchRealTrack(CSequenceBaseTrack* holder, int32_t parameter, int track, int firstRow, int rows) {
    auto real = std::make_unique<CSequenceRealTrack>();
    real->m_parameter = parameter;
    real->m_interpolation = 1;
    for (int k = 0; k < kSequenceKeyframes; ++k) {
        KeyChannelMap<CRealTrackKey> channels;
        for (int c = 0; c < rows; ++c) {
            channels[c] = std::make_unique<CRealTrackKey>();
            channels[c]->m_value = SequenceBenchValue(track, firstRow + c, k);
        }
        real->m_store.AddKeyframe(k * kSequenceLength / kSequenceKeyframes, 1, false, false, channels);
    }
    holder->AppendChild(std::move(real));
}

void AddBenchColourTrack(CSequenceBaseTrack* holder, int track) {
    auto colour = std::make_unique<CSequenceColorTrack>();
    colour->m_parameter = TRACK_PARAM_BLEND_MULTIPLY;
    colour->m_interpolation = 1;
    for (int k = 0; k < kSequenceKeyframes; ++k) {
        KeyChannelMap<CColorTrackKey> channels;
        channels[0] = std::make_unique<CColorTrackKey>();
        channels[0]->m_colour = 0xFF000000u | static_cast<uint32_t>((track * 40 + k * 60) & 0xFF) * 0x010101u;
        colour->m_store.AddKeyframe(k * kSequenceLength / kSequenceKeyframes, 1, false, false, channels);
    }
    holder->AppendChild(std::move(colour));
}

CSequence* BuildBenchSequence() {
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->m_length = kSequenceLength;
    sequence->m_playbackMode = 1;
    sequence->m_playbackSpeed = 1;
    sequence->m_playbackSpeedType = 1;
    for (int t = 0; t < kSequenceTracks; ++t) {
        auto graphic = std::make_unique<CSequenceGraphicTrack>();
        KeyChannelMap<CGraphicTrackKey> channels;
        channels[0] = std::make_unique<CGraphicTrackKey>();
        graphic->m_store.AddKeyframe(0, kSequenceLength, false, false, channels);
        AddBenchRealTrack(graphic.get(), TRACK_PARAM_POSITION, t, 0, 2);
        AddBenchRealTrack(graphic.get(), TRACK_PARAM_ROTATION, t, 2, 1);
        AddBenchRealTrack(graphic.get(), TRACK_PARAM_SCALE, t, 3, 2);
        AddBenchColourTrack(graphic.get(), t);
        sequence->m_tracks.push_back(std::move(graphic));
    }
    return sequence;
}

void SequenceUpdate_Engine(benchmark::State& state) {
    g_GameData.header.version2 = true;
    Layer_InitPools();
    Sequence_Install();
    CRoom room;
    CLayer* layer = Layer_Create(&room, 0, "bench");
    CSequence* sequence = BuildBenchSequence();
    for (int i = 0; i < kSequenceInstances; ++i) {
        auto* element = static_cast<CLayerSequenceElement*>(Layer_NewElement(LAYER_ELEMENT_SEQUENCE));
        element->m_sequence = sequence->m_index;
        element->m_headPosition = static_cast<float>(i % 60);
        element->m_x = static_cast<float>(i);
        Layer_AddElement(&room, layer, element, true);
    }
    for (auto _ : state) SequenceManager_UpdateSequences(&room, 60.0);
    Layer_RemoveAll(&room);
    Sequences_FreeAll();
}

// The same rows as flat arrays: per track 9 rows (x, y, rotation, x scale, y scale, alpha, red,
// green, blue) of (time, value) points.
struct FlatSequenceRows {
    std::vector<std::vector<std::pair<float, float>>> rows;  // [track * 9 + row]
};

FlatSequenceRows BuildFlatRows() {
    FlatSequenceRows flat;
    for (int t = 0; t < kSequenceTracks; ++t) {
        for (int r = 0; r < 9; ++r) {
            std::vector<std::pair<float, float>> points;
            for (int k = 0; k < kSequenceKeyframes; ++k) {
                const float time = k * kSequenceLength / kSequenceKeyframes;
                float value;
                if (r < 5) {
                    value = SequenceBenchValue(t, r, k);
                } else {
                    const uint32_t colour = 0xFF000000u | static_cast<uint32_t>((t * 40 + k * 60) & 0xFF) * 0x010101u;
                    value = Colour_GetChannel(colour, r - 5);
                }
                points.emplace_back(time, value);
            }
            flat.rows.push_back(std::move(points));
        }
    }
    return flat;
}

float FlatRowValue(const std::vector<std::pair<float, float>>& points, float time) {
    if (time <= points.front().first) return points.front().second;
    if (time >= points.back().first) return points.back().second;
    auto after = std::upper_bound(points.begin(), points.end(), time,
                                  [](float t, const std::pair<float, float>& p) { return t < p.first; });
    const auto& b = *after;
    const auto& a = *(after - 1);
    const float g = (time - a.first) / (b.first - a.first);
    return a.second * (1.0f - g) + b.second * g;
}

void SequenceUpdate_PlainLoop(benchmark::State& state) {
    const FlatSequenceRows flat = BuildFlatRows();
    std::vector<float> heads(kSequenceInstances);
    for (int i = 0; i < kSequenceInstances; ++i) heads[static_cast<size_t>(i)] = static_cast<float>(i % 60);
    std::vector<float> matrices(static_cast<size_t>(kSequenceInstances) * kSequenceTracks * 16);
    std::vector<float> colours(static_cast<size_t>(kSequenceInstances) * kSequenceTracks * 4);
    for (auto _ : state) {
        for (int i = 0; i < kSequenceInstances; ++i) {
            float& head = heads[static_cast<size_t>(i)];
            head += 1.0f;
            if (head >= kSequenceLength) head = std::fmod(head, kSequenceLength);
            float root[16];
            Matrix_SetIdentity(root);
            root[12] = static_cast<float>(i);
            for (int t = 0; t < kSequenceTracks; ++t) {
                float values[9];
                for (int r = 0; r < 9; ++r) values[r] = FlatRowValue(flat.rows[static_cast<size_t>(t * 9 + r)], head);
                float local[16];
                Matrix_SetIdentity(local);
                TrackEvalNode_BuildTransform(local, values[0], values[1], values[3], values[4], values[2], 0.0f, 0.0f);
                float* out = &matrices[(static_cast<size_t>(i) * kSequenceTracks + t) * 16];
                Matrix_Multiply(out, local, root);
                float* colour = &colours[(static_cast<size_t>(i) * kSequenceTracks + t) * 4];
                for (int c = 0; c < 4; ++c) colour[c] = values[5 + c];
            }
        }
        benchmark::DoNotOptimize(matrices.data());
        benchmark::DoNotOptimize(colours.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(SequenceUpdate_Engine);
BENCHMARK(SequenceUpdate_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kSequenceRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEngine sequence update time / plain loop time (goal: 3 or below)\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("SequenceUpdate_Engine", "SequenceUpdate_PlainLoop", "200 instances x 10 tracks");
    benchmark::Shutdown();
    return 0;
}
