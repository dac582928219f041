// Cost of calling a builtin by slot through the dispatcher next to a plain C++ call of the same
// routine, and of running an empty compiled script through Script_Perform. After the runs the
// program prints each time as a multiple of the plain call (goal for the builtin call: 15x).
//
// The baseline is a real call: the routine is never inlined and is called through a pointer the
// optimiser cannot see through, so it cannot fold the call and its sum to a constant.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Script/Script_Main.h"

namespace {

constexpr const char* kBaseline = "CallThroughPointer";
constexpr int kBuiltinCallRepetitions = 10;

[[gnu::noinline]] void AddTwo(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    result->kind = KIND_NUMBER;
    result->real = argc == 2 ? args[0].real + args[1].real : 0.0;
}

RValue* EmptyScript(CInstance*, CInstance*, RValue* result, int32_t, RValue**) { return result; }

CompiledScriptEntry g_compiled[] = {{"tsl_Script_empty", EmptyScript, nullptr}};

RValue Number(double real) {
    RValue value{};
    value.kind = KIND_NUMBER;
    value.real = real;
    return value;
}

void CallThroughPointer(benchmark::State& state) {
    RValue args[2] = {Number(1), Number(2)};
    RValue result = Number(0);
    QKBuiltinRoutine routine = AddTwo;
    for (auto _ : state) {
        benchmark::DoNotOptimize(routine);  // the optimiser must assume any routine here
        RValue_Free(&result);
        RValue_InitUndefined(&result);
        routine(&result, nullptr, nullptr, 2, args);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}

void BuiltinCallBySlot(benchmark::State& state) {
    Function_FreeTable();
    Function_Add("add_two", AddTwo, 2);
    CodeLinkSlot slot{"add_two", -1};
    Code_FindFunction(slot.name, &slot.id);
    RValue a = Number(1), b = Number(2);
    RValue* args[2] = {&a, &b};
    RValue result = Number(0);
    for (auto _ : state) {
        Builtin_Call(nullptr, nullptr, &result, 2, slot.id, args);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    Function_FreeTable();
}

void ScriptPerformEmpty(benchmark::State& state) {
    Code_SetCompiledTable(g_compiled, 1);
    const int32_t index = Script_Add("tsl_Script_empty", 0);
    Script_PrepareAll();
    RValue result = Number(0);
    ScriptArguments arguments{0, nullptr};
    for (auto _ : state) {
        Script_Perform(index, nullptr, nullptr, 0, &result, &arguments);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    Script_Free();
    Code_SetCompiledTable(nullptr, 0);
}


}  // namespace

BENCHMARK(CallThroughPointer);
BENCHMARK(BuiltinCallBySlot);
BENCHMARK(ScriptPerformEmpty);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kBuiltinCallRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(kBaseline,
                         "Time per call as a multiple of a real C++ call (not inlined, through a pointer the optimiser\n"
                         "cannot see; goal for the builtin call: 15x):");
    benchmark::Shutdown();
    return 0;
}
