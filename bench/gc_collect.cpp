// The collector under a steady load: each simulated second allocates a number of small structs
// (the argument; 1,000,000 is the heavy case) over 60 frames; one in ten survives its frame and
// stays alive for about a second (a ring of references held by an old object), the rest is
// garbage at once. Every frame runs one automatic collection step, as the frame loop does, with
// the collector thread releasing.
//
// FrameSlices reports the median and the 99th percentile of a frame's collection step, next to
// the collector's own per-frame target. FullCollection reports how many objects a complete
// collection processes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/MemoryManager.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kSurvivorEvery = 10;  // 10% survive their frame; they live about a second

RValue Number(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

RValue ObjectValue(QKObjectBase* object) {
    RValue value;
    value.object = object;
    value.flags = 0;
    value.kind = KIND_OBJECT;
    return value;
}

// The engine side of a run: a global object made with the game data, the collector thread.
struct World {
    QKObjectBase* global = nullptr;
    RValue ring;  // array of survivors, held by the global object
    int32_t xId = 0;
    int32_t yId = 0;
    int32_t next = 0;
    int structsPerFrame;
    int ringSize;

    explicit World(int structsPerSecond)
        : structsPerFrame(structsPerSecond / kFramesPerSecond),
          ringSize(structsPerSecond / kSurvivorEvery) {
        MemoryManager_Init();
        GC_BeginGameDataLoad();
        global = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        GC_SetGlobalObject(global);
        GC_EndGameDataLoad();
        FrameTimer_Game().SetFPS(kFramesPerSecond);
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

    ~World() {
        GC_ReleaseGlobalRoots();
        GC_CollectNow();
        GC_Reset();
        QKObjectBase_DeleteAllPooled();
    }

    // One small struct {x, y}, as a struct literal makes it.
    QKObjectBase* NewSmallStruct(int i) {
        QKObjectBase* object = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
        *object->GetVarRefForWrite(xId) = Number(i);
        *object->GetVarRefForWrite(yId) = Number(-i);
        return object;
    }

    void Frame() {
        for (int i = 0; i < structsPerFrame; ++i) {
            QKObjectBase* object = NewSmallStruct(i);
            if (i % kSurvivorEvery == 0) {
                const RValue value = ObjectValue(object);
                GCContext_Push(ring.array);
                RValue_Assign(Array_ElementAt(ring.array, next), &value);
                GCContext_PopOne();
                next = (next + 1) % ringSize;
            }
        }
    }
};

double Percentile(std::vector<int64_t> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, size_t(fraction * double(samples.size())));
    return double(samples[index]);
}

void FrameSlices(benchmark::State& state) {
    World world(int(state.range(0)));
    const int warmupFrames = 2 * kFramesPerSecond;
    const int measuredFrames = 5 * kFramesPerSecond;
    std::vector<int64_t> slices;
    slices.reserve(size_t(measuredFrames));
    for (auto _ : state) {
        for (int frame = 0; frame < warmupFrames + measuredFrames; ++frame) {
            world.Frame();
            const int64_t start = GC_ClockMicroseconds();
            GC_Collect(-1);
            const int64_t slice = GC_ClockMicroseconds() - start;
            if (frame >= warmupFrames) slices.push_back(slice);
        }
    }
    state.counters["slice_median_us"] = Percentile(slices, 0.5);
    state.counters["slice_p99_us"] = Percentile(slices, 0.99);
    state.counters["slice_max_us"] = Percentile(slices, 1.0);
    state.counters["target_us"] = double(GC_GetTargetFrameTime());
    state.counters["objects"] = GC_ObjectCount();
}

void FullCollection(benchmark::State& state) {
    World world(1000000);
    for (int frame = 0; frame < kFramesPerSecond; ++frame) world.Frame();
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

}  // namespace

BENCHMARK(FrameSlices)->Arg(1000000)->Arg(100000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FullCollection)->Iterations(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
