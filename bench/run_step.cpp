// Cost of the frame step over one room of 10,000 instances whose object has a Step event that
// adds 1 to an instance variable (game code written with the facade). Each benchmark iteration
// is one frame without pacing; each benchmark runs as many frames as its measuring time needs,
// over several repetitions:
//   DirectCalls  the baseline: the same compiled handler called through a function pointer for
//                every instance, 10,000 calls per frame
//   StepPass     the Step event pass alone (Event_StepPass), as the step runs it
//   WholeStep    the whole Run_Step with the draw event off (input, per-instance image update,
//                every pass, motion, removal, scrolling, garbage collection)
// After the runs the program prints microseconds per frame and each time as a multiple of the
// baseline (goal for the step pass: within 3x), each as min / median / max over the repetitions.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdio>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Step.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"

TSL_VAR(counter);

constexpr int oCounter = 1;

TSL_EVENT(oCounter, Step, 0) { self[v::counter] += 1; }

namespace {

constexpr int32_t kInstances = 10000;
constexpr int kStepRepetitions = 10;

// One room holding kInstances instances of oCounter, whose Step event is the handler above.
struct World {
    World() {
        v::counter.link->id = Variable_FindOrAddInstanceName("counter");
        entry = CompiledScriptEntry{"tsl_Object_oCounter_Step_0", tsl_Object_oCounter_Step_0, nullptr};
        Code_SetCompiledTable(&entry, 1);
        Object_InitTable();
        object = new CObjectTS(oCounter, "oCounter");
        auto* step = new CEvent();
        step->SetCodeIndex(0);
        step->m_objectIndex = oCounter;
        object->AddOwnEvent(EVENT_STEP, EVENT_STEP_NORMAL, step);
        Object_AddToTable(object);
        Object_SetLoadedCount(oCounter + 1);
        Object_BuildEventLists();
        g_RunRoom = &room;
        for (int32_t i = 0; i < kInstances; ++i) {
            auto* instance = new CInstance(100001 + i);
            GC_AddRootObject(instance);
            instance->m_objectIndex = oCounter;
            instance->m_object = object;
            instance->m_imageSpeed = 0;
            object->AddInstance(instance);
            Instance_AddToTable(instance);
            InstanceList_InsertSorted(&room.m_active, instance);
            RValue* counter = instance->GetVarRefForWrite(v::counter.Id());
            counter->kind = KIND_NUMBER;
            counter->real = 0;
            instances.push_back(instance);
        }
        Run_SetDrawEnabled(false);
    }

    CompiledScriptEntry entry{};
    CRoom room;
    CObjectTS* object = nullptr;
    std::vector<CInstance*> instances;
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

void DirectCalls(benchmark::State& state) {
    World& world = TheWorld();
    QKCompiledFunction volatile handler = tsl_Object_oCounter_Step_0;
    for (auto _ : state) {
        for (CInstance* instance : world.instances) handler(instance, instance, nullptr, 0, nullptr);
        benchmark::ClobberMemory();
    }
}

void StepPass(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        Event_StepPass(EVENT_STEP_NORMAL);
        benchmark::ClobberMemory();
    }
}

void WholeStep(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        Run_Step();
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(DirectCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(WholeStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kStepRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMicroseconds per frame (10,000 instances):\n");
    BenchRatioReporter::PrintColumnHeads();
    for (const char* name : {"DirectCalls", "StepPass", "WholeStep"}) {
        const BenchRatioReporter::Spread frame = reporter.SpreadOf(name);  // in the unit: microseconds
        if (frame.samples == 0) continue;
        std::printf("  %-*s %9.1f %9.1f %9.1f\n", BenchRatioReporter::kLabelWidth, name, frame.min, frame.median,
                    frame.max);
    }
    reporter.PrintRatios("DirectCalls", "Multiples of direct calls through a pointer (goal for the step pass: within 3x):");
    benchmark::Shutdown();
    return 0;
}
