// The collector under a steady load: each simulated second allocates a number of small structs
// (the argument; 1,000,000 is the heavy case) over 60 frames; one in ten survives its frame and
// stays alive for about a second (a ring of references held by an old object), the rest is
// garbage at once. Every frame runs one automatic collection step, as the frame loop does, with
// the collector thread releasing; frames keep the game's pace of 60 per second of real time.
//
// FrameSlices reports the median, the 99th percentile and the largest frame's collection step
// over 3,000 measured frames (after two simulated seconds of warm-up), next to the collector's
// own per-frame target, how many steps took more than twice the target, the entries a step
// traces before it first reads the clock (the smoothed minimum) and the object table's slots at
// the end. FullCollection reports how many objects a complete collection processes per second.
//
// Every case runs in a child process of its own, so each starts from a fresh collector: an
// empty object table, no statistics, empty pools. A table grown by the heavy case would
// otherwise make the lighter cases sweep and compact its slots.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int kGCBenchFramesPerSecond = 60;
constexpr int kGCBenchSurvivorEvery = 10;  // 10% survive their frame; they live about a second
constexpr int kGCBenchWarmupFrames = 2 * kGCBenchFramesPerSecond;
// With 3,000 samples the 99th percentile is the 30th-largest, not an outlier.
constexpr int kGCBenchMeasuredFrames = 3000;

RValue GCBenchNumber(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

RValue GCBenchObjectValue(QKObjectBase* object) {
    RValue value;
    value.object = object;
    value.flags = 0;
    value.kind = KIND_OBJECT;
    return value;
}

// The engine side of a run: a global object made with the game data, the collector thread.
struct GCBenchWorld {
    QKObjectBase* global = nullptr;
    RValue ring;  // array of survivors, held by the global object
    int32_t xId = 0;
    int32_t yId = 0;
    int32_t next = 0;
    int structsPerFrame;
    int ringSize;

    explicit GCBenchWorld(int structsPerSecond)
        : structsPerFrame(structsPerSecond / kGCBenchFramesPerSecond),
          ringSize(structsPerSecond / kGCBenchSurvivorEvery) {
        MemoryManager_Init();
        GC_BeginGameDataLoad();
        global = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        GC_SetGlobalObject(global);
        GC_EndGameDataLoad();
        FrameTimer_Game().SetFPS(kGCBenchFramesPerSecond);
        xId = Variable_FindOrAddInstanceName("x");
        yId = Variable_FindOrAddInstanceName("y");
        RValue_InitUndefined(&ring);
        Array_WriteElement(&ring, ringSize - 1);
        RValue* held = global->GetVarRefForWrite(Variable_FindOrAddInstanceName("ring"));
        GCContext_Push(global);
        RValue_Assign(held, &ring);
        GCContext_PopOne();
        RValue_Free(&ring);
        ring = *held;
    }

    ~GCBenchWorld() {
        GC_ReleaseGlobalRoots();
        GC_CollectNow();
        GC_Reset();
        QKObjectBase_DeleteAllPooled();
    }

    // One small struct {x, y}, as a struct literal makes it.
    QKObjectBase* NewSmallStruct(int i) {
        QKObjectBase* object = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        *object->GetVarRefForWrite(xId) = GCBenchNumber(i);
        *object->GetVarRefForWrite(yId) = GCBenchNumber(-i);
        return object;
    }

    void Frame() {
        for (int i = 0; i < structsPerFrame; ++i) {
            QKObjectBase* object = NewSmallStruct(i);
            if (i % kGCBenchSurvivorEvery == 0) {
                const RValue value = GCBenchObjectValue(object);
                GCContext_Push(ring.array);
                RValue_Assign(Array_ElementAt(ring.array, next), &value);
                GCContext_PopOne();
                next = (next + 1) % ringSize;
            }
        }
    }
};

double GCBenchPercentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(fraction * double(samples.size())));
    return samples[index];
}

// One collection step, in microseconds with the steady clock's resolution.
double TimedCollectionStep() {
    const auto start = std::chrono::steady_clock::now();
    GC_Collect(-1);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

void FrameSlices(benchmark::State& state) {
    GCBenchWorld world(int(state.range(0)));
    std::vector<double> slices;
    slices.reserve(size_t(kGCBenchMeasuredFrames));
    const auto frameTime = std::chrono::microseconds(1000000 / kGCBenchFramesPerSecond);
    for (auto _ : state) {
        auto nextFrame = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kGCBenchWarmupFrames + kGCBenchMeasuredFrames; ++frame) {
            world.Frame();
            const double slice = TimedCollectionStep();
            if (frame >= kGCBenchWarmupFrames) slices.push_back(slice);
            // Frames keep the game's pace, as the frame loop waits for each frame's time slot:
            // the collector thread wakes about once per frame and releases the previous batch
            // in the time a real frame leaves it. A frame that overran starts the next at once.
            nextFrame = std::max(nextFrame + frameTime, std::chrono::steady_clock::now());
            std::this_thread::sleep_until(nextFrame);
        }
    }
    const double target = double(GC_GetTargetFrameTime());
    state.counters["slice_p50_us"] = GCBenchPercentile(slices, 0.5);
    state.counters["slice_p99_us"] = GCBenchPercentile(slices, 0.99);
    state.counters["slice_max_us"] = GCBenchPercentile(slices, 1.0);
    state.counters["target_us"] = target;
    state.counters["over_2x_target"] =
        double(std::count_if(slices.begin(), slices.end(), [&](double s) { return s > 2 * target; }));
    state.counters["min_traced"] = double(int32_t(g_GC.minimumEstimate));
    state.counters["objects"] = GC_ObjectCount();
    state.counters["table_slots"] = g_GCTable.capacity;
}

void FullCollection(benchmark::State& state) {
    GCBenchWorld world(1000000);
    for (int frame = 0; frame < kGCBenchFramesPerSecond; ++frame) world.Frame();
    int64_t processed = 0;
    int64_t microseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int frame = 0; frame < 6; ++frame) world.Frame();
        processed += GC_ObjectCount();
        state.ResumeTiming();
        const int64_t start = GC_ClockMicroseconds();
        GC_CollectNow();
        microseconds += GC_ClockMicroseconds() - start;
    }
    state.counters["objects_per_second"] =
        microseconds > 0 ? double(processed) * 1e6 / double(microseconds) : 0.0;
}

// Runs the benchmarks whose names begin with prefix in a child process; false when it failed.
bool RunInFreshProcess(const std::string& prefix) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        benchmark::RunSpecifiedBenchmarks("^" + prefix);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

BENCHMARK(FrameSlices)->Arg(1000000)->Arg(100000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullCollection)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // --benchmark_filter still picks among the cases; each chosen one gets its own process.
    const std::string filter = benchmark::GetBenchmarkFilter();
    const bool all = filter.empty() || filter == "all";
    const std::regex chosen(all ? "." : filter);
    bool ok = true;
    for (const char* prefix : {"FrameSlices/1000000/", "FrameSlices/100000/", "FrameSlices/10000/",
                               "FullCollection/"}) {
        if (std::regex_search(prefix, chosen)) ok = RunInFreshProcess(prefix) && ok;
    }
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
